/*
 * Keeps one owned pixel map and one owned change hook, and moves the map between archives, image
 * files and other maps. SetBitmap, LoadFromFile and Load all swap a map in through Replace, which
 * deletes the old map and then tells the hook. Save writes the size, the dimensions, a depth code,
 * an alpha flag, the raw buffer and a trailing type byte. Load reads them back in that order and
 * rebuilds the pixel type from the byte, or from DefaultFormat when the byte is 0. It checks that
 * type against the depth and pitch, then attaches the buffer it read to a new map.
 */
#include "Persistent/BM_ZVXBitmap.h"

#include <memory>

#include "Archive/DB_Archive.h"
#include "Bitmap/BM_PixelMap.h"
#include "Convert/BM_Convert.h"
#include "ImageFiles/BM_ImageExport.h"
#include "ImageFiles/BM_ImageImport.h"
#include "Persistent/BM_ZVXBitmapHook.h"
#include "String/UT_String.h"

namespace {

// Gives the stored depth code. 32, 24 and 16 bits pass through; 8 bits becomes 0 for grey and 8
// otherwise; any other bit count, as in the sub-byte maps, becomes -1.
int DepthCode(const BM_Bitmap& map)
{
    switch (map.BitsPerPixel()) {
    case 32: return 32;
    case 24: return 24;
    case 16: return 16;
    case 8: return map.GetPixelFormat() == kBM_FormatGray8 ? 0 : 8;
    default: return -1;
    }
}

bool HasAlphaFlag(const BM_Bitmap& map)
{
    return map.GetPixelFormat() == kBM_FormatArgb32 || map.GetPixelFormat() == kBM_FormatArgb16;
}

// Code 0 stands for grey at 8 bits, so a Gray8 type is checked against 8.
unsigned BitsOfDepth(int depth)
{
    return depth == 0 ? 8u : unsigned(depth);
}

// The type a record names by its depth code and has-alpha flag alone (the
// records of older writers carry nothing more). Sub-byte records go by the
// pitch the stored size implies.
BM_PixelFormat DefaultFormat(int depth, bool hasAlpha, std::uint32_t width, std::uint64_t rowBytes)
{
    switch (depth) {
    case 32: return hasAlpha ? kBM_FormatArgb32 : kBM_FormatRgba32;
    case 24: return kBM_FormatRgb24;
    case 16: return hasAlpha ? kBM_FormatArgb16 : kBM_FormatBgra16;
    case 8: return kBM_Format8;
    case 0: return kBM_FormatGray8;
    case -1:
        // Tries 4, 2, then 1 bits and takes the first whose pitch for this width equals the stored
        // row bytes; when none matches, 1 bit is the answer and Load's pitch check decides.
        for (const auto& [format, bits] : {std::pair{kBM_Format4, 4u}, {kBM_Format2, 2u}, {kBM_Format1, 1u}})
            if (BM_RowBytes(width, bits) == rowBytes)
                return format;
        return kBM_Format1;
    default: return kBM_FormatNone;
    }
}

// Asks a throwaway map of this format for its bit count; 0 when BM_NewPixelMap gives none.
unsigned BitsOfFormat(BM_PixelFormat format)
{
    std::unique_ptr<BM_Bitmap> map(BM_NewPixelMap(format));
    return map ? map->BitsPerPixel() : 0;
}

} // namespace

BM_ZVXBitmap::BM_ZVXBitmap(const BM_Bitmap& map) : m_bitmap(map.Clone()) {}

BM_ZVXBitmap::BM_ZVXBitmap(BM_Bitmap* map) : m_bitmap(map) {}

BM_ZVXBitmap::~BM_ZVXBitmap()
{
    delete m_bitmap;
    delete m_hook;
}

void BM_ZVXBitmap::NotifyChanged()
{
    if (m_hook)
        m_hook->OnBitmapChanged();
}

// The pointer test keeps a map that is handed back in from being deleted and then held; the hook
// is told even in that case.
void BM_ZVXBitmap::Replace(BM_Bitmap* map)
{
    if (map != m_bitmap)
        delete m_bitmap;
    m_bitmap = map;
    NotifyChanged();
}

void BM_ZVXBitmap::SetBitmap(const BM_Bitmap& map)
{
    Replace(map.Clone());
}

void BM_ZVXBitmap::SetBitmap(BM_Bitmap* map)
{
    Replace(map);
}

// With no map held, the source is cloned as it is, in its own type, so a target format exists only
// once a map is held.
void BM_ZVXBitmap::ConvertFrom(const BM_Bitmap& source)
{
    if (!m_bitmap)
        m_bitmap = source.Clone();
    else
        BM_Convert(*m_bitmap, source);  // a sub-byte map is left as it is
    NotifyChanged();
}

void BM_ZVXBitmap::ConvertTo(BM_Bitmap& destination) const
{
    if (m_bitmap)
        BM_Convert(destination, *m_bitmap);
}

void BM_ZVXBitmap::SetHook(BM_ZVXBitmapHook* hook)
{
    // Reinstalling the hook already held must not delete it.
    if (hook == m_hook)
        return;
    delete m_hook;
    m_hook = hook;
}

bool BM_ZVXBitmap::LoadFromFile(const UT_String& path)
{
    BM_Bitmap* map = BM_ImportFile(path.c_str());
    if (!map)
        return false;
    Replace(map);
    return true;
}

