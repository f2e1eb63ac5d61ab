/*
 * Carries out the select tool's edit commands on vector drawings. Arrange and smooth first build
 * copies of the selected strokes grouped by source layer, then re-add the copies as new layers.
 * They then clear the sources' paint and select the new layers, all in one undo command that
 * FinishRecreation closes. Pen style changes can span several updates in one command, tracked by
 * m_penStyleEditOpen. Copy and paste go through DT_ClipboardForm; paste reads and checks
 * everything, then shifts the strokes toward the pointer. Only after that does it create a drawing
 * if needed and add the layers.
 */
#include "EditCommands/DT_SelectEditCommands.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Selection/DT_DrawingSelection.h"
#include "Selection/DT_Selection.h"
#include "Tool/DT_DrawingView.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/DT_DrawingCreation.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manipulators/DT_AddCopiesAboveSources.h"
#include "Manipulators/DT_ClearSelectionPaint.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Cache/VS_CanvasObjManager.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Color/GR_Color.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Pen/CPenStyle.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <limits>

namespace {

const char* DT_SelectEditCommandsArrangeName(DT_SelectEditCommands::Arrange how)
{
    switch (how) {
    case DT_SelectEditCommands::kBringToFront:
        return "Bring to Front";
    case DT_SelectEditCommands::kSendToBack:
        return "Send to Back";
    case DT_SelectEditCommands::kBringForward:
        return "Bring Forward";
    case DT_SelectEditCommands::kSendBackward:
        return "Send Backward";
    }
    // A value outside the four cases gets an empty command name.
    return "";
}

void DT_SelectEditCommandsDropDisplayLists(GR_Layer* layer)
{
    if (!layer)
        return;
    // The canvas cache entries owned by the layer's id are dropped before its content changes. A
    // layer whose id is 0 is left alone.
    if (const uint32_t id = layer->GetId())
        VS_CanvasObjManager::Instance().RemoveOwner(int32_t(id));
}

DT_DrawingSelection& DT_SelectEditCommandsSelection(DT_VectorToolContext& context)
{
    // The context must hold a selection object, since it is dereferenced here.
    return context.GetSelection()->GetDrawingSelection();
}

} // namespace

DT_SelectEditCommands::~DT_SelectEditCommands() = default;

void DT_SelectEditCommands::NotifyPenStyleObservers(DT_ToolContext&) {}

std::vector<GR_Layer*> DT_SelectEditCommands::InsertArranged(DT_CurrentDrawingAccess& access, CopyMap& copies,
                                                              Arrange how)
{
    std::vector<GR_Layer*> added;
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    auto place = [&](uint32_t source, std::vector<GR_StrokeData*>& group) {
        // The layer count is read again on each call because every insertion adds a layer.
        const uint32_t n = drawing ? uint32_t(drawing->GetLayerCount()) : 0;
        auto layerAt = [&](uint32_t index) { return index < n ? drawing->GetLayer(index) : nullptr; };
        GR_Layer* layer = nullptr;
        switch (how) {
        case kBringToFront:
            layer = access.AddStrokesAsNewLayer(group, nullptr);
            break;
        case kSendToBack:
            layer = access.AddStrokesAsNewLayerBelow(group, nullptr);
            break;
        case kBringForward:
            // The target is the layer just above the source, or the source itself when it is the
            // top layer. With 4 layers, source 1 targets layer 2, while source 3 stays 3.
            layer = access.AddStrokesAsNewLayer(group, layerAt(source + 1 < n ? source + 1 : source));
            break;
        case kSendBackward:
            // The target is the layer just below the source, or layer 0 when the source is the
            // bottom.
            layer = access.AddStrokesAsNewLayerBelow(group, layerAt(source > 0 ? source - 1 : 0));
            break;
        }
        if (layer)
            added.push_back(layer);
    };
    // Descending order inserts above the groups still to come, so their
    // indices stay valid; to the front goes ascending to keep the groups'
    // order among the new top layers.
    if (how == kBringToFront) {
        for (auto& [source, group] : copies)
            place(source, group);
    } else {
        // For example, sources 1 and 3 are handled as 3 then 1, so index 1 still names the same
        // layer when its turn comes.
        for (auto it = copies.rbegin(); it != copies.rend(); ++it)
            place(it->first, it->second);
    }
    DT_SelectionManipulator::DeleteCopies(copies);
    return added;
}

