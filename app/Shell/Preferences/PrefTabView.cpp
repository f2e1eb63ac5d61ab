#include "Shell/Preferences/PrefTabView.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <charconv>
#include <system_error>
#include <limits>

std::optional<int> PrefTabView_integerValue(const PlistValue* value)
{
    const std::optional<double> number = PrefTabView_doubleValue(value);
    // Written so that NaN, which compares false with everything, fails too.
    if (!number || !(*number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<double> PrefTabView_doubleValue(const PlistValue* value)
{
    if (!value)
        return std::nullopt;
    if (const std::optional<double> number = value->Number())
        return number;
    if (const std::string* text = value->AsString()) {
        // A text gives its leading number, 0 without one, as a number
        // field's text does; always with a "." whatever the user's locale.
        const char* begin = text->data();
        const char* end = begin + text->size();
        while (begin != end && (*begin == ' ' || *begin == '\t'))
            ++begin;
        if (begin != end && *begin == '+')
            ++begin;
        double parsed = 0.0;
        if (std::from_chars(begin, end, parsed).ec != std::errc())
            return 0.0;
        return parsed;
    }
    return std::nullopt;
}

std::optional<PlistValue::Dictionary> PrefTabView_group(NSUserDefaultsRef& defaults, const char* key)
{
    return defaults.dictionaryForKey(key);
}
