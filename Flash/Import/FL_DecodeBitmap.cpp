/*
 * Turns a movie's JPEG-based bitmap records into bitmap drawing objects. A record is found by id,
 * and FL_DecodeBitmapJoined rewrites its bytes into one JPEG stream, which is decoded from a
 * memory buffer. Records with an alpha plane then get that plane, zlib-compressed, as their alpha
 * channel. Shared tables kept apart in the movie are joined in front of the image before the same
 * path is taken. Every entry point returns null when the record, the stream or the decoding fails.
 */
#include "Import/FL_DecodeBitmap.h"

#include "Bitmap/BM_PixelMap.h"
#include "Convert/BM_Convert.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "ImageFiles/BM_ImageImport.h"
#include "ImageFiles/BM_MemoryBuffer.h"
#include "Movie/flaBitmap.h"
#include "Movie/flaLosslessBitmap.h"
#include "Movie/flaMovie.h"
#include "Persistent/BM_ZVXBitmap.h"

#include <zlib.h>

#include <memory>
#include <new>
#include <vector>

namespace {

constexpr uint8_t kMarker = 0xFF;
constexpr uint8_t kSoi = 0xD8;
constexpr uint8_t kEoi = 0xD9;
constexpr uint8_t kSos = 0xDA;

// Markers that, by the JPEG standard, carry no length field (TEM and the eight restart markers);
// only their two bytes are copied.
bool FL_DecodeBitmapStandalone(uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// One JPEG stream out of what movies hold: an EOI SOI prefix that older
// writers put first is dropped, and a tables block joined to its image
// (EOI, SOI between them) becomes one stream. Every segment length is
// checked against the bytes; empty when the bytes are no JPEG stream.
std::vector<uint8_t> FL_DecodeBitmapJoined(const uint8_t* data, size_t length)
{
    std::vector<uint8_t> out;
    size_t p = 0;
    // Starting at 2 skips the leading EOI, so the check below sees the SOI behind it.
    if (length >= 4 && data[0] == kMarker && data[1] == kEoi && data[2] == kMarker && data[3] == kSoi)
        p = 2;
    // length - p cannot wrap, since p is 2 only when length is at least 4.
    if (length - p < 2 || data[p] != kMarker || data[p + 1] != kSoi)
        return out;
    out.reserve(length);
    out.push_back(kMarker);
    out.push_back(kSoi);
    p += 2;
    bool scanned = false;
    // Each pass copies one marker and its segment; any byte where a marker should start that is
    // not 0xFF refuses the whole input.
    while (p < length) {
        if (data[p] != kMarker)
            return {};
        // A run of 0xFF bytes is fill before a marker; only the byte after the run is the marker.
        while (p < length && data[p] == kMarker)
            ++p;
        if (p >= length)
            return {};
        const uint8_t marker = data[p++];
        // An inner SOI is dropped, since the output already begins with one.
        if (marker == kSoi)
            continue;
        if (marker == kEoi) {
            // An EOI followed by an SOI is the seam between tables and image, and both are skipped
            // so the parts form one stream. Any other EOI ends the input, and the bytes after it
            // are ignored.
            if (length - p >= 2 && data[p] == kMarker && data[p + 1] == kSoi) {
                p += 2;
                continue;
            }
            break;
        }
        out.push_back(kMarker);
        out.push_back(marker);
        if (FL_DecodeBitmapStandalone(marker))
            continue;
        if (length - p < 2)
            return {};
        // The big-endian length counts its own two bytes but not the marker, so it must be at
        // least 2 and must fit the remaining bytes: 00 10 copies 16 bytes, the length included.
        const size_t segment = size_t(data[p]) << 8 | data[p + 1];
        if (segment < 2 || length - p < segment)
            return {};
        out.insert(out.end(), data + p, data + p + segment);
        p += segment;
        if (marker != kSos)
            continue;
        scanned = true;
        // Entropy-coded data runs to the first marker that is neither a
        // stuffed zero nor a restart.
        const size_t start = p;
        while (p < length) {
            // A 0xFF followed by 0x00, a restart marker or another 0xFF stays in the data, and so
            // does a 0xFF that is the last byte.
            if (data[p] == kMarker && p + 1 < length && data[p + 1] != 0x00 &&
                !(data[p + 1] >= 0xD0 && data[p + 1] <= 0xD7) && data[p + 1] != kMarker)
                break;
            ++p;
        }
        out.insert(out.end(), data + start, data + p);
    }
    // Without a scan there is no image; with one, the stream gets a closing EOI whether or not the
    // input had one.
    if (!scanned)
        return {};
    out.push_back(kMarker);
    out.push_back(kEoi);
    return out;
}

// Takes over decoded: it is returned unchanged if conversion to RGBA fails, and otherwise deleted
// and replaced by the RGBA copy. The plane must inflate to exactly width × height bytes, one per
// pixel, row by row. A 4×3 image needs 12 bytes, and any other count keeps the alpha the
// conversion gave.
BM_Bitmap* FL_DecodeBitmapWithAlpha(BM_PixelMap<BM_PixelArgb32>* decoded, const uint8_t* alpha, size_t alphaLength)
{
    auto rgba = std::make_unique<BM_PixelMap<BM_PixelRgba32>>();
    if (!BM_Convert(*rgba, *decoded))
        return decoded;
    delete decoded;
    const uint32_t width = rgba->GetWidth();
    const uint32_t height = rgba->GetHeight();
    const uLongf size = uLongf(width) * height;
    std::vector<uint8_t> plane;
    try {
        plane.resize(size);
    } catch (const std::bad_alloc&) {
        return rgba.release();
    }
    uLongf got = size;
    // Lengths beyond 32 bits are refused before uncompress is called.
    if (alphaLength > 0xFFFFFFFFu ||
        uncompress(plane.data(), &got, alpha, uLong(alphaLength)) != Z_OK || got != size)
        return rgba.release();
    uint8_t* pixels = static_cast<uint8_t*>(rgba->GetPixels());
    const size_t rowBytes = rgba->GetRowBytes();
    // Rows are addressed by the bitmap's row bytes, which may exceed width × 4, while the plane is
    // packed; byte 3 of each pixel takes the plane's value.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            pixels[y * rowBytes + x * 4 + 3] = plane[size_t(y) * width + x];
    return rgba.release();
}

// Returns the first record with the id, skipping null entries; an id that is not found gives null.
template <class Record>
const Record* FL_DecodeBitmapFind(const std::vector<std::unique_ptr<Record>>& list, int id)
{
    for (const auto& record : list)
        if (record && record->GetId() == id)
            return record.get();
    return nullptr;
}

}  // namespace

GR_BitmapDrawingObj* FL_DecodeBitmap(const uint8_t* jpeg, size_t jpegLength, const uint8_t* alpha,
                                     size_t alphaLength)
{
    if (!jpeg)
        return nullptr;
    const std::vector<uint8_t> stream = FL_DecodeBitmapJoined(jpeg, jpegLength);
    if (stream.empty())
        return nullptr;
    BM_MemoryBuffer buffer;
    if (!buffer.Allocate(stream.size()))
        return nullptr;
    buffer.CopyIn(stream.data(), stream.size());
    BM_PixelMap<BM_PixelArgb32>* decoded = BM_ImportData(buffer);
    if (!decoded)
        return nullptr;
    BM_Bitmap* bitmap = alpha ? FL_DecodeBitmapWithAlpha(decoded, alpha, alphaLength) : decoded;
    return new GR_BitmapDrawingObj(new BM_ZVXBitmap(bitmap));
}

GR_BitmapDrawingObj* FL_DecodeJpegWithTables(const flaMovie& movie, int id)
{
    const flaBitmap* record = FL_DecodeBitmapFind(movie.GetBitsImages(), id);
    const uint8_t* tables = movie.GetJpegTables();
    // The image data alone has no tables to decode with.
    if (!record || !tables)
        return nullptr;
    // The shared tables go first and the image record after them; FL_DecodeBitmapJoined removes
    // the EOI SOI seam between them.
    std::vector<uint8_t> joined(tables, tables + movie.GetJpegTablesLength());
    joined.insert(joined.end(), record->GetData(), record->GetData() + record->GetDataLength());
    return FL_DecodeBitmap(joined.data(), joined.size(), nullptr, 0);
}

GR_BitmapDrawingObj* FL_DecodeJpeg2(const flaMovie& movie, int id)
{
    const flaBitmap* record = FL_DecodeBitmapFind(movie.GetJpeg2Images(), id);
    if (!record)
        return nullptr;
    return FL_DecodeBitmap(record->GetData(), record->GetDataLength(), nullptr, 0);
}

GR_BitmapDrawingObj* FL_DecodeJpeg3(const flaMovie& movie, int id)
{
    const flaBitmap* record = FL_DecodeBitmapFind(movie.GetJpeg3Images(), id);
    // Fewer than four bytes cannot hold the length prefix.
    if (!record || record->GetDataLength() < 4)
        return nullptr;
    const uint8_t* data = record->GetData();
    // A little-endian length of the JPEG part leads the record, and the bytes after the JPEG part
    // are the compressed alpha plane: a 150-byte record with length 100 leaves 46 alpha bytes.
    const uint32_t jpegLength = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                                uint32_t(data[3]) << 24;
    const uint32_t rest = record->GetDataLength() - 4;
    if (jpegLength > rest)
        return nullptr;
    return FL_DecodeBitmap(data + 4, jpegLength, data + 4 + jpegLength, rest - jpegLength);
}

GR_BitmapDrawingObj* FL_DecodeLossless(const flaMovie& movie, int id)
{
    (void)FL_DecodeBitmapFind(movie.GetLosslessImages(), id);
    return nullptr;
}

GR_BitmapDrawingObj* FL_DecodeLossless2(const flaMovie& movie, int id)
{
    (void)FL_DecodeBitmapFind(movie.GetLossless2Images(), id);
    return nullptr;
}
