/*
 * Reads decimals with std::from_chars, which ignores the locale, and clamps colour fractions to
 * bytes.
 */
#include "Illustrator/IM_Decimal.h"

#include <charconv>
#include <cmath>

size_t IM_ReadDecimal(const char* begin, const char* end, double& value)
{
    if (!begin || begin >= end)
        return 0;
    const char* p = begin;
    // from_chars takes a minus sign but no plus sign.
    if (*p == '+')
        ++p;
    const auto result = std::from_chars(p, end, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // An overflowing number still counts as read, as infinity of its sign; from_chars leaves
        // value untouched in this case.
        value = (*p == '-') ? -HUGE_VAL : HUGE_VAL;
        return size_t(result.ptr - begin);
    }
    if (result.ec != std::errc())
        return 0;
    return size_t(result.ptr - begin);
}

uint8_t IM_FractionToByte(double value)
{
    const double scaled = value * 255.0;
    // The negated test sends NaN to 0 as well as negatives.
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 255.0)
        return 255;
    return static_cast<uint8_t>(scaled);
}
