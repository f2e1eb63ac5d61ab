/*
 * Turns a byte count into localized size text. The size may first be rounded up to whole 4096-byte
 * blocks. The largest 1024-based unit it reaches then selects the GB, MB or KB format, and the
 * options decide for each unit whether a fraction shows. Sizes below a kilobyte take the bytes
 * text, and zero or negative sizes follow zeroMode.
 */
#include "Text/ByteSizeText.h"

#include <cmath>

namespace {

constexpr double kKilobyte = 1024.0;
constexpr double kMegabyte = 1048576.0;
constexpr double kGigabyte = 1073741824.0;
constexpr uint64_t kBlock = 4096;

// NaN, zero and negative sizes become 0. 5000 bytes is one full block plus 904 bytes, so it rounds
// to 2 blocks, or 8192.
double RoundUpToBlocks(double size)
{
    if (!(size > 0))
        return 0;
    // Sizes past the 64-bit range stay as they are.
    if (size >= 18446744073709551616.0)
        return size;
    uint64_t bytes = static_cast<uint64_t>(size);
    // A fractional size first rounds up to whole bytes: 4096.3 becomes 4097, which then needs 2
    // blocks.
    if (static_cast<double>(bytes) < size)
        ++bytes;
    const uint64_t blocks = bytes / kBlock + (bytes % kBlock != 0 ? 1 : 0);
    // When the product with 4096 would overflow 64 bits, the multiplication is done in doubles.
    if (blocks > UINT64_MAX / kBlock)
        return static_cast<double>(blocks) * kBlock;
    return static_cast<double>(blocks * kBlock);
}

UT_String TierText(double value, bool fractionFlag, int32_t fractionTest, const char* withFraction,
                   const char* withoutFraction)
{
    // With fractionTest set, the unit flag alone is not enough: under the standard options 1.02 MB
    // drops the fraction (0.02 < 0.05), while 1.5 MB keeps it.
    const bool fraction = fractionTest ? CString_hasVisibleFraction(fractionFlag, value) : fractionFlag;
    return UT_String::LocalizedFormatted(fraction ? withFraction : withoutFraction, value);
}

} // namespace

bool CString_hasVisibleFraction(int32_t flag, double value)
{
    return flag != 0 && value - std::floor(value) >= 0.05;
}

double CString_doubleFromUInt64(int32_t high, uint32_t low)
{
    // high is signed, so a negative high half gives a negative result.
    return static_cast<double>(high) * 65536.0 * 65536.0 + static_cast<double>(low);
}

std::optional<UT_String> CString_byteSizeString(double size, const CString_ByteSizeOptions& options,
                                                bool roundToBlocks)
{
    if (roundToBlocks)
        size = RoundUpToBlocks(size);
    if (size >= kGigabyte)
        return TierText(size / kGigabyte, options.gigabyteFraction, options.fractionTest, "GB_SIZE_FORMAT",
                        "GB_SIZE_FORMAT_NO_FRACTION");
    if (size >= kMegabyte)
        return TierText(size / kMegabyte, options.megabyteFraction, options.fractionTest, "MB_SIZE_FORMAT",
                        "MB_SIZE_FORMAT_NO_FRACTION");
    // 1536 bytes reaches this tier as 1.5; the standard options have kilobyteFraction 0, so the
    // _NO_FRACTION format is used.
    if (size >= kKilobyte)
        return TierText(size / kKilobyte, options.kilobyteFraction, options.fractionTest, "KB_SIZE_FORMAT",
                        "KB_SIZE_FORMAT_NO_FRACTION");
    // Without block rounding a negative size can reach this line, and with zeroMode 0 the bytes
    // text shows it as it is.
    if (size > 0 || options.zeroMode == 0)
        return UT_String::LocalizedFormatted("BYTES_SIZE_FORMAT", size);
    if (options.zeroMode == 1)
        return UT_String::Localized("ZERO_SIZE_FORMAT");
    return std::nullopt;
}
