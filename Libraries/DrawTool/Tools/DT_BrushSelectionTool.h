#pragma once

#include "Tools/DT_BrushTool.h"

// The brushes that paint over what is there: the eraser (mode 2) cuts the
// painted outlines out of every layer they overlap ("Eraser Tool"); the
// repaint brush (mode 1) records and shows its stroke and changes nothing.
class DT_BrushSelectionTool : public DT_BrushTool {
public:
    enum Mode : int32_t { kRepaint = 1, kEraser = 2 };
    static constexpr uint32_t kEraserCursorId = 7047;
    static constexpr uint32_t kRepaintCursorId = 7020;
    // The eraser colour of the colour registry.
    static constexpr uint64_t kEraserColorId = 1;

    explicit DT_BrushSelectionTool(int32_t mode);

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;

    int32_t GetMode() const { return m_mode; }

private:
    int32_t m_mode;
    NSCursorRef m_cursorHandle = nullptr;
};
