#pragma once

#include "Manipulators/DT_SelectableLatticeManipulator.h"
#include "Selection/DT_DrawingSelection.h"
#include "Tool/CDrawTool.h"

#include <cstdint>
#include <memory>

class DT_BezierPathRecorder;
class DT_ChangeListener;
class GR_VectorDrawingObj;

// The perspective tool: the user selects strokes and regions (click,
// shift-click, rectangle, or lasso with Option) and drags the corners or
// edge middles of a lattice around them; at each button up the deformed
// copy replaces the selection as one "Perspective Tool" step. The copies
// untransformed at the first commit are kept, so every later drag deforms
// the shapes as first selected and error never adds up.
class DT_LatticeTool : public CDrawTool {
public:
    enum DragState : int32_t { kNoDrag = 0, kMoving = 1, kArranging = 2, kCommitted = 3 };
    static constexpr uint32_t kCursorLasso = 7049;
    static constexpr uint32_t kCursorRect = 7050;
    static constexpr uint32_t kCursorHandle = 7051;
    static constexpr uint32_t kCursorArrange = 7052;
    static constexpr uint32_t kCursorCommitted = 7053;
    static constexpr uint32_t kCursorMoving = 7054;

    DT_LatticeTool();
    ~DT_LatticeTool() override;

    void OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure) override;
    void OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point) override;
    void OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float* pressures,
                int32_t count) override;
    void Reset() override;
    bool OnKeyUp(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    bool OnKeyDown(DT_ToolContext& context, uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    void DrawFeedback(CGraphicOps& ops) override;
    NSCursorRef GetCursor(DT_ToolContext& context, const POINT* point) override;
    bool HasSelection() override { return !m_selection.IsEmpty(); }
    void ClearSelection(DT_ToolContext& context) override;
    void SelectAll(DT_ToolContext& context) override;
    bool HandlesEditCommands() override { return true; }
    void SaveState(DB_Archive& archive) override;
    bool LoadState(DB_Archive& archive, DT_ToolContext& context) override;

    // Replaces the selection by the deformed copies, as one named edit.
    void Commit();
    // The pointer's drawing-space displacement since the button went down;
    // with Shift along the nearest multiple of 15 degrees.
    GR_Point2d GetDragOffset(const POINT& point) const;
    // More than 2 pixels from the button-down point in x or in y.
    bool HasMovedBeyondClick(const POINT& point) const;

    const DT_DrawingSelection& GetSelection() const { return m_selection; }
    const LayerStrokeMap& GetCopies() const { return m_copies; }
    const DT_SelectableLatticeManipulator& GetLattice() const { return m_lattice; }
    int32_t GetDragState() const { return m_dragState; }

private:
    class SelfCanvasObj;
    struct SelectedStroke {
        int32_t layer = 0;
        std::vector<GR_Point2d> points;
    };

    void InitLattice();
    void SelectClicked(const GR_ManipulableObj* picked, bool shift);
    void SelectOutline(const POINT& point);
    void AddTransformedLayers(DT_CurrentDrawingAccess& access, LayerStrokeMap& transformed);
    void RestoreSelection(DT_CurrentDrawingAccess& access, const std::vector<SelectedStroke>& stored,
                          const DT_ChangeListener& listener);
    std::vector<SelectedStroke> StoreSelection(const GR_VectorDrawingObj& drawing) const;
    DT_CurrentDrawingAccess* Access() const;
    CGraphicOps ViewOps() const;
    void Invalidate() const;

    DT_DrawingSelection m_selection;
    LayerStrokeMap m_copies;
    DT_SelectableLatticeManipulator m_lattice;
    std::unique_ptr<DT_BezierPathRecorder> m_recorder;
    DT_ToolContext* m_context = nullptr;
    POINT m_downPoint{0, 0};
    int32_t m_dragState = kNoDrag;
};
