#include "Vector/GR_LineStyle.h"

#include "Archive/DB_Archive.h"

#include <cmath>

bool GR_LineStyle::operator==(const GR_LineStyle& other) const
{
    if (type != other.type)
        return false;
    if (type == kColorLine)
        return colorId == other.colorId;
    if (type == kWideLine)
        return colorId == other.colorId && width == other.width;
    return true;
}

namespace {
// Archives up to version 22 keep the width as one byte.
constexpr int32_t kLastByteWidthVersion = 22;

uint8_t WidthByte(float width)
{
    // Truncation toward zero, keeping the low 8 bits; values no integer can
    // hold (NaN, huge) become 0 rather than undefined behaviour.
    if (!std::isfinite(width) || std::fabs(width) >= 2147483648.0f)
        return 0;
    return uint8_t(int64_t(width) & 0xFF);
}
} // namespace

void GR_LineStyle::Write(DB_Archive& archive) const
{
    archive << type;
    if (archive.GetVersion() <= kLastByteWidthVersion)
        archive << WidthByte(width);
    else
        archive << width;
    archive.WriteInt64(int64_t(colorId));
}

void GR_LineStyle::Read(DB_Archive& archive)
{
    archive >> type;
    if (archive.GetVersion() <= kLastByteWidthVersion) {
        uint8_t w = 0;
        archive >> w;
        width = float(w);
    } else {
        archive >> width;
    }
    colorId = uint64_t(archive.ReadInt64());
}
