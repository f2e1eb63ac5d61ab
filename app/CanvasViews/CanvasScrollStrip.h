#pragma once

#include "Types/WinRect.h"

// A bitmapped scroll of a canvas view along one axis: the world origin
// moved by `delta` pixels in view coordinates (origin top left, y down).
// When the move is smaller than the view, the pixels on screen move with
// it and only the uncovered strip is drawn again: at the left (top) edge
// for a move right (down), at the right (bottom) edge for a move left (up).
// A move at least as wide as the view moves nothing and redraws it all.
struct CanvasScrollStrip {
    bool movePixels = false;
    RECT strip {0, 0, 0, 0};

    static CanvasScrollStrip Horizontal(int width, int height, int delta);
    static CanvasScrollStrip Vertical(int width, int height, int delta);
};
