#pragma once

#include "Cursor/DT_Cursor.h"

#include "Color/CM_RGBA.h"

// The brushes' cursor: besides the platform cursor it outlines the brush's
// reach in the view while a stroke is painted, in the inverse of the
// stroke's colour so that it shows on the stroke itself.
class DT_BrushCursor : public DT_Cursor {
public:
    explicit DT_BrushCursor(NSCursorRef handle) : DT_Cursor(handle, 0) {}

    void Erase(void* viewContext, POINT position) override;
    // viewContext: the view's Cairo context.
    void Draw(void* viewContext, POINT position) override;

    // Device pixels.
    float radius = 0.0f;
    float lastRadius = -1.0f;
    int32_t visible = 1;
    CM_RGBA color{0, 0, 0, 255};
};
