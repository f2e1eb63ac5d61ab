#pragma once

#include <cstdint>
#include <vector>

struct QT_Rect {
    int16_t top = 0;
    int16_t left = 0;
    int16_t bottom = 0;
    int16_t right = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
};

// The pixels of an off-screen world as a reader sees them.
struct QT_PixMap {
    uint8_t* baseAddr = nullptr;
    int32_t rowBytes = 0;
    QT_Rect bounds;
    // 32, or 33 to 36 for the byte orders below.
    int32_t depth = 32;
};

// Depths above 32 name byte orders of 32- and 24-bit pixels.
enum QT_PixelDepth : int32_t {
    kQT_DepthArgb = 32,
    kQT_DepthBgr24 = 33,
    kQT_DepthRgba = 34,
    kQT_DepthBgra = 35,
    kQT_DepthAbgr = 36,
};

// An owned off-screen pixel buffer that every frame of an export is copied
// into: a new or resized world starts erased to white.
class QT_GWorld {
public:
    // Depth 0 is 32; any depth other than 32 to 36 raises QT_Exception
    // (invalid pixel depth), as does an empty or negative rectangle.
    QT_GWorld(const QT_Rect& bounds, int32_t depth, uint32_t flags = 0);
    virtual ~QT_GWorld();
    QT_GWorld(const QT_GWorld&) = delete;
    QT_GWorld& operator=(const QT_GWorld&) = delete;

    // True: the pixels stay where they are until Unlock.
    bool Lock();
    void Unlock();
    bool IsLocked() const { return m_locked; }
    // New bounds (depth 0 keeps the depth), the pixels erased; answers the
    // flags given.
    uint32_t Update(const QT_Rect& bounds, int32_t depth, uint32_t flags);
    const QT_Rect& GetBounds() const { return m_bounds; }
    QT_PixMap GetPixMap();
    int32_t GetPixDepth() const { return m_depth; }
    void Erase();

private:
    void Allocate(const QT_Rect& bounds, int32_t depth);

    QT_Rect m_bounds;
    int32_t m_depth = 32;
    int32_t m_rowBytes = 0;
    std::vector<uint8_t> m_pixels;
    bool m_locked = false;
};
