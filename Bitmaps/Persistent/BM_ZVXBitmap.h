#pragma once

#include <cstddef>
#include <cstdint>

#include "Archive/CPersistentObjBase.h"

class BM_Bitmap;
class BM_ZVXBitmapHook;
class UT_String;

// The bitmap of a bitmap drawing as the document keeps it: at most one pixel
// map (owned) and at most one change hook (owned). It is stored in archives
// (class id 401) and loaded from and saved to image files.
//
// Stored form: data size (uint32, the map's buffer size; 0 and nothing more
// when empty), width, height, depth code, has-alpha (int32 each), the buffer
// bytes, and one byte that names the pixel type when the depth code and
// has-alpha alone would read the bytes back as another type (0 otherwise).
class BM_ZVXBitmap : public CPersistentObjBase {
public:
    BM_ZVXBitmap() = default;
    // Holds a clone of `map`.
    explicit BM_ZVXBitmap(const BM_Bitmap& map);
    // Holds `map` itself and will delete it.
    explicit BM_ZVXBitmap(BM_Bitmap* map);
    BM_ZVXBitmap(const BM_ZVXBitmap&) = delete;
    BM_ZVXBitmap& operator=(const BM_ZVXBitmap&) = delete;
    ~BM_ZVXBitmap() override;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    // Tells the hook, when there is one, that the pixels were replaced.
    virtual void NotifyChanged();

    void SetBitmap(const BM_Bitmap& map);
    void SetBitmap(BM_Bitmap* map);
    // Converts `source` into the held map's format (a clone when none is held).
    void ConvertFrom(const BM_Bitmap& source);
    // Converts the held map into `destination`'s format; nothing when empty.
    void ConvertTo(BM_Bitmap& destination) const;
    void SetHook(BM_ZVXBitmapHook* hook);
    BM_ZVXBitmapHook* GetHook() const { return m_hook; }

    // Reads an image file; false (and the held map kept) when it cannot.
    bool LoadFromFile(const UT_String& path);
    // Writes the held map as an image file: format 3 "tif", 4 "tga", 10
    // "jpg", any other "bmp". False when empty or when writing fails.
    bool SaveToFile(const UT_String& path, int format) const;

    BM_Bitmap* GetBitmap() const { return m_bitmap; }
    std::size_t GetDataSize() const;
    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;
    // Bits per pixel of the held map; 0 when empty.
    unsigned GetBitsPerPixel() const;
    // 32, 24, 16, 8 (3-3-2 colour), 0 (grey) or -1 (4, 2 or 1 bits, or empty).
    int GetDepth() const;
    bool IsGray() const;

private:
    void Replace(BM_Bitmap* map);

    BM_Bitmap* m_bitmap = nullptr;
    BM_ZVXBitmapHook* m_hook = nullptr;
};
