/*
 * Decides, for one axis, whether a scroll by delta can move the on-screen pixels and which edge
 * strip must be redrawn.
 */
#include "CanvasViews/CanvasScrollStrip.h"

#include <cstdlib>

CanvasScrollStrip CanvasScrollStrip::Horizontal(int width, int height, int delta)
{
    CanvasScrollStrip result;
    const int size = std::abs(delta);
    // Covers the whole view when the move is at least as large as it; movePixels stays false.
    if (size >= width) {
        result.strip = {0, 0, width, height};
        return result;
    }
    result.movePixels = true;
    // Width 100 and delta -30 give left 70, so the strip spans 70 to 100.
    const int left = delta >= 0 ? 0 : width + delta;
    result.strip = {left, 0, left + size, height};
    return result;
}

CanvasScrollStrip CanvasScrollStrip::Vertical(int width, int height, int delta)
{
    CanvasScrollStrip result;
    const int size = std::abs(delta);
    if (size >= height) {
        result.strip = {0, 0, width, height};
        return result;
    }
    result.movePixels = true;
    const int top = delta >= 0 ? 0 : height + delta;
    result.strip = {0, top, width, top + size};
    return result;
}