void DT_SelectEditCommands::SmoothCopies(CopyMap& copies)
{
    // A single fitter is reused for every stroke of every group.
    GR_BezierPath2dFitter fitter(100.0, 3, 0, 1, 1, 1, 0, 3, 100.0);
    for (auto& [source, group] : copies)
        for (GR_StrokeData* data : group) {
            GR_BezierPath2d fitted;
            fitter.Fit(data->path, fitted, 0);
            // Fewer than two points: nothing to refit.
            if (fitted.PointCount() >= 2)
                data->path = fitted;
        }
}

void DT_SelectEditCommands::SelectNewLayers(DT_VectorToolContext& context, const std::vector<GR_Layer*>& layers)
{
    DT_DrawingSelection& selection = DT_SelectEditCommandsSelection(context);
    // What the selection named before the edit may be gone.
    selection.Clear();
    DT_CurrentDrawingAccess& access = context.GetDrawingAccess();
    for (GR_Layer* layer : layers)
        selection.SelectLayer(&access, layer);
    // The clipboard cache is refreshed to match the new selection.
    context.GetSelection()->CacheForClipboard();
}

// The caller must have opened the command. The sources' paint is cleared in its own edit before
// the new layers are selected and the command is closed here.
void DT_SelectEditCommands::FinishRecreation(DT_VectorToolContext& context, DT_DrawingSelection& sources,
                                             const std::vector<GR_Layer*>& layers)
{
    DT_CurrentDrawingAccess& access = context.GetDrawingAccess();
    access.BeginEdit(1);
    DT_ClearSelectionPaint(access, sources);
    access.EndEdit();
    SelectNewLayers(context, layers);
    access.EndCommand();
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
}

void DT_SelectEditCommands::ArrangeSelection(DT_ToolContext& context, Arrange how)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector || context.IsDrawingLocked())
        return;
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    // Work is done on a copy, because the live selection may not survive the edits that follow.
    DT_DrawingSelection sources;
    sources.CopyFrom(DT_SelectEditCommandsSelection(*vector));
    // Returns before any command is opened, so nothing is recorded.
    if (sources.IsEmpty() || !access.GetDrawing())
        return;
    access.BeginCommand(DT_SelectEditCommandsArrangeName(how), context.GetManager(), context.GetUndoManager());
    CopyMap copies;
    m_manipulator.BuildCopies(sources, copies);
    const std::vector<GR_Layer*> layers = InsertArranged(access, copies, how);
    // The copies end up as new layers at the arranged depth, and their sources are cleared.
    FinishRecreation(*vector, sources, layers);
}

void DT_SelectEditCommands::SmoothSelection(DT_ToolContext& context)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector)
        return;
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    DT_DrawingSelection sources;
    sources.CopyFrom(DT_SelectEditCommandsSelection(*vector));
    if (sources.IsEmpty() || !access.GetDrawing())
        return;
    CopyMap copies;
    m_manipulator.BuildCopies(sources, copies);
    SmoothCopies(copies);
    // A refitted curve can overshoot the points it follows.
    if (DT_SelectionManipulator::RefuseCopiesBeyondRange(copies))
        return;
    // The command opens only now, so a refused smoothing leaves no command behind.
    access.BeginCommand("Smooth Selection", context.GetManager(), context.GetUndoManager());
    const std::vector<GR_Layer*> layers = DT_AddCopiesAboveSources(access, copies);
    FinishRecreation(*vector, sources, layers);
}

