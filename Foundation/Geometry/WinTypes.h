#pragma once

#include "Types/WinRect.h"

#include <cstdint>

// Classic rectangle functions; all return 1 unless they say otherwise.
int SetRect(RECT* r, int32_t left, int32_t top, int32_t right, int32_t bottom);
int SetRectEmpty(RECT* r);
int CopyRect(RECT* dst, const RECT* src);
int OffsetRect(RECT* r, int32_t dx, int32_t dy);
// Grows outward whichever way up the rectangle is stored.
int InflateRect(RECT* r, int32_t dx, int32_t dy);
// 1 when the overlap has positive width and height; else dst is zeroed and 0.
int IntersectRect(RECT* dst, const RECT* a, const RECT* b);
// Empty inputs are not skipped.
int UnionRect(RECT* dst, const RECT* a, const RECT* b);
bool IsRectEmpty(const RECT* r);
bool EqualRect(const RECT* a, const RECT* b);
bool PtInRect(const RECT* r, POINT p);
// Both corners must pass PtInRect, so a rectangle is not in an equal one.
bool RectInRect(const RECT* outer, const RECT* inner);
