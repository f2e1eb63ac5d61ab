/*
 * Owns an off-screen pixel buffer. Allocate validates depth and bounds, pads rows, and refills the
 * buffer with 0xff; the constructor and Update both go through it. GetPixMap exposes a pointer
 * into the vector, which a later reallocation can move. Lock and Unlock only toggle a flag.
 */
#include "MovieExport/QT_GWorld.h"

#include "MovieExport/QT_Exception.h"

#include <algorithm>
#include <new>

QT_GWorld::QT_GWorld(const QT_Rect& bounds, int32_t depth, uint32_t) { Allocate(bounds, depth); }

QT_GWorld::~QT_GWorld() = default;

void QT_GWorld::Allocate(const QT_Rect& bounds, int32_t depth)
{
    if (depth == 0)
        depth = 32;
    // Depth 0 has already become 32, so only 32 to 36 pass; the depth is checked before the
    // bounds.
    if (depth < 32 || depth > kQT_DepthAbgr)
        throw QT_Exception(-157);
    if (bounds.Width() <= 0 || bounds.Height() <= 0)
        throw QT_Exception(-50);
    const int32_t bytesPerPixel = depth == kQT_DepthBgr24 ? 3 : 4;
    // Rows start on four-byte boundaries, as the encoders' converters like.
    const int32_t rowBytes = (bounds.Width() * bytesPerPixel + 3) & ~3;
    try {
        m_pixels.assign(size_t(rowBytes) * size_t(bounds.Height()), 0xff);
    } catch (const std::bad_alloc&) {
        throw QT_Exception(-108);
    }
    // The fields change only after the allocation succeeds, so a failure keeps the old bounds,
    // depth and row bytes.
    m_bounds = bounds;
    m_depth = depth;
    m_rowBytes = rowBytes;
}

bool QT_GWorld::Lock()
{
    m_locked = true;
    return true;
}

void QT_GWorld::Unlock() { m_locked = false; }

uint32_t QT_GWorld::Update(const QT_Rect& bounds, int32_t depth, uint32_t flags)
{
    Allocate(bounds, depth == 0 ? m_depth : depth);
    return flags;
}

QT_PixMap QT_GWorld::GetPixMap()
{
    QT_PixMap map;
    // This address stays valid only until the next Update, which may reallocate.
    map.baseAddr = m_pixels.data();
    map.rowBytes = m_rowBytes;
    map.bounds = m_bounds;
    map.depth = m_depth;
    return map;
}

void QT_GWorld::Erase() { std::fill(m_pixels.begin(), m_pixels.end(), uint8_t(0xff)); }
