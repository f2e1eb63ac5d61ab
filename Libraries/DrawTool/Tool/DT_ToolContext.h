#pragma once

#include "Access/DT_CurrentDrawingAccess.h"

#include "Pen/CPenStyle.h"

#include <cstdint>
#include <memory>

class CCanvasObjList;
class CGraphicOps;
class DT_DrawingToolManager;
class DT_Selection;
class UT_UndoRedoManager;
class VS_VectorizingCanvasQD;

// The tool manager's options that every context points at.
struct DT_ToolOptions {
    int32_t snapContour = 1;
    int32_t mergeToTopLayer = 0;
};

// Where a tool works, per kind of level: the view's transformation and layer
// list, the document's history, the current pen and the lock state. The
// manager sets these before the first event.
class DT_ToolContext {
public:
    enum Kind : int32_t { kNone = 0, kVector = 1, kBitmap = 2, kSound = 3, kMedia = 4 };

    DT_ToolContext(DT_DrawingToolManager* manager, DT_ToolOptions* options);
    DT_ToolContext(const DT_ToolContext&) = delete;
    DT_ToolContext& operator=(const DT_ToolContext&) = delete;
    virtual ~DT_ToolContext();

    virtual void SetOwner(CGraphicOps* owner) { m_owner = owner; }
    virtual CGraphicOps* GetOwner() const { return m_owner; }
    virtual int32_t GetKind() const = 0;

    DT_DrawingToolManager* GetManager() const { return m_manager; }
    DT_ToolOptions* GetOptions() const { return m_options; }
    CCanvasObjList* GetCanvasObjects() const { return m_canvasObjects; }
    void SetCanvasObjects(CCanvasObjList* list) { m_canvasObjects = list; }
    UT_UndoRedoManager* GetUndoManager() const { return m_undoManager; }
    void SetUndoManager(UT_UndoRedoManager* history) { m_undoManager = history; }
    CPenStyle& GetPenStyle() { return m_penStyle; }
    bool IsDrawingLocked() const { return m_drawingLocked; }
    void SetDrawingLocked(bool locked) { m_drawingLocked = locked; }

private:
    DT_DrawingToolManager* m_manager;
    DT_ToolOptions* m_options;
    CGraphicOps* m_owner = nullptr;
    CCanvasObjList* m_canvasObjects = nullptr;
    UT_UndoRedoManager* m_undoManager = nullptr;
    CPenStyle m_penStyle;
    bool m_drawingLocked = false;
};

// The context of vector levels: it also holds the drawing access and shares
// the manager's selection.
class DT_VectorToolContext : public DT_ToolContext {
public:
    DT_VectorToolContext(DT_DrawingToolManager* manager, DT_ToolOptions* options, DT_Selection* selection);
    ~DT_VectorToolContext() override;

    int32_t GetKind() const override { return kVector; }
    void SetOwner(CGraphicOps* owner) override;

    // Points the access at the current cell's drawing first.
    DT_CurrentDrawingAccess& GetDrawingAccess();
    // The access as it is, without re-pointing it.
    DT_CurrentDrawingAccess& GetAccessAsIs() { return m_access; }
    DT_Selection* GetSelection() const { return m_sharedSelection; }
    // Merges the two top layers of the current drawing into one top layer
    // when the merge-to-top option is on.
    void MergeTopLayers();
    // The raster the brushes paint a finished stroke into before tracing
    // it; shared by the brushes of this context, holding pixels only during
    // a conversion.
    VS_VectorizingCanvasQD& GetVectorizingCanvas();

private:
    DT_CurrentDrawingAccess m_access;
    DT_Selection* m_sharedSelection;
    std::unique_ptr<VS_VectorizingCanvasQD> m_vectorizingCanvas;
};

class DT_BitmapToolContext : public DT_ToolContext {
public:
    using DT_ToolContext::DT_ToolContext;
    int32_t GetKind() const override { return kBitmap; }
};

class DT_SoundToolContext : public DT_ToolContext {
public:
    using DT_ToolContext::DT_ToolContext;
    int32_t GetKind() const override { return kSound; }
};

class DT_MediaToolContext : public DT_ToolContext {
public:
    using DT_ToolContext::DT_ToolContext;
    int32_t GetKind() const override { return kMedia; }
};

// Entry points for tools.
class AS_DopeSheetDrawingObj;
class GR_DrawingObj;
// The drawing of the current cell (through a copy of the current-cell
// iterator), or null; and its loaded content, or null (also when its file
// cannot be read).
AS_DopeSheetDrawingObj* DT_GetCurrentDopeSheetDrawing();
GR_DrawingObj* DT_GetCurrentDrawingObj();
bool DT_IsTemporaryToolActive(DT_ToolContext& context);
