#pragma once

#include "Manipulators/DT_SelectableObjectManipulator.h"
#include "Tool/CDrawTool.h"

#include <cstdint>
#include <memory>
#include <vector>

class DT_BezierPathRecorder;
class DT_CurrentDrawingAccess;
class DT_DrawingSelection;
class GR_Layer;

// The select tool: click, shift-click, rectangle and lasso selection of
// strokes and painted regions; move, copy, scale and rotate with the
// pointer, and the arrow-key nudge. Every change of the drawing is one named
// undoable edit on the context's drawing access. It works on the tool
// manager's selection.
class CSelectTool : public CDrawTool {
public:
    // The gesture state lives in the manipulator's mode word.
    using Mode = DT_SelectableObjectManipulator::Mode;

    static constexpr uint32_t kCursorLocked = 7012;
    static constexpr uint32_t kCursorRotate = 7005;
    static constexpr uint32_t kCursorCopy = 7037;
    static constexpr uint32_t kCursorMove = 7038;
    static constexpr uint32_t kCursorLasso = 7048;
    // World units an arrow key moves the selection at zoom 1 (a tenth with
    // shift).
    static constexpr double kNudgeStep = 50.0;

    explicit CSelectTool(DT_DrawingSelection* selection);
    ~CSelectTool() override;

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    // Drops a gesture in progress: the tool goes back to idle and its
    // overlay ends.
    void Reset() override;
    void OnActivate(DT_ToolContext& context) override;
    bool OnKeyUp(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    bool OnKeyDown(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    void DrawFeedback(CGraphicOps& ops) override;
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;
    bool HasSelection() override;
    bool HandlesEditCommands() override { return true; }
    bool LoadState(DB_Archive& archive, DT_ToolContext& context) override;

    DT_DrawingSelection* GetSelection() const { return m_selection; }
    uint32_t GetState() const { return m_manipulator.GetMode(); }
    const DT_SelectableObjectManipulator& GetManipulator() const { return m_manipulator; }
    const DT_BezierPathRecorder* GetRecorder() const { return m_recorder.get(); }
    // More than 2 pixels apart in x or in y.
    static bool HasMovedBeyondClick(const POINT& a, const POINT& b);
    void SelectNewLayers(const std::vector<GR_Layer*>& layers, DT_ToolContext& context);
    // Publishes the selection's pen width to the pen editors.
    void NotifyPenStyleObservers(DT_ToolContext& context);
    // The manipulated copies in new layers above their sources; a move also
    // takes the paint off the source objects. The selection becomes the new
    // objects. Consumes the copies.
    void PutCopiesBack(DT_ToolContext& context, DT_CurrentDrawingAccess& access, LayerStrokeMap& copies, bool move,
                       bool dropDisplayLists);

private:
    void SelectOutline(DT_ToolContext& context, const POINT& point);
    void CommitManipulation(DT_ToolContext& context, uint32_t flags, const POINT& point);
    void EndOverlay(DT_ToolContext* context);
    NSCursorRef HandleZoneCursor(DT_ToolContext& context, const POINT& point);

    POINT m_buttonDownPoint{0, 0};
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
    DT_ToolContext* m_gestureContext = nullptr;
    DT_SelectableObjectManipulator m_manipulator;
    NSCursorRef m_cachedCursor = nullptr;
    DT_DrawingSelection* m_selection;
    uint32_t m_penStyleEditOpen = 0;
    // The view's overlay was begun by this gesture and not yet ended.
    bool m_overlayOpen = false;
};
