#pragma once

#include "Color/CM_RGBA.h"
#include "Illustrator/IM_CMYK.h"

#include <string>

// What the page-description grammar asks of the import that runs it, and
// what the scanner tells it of the objects it skips.
class IM_PageActions
{
public:
    virtual ~IM_PageActions() = default;

    virtual void ClearPath() = 0;
    // A page point of the path; anchors end its segments.
    virtual void AddPoint(double x, double y, bool anchor) = 0;
    // The path's last point again.
    virtual void AddCurrentPoint(bool anchor) = 0;
    virtual void FinishPath(bool filled) = 0;
    // 4 draws the path's line, 0 none.
    virtual void SetPenType(int type) = 0;
    // which: 0 stroke, 1 fill; rgba null when the file gave none.
    virtual void SetColor(int which, const IM_CMYK& cmyk, const CM_RGBA* rgba) = 0;
    virtual void SetLineWidth(double width) = 0;
    virtual void SetInGroup(int inGroup) = 0;
    // The gradient named in `text` (a number, a blank, the bracketed name)
    // along the axis from (x0, y0), `angle` degrees, `length` points long.
    virtual void ApplyGradient(const std::string& text, double x0, double y0, double angle, double length) = 0;
    virtual void AddNotImported(const std::string& kind) = 0;
};
