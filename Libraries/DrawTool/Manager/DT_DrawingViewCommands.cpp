// The drawing view's menu and toolbar commands: what each does through the
// current tool (or the select tool of the current kind for the edit
// commands), and when its item is enabled, marked or retitled.

#include "Manager/DT_DrawingToolManager.h"

#include "EditCommands/DT_ExtractCenterLine.h"
#include "Tool/CDrawTool.h"
#include "Tool/DT_DrawingView.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Clipboard/DC_ClipboardUtils.h"
#include "Clipboard/DC_CellRangeIO.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Files/CMemFile.h"
#include "Interface/CCmdUI.h"
#include "Drawing/GR_DrawingObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One menu or toolbar command number paired with the tool it activates. ToolIdFromCommand searches
// the table in order, and each number appears only once.
struct DT_DrawingViewToolCommand {
    int32_t commandId;
    int32_t toolId;
};

const DT_DrawingViewToolCommand kDT_DrawingViewToolCommands[] = {
    {47002, kDT_ToolSelect},      {47007, kDT_ToolLine},          {47008, kDT_ToolRectangle},
    {47009, kDT_ToolEllipse},     {47005, kDT_ToolContourEditing}, {47006, kDT_ToolBrush},
    {47011, kDT_ToolZoom},        {47023, kDT_ToolGrabber},       {47012, kDT_ToolCutter},
    {47013, kDT_ToolPaint},       {47014, kDT_ToolUnpaint},       {47015, kDT_ToolPaintUnpainted},
    {47016, kDT_ToolRepaint},     {47017, kDT_ToolPickColor},     {47018, kDT_ToolStroke},
    {47019, kDT_ToolPerspective}, {47020, kDT_ToolEraser},        {47021, kDT_ToolPencil},
    {47022, kDT_ToolCloseGap},
};

// Selects what ResetView restores. Any value other than zoom or rotation falls to the default
// branch, which recentres the canvas.
enum DT_DrawingViewReset : int { kDT_ResetZoom = 0, kDT_ResetRotation, kDT_ResetCenter };

// True only when the current cell's level is a drawing level. SelectAll does nothing otherwise.
bool DT_DrawingViewCellIsDrawingLevel()
{
    AS_DopeSheetCellIterator cell(AS_GetCurrentCell());
    return dynamic_cast<AS_DrawingLevelObj*>(cell.GetLevel()) != nullptr;
}

// With no current drawing there is nothing to mark.
void DT_DrawingViewMarkModified()
{
    if (GR_DrawingObj* drawing = DT_GetCurrentDrawingObj())
        drawing->SetModified();
}

// One flag chooses both the title key and the enabled state, so a disabled item always shows the
// generic title. For example, Copy with a selection shows "CopyDrawingObjectsTitle".
void DT_DrawingViewTitle(CCmdUI& item, bool enabled, const char* onKey, const char* offKey)
{
    item.SetLocalizedTitle(enabled ? onKey : offKey);
    item.Enable(enabled);
}

} // namespace

// Example: 47006 maps to kDT_ToolBrush. A number not in the table maps to kDT_ToolNone.
int32_t DT_DrawingToolManager::ToolIdFromCommand(int32_t commandId)
{
    for (const DT_DrawingViewToolCommand& c : kDT_DrawingViewToolCommands)
        if (c.commandId == commandId)
            return c.toolId;
    return kDT_ToolNone;
}

void DT_DrawingToolManager::OnToolCommand(int32_t commandId)
{
    // A number outside the table names no tool: the current one stays rather
    // than leaving the view without a tool.
    const int32_t id = ToolIdFromCommand(commandId);
    if (id != kDT_ToolNone)
        ActivateTool(id);
}

// Example: in zoom-only mode, the brush tool is disabled even when the current kind has one, while
// the zoom tool stays enabled.
bool DT_DrawingToolManager::IsToolEnabled(int32_t id)
{
    return LookupTool(GetContextKind(), id) != nullptr && (id == kDT_ToolZoom || !m_zoomOnly);
}

void DT_DrawingToolManager::ValidateToolCommand(CCmdUI& item)
{
    const int32_t id = ToolIdFromCommand(item.GetTag());
    item.SetRadio(m_currentToolId == id);
    item.Enable(IsToolEnabled(id));
}

