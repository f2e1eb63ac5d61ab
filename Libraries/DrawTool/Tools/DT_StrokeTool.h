#pragma once

#include "Tool/CDrawTool.h"

#include <cstdint>
#include <memory>

class CGraphicOps;
class DT_LassoRecorder;

// A free line that is no visible pen line. Mode 0 (the stroke tool) adds it
// as an invisible boundary in a new top layer ("Stroke Tool"); mode 1 (the
// cutter) adds it as a cutting stroke to the top and to every layer whose
// box it overlaps ("Cutter Tool"), so that the merge cuts the strokes it
// crosses in every layer.
class DT_StrokeTool : public CDrawTool {
public:
    enum Mode : int32_t { kStroke = 0, kCutter = 1 };
    static constexpr uint32_t kCutterCursorId = 7006;
    static constexpr uint32_t kStrokeCursorId = 7018;
    // The fitting tolerance of the line, in device pixels.
    static constexpr double kFitTolerance = 2.0;

    explicit DT_StrokeTool(int32_t mode);
    ~DT_StrokeTool() override;

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    void Reset() override;
    bool OnKeyDown(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    void DrawFeedback(CGraphicOps& ops) override;
    bool DrawsFeedback() const override { return false; }
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;

    int32_t GetMode() const { return m_mode; }
    bool IsRecording() const { return m_recorder != nullptr; }

private:
    void Commit(DT_ToolContext& context);

    std::unique_ptr<DT_LassoRecorder> m_recorder;
    int32_t m_mode;
    NSCursorRef m_cursorHandle = nullptr;
};
