#pragma once

#include <cstdint>

// The drawing tools by id.
enum DT_ToolId : int32_t {
    kDT_ToolNone = 0,
    kDT_ToolSelect = 1,
    kDT_ToolLine = 2,
    kDT_ToolRectangle = 3,
    kDT_ToolEllipse = 4,
    kDT_ToolContourEditing = 5,
    kDT_ToolBrush = 6,
    kDT_ToolZoom = 7,
    kDT_ToolGrabber = 8,
    kDT_ToolCutter = 9,
    kDT_ToolPaint = 10,
    kDT_ToolUnpaint = 11,
    kDT_ToolPaintUnpainted = 12,
    kDT_ToolRepaint = 13,
    kDT_ToolPickColor = 14,
    kDT_ToolStroke = 15,
    kDT_ToolPerspective = 16,
    kDT_ToolEraser = 17,
    kDT_ToolPencil = 18,
    kDT_ToolCloseGap = 19,
    kDT_ToolCount = 19,
};

// The three tools the manager switches to while modifier keys are held;
// instances of their own, apart from those of the contexts.
enum class DT_TemporaryTool : int32_t { kRotate = 0, kZoom = 1, kHand = 2 };