// The options hold ints. The toggle turns any nonzero value into 0 and 0 into 1.
void DT_DrawingToolManager::ToggleSnapContour() { m_options->snapContour = m_options->snapContour ? 0 : 1; }

void DT_DrawingToolManager::ToggleMergeToTopLayer()
{
    m_options->mergeToTopLayer = m_options->mergeToTopLayer ? 0 : 1;
}

void DT_DrawingToolManager::ValidateSnapContour(CCmdUI& item)
{
    // Without a context, the item is cleared and disabled. With one, only its check mark is set.
    if (!m_currentContext) {
        item.SetState(0);
        item.Enable(false);
        return;
    }
    item.SetCheck(m_options->snapContour != 0);
}

void DT_DrawingToolManager::ValidateMergeToTopLayer(CCmdUI& item)
{
    if (!m_currentContext) {
        item.SetState(0);
        item.Enable(false);
        return;
    }
    item.SetCheck(m_options->mergeToTopLayer != 0);
}

// The selection is synced first so that HasSelection sees the current state. The context is reset
// before GetEditTarget so that a target which leaves it unset counts as no context. Both
// out-parameters are filled even when the result is false.
bool DT_DrawingToolManager::CanCopy(CDrawTool** tool, DT_ToolContext** context)
{
    SyncSelection();
    *context = nullptr;
    *tool = GetEditTarget(context);
    return *tool && *context && (*tool)->SupportsClipboard() && (*tool)->HasSelection();
}

bool DT_DrawingToolManager::Copy()
{
    CDrawTool* tool = nullptr;
    DT_ToolContext* context = nullptr;
    if (!CanCopy(&tool, &context))
        return false;
    // The memory file starts at 1024 bytes and grows as the archive writes to it.
    CMemFile file(1024);
    {
        DB_Archive archive(&file, DB_Archive::kModeTransfer);
        // Detach is declared after the archive, so it is destroyed first. The file is therefore
        // detached before the archive goes away, even when CopySelection throws.
        struct Detach {
            DB_Archive& archive;
            ~Detach() { archive.DetachFile(); }
        } detach{archive};
        // Colours are written by reference to the document's palettes.
        CGraphicOps* ops = context->GetOwner();
        archive.SetContext(ops ? ops->GetPaletteList() : nullptr);
        tool->CopySelection(archive);
    }
    // The file grows in steps: what was written ends at the position.
    std::vector<uint8_t> bytes = DC_MemFileBytes(file);
    // Example: a 2048-byte buffer with its position at 1300 keeps 1300 bytes. The min guards
    // against a position past the buffer.
    bytes.resize(std::min<size_t>(bytes.size(), file.GetPosition()));
    const std::string& type = DC_ClipboardUtils_vectorType();
    DC_ClipboardUtils_declareType(type);
    DC_ClipboardUtils_setDataForType(bytes, type);
    return true;
}

bool DT_DrawingToolManager::Cut()
{
    CDrawTool* tool = nullptr;
    DT_ToolContext* context = nullptr;
    // The lock is checked before copying, so a locked drawing is not put on the pasteboard either.
    // Copy runs CanCopy again.
    if (!CanCopy(&tool, &context) || IsDrawingLocked())
        return false;
    Copy();
    DeleteNamed("Cut Object");
    InvalidateView();
    return true;
}

void DT_DrawingToolManager::Delete()
{
    // DeleteNamed repeats the lock and selection checks. It does not sync the selection itself, so
    // this call must come first.
    SyncSelection();
    CDrawTool* tool = GetEditTarget(nullptr);
    if (tool && tool->SupportsDelete() && tool->HasSelection() && !IsDrawingLocked())
        DeleteNamed("Delete Object");
}

void DT_DrawingToolManager::DeleteNamed(const char* undoName)
{
    DT_ToolContext* context = nullptr;
    CDrawTool* tool = GetEditTarget(&context);
    if (!tool || !context || !tool->HasSelection() || IsDrawingLocked())
        return;
    // The drawing is marked modified and redrawn only after a deletion has happened.
    tool->DeleteSelection(*context, undoName);
    DT_DrawingViewMarkModified();
    InvalidateView();
}

