#include "Tool/DT_ToolContext.h"

#include "Manager/DT_DrawingToolManager.h"

#include "Archive/DB_Exception.h"
#include "Files/CFileException.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vectorizing/VS_VectorizingCanvasQD.h"

DT_ToolContext::DT_ToolContext(DT_DrawingToolManager* manager, DT_ToolOptions* options)
    : m_manager(manager), m_options(options)
{
}

DT_ToolContext::~DT_ToolContext() = default;

DT_VectorToolContext::DT_VectorToolContext(DT_DrawingToolManager* manager, DT_ToolOptions* options,
                                           DT_Selection* selection)
    : DT_ToolContext(manager, options), m_access(nullptr), m_sharedSelection(selection)
{
}

DT_VectorToolContext::~DT_VectorToolContext() = default;

void DT_VectorToolContext::SetOwner(CGraphicOps* owner)
{
    DT_ToolContext::SetOwner(owner);
    m_access.SetOwner(owner);
}

DT_CurrentDrawingAccess& DT_VectorToolContext::GetDrawingAccess()
{
    m_access.SetDrawing(DT_GetCurrentDrawingObj());
    return m_access;
}

VS_VectorizingCanvasQD& DT_VectorToolContext::GetVectorizingCanvas()
{
    if (!m_vectorizingCanvas)
        m_vectorizingCanvas = std::make_unique<VS_VectorizingCanvasQD>();
    return *m_vectorizingCanvas;
}

void DT_VectorToolContext::MergeTopLayers()
{
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(DT_GetCurrentDrawingObj());
    if (!drawing || drawing->GetLayerCount() < 2 || !GetOptions() || !GetOptions()->mergeToTopLayer)
        return;
    // The top layer's strokes go down into the layer below, which then is
    // the top layer: the same drawing as merging both into a new top layer,
    // but only the few new strokes move and are cut, not the whole layer
    // under them on every stroke.
    GR_Layer* top = drawing->GetLayer(uint32_t(drawing->GetLayerCount() - 1));
    GR_Layer* below = drawing->GetLayer(uint32_t(drawing->GetLayerCount() - 2));
    GetDrawingAccess().MoveLayerStrokes(top, below);
}

AS_DopeSheetDrawingObj* DT_GetCurrentDopeSheetDrawing()
{
    AS_DopeSheetCellIterator cell(AS_GetCurrentCell());
    return cell.GetDrawing();
}

GR_DrawingObj* DT_GetCurrentDrawingObj()
{
    AS_DopeSheetDrawingObj* drawing = DT_GetCurrentDopeSheetDrawing();
    try {
        return drawing ? drawing->GetDrawing() : nullptr;
    } catch (const DB_Exception&) {
        // A drawing whose file cannot be read is no drawing to edit; it stays
        // in its file.
        return nullptr;
    } catch (const CFileException&) {
        return nullptr;
    }
}

bool DT_IsTemporaryToolActive(DT_ToolContext& context)
{
    return context.GetManager() && context.GetManager()->IsTemporaryToolActive();
}
