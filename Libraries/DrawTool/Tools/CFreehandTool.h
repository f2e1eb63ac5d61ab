#pragma once

#include "Tools/DT_BrushTool.h"

// The brush: the painted stroke becomes filled outlines in the pen's colour,
// added as a new top layer of the drawing ("Brush Tool"); a drawing is made
// first when the current cell has none.
class CFreehandTool : public DT_BrushTool {
public:
    static constexpr uint32_t kCursorId = 7009;

    CFreehandTool();

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;

private:
    NSCursorRef m_cursorHandle = nullptr;
};
