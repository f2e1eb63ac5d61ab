/*
 * Helpers for vector tests: they build strokes of straight segments, add them to a layer, and move
 * archive bytes through an in-memory file. NewWriteArchive starts on an empty CMemFile, and
 * BytesOf copies what has been written so far. NewReadArchive wraps given bytes for reading.
 * VectorBytes assembles stroke records by hand so that read tests can feed exact layouts. Both
 * archive helpers default to version 31.
 */
#pragma once

#include "Archive/DB_Archive.h"
#include "Files/CMemFile.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorStroke.h"

#include <fcntl.h>
#include <initializer_list>
#include <memory>
#include <vector>

// A stroke of straight segments through the points.
inline GR_VectorStroke* MakePolyline(std::initializer_list<GR_Point2d> points)
{
    GR_BezierPath2d path;
    // prev points into the initializer list, which lives for the whole call, so each point after
    // the first adds one line from its predecessor; zero or one point gives an empty path.
    const GR_Point2d* prev = nullptr;
    for (const GR_Point2d& p : points) {
        if (prev)
            path.AddLine(*prev, p);
        prev = &p;
    }
    return new GR_VectorStroke(path);
}

inline GR_VectorStroke* MakeLine(double x0, double y0, double x1, double y1)
{
    return MakePolyline({GR_Point2d(x0, y0), GR_Point2d(x1, y1)});
}

// Four strokes around an axis-aligned square, added to the layer.
inline std::vector<GR_VectorStroke*> AddSquare(GR_Layer& layer, double x0, double y0, double x1, double y1)
{
    // Corners are shared end points of four separate strokes: x0,y0 to x1,y0, then x1,y1, then
    // x0,y1, and back to x0,y0.
    std::vector<GR_VectorStroke*> sides = {MakeLine(x0, y0, x1, y0), MakeLine(x1, y0, x1, y1), MakeLine(x1, y1, x0, y1),
                                           MakeLine(x0, y1, x0, y0)};
    for (GR_VectorStroke* s : sides)
        layer.AddStroke(s);
    return sides;
}

// One closed stroke around a square, added to the layer.
inline GR_VectorStroke* AddClosedSquare(GR_Layer& layer, double x0, double y0, double x1, double y1)
{
    // The first point is repeated at the end, so the single stroke has four segments that close
    // the loop.
    GR_VectorStroke* s = MakePolyline({GR_Point2d(x0, y0), GR_Point2d(x1, y0), GR_Point2d(x1, y1), GR_Point2d(x0, y1),
                                       GR_Point2d(x0, y0)});
    layer.AddStroke(s);
    return s;
}

inline std::unique_ptr<DB_Archive> NewWriteArchive(int32_t version = 31)
{
    auto archive = std::make_unique<DB_Archive>(new CMemFile(), DB_Archive::kModeTransfer);
    archive->SetVersion(version);
    return archive;
}

inline std::unique_ptr<DB_Archive> NewReadArchive(const std::vector<uint8_t>& bytes, int32_t version = 31)
{
    // The bytes are copied into a new shared vector, so the caller's vector may go away; position
    // 0 starts reading at the first byte.
    auto* file = new CMemFile(std::make_shared<std::vector<uint8_t>>(bytes), 0);
    file->Open(O_RDONLY);
    auto archive = std::make_unique<DB_Archive>(file, DB_Archive::kModeTransfer);
    archive->SetVersion(version);
    return archive;
}

inline std::vector<uint8_t> BytesOf(const DB_Archive& archive)
{
    const auto& file = static_cast<const CMemFile&>(*archive.GetFile());
    if (!file.GetData())
        return {};
    const auto& data = *file.GetData();
    // Only bytes before the current position are returned, which is what has been written so far;
    // a file with no data gives an empty vector.
    return {data.begin(), data.begin() + file.GetPosition()};
}

// Builds archive bytes by hand, little-endian like the archive.
struct VectorBytes {
    std::vector<uint8_t> bytes;
    VectorBytes& u8(uint8_t v) { return raw(&v, 1); }
    VectorBytes& u16(uint16_t v) { return raw(&v, 2); }
    VectorBytes& i16(int16_t v) { return raw(&v, 2); }
    VectorBytes& u32(uint32_t v) { return raw(&v, 4); }
    VectorBytes& i32(int32_t v) { return raw(&v, 4); }
    VectorBytes& i64(int64_t v) { return raw(&v, 8); }
    VectorBytes& f32(float v) { return raw(&v, 4); }
    // Bytes are appended as they lie in memory, so the little-endian layout holds only on a
    // little-endian host.
    VectorBytes& raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    // A null shared reference.
    VectorBytes& nullRef() { return i16(0).i32(0); }
    // A stroke record with null side colours: pen, [breaks], points with
    // the anchors given by the bitmap bytes.
    VectorBytes& stroke(int32_t version, const std::vector<std::pair<float, float>>& points,
                        const std::vector<uint8_t>& bitmap, uint8_t type = 3)
    {
        // Layout: type byte, pen width (a byte up to version 22, a float after), 64-bit 7, two
        // null refs, two bytes from version 30, a 16-bit count, the bitmap, then x and y floats.
        // For example, version 31 with two points and one bitmap byte gives 1+4+8+6+6+2+2+1+16 =
        // 46 bytes.
        u8(type);
        if (version <= 22)
            u8(2);
        else
            f32(2.0f);
        i64(7).nullRef().nullRef();
        if (version >= 30)
            u8(0).u8(1);
        // The point count is cut to 16 bits.
        u16(uint16_t(points.size()));
        for (uint8_t b : bitmap)
            u8(b);
        for (const auto& [x, y] : points)
            f32(x).f32(y);
        return *this;
    }
};