void DT_SelectEditCommands::ApplyPenStyle(DT_ToolContext& context, const CPenStyle& pen,
                                          const OB_PenStyleUpdateData& data)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector || context.IsDrawingLocked())
        return;
    DT_DrawingSelection& live = DT_SelectEditCommandsSelection(*vector);
    if (live.IsEmpty())
        return;
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    // Kind 2 or 3 recolours and kind 0 or 3 changes width. Kind 2 also closes any series that is
    // open.
    const bool colorChange = data.kind == 2;
    const bool closesSeries = colorChange || data.seriesEnd != 0;
    if (!m_penStyleEditOpen) {
        // With no edit open, an update that is neither part of a series, nor ends one, nor changes
        // colour is ignored.
        if (data.inSeries == 0 && data.seriesEnd == 0 && !colorChange)
            return;
        m_penStyleEditOpen = true;
        access.BeginCommand("Set Pen Style", context.GetManager(), context.GetUndoManager());
    } else if (closesSeries) {
        // The open edit holds the earlier steps of the series: it is closed
        // (and so recorded) before the new one opens.
        access.EndCommand();
        access.BeginCommand("Set Pen Style", context.GetManager(), context.GetUndoManager());
    }
    DT_DrawingSelection selected;
    // A copy of the live selection, so the entries stay fixed while styles change.
    selected.CopyFrom(live);
    access.BeginEdit(1);
    const GR_LineStyle penLine = pen.MakeLineStyle();
    if (data.kind == 2 || data.kind == 3) {
        for (const auto& entry : selected.GetContours()) {
            // An unpainted region has no fill to recolour.
            const GR_ColorRef fill = entry.contour ? entry.contour->GetFillColor() : GR_ColorRef();
            if (!fill)
                continue;
            DT_SelectEditCommandsDropDisplayLists(entry.layer);
            // Only the colour id changes; the fill's gradient geometry is kept.
            GR_ColorRef color(new GR_Color(pen.colorId, fill->GetGradientGeometry()));
            access.SetContourFillWithNested(entry.contour, color);
        }
    }
    for (const auto& entry : selected.GetStrokes()) {
        // Null strokes and strokes that draw no line keep their style.
        if (!entry.stroke || !GR_DrawsLine(entry.stroke->data.lineStyle))
            continue;
        DT_SelectEditCommandsDropDisplayLists(entry.layer);
        GR_LineStyle style = entry.stroke->data.lineStyle;
        if (data.kind == 2 || data.kind == 3)
            style.SetColorId(penLine.GetColorId());
        if (data.kind == 0 || data.kind == 3)
            style.SetWidth(penLine.GetWidth());
        access.SetStrokeLineStyle(entry.stroke, style);
    }
    access.EndEdit();
    // A mid-series step leaves the command open for the next update. For example, inSeries 1,
    // seriesEnd 0 and kind 0 returns here with m_penStyleEditOpen still true.
    if (data.inSeries != 0 && !colorChange && data.seriesEnd == 0)
        return;
    m_penStyleEditOpen = false;
    access.EndCommand();
}

void DT_SelectEditCommands::CopySelection(const DT_DrawingSelection& selection, DB_Archive& archive)
{
    CopyMap copies;
    m_manipulator.BuildCopies(selection, copies);
    // If Write throws part way, DeleteCopies gets the map, in which Write has nulled the entries
    // it already freed, and the exception is passed on.
    try {
        DT_ClipboardForm::Write(archive, selection, copies);
    } catch (...) {
        DT_SelectionManipulator::DeleteCopies(copies);
        throw;
    }
}

bool DT_SelectEditCommands::PasteSelection(DB_Archive& archive, DT_ToolContext& context)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector)
        return false;
    // Everything is read and checked before anything changes.
    DT_ClipboardForm form;
    // A marker mismatch and malformed data both end in false, with nothing changed.
    try {
        if (!form.Read(archive))
            return false;
    } catch (const DB_Exception&) {
        return false;
    }
    if (!form.HasGroups())
        return false;
    // Paste only goes ahead when the current cell's level is a drawing level.
    AS_DopeSheetCellIterator cell(AS_GetCurrentCell());
    if (!dynamic_cast<AS_DrawingLevelObj*>(cell.GetLevel()))
        return false;
    const GR_Point2d offset = ComputePasteOffset(context, form.GetGroups());
    // Maps each original gradient colour to its shifted copy, so a colour shared across strokes or
    // groups stays shared.
    std::map<GR_Color*, GR_Color*> moved;
    CopyMap groups;
    for (auto& [number, owned] : form.GetGroups()) {
        // Groups are renumbered 0, 1, 2 in form order, and release moves ownership of the stroke
        // data from the form into this map.
        std::vector<GR_StrokeData*>& group = groups[uint32_t(groups.size())];
        for (auto& data : owned)
            group.push_back(data.release());
        OffsetPastedStrokes(offset, group, moved);
    }
    // All groups are placed or none: checked before a drawing is made.
    if (DT_SelectionManipulator::RefuseCopiesBeyondRange(groups))
        return false;
    bool existed = false;
    // On failure the copies are freed here. When the drawing had to be created, existed stays
    // false and no Paste Object command is opened.
    if (!DT_CreateDrawingIfNeeded(context, &existed)) {
        DT_SelectionManipulator::DeleteCopies(groups);
        return false;
    }
    // Colours are handed to the palette list only once the paste is certain.
    form.RecoverColors(archive.GetContext());
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    if (existed)
        access.BeginCommand("Paste Object", context.GetManager(), context.GetUndoManager());
    std::vector<GR_Layer*> layers;
    for (auto& [number, group] : groups) {
        if (GR_Layer* layer = access.AddStrokesAsNewLayer(group, nullptr))
            layers.push_back(layer);
    }
    SelectNewLayers(*vector, layers);
    NotifyPenStyleObservers(context);
    if (existed)
        access.EndCommand();
    return true;
}