bool DT_DrawingToolManager::Paste()
{
    DT_ToolContext* context = nullptr;
    CDrawTool* tool = GetEditTarget(&context);
    const std::string& type = DC_ClipboardUtils_vectorType();
    // False when there is no target or context, the tool has no clipboard support, the drawing is
    // locked, or the pasteboard lacks the vector type.
    if (!tool || !context || !tool->SupportsClipboard() || IsDrawingLocked() || !DC_ClipboardUtils_hasType(type))
        return false;
    const std::optional<std::vector<uint8_t>> bytes = DC_ClipboardUtils_dataForType(type);
    if (!bytes)
        return false;
    // The pasteboard bytes are copied into a shared buffer that the memory file reads from.
    CMemFile file(std::make_shared<std::vector<uint8_t>>(*bytes), 1024);
    DB_Archive archive(&file, DB_Archive::kModeTransfer);
    struct Detach {
        DB_Archive& archive;
        ~Detach() { archive.DetachFile(); }
    } detach{archive};
    CGraphicOps* ops = context->GetOwner();
    // Palettes are set as the archive's context, as in Copy, so colour references resolve against
    // the document.
    archive.SetContext(ops ? ops->GetPaletteList() : nullptr);
    bool pasted = false;
    // Only DB_Exception is caught here. Any other exception reaches the caller.
    try {
        pasted = tool->PasteSelection(archive, *context);
    } catch (const DB_Exception&) {
        // Pasteboard bytes come from outside; what cannot be read is not
        // pasted.
        pasted = false;
    }
    if (pasted) {
        DT_DrawingViewMarkModified();
        InvalidateView();
    }
    return pasted;
}

void DT_DrawingToolManager::SelectAll()
{
    if (!DT_DrawingViewCellIsDrawingLevel() || !m_currentContext)
        return;
    CGraphicOps* ops = m_currentContext->GetOwner();
    CCanvasObjList* list = m_currentContext->GetCanvasObjects();
    // The owner's canvas is switched to the canvas-object list's canvas for the selection, then
    // restored. Both steps happen only when the owner and the list both exist.
    VS_Canvas* previous = ops && list ? ops->SetCanvas(list->GetCanvas()) : nullptr;
    if (DT_GetCurrentDrawingObj()) {
        // The other tools' selections are dropped before the edit target selects everything.
        DropOtherToolSelection();
        DT_ToolContext* context = nullptr;
        if (CDrawTool* tool = GetEditTarget(&context); tool && context)
            tool->SelectAll(*context);
        InvalidateView();
    }
    if (ops && list)
        ops->SetCanvas(previous);
}

void DT_DrawingToolManager::DeselectAll()
{
    DT_ToolContext* context = nullptr;
    CDrawTool* tool = GetEditTarget(&context);
    if (!tool || !context)
        return;
    SyncSelection();
    tool->ClearSelection(*context);
    // The canvas objects are invalidated so that the cleared selection is redrawn.
    if (CCanvasObjList* list = context->GetCanvasObjects())
        list->Invalidate();
}

void DT_DrawingToolManager::SmoothSelection()
{
    SyncSelection();
    DT_ToolContext* context = nullptr;
    CDrawTool* tool = GetEditTarget(&context);
    // Smoothing is gated on delete support, the same rule ValidateSmoothSelection applies.
    if (tool && context && tool->SupportsDelete() && !IsDrawingLocked())
        tool->SmoothSelection(*context);
}

// The arrange commands act on the current tool, not the edit target that the clipboard commands
// use.
void DT_DrawingToolManager::BringToFront()
{
    SyncSelection();
    if (m_currentTool && m_currentContext)
        m_currentTool->BringToFront(*m_currentContext);
}

void DT_DrawingToolManager::SendToBack()
{
    SyncSelection();
    if (m_currentTool && m_currentContext)
        m_currentTool->SendToBack(*m_currentContext);
}

void DT_DrawingToolManager::BringForward()
{
    SyncSelection();
    if (m_currentTool && m_currentContext)
        m_currentTool->BringForward(*m_currentContext);
}

void DT_DrawingToolManager::SendBackward()
{
    SyncSelection();
    if (m_currentTool && m_currentContext)
        m_currentTool->SendBackward(*m_currentContext);
}

