#include "Vector/GR_StrokeData.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Vector/GR_ColorArchiving.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

constexpr int32_t kFirstVersionWithBreaks = 30;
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

// The width field as stored, whatever the type: the style only shows the
// width of a wide line.
float StoredWidth(const GR_LineStyle& style)
{
    GR_LineStyle wide = style;
    wide.SetType(GR_LineStyle::kColorAndWidth);
    return wide.GetWidth();
}

} // namespace

void GR_WriteLineStyle(DB_Archive& archive, const GR_LineStyle& style)
{
    archive << style.GetType();
    if (archive.GetVersion() <= kLastByteWidthVersion)
        archive << WidthByte(StoredWidth(style));
    else
        archive << StoredWidth(style);
    archive.WriteInt64(int64_t(style.GetColorId()));
}

void GR_ReadLineStyle(DB_Archive& archive, GR_LineStyle& style)
{
    uint8_t type = 0;
    archive >> type;
    float width = 0.0f;
    if (archive.GetVersion() <= kLastByteWidthVersion) {
        uint8_t w = 0;
        archive >> w;
        width = float(w);
    } else {
        archive >> width;
    }
    style = GR_LineStyle(type, uint64_t(archive.ReadInt64()), width);
}

GR_StrokeData::GR_StrokeData()
{
    path.points.reserve(128);
    path.anchors.reserve(32);
}

GR_StrokeData::GR_StrokeData(const GR_BezierPath2d& aPath, const GR_StrokeData& model)
    : path(aPath), leftColor(model.leftColor), rightColor(model.rightColor), lineStyle(model.lineStyle)
{
}

size_t GR_StrokeData::StoredPointCount() const
{
    if (path.anchors.empty())
        return path.points.size();
    return std::min(path.points.size(), size_t(path.anchors.back()) + 1);
}

bool GR_StrokeData::IsWithinDrawingRange() const
{
    for (const UT_Point2f& p : path.points) {
        // Written so that a NaN fails too.
        if (!(std::fabs(p.x) <= kMaxCoordinate) || !(std::fabs(p.y) <= kMaxCoordinate))
            return false;
    }
    return true;
}

bool GR_StrokeData::NeedsSplitForStorage() const
{
    return StoredPointCount() > kMaxStoredPoints && path.anchors.size() >= 2;
}

void GR_StrokeData::SplitForStorage(std::vector<GR_StrokeData>& pieces) const
{
    pieces.clear();
    if (!NeedsSplitForStorage()) {
        pieces.push_back(*this);
        return;
    }
    // Cut at the last anchor that keeps a piece within the limit; a segment
    // has at most four points, so every piece makes progress.
    size_t first = 0;
    while (first + 1 < path.anchors.size()) {
        size_t last = first + 1;
        while (last + 1 < path.anchors.size() &&
               size_t(path.anchors[last + 1]) - path.anchors[first] + 1 <= kMaxStoredPoints)
            ++last;
        GR_StrokeData piece;
        piece.leftColor = leftColor;
        piece.rightColor = rightColor;
        piece.lineStyle = lineStyle;
        const uint16_t base = path.anchors[first];
        piece.path.points.assign(path.points.begin() + base, path.points.begin() + path.anchors[last] + 1);
        for (size_t a = first; a <= last; ++a)
            piece.path.anchors.push_back(uint16_t(path.anchors[a] - base));
        piece.startBreak = first == 0 ? startBreak : 0;
        piece.endBreak = last + 1 == path.anchors.size() ? endBreak : 0;
        pieces.push_back(std::move(piece));
        first = last;
    }
}

void GR_StrokeData::Save(DB_Archive& archive) const
{
    const size_t n = StoredPointCount();
    if (n > kMaxStoredPoints)
        throw DB_Exception(UT_String("A stroke of more than 65535 points cannot be stored in one record."));
    GR_WriteLineStyle(archive, lineStyle);
    GR_WriteColorRef(archive, leftColor);
    GR_WriteColorRef(archive, rightColor);
    archive << bool(startBreak != 0) << bool(endBreak != 0);
    archive << uint16_t(n);
    // Anchors are ascending, so one pass over them marks the bitmap. The
    // bitmap and the points each go out in one write: undo takes a copy of
    // a whole layer on every edit, and a write per byte or float was most
    // of its cost.
    std::array<uint8_t, (kMaxStoredPoints + 7) / 8> bitmap;
    const uint32_t bitmapBytes = uint32_t((n + 7) / 8);
    std::fill_n(bitmap.begin(), bitmapBytes, uint8_t(0));
    size_t nextAnchor = 0;
    for (size_t i = 0; i < n; ++i) {
        while (nextAnchor < path.anchors.size() && path.anchors[nextAnchor] < i)
            ++nextAnchor;
        if (nextAnchor < path.anchors.size() && path.anchors[nextAnchor] == i)
            bitmap[i / 8] |= uint8_t(1u << (i % 8));
    }
    if (bitmapBytes)
        archive.WriteBytes(bitmap.data(), bitmapBytes);
    if constexpr (std::endian::native == std::endian::little && sizeof(UT_Point2f) == 2 * sizeof(float)) {
        if (n)
            archive.WriteBytes(path.points.data(), uint32_t(n * sizeof(UT_Point2f)));
    } else {
        for (size_t i = 0; i < n; ++i)
            archive << path.points[i].x << path.points[i].y;
    }
}

void GR_StrokeData::Load(DB_Archive& archive)
{
    GR_LoadScope scope;
    GR_ReadLineStyle(archive, lineStyle);
    leftColor = GR_ReadColorRef(archive);
    rightColor = GR_ReadColorRef(archive);
    startBreak = 0;
    endBreak = 0;
    if (archive.GetVersion() >= kFirstVersionWithBreaks) {
        bool flag = false;
        archive >> flag;
        startBreak = flag;
        archive >> flag;
        endBreak = flag;
    }
    uint16_t n = 0;
    archive >> n;
    const uint32_t bitmapBytes = (uint32_t(n) + 7) / 8;
    // The bitmap and two floats per point must still be there.
    archive.CheckCount(int64_t(bitmapBytes) + int64_t(n) * 8, 1);
    std::vector<uint8_t> bitmap(bitmapBytes);
    if (bitmapBytes)
        archive.ReadBytes(bitmap.data(), bitmapBytes);
    path.Clear();
    if constexpr (std::endian::native == std::endian::little && sizeof(UT_Point2f) == 2 * sizeof(float)) {
        path.points.resize(n);
        if (n)
            archive.ReadBytes(path.points.data(), uint32_t(n) * uint32_t(sizeof(UT_Point2f)));
    } else {
        path.points.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            float x = 0.0f;
            float y = 0.0f;
            archive >> x >> y;
            path.points.push_back(UT_Point2f{x, y});
        }
    }
    for (uint32_t i = 0; i < n; ++i)
        if (bitmap[i / 8] & (1u << (i % 8)))
            path.anchors.push_back(uint16_t(i));
}
