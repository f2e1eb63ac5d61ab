#pragma once

#include "Tool/CDrawTool.h"

#include <cstdint>

// The colour picker: a click on a painted region or a visible line makes
// its colour the current pen's and tells everyone who follows the pen. The
// drawing is not changed and nothing is recorded.
class DT_PickTool : public CDrawTool {
public:
    static constexpr uint32_t kCursorId = 7019;

    DT_PickTool();
    ~DT_PickTool() override;

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void Reset() override;
    void DrawFeedback(CGraphicOps& ops) override;
    bool DrawsFeedback() const override { return false; }
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;

private:
    NSCursorRef m_cursorHandle = nullptr;
};