void DT_DrawingToolManager::ExtractCenterLine()
{
    if (!m_currentContext)
        return;
    SyncSelection();
    // Only vector contexts support centre-line extraction. Other kinds are skipped quietly.
    if (auto* vector = dynamic_cast<DT_VectorToolContext*>(m_currentContext))
        DT_ExtractCenterLine(*vector);
}

void DT_DrawingToolManager::ResetView(int which)
{
    // The items are always enabled; without a context there is no view
    // state to reset.
    CGraphicOps* ops = m_currentContext ? m_currentContext->GetOwner() : nullptr;
    if (!ops)
        return;
    switch (which) {
    case kDT_ResetZoom:
        ops->SetZoom(1.0);
        break;
    case kDT_ResetRotation:
        ops->SetRotation(0.0);
        break;
    default:
        ops->SetCenter(0.0, 0.0);
        break;
    }
    // The view matrices are rebuilt after the change, then the canvas is invalidated and the view
    // is told it changed.
    ops->UpdateViewMatrices();
    if (CCanvasObjList* list = m_currentContext->GetCanvasObjects())
        list->Invalidate();
    if (m_view)
        m_view->NotifyViewChanged();
}

void DT_DrawingToolManager::ResetCanvasZoom() { ResetView(kDT_ResetZoom); }
void DT_DrawingToolManager::ResetCanvasRotation() { ResetView(kDT_ResetRotation); }
void DT_DrawingToolManager::ResetCanvasCenter() { ResetView(kDT_ResetCenter); }

void DT_DrawingToolManager::ValidateCopy(CCmdUI& item)
{
    CDrawTool* tool = nullptr;
    DT_ToolContext* context = nullptr;
    // CanCopy syncs the selection, so validating also refreshes it.
    DT_DrawingViewTitle(item, CanCopy(&tool, &context), "CopyDrawingObjectsTitle", "CopyTitle");
}

void DT_DrawingToolManager::ValidateCut(CCmdUI& item)
{
    CDrawTool* tool = nullptr;
    DT_ToolContext* context = nullptr;
    const bool enabled = CanCopy(&tool, &context) && !IsDrawingLocked();
    DT_DrawingViewTitle(item, enabled, "CutDrawingObjectsTitle", "CutTitle");
}

void DT_DrawingToolManager::ValidatePaste(CCmdUI& item)
{
    CDrawTool* tool = GetEditTarget(nullptr);
    // Unlike Paste, this does not ask for a context, so the item can be enabled when Paste would
    // still refuse.
    const bool enabled = tool && tool->SupportsClipboard() && !IsDrawingLocked() &&
                         DC_ClipboardUtils_hasType(DC_ClipboardUtils_vectorType());
    DT_DrawingViewTitle(item, enabled, "PasteDrawingObjectsTitle", "PasteTitle");
}

void DT_DrawingToolManager::ValidateDelete(CCmdUI& item)
{
    SyncSelection();
    CDrawTool* tool = GetEditTarget(nullptr);
    item.Enable(tool && tool->SupportsDelete() && tool->HasSelection());
}

void DT_DrawingToolManager::ValidateSmoothSelection(CCmdUI& item)
{
    DT_ToolContext* context = nullptr;
    CDrawTool* tool = GetEditTarget(&context);
    item.Enable(tool && context && tool->SupportsDelete() && !IsDrawingLocked());
}

void DT_DrawingToolManager::ValidateSelectAll(CCmdUI& item)
{
    // Enabled only for the vector kind with a loaded drawing. SelectAll itself checks that the
    // cell is on a drawing level.
    item.Enable(GetContextKind() == DT_ToolContext::kVector && DT_GetCurrentDrawingObj() != nullptr);
}

void DT_DrawingToolManager::ValidateDeselectAll(CCmdUI& item) { item.Enable(!SelectionIsEmpty()); }

void DT_DrawingToolManager::ValidateExtractCenterLine(CCmdUI& item)
{
    SyncSelection();
    // This checks the manager's own selection, not the tool's.
    item.Enable(!m_selection.IsEmpty() && !IsDrawingLocked());
}

void DT_DrawingToolManager::ValidateArrange(CCmdUI& item)
{
    SyncSelection();
    item.Enable(m_currentTool && m_currentTool->HasSelection());
}

// Always enabled. ResetView returns quietly when there is no context.
void DT_DrawingToolManager::ValidateViewReset(CCmdUI& item) { item.Enable(true); }