bool BM_ZVXBitmap::SaveToFile(const UT_String& path, int format) const
{
    if (!m_bitmap)
        return false;
    const char* extension = format == 3 ? "tif" : format == 4 ? "tga" : format == 10 ? "jpg" : "bmp";
    return BM_ExportFile(path.c_str(), extension, *m_bitmap);
}

std::size_t BM_ZVXBitmap::GetDataSize() const
{
    return m_bitmap ? m_bitmap->GetBufferSize() : 0;
}

std::uint32_t BM_ZVXBitmap::GetWidth() const
{
    return m_bitmap ? m_bitmap->GetWidth() : 0;
}

std::uint32_t BM_ZVXBitmap::GetHeight() const
{
    return m_bitmap ? m_bitmap->GetHeight() : 0;
}

unsigned BM_ZVXBitmap::GetBitsPerPixel() const
{
    return m_bitmap ? m_bitmap->BitsPerPixel() : 0;
}

int BM_ZVXBitmap::GetDepth() const
{
    return m_bitmap ? DepthCode(*m_bitmap) : -1;
}

bool BM_ZVXBitmap::IsGray() const
{
    return m_bitmap && m_bitmap->GetPixelFormat() == kBM_FormatGray8;
}

void BM_ZVXBitmap::Save(DB_Archive& archive) const
{
    // A map is never larger than kBM_MaxBufferSize, so its size fits the field.
    const std::uint32_t dataSize = m_bitmap && m_bitmap->GetPixels() ? std::uint32_t(m_bitmap->GetBufferSize()) : 0;
    archive << dataSize;
    // A map without pixels is stored like no map, as the zero size alone.
    if (dataSize == 0)
        return;
    const BM_Bitmap& map = *m_bitmap;
    const int depth = DepthCode(map);
    const bool hasAlpha = HasAlphaFlag(map);
    archive << std::int32_t(map.GetWidth()) << std::int32_t(map.GetHeight()) << std::int32_t(depth)
            << std::int32_t(hasAlpha ? 1 : 0);
    archive.WriteBytes(map.GetPixels(), dataSize);
    // Depth and has-alpha alone would read a Bgra32 map back as Rgba32 (and
    // most 16-bit and smaller maps as nothing sensible): name the type then.
    const BM_PixelFormat format = map.GetPixelFormat();
    // Example: a Bgra32 map stores depth 32 with no alpha flag, which DefaultFormat reads as
    // Rgba32, so the byte becomes Bgra32 + 1; an Argb32 map maps back to itself and stores 0. The
    // +1 keeps 0 free to mean the default.
    const bool named = format == DefaultFormat(depth, hasAlpha, map.GetWidth(), map.GetRowBytes());
    archive << std::uint8_t(named ? 0 : format + 1);
}

void BM_ZVXBitmap::Load(DB_Archive& archive)
{
    std::int32_t dataSize = 0;
    archive >> dataSize;
    // Nothing follows a record without data (its writer stopped there too),
    // so the stream stays in step when the map is simply kept.
    if (dataSize <= 0)
        return;
    std::int32_t width = 0, height = 0, depth = 0, hasAlpha = 0;
    archive >> width >> height >> depth >> hasAlpha;
    // The size must split into whole rows: 120 bytes over height 3 give a 40-byte pitch, while 121
    // is refused.
    if (width <= 0 || height <= 0 || std::uint64_t(dataSize) > kBM_MaxBufferSize ||
        std::uint32_t(dataSize) % std::uint32_t(height) != 0)
        archive.ThrowUnexpectedData();
    archive.CheckCount(dataSize, 1);

    // Exactly the stored bytes, whatever type they turn out to be.
    std::unique_ptr<std::uint8_t[]> pixels(new std::uint8_t[std::size_t(dataSize)]);
    archive.ReadBytes(pixels.get(), std::uint32_t(dataSize));
    std::uint8_t typeCode = 0;
    archive >> typeCode;

    const std::uint64_t rowBytes = std::uint32_t(dataSize) / std::uint32_t(height);
    // A nonzero byte names the type directly as byte − 1; 0 derives it from the depth code, the
    // alpha flag and the pitch.
    const BM_PixelFormat format = typeCode ? BM_PixelFormat(typeCode - 1)
                                           : DefaultFormat(depth, hasAlpha != 0, std::uint32_t(width), rowBytes);
    // The depth code must agree with the type: code 0 needs an 8-bit type, 24 a 24-bit one, and -1
    // one of at most 4 bits. The pitch must also hold one row of that type at this width, so a
    // named type cannot claim more pixels than the bytes read.
    if (format < 0 || format >= kBM_FormatCount || depth < -1 || depth > 32 ||
        (depth >= 0 && BitsOfFormat(format) != BitsOfDepth(depth)) || (depth == -1 && BitsOfFormat(format) > 4) ||
        rowBytes < BM_RowBytes(std::uint32_t(width), BitsOfFormat(format)))
        archive.ThrowUnexpectedData();

    std::unique_ptr<BM_Bitmap> map(BM_NewPixelMap(format));
    // The unique_ptr still owns the buffer here, so a refused Attach frees it as the exception
    // leaves.
    if (!map->Attach(pixels.get(), std::uint32_t(width), std::uint32_t(height), std::size_t(rowBytes), true))
        archive.ThrowUnexpectedData();
    // Attach has succeeded, so the map now holds the buffer and the unique_ptr must let go of it.
    pixels.release();
    Replace(map.release());
}
