/*
 * Gives the drawing tool base its default behaviour: most operations do nothing or answer false,
 * so the manager may send any event to any tool. Cursor requests all go through GetCursor.
 * GetCursorAtMouse feeds it the view's mouse location, and UpdateCursorObject stores its answer in
 * the tool's one cursor object. AddStrokesAsNewTopLayer commits new strokes as a layer inside one
 * undo command, then calls RefreshContext to merge top layers and redraw according to the options.
 * DrawOverlayUnblended draws feedback with canvas blending switched off and then restored.
 */
#include "Tool/CDrawTool.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Cursor/DT_CursorIds.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Tool/DT_DrawingView.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/DT_DrawingCreation.h"

#include "Color/CM_Color.h"
#include "Cursors/CursorRegistry.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "Vector/GR_StrokeData.h"
#include "Canvas/VS_Canvas.h"

CDrawTool::~CDrawTool() = default;

void CDrawTool::OnButtonDown(DT_ToolContext&, uint32_t, const POINT*, float) {}
void CDrawTool::OnDoubleClick(DT_ToolContext&, uint32_t, const POINT*) {}
void CDrawTool::OnButtonUp(DT_ToolContext&, uint32_t, const POINT*) {}
void CDrawTool::OnButtonEvent4(DT_ToolContext&, uint32_t, const POINT*) {}
void CDrawTool::OnDrag(DT_ToolContext&, uint32_t, const POINT*, const float*, int32_t) {}
void CDrawTool::OnActivate(DT_ToolContext&) {}
// RefreshContext later looks up the pen colour from this copy.
void CDrawTool::CopySettings(DT_ToolContext& context) { m_penStyle = context.GetPenStyle(); }
bool CDrawTool::OnKeyUp(DT_ToolContext&, uint16_t, int32_t, uint32_t) { return false; }
bool CDrawTool::OnKeyDown(DT_ToolContext&, uint16_t, int32_t, uint32_t) { return false; }
bool CDrawTool::OnKeyHook(DT_ToolContext&) { return false; }
void CDrawTool::RedrawFeedback(CGraphicOps& ops) { DrawFeedback(ops); }

NSCursorRef CDrawTool::GetCursorAtMouse(DT_ToolContext& context)
{
    DT_DrawingToolManager* manager = context.GetManager();
    DT_DrawingView* view = manager ? manager->GetView() : nullptr;
    // Without a manager or a view, GetCursor gets a null point, so overrides must accept one.
    if (!view)
        return GetCursor(context, nullptr);
    const POINT point = view->GetMouseLocation();
    return GetCursor(context, &point);
}

NSCursorRef CDrawTool::GetCursor(DT_ToolContext&, const POINT*) { return CursorRegistry_Find(kDT_CursorArrow); }

DT_CursorPtr CDrawTool::UpdateCursorObject(DT_ToolContext& context, const POINT* point)
{
    NSCursorRef handle = GetCursor(context, point);
    // Later calls update the one cursor object in place instead of making a new one.
    if (m_cursor)
        m_cursor->Set(handle, 0);
    else
        m_cursor = DT_CursorPtr(new DT_Cursor(handle, 0));
    return m_cursor;
}

