/*
 * Gives focus-stack tests a view backed by an in-memory Cairo ARGB32 surface whose pixels they can
 * read back. Focus queries answer from fields: drawing is allowed unless `hidden`, bounds start at
 * the origin with the surface's size, and each flush increments `flushes`. The explicit-focus
 * flags are public fields that the tests set. The view owns the surface and destroys it when the
 * view is destroyed.
 */
#pragma once

#include "GraphicsContexts/NSFocusStack.h"

#include <cairo.h>
#include <cstdint>

// A view stand-in: a Cairo image surface with the canvas views' flags.
class SurfaceView : public NSFocusTarget, public NSExplicitFocusFlags {
public:
    SurfaceView(int width, int height, bool flipped = false)
        : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), m_flipped(flipped),
          m_width(width), m_height(height) {}
    ~SurfaceView() override { cairo_surface_destroy(m_surface); }

    bool CanDraw() const override { return !hidden; }
    NSRect FocusBounds() const override { return {0, 0, float(m_width), float(m_height)}; }
    cairo_surface_t* FocusSurface() override { return m_surface; }
    bool IsFlipped() const override { return m_flipped; }
    void FocusFlushed() override { ++flushes; }

    bool isExplicitlyLocked() const override { return explicitlyLocked; }
    void setExplicitlyLocked(bool flag) override { explicitlyLocked = flag; }
    bool isNeedFlushOnEndDraw() const override { return flushOnEndDraw; }

    // The pixel in surface rows (top row first), as 0xAARRGGBB.
    std::uint32_t Pixel(int x, int y)
    {
        cairo_surface_flush(m_surface);
        const unsigned char* data = cairo_image_surface_get_data(m_surface);
        // Flushes first so that pending drawing is in memory, then steps rows by the stride, since
        // rows may be padded; Cairo stores ARGB32 as native-endian words with premultiplied alpha.
        return *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(m_surface) + x * 4);
    }

    bool hidden = false;
    bool explicitlyLocked = false;
    bool flushOnEndDraw = false;
    int flushes = 0;

private:
    cairo_surface_t* m_surface;
    bool m_flipped;
    int m_width, m_height;
};