GR_Point2d DT_SelectEditCommands::ComputePasteOffset(DT_ToolContext& context,
                                                     const DT_ClipboardForm::Groups& groups)
{
    // The bounds start inverted, and they stay so (xmin > xmax) when there are no points, which
    // gives a zero offset below.
    double xmin = std::numeric_limits<double>::infinity();
    double ymin = xmin;
    double xmax = -xmin;
    double ymax = -xmin;
    for (const auto& [number, group] : groups)
        for (const auto& data : group)
            for (const auto& p : data->path.points) {
                xmin = std::min(xmin, double(p.x));
                xmax = std::max(xmax, double(p.x));
                ymin = std::min(ymin, double(p.y));
                ymax = std::max(ymax, double(p.y));
            }
    CGraphicOps* ops = context.GetOwner();
    DT_DrawingToolManager* manager = context.GetManager();
    DT_DrawingView* view = manager ? manager->GetView() : nullptr;
    if (!ops || !view || xmin > xmax)
        return GR_Point2d(0.0, 0.0);
    // The matrices are refreshed before any world and device conversion.
    ops->UpdateViewMatrices();
    const POINT centre = ops->WorldToDeviceRounded((xmin + xmax) / 2.0, (ymin + ymax) / 2.0);
    const POINT pointer = view->GetMouseLocation();
    const RECT bounds = view->GetBounds();
    // A pointer outside the view, with right and bottom exclusive, leaves the strokes where they
    // were copied.
    if (pointer.x < bounds.left || pointer.x >= bounds.right || pointer.y < bounds.top || pointer.y >= bounds.bottom)
        return GR_Point2d(0.0, 0.0);
    const UT_Point to = ops->DeviceToWorld(pointer);
    const UT_Point from = ops->DeviceToWorld(centre);
    // For example, if the centre maps to world (10, 10) and the pointer to (30, 5), the offset is
    // (20, -5).
    return GR_Point2d(to.x - from.x, to.y - from.y);
}

void DT_SelectEditCommands::OffsetPastedStrokes(const GR_Point2d& offset, std::vector<GR_StrokeData*>& strokes,
                                                std::map<GR_Color*, GR_Color*>& moved)
{
    auto movedColor = [&](GR_ColorRef& side) {
        // Colours without a gradient axis carry no position, so they are left untouched.
        if (!side || !side->HasGradientAxis())
            return;
        // The first sight of a colour creates its shifted copy; later sides reuse it.
        GR_Color*& entry = moved[side.Get()];
        if (!entry) {
            GR_GradientGeometry geometry = side->GetGradientGeometry();
            geometry.x0 += offset.x;
            geometry.y0 += offset.y;
            geometry.x1 += offset.x;
            geometry.y1 += offset.y;
            entry = new GR_Color(side->GetColorId(), geometry);
        }
        side = GR_ColorRef(entry);
    };
    for (GR_StrokeData* data : strokes) {
        for (auto& p : data->path.points) {
            // The sum is computed in double and stored back as float.
            p.x = float(double(p.x) + offset.x);
            p.y = float(double(p.y) + offset.y);
        }
        movedColor(data->leftColor);
        movedColor(data->rightColor);
    }
}

bool DT_SelectEditCommands::SelectAll(DT_ToolContext& context)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector)
        return false;
    DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    if (!drawing)
        return false;
    // The set drops duplicates across layers.
    DT_DrawingSelection::StrokePointerSet strokes;
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i) {
        GR_Layer* layer = drawing->GetLayer(uint32_t(i));
        strokes.insert(layer->StrokesBegin(), layer->StrokesEnd());
    }
    // An empty drawing returns false and leaves the selection untouched.
    if (strokes.empty())
        return false;
    DT_SelectEditCommandsSelection(*vector).SelectStrokes(&access, strokes);
    NotifyPenStyleObservers(context);
    vector->GetSelection()->CacheForClipboard();
    return true;
}

void DT_SelectEditCommands::DeleteSelection(DT_ToolContext& context, const char* undoName)
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector)
        return;
    DT_DrawingSelection& live = DT_SelectEditCommandsSelection(*vector);
    if (!live.IsEmpty()) {
        DT_CurrentDrawingAccess& access = vector->GetDrawingAccess();
        DT_DrawingSelection sources;
        sources.CopyFrom(live);
        // A null undo name falls back to Delete Object.
        access.BeginCommand(undoName ? undoName : "Delete Object", context.GetManager(), context.GetUndoManager());
        access.BeginEdit(1);
        DT_ClearSelectionPaint(access, sources);
        access.EndEdit();
        access.EndCommand();
        NotifyPenStyleObservers(context);
    }
    // Cleared and re-cached even when it was already empty.
    live.Clear();
    vector->GetSelection()->CacheForClipboard();
}
