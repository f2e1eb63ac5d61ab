#pragma once

#include "Cursor/DT_CursorTracker.h"
#include "Manager/DT_ToolIds.h"
#include "Selection/DT_Selection.h"
#include "Tool/DT_ToolContext.h"
#include "Tool/DT_ToolManager.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_DopeSheetObserverInterface.h"
#include "Pen/GR_PenStyleObservable.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

class CAnimationSetObj;
class CCmdUI;
class CDrawTool;
class CGraphicOps;
class DB_Archive;
class DT_DrawingView;
class DT_ShowStroke;
class DT_ToolFactory;

// The one owner of the drawing tools. It takes the drawing view's events and
// hands them to the current tool of the current cell's level kind, switches
// tools while modifier keys are held, refuses edits of locked drawings, and
// keeps the vector selection alive across edits through its stored form.
class DT_DrawingToolManager : public DT_ToolManager,
                              public AS_CellIteratorObserverInterface,
                              public GR_PenStyleObserverInterface,
                              public AS_DopeSheetObserverInterface {
public:
    struct Cycle {
        std::vector<int32_t> ids;
        int32_t remembered = 0;
    };
    enum CycleIndex : int32_t { kCycleSelect = 0, kCycleBrush, kCyclePaint, kCycleEraser, kCycleZoom };

    // The process's manager, made on first use for the current document's
    // project with the installed tool factory; counted.
    static DT_DrawingToolManager* Acquire();
    static DT_DrawingToolManager* GetInstance();
    static void Release();

    DT_DrawingToolManager(CAnimationSetObj* animationSet, DT_ToolFactory* factory);
    ~DT_DrawingToolManager() override;

    void SetView(DT_DrawingView* view);
    DT_DrawingView* GetView() const { return m_view; }

    // DT_ToolManager
    bool OnKeyUp(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    bool OnKeyDown(uint16_t keyCode, int32_t repeatCount, uint32_t modifierFlags) override;
    bool HandleViewEvent(int32_t, int32_t, int32_t) override { return false; }
    bool OnMouseEvent(int32_t kind, uint32_t flags, const POINT* points, const float* pressures, int32_t count,
                      void* nsView) override;
    void EndTool() override;
    NSCursorRef GetCursor(const POINT& point) override;
    bool IsBusy() override { return false; }
    void BeginInteractivePlayback(void* view) override;
    void EndInteractivePlayback(void* view) override;
    void OnIdleHook() override {}

    // Undo snapshots of the selection, the current tool id and its state.
    virtual bool SaveToolState(DB_Archive& archive);
    virtual bool RestoreToolState(DB_Archive& archive);
    virtual void CycleSelectTools() { RunCycle(kCycleSelect); }
    virtual void CycleBrushTools() { RunCycle(kCycleBrush); }
    virtual void CyclePaintTools() { RunCycle(kCyclePaint); }
    virtual void CycleEraserTools() { RunCycle(kCycleEraser); }
    virtual void CycleZoomTools() { RunCycle(kCycleZoom); }

    CDrawTool* GetCurrentTool() const { return m_currentTool; }
    int32_t GetCurrentToolId() const { return m_currentToolId; }
    DT_ToolContext* GetCurrentContext() const { return m_currentContext; }
    DT_ToolContext* GetContext(int32_t kind) const;
    DT_VectorToolContext* GetVectorContext() const;
    CDrawTool* LookupTool(int32_t kind, int32_t id);
    CDrawTool* GetTemporaryTool(DT_TemporaryTool which) const;
    int32_t GetContextKind() const;
    void ActivateTool(int32_t id);
    void ActivateCurrentTool();
    bool IsDrawingLocked();
    bool IsTemporaryToolActive() const { return m_temporaryActive; }
    bool IsButtonHeld() const { return m_buttonHeld; }
    bool IsZoomOnly() const { return m_zoomOnly; }
    const std::vector<Cycle>& GetCycles() const { return m_cycles; }
    const DT_CursorTracker& GetCursorTracker() const { return m_cursorTracker; }
    DT_ToolOptions& GetOptions() { return *m_options; }
    DT_Selection& GetSelection() { return m_selection; }

    bool SelectionIsEmpty();
    // The tool and context that receive the edit commands.
    CDrawTool* GetEditTarget(DT_ToolContext** context);
    void SyncSelection();
    void ClearSelection(bool store);
    bool WantsImmediateRedraw();
    bool ForcesStrokeDisplay() const { return false; }
    // Makes sure the current cell has a loaded drawing, making a new one
    // (its own "Create Drawing" undo step) for a cell that has none. `existed`
    // answers whether the cell had its drawing before. False when there is
    // no drawing to edit: the cell cannot hold one, or its drawing file
    // cannot be read (the user is told; the file is left alone).
    bool CreateDrawingIfNeeded(bool* existed);

    // The drawing view's menu and toolbar commands and their validation
    // (Manager/DT_DrawingViewCommands.cpp).
    static int32_t ToolIdFromCommand(int32_t commandId);
    void OnToolCommand(int32_t commandId);
    void ValidateToolCommand(CCmdUI& item);
    bool IsToolEnabled(int32_t id);
    void ToggleSnapContour();
    void ToggleMergeToTopLayer();
    void ValidateSnapContour(CCmdUI& item);
    void ValidateMergeToTopLayer(CCmdUI& item);
    bool Copy();
    bool Cut();
    bool Paste();
    void Delete();
    void DeleteNamed(const char* undoName);
    void SelectAll();
    void DeselectAll();
    void SmoothSelection();
    void BringToFront();
    void SendToBack();
    void BringForward();
    void SendBackward();
    void ExtractCenterLine();
    void ResetCanvasZoom();
    void ResetCanvasRotation();
    void ResetCanvasCenter();
    void ValidateCopy(CCmdUI& item);
    void ValidateCut(CCmdUI& item);
    void ValidatePaste(CCmdUI& item);
    void ValidateDelete(CCmdUI& item);
    void ValidateSmoothSelection(CCmdUI& item);
    void ValidateSelectAll(CCmdUI& item);
    void ValidateDeselectAll(CCmdUI& item);
    void ValidateExtractCenterLine(CCmdUI& item);
    void ValidateArrange(CCmdUI& item);
    void ValidateViewReset(CCmdUI& item);

    // The two canvas layers the drawing view shows.
    void DrawToolLayer(CGraphicOps& ops);
    void DrawShowStrokes(CGraphicOps& ops);
    // Forgets the stroke display; the next frame that shows it rebuilds it.
    void DropShowStroke();
    DT_ShowStroke* GetShowStroke() const { return m_showStroke.get(); }

    // Observers.
    void OnCellIteratorUpdate(const AS_CellIteratorObserverData& data) override;
    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override;
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override;

protected:
    NSResponder* CreateResponder() override;

private:
    class DT_DrawingChangeListener;
    struct ContextHolder {
        std::unique_ptr<DT_ToolContext> context;
        std::map<int32_t, CDrawTool*> tools;
    };

    void BuildContexts();
    void DropOtherToolSelection();
    bool UpdateTemporaryTool();
    void UpdateDrawingLocked();
    void InvalidateView();
    // Whether the tool layer draws anything: a selection or the current
    // tool's overlay.
    bool ToolLayerShowsAnything() const;
    void RunCycle(int32_t cycle);
    void ResetView(int which);
    bool CanCopy(CDrawTool** tool, DT_ToolContext** context);
    bool IsLockAllowed(const CDrawTool* tool) const;

    std::array<ContextHolder, 5> m_contexts;
    std::unique_ptr<DT_ToolOptions> m_options;
    CAnimationSetObj* m_animationSet;
    DT_ToolFactory* m_factory;
    int32_t m_currentToolId = kDT_ToolBrush;
    CDrawTool* m_currentTool = nullptr;
    DT_ToolContext* m_currentContext = nullptr;
    DT_DrawingView* m_view = nullptr;
    bool m_buttonHeld = false;
    // While set, requests to redraw the view are only noted.
    bool m_holdInvalidation = false;
    bool m_zoomOnly = false;
    std::vector<Cycle> m_cycles;
    std::vector<CDrawTool*> m_lockAllowedTools;
    DT_CursorTracker m_cursorTracker;
    DT_Selection m_selection;
    std::unique_ptr<DT_ShowStroke> m_showStroke;
    std::unique_ptr<DT_DrawingChangeListener> m_changeListener;
    bool m_temporaryActive = false;
    std::unique_ptr<CDrawTool> m_rotateTool;
    std::unique_ptr<CDrawTool> m_zoomTool;
    std::unique_ptr<CDrawTool> m_handTool;
};

// The drawing tool manager when there is one, else the scene-planning one.
DT_ToolManager* DT_GetActiveToolManager();
// The current tool's QueryHook; false without a manager.
bool DT_CurrentToolQuery();