void CDrawTool::ApplyPenStyle(DT_ToolContext&, const CPenStyle&, const OB_PenStyleUpdateData&) {}
void CDrawTool::OnEditHook() {}
void CDrawTool::CopySelection(DB_Archive&) {}
bool CDrawTool::PasteSelection(DB_Archive&, DT_ToolContext&) { return false; }
void CDrawTool::BringToFront(DT_ToolContext&) {}
void CDrawTool::SendToBack(DT_ToolContext&) {}
void CDrawTool::BringForward(DT_ToolContext&) {}
void CDrawTool::SendBackward(DT_ToolContext&) {}
bool CDrawTool::HasSelection() { return false; }
void CDrawTool::ClearSelection(DT_ToolContext&) {}
void CDrawTool::SelectAll(DT_ToolContext&) {}
void CDrawTool::DeleteSelection(DT_ToolContext&, const char*) {}
void CDrawTool::SmoothSelection(DT_ToolContext&) {}
bool CDrawTool::HandlesEditCommands() { return false; }
bool CDrawTool::SupportsClipboard() { return false; }
bool CDrawTool::SupportsDelete() { return false; }
void CDrawTool::SaveState(DB_Archive&) {}
bool CDrawTool::LoadState(DB_Archive&, DT_ToolContext&) { return false; }
bool CDrawTool::QueryHook() { return false; }
bool CDrawTool::AllowsBitmappedScrolling() { return true; }

// Acts only on committed edits, and a missing owner or an unknown colour counts as opaque. With
// merge-to-top on and a pen that is not opaque, the top layers merge and the canvas objects are
// invalidated for a later redraw. Otherwise the canvas objects are drawn now when the manager asks
// for it, and then the top layers merge. MergeTopLayers runs in both cases for a vector context.
void CDrawTool::RefreshContext(DT_ToolContext& context, bool committed)
{
    if (!committed)
        return;
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    CGraphicOps* owner = context.GetOwner();
    const CM_Color* color = owner ? owner->FindColorObject(m_penStyle.colorId) : nullptr;
    const bool opaque = !color || color->IsOpaque();
    const bool merge = context.GetOptions() && context.GetOptions()->mergeToTopLayer;
    if (merge && !opaque) {
        if (vector)
            vector->MergeTopLayers();
        if (context.GetCanvasObjects())
            context.GetCanvasObjects()->Invalidate();
        return;
    }
    DT_DrawingToolManager* manager = context.GetManager();
    if (manager && manager->WantsImmediateRedraw() && context.GetCanvasObjects() && owner)
        context.GetCanvasObjects()->Draw(*owner);
    if (vector)
        vector->MergeTopLayers();
}

bool CDrawTool::AddStrokesAsNewTopLayer(DT_ToolContext& context, const char* commandName,
                                        std::vector<GR_StrokeData*>& strokes)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    // Refused strokes must not leave a new, empty drawing behind.
    if (DT_CurrentDrawingAccess::RefuseStrokesBeyondRange(strokes))
        return false;
    bool existed = false;
    // If this is not a vector context or no drawing could be made, the strokes are deleted and the
    // vector is emptied, so the caller holds no pointers to freed data.
    if (!vector || !DT_CreateDrawingIfNeeded(context, &existed)) {
        for (GR_StrokeData* unused : strokes)
            delete unused;
        strokes.clear();
        return false;
    }
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    // Only an existing drawing opens a command; for a new drawing the layer joins the drawing's
    // creation step. EndCommand is gated on the same flag so the two calls stay paired.
    if (existed)
        access.BeginCommand(commandName, context.GetManager(), context.GetUndoManager());
    const bool added = access.AddStrokesAsNewLayer(strokes, nullptr) != nullptr;
    if (added)
        RefreshContext(context, true);
    if (existed)
        access.EndCommand();
    return added;
}

// Saves the canvas blending, draws with it set to 0, then sets it back. With no canvas the overlay
// is drawn without that change, and without an owner or an object list nothing is drawn.
void CDrawTool::DrawOverlayUnblended(DT_ToolContext& context, CCanvasObj& overlay)
{
    CGraphicOps* ops = context.GetOwner();
    CCanvasObjList* list = context.GetCanvasObjects();
    if (!ops || !list)
        return;
    VS_Canvas* canvas = list->GetCanvas();
    const int32_t blending = canvas ? canvas->GetBlending() : 0;
    if (canvas)
        canvas->SetBlending(0);
    list->DrawOverlayRestoring(*ops, *ops, &overlay, 0);
    if (canvas)
        canvas->SetBlending(blending);
}
