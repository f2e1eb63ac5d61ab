/*
 * Integer RECT helpers taking fields as left, top, right, bottom; PtInRect treats right and bottom
 * as exclusive.
 */
#include "Geometry/WinTypes.h"

#include <algorithm>

int SetRect(RECT* r, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    *r = RECT{left, top, right, bottom};
    return 1;
}

int SetRectEmpty(RECT* r)
{
    *r = RECT{0, 0, 0, 0};
    return 1;
}

int CopyRect(RECT* dst, const RECT* src)
{
    *dst = *src;
    return 1;
}

int OffsetRect(RECT* r, int32_t dx, int32_t dy)
{
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return 1;
}

int InflateRect(RECT* r, int32_t dx, int32_t dy)
{
    r->left -= dx;
    r->right += dx;
    // Rectangles in flipped views are stored with top below bottom.
    if (r->top > r->bottom) {
        r->top += dy;
        r->bottom -= dy;
    } else {
        r->top -= dy;
        r->bottom += dy;
    }
    return 1;
}

int IntersectRect(RECT* dst, const RECT* a, const RECT* b)
{
    // Only a strictly positive width and height count, so two rectangles sharing an edge give 0.
    const RECT r{std::max(a->left, b->left), std::max(a->top, b->top),
                 std::min(a->right, b->right), std::min(a->bottom, b->bottom)};
    if (r.left < r.right && r.top < r.bottom) {
        *dst = r;
        return 1;
    }
    *dst = RECT{0, 0, 0, 0};
    return 0;
}

int UnionRect(RECT* dst, const RECT* a, const RECT* b)
{
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    return 1;
}

bool IsRectEmpty(const RECT* r)
{
    // A width or height under 1 counts as empty, which includes inverted rectangles such as top 5,
    // bottom 2.
    return r->bottom - r->top < 1 || r->right - r->left < 1;
}

bool EqualRect(const RECT* a, const RECT* b)
{
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

bool PtInRect(const RECT* r, POINT p)
{
    // Half-open: a point on the right or bottom edge is outside, so (10,10) is not in {0,0,10,10}.
    return r->left <= p.x && p.x < r->right && r->top <= p.y && p.y < r->bottom;
}

bool RectInRect(const RECT* outer, const RECT* inner)
{
    return PtInRect(outer, POINT{inner->left, inner->top}) &&
           PtInRect(outer, POINT{inner->right, inner->bottom});
}
