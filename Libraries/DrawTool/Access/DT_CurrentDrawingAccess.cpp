/*
 * Edits the current vector drawing as a journal of stroke changes that settles when each edit
 * ends. BeginEdit drops any pending journal and brings the stroke spatial index up to date. Stroke
 * methods record a state per stroke in m_strokeStates, keep the index in step and tell listeners
 * when a layer is first touched in the edit. EndEdit runs the merge passes, rebuilds contours of
 * touched layers only, removes touched layers left without strokes and marks the drawing modified.
 * Batch methods wrap one BeginEdit and EndEdit pair, a named command adds an undo listener, and
 * without a vector drawing methods return early or null.
 */
#include "Access/DT_CurrentDrawingAccess.h"

#include "Command/DT_UndoListener.h"

#include "Geometry/GR_Box2d.h"
#include "Interface/MessagePanel.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_GeometricHashTable.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeAccess.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <algorithm>

namespace {

// The grid of the drawing's stroke index: a square of this side round the
// origin, this many cells a side (it grows where strokes lie beyond).
constexpr double kDT_AccessIndexSide = 6400.0;
constexpr uint32_t kDT_AccessIndexCells = 64;

// A layer's strokes in creation order.
std::vector<GR_VectorStroke*> DT_AccessStrokesInOrder(const GR_Layer& layer)
{
    // Copied out and sorted, so callers can move or remove the layer's strokes while they walk the
    // result, always in creation order.
    std::vector<GR_VectorStroke*> strokes(layer.StrokesBegin(), layer.StrokesEnd());
    std::sort(strokes.begin(), strokes.end(), GR_StrokeSerialLess());
    return strokes;
}

} // namespace

// Orders layers by their serial rather than their address.
bool DT_LayerSerialLess::operator()(const GR_Layer* a, const GR_Layer* b) const { return a->serial < b->serial; }

DT_CurrentDrawingAccess::DT_CurrentDrawingAccess(CGraphicOps* owner)
    : m_owner(owner)
{
}

DT_CurrentDrawingAccess::~DT_CurrentDrawingAccess()
{
    // A named edit still open submits what it recorded.
    m_undoListener.reset();
}

void DT_CurrentDrawingAccess::SetDrawing(GR_DrawingObj* drawing)
{
    // A drawing that isn't vector casts to null, which makes the edit methods do nothing or return
    // null.
    m_drawing = dynamic_cast<GR_VectorDrawingObj*>(drawing);
}

void DT_CurrentDrawingAccess::DiscardPendingStrokes()
{
    // Strokes of an abandoned edit that no layer took are ours to delete.
    for (auto& [stroke, state] : m_strokeStates) {
        // Strokes in any other state are not deleted here.
        if (state == kNew || state == kNewRemoved)
            delete stroke;
    }
    m_strokeStates.clear();
    m_touchedLayers.clear();
    m_fillOrigins.clear();
    m_dirtyStrokes = decltype(m_dirtyStrokes)();
    m_vacatedBoxes.clear();
}

void DT_CurrentDrawingAccess::BeginEdit(int mode)
{
    m_editMode = mode;
    // Leftovers of an unfinished edit are discarded before the new edit starts. The index is then
    // refreshed for the lookups the edit makes.
    DiscardPendingStrokes();
    UpdateSpatialIndex();
}

void DT_CurrentDrawingAccess::UpdateSpatialIndex()
{
    if (!m_drawing) {
        m_spatialIndex.reset();
        m_indexedDrawing = nullptr;
        return;
    }
    // The index is rebuilt only when there is none, when the drawing is a different one, or when
    // its change counter has moved since the last build or edit end.
    if (m_spatialIndex && m_indexedDrawing == m_drawing && m_indexedChangeCount == m_drawing->GetChangeCounter())
        return;
    m_spatialIndex = std::make_unique<GR_GeometricHashTable>(kDT_AccessIndexSide, kDT_AccessIndexCells);
    for (size_t i = 0; i < m_drawing->GetLayerCount(); ++i) {
        for (GR_VectorStroke* stroke : m_drawing->GetLayer(uint32_t(i))->Strokes())
            m_spatialIndex->Insert(stroke);
    }
    m_indexedDrawing = m_drawing;
    m_indexedChangeCount = m_drawing->GetChangeCounter();
}

GR_Layer* DT_CurrentDrawingAccess::InsertNewLayerAt(uint32_t position)
{
    auto* layer = new GR_Layer();
    m_drawing->InsertLayer(layer, position);
    // The kLayerAdded notice also puts the layer into m_touchedLayers, so a new layer that is
    // still without strokes is removed by EndEdit.
    NotifyListeners(layer, kLayerAdded);
    return layer;
}

GR_Layer* DT_CurrentDrawingAccess::InsertLayer(GR_Layer* after)
{
    if (!m_drawing)
        return nullptr;
    // With no anchor layer, the new layer goes at the end. With 3 layers, after = layer 1 inserts
    // at 2 and after = null inserts at 3.
    const uint32_t position = after ? m_drawing->GetLayerIndex(after) + 1 : uint32_t(m_drawing->GetLayerCount());
    return InsertNewLayerAt(position);
}

GR_Layer* DT_CurrentDrawingAccess::InsertLayerBefore(GR_Layer* before)
{
    if (!m_drawing)
        return nullptr;
    // With no anchor layer, the new layer goes at position 0.
    return InsertNewLayerAt(before ? m_drawing->GetLayerIndex(before) : 0);
}

// Creates the entry on first use. GetStrokeState looks up without creating one and answers
// kUntouched for a stroke never recorded.
int& DT_CurrentDrawingAccess::StateOf(GR_VectorStroke* stroke) { return m_strokeStates[stroke]; }

int DT_CurrentDrawingAccess::GetStrokeState(GR_VectorStroke* stroke) const
{
    const auto it = m_strokeStates.find(stroke);
    return it == m_strokeStates.end() ? kUntouched : it->second;
}

GR_VectorStroke* DT_CurrentDrawingAccess::AddStroke(const GR_StrokeData& data, GR_Layer* layer)
{
    if (!m_drawing || !layer)
        return nullptr;
    auto* stroke = new GR_VectorStroke(data, layer);
    // Only the state is recorded here, not the index. kNew lets DiscardPendingStrokes delete the
    // stroke if the edit is abandoned.
    StateOf(stroke) = kNew;
    return stroke;
}

GR_VectorStroke* DT_CurrentDrawingAccess::CopyStroke(GR_VectorStroke* source, GR_Layer* layer)
{
    if (!m_drawing || !layer)
        return nullptr;
    auto* stroke = new GR_VectorStroke(source->data, layer);
    StateOf(stroke) = kNew;
    return stroke;
}

void DT_CurrentDrawingAccess::MoveStroke(GR_VectorStroke* stroke, GR_Layer* layer)
{
    if (!m_drawing)
        return;
    // Removed strokes stay where they were. A stroke's first move marks it kChanged, while
    // homeLayer keeps the layer it came from.
    int& state = StateOf(stroke);
    if (state == kRemoved || state == kNewRemoved)
        return;
    if (state == kUntouched)
        state = kChanged;
    stroke->layer = layer;
}

void DT_CurrentDrawingAccess::RemoveStroke(GR_VectorStroke* stroke)
{
    if (!m_drawing)
        return;
    int& state = StateOf(stroke);
    // Trace: an untouched stroke moved to layer B becomes kChanged on B. Removing it then sets
    // kRemoved and puts its layer back to homeLayer. Removing a stroke that is already removed
    // changes nothing.
    switch (state) {
    case kUntouched:
        state = kRemoved;
        break;
    case kNew:
        state = kNewRemoved;
        break;
    case kChanged:
        state = kRemoved;
        stroke->layer = stroke->homeLayer;
        break;
    default:
        break;
    }
}

void DT_CurrentDrawingAccess::DropStrokeFromIndex(GR_VectorStroke* stroke)
{
    if (m_spatialIndex)
        m_spatialIndex->Remove(stroke);
}

void DT_CurrentDrawingAccess::AddStrokeToIndex(GR_VectorStroke* stroke)
{
    if (m_spatialIndex)
        m_spatialIndex->Insert(stroke);
}

void DT_CurrentDrawingAccess::DropStrokesFromIndex(const std::vector<GR_VectorStroke*>& strokes)
{
    if (m_spatialIndex && !strokes.empty())
        m_spatialIndex->RemoveMany(strokes);
}

void DT_CurrentDrawingAccess::AddStrokesToIndex(const std::vector<GR_VectorStroke*>& strokes)
{
    if (m_spatialIndex && !strokes.empty())
        m_spatialIndex->InsertMany(strokes);
}

void DT_CurrentDrawingAccess::ApplyPath(GR_VectorStroke* stroke, const GR_BezierPath2d& path)
{
    if (!m_drawing)
        return;
    int& state = StateOf(stroke);
    if (state == kRemoved || state == kNewRemoved)
        return;
    // placed is false only for kNew strokes, which skip the vacated mark, the index and the layer.
    // Any other stroke leaves the index, and its home layer, before SetGeometry, and re-enters the
    // index afterwards under the new path.
    const bool placed = state != kNew;
    if (state == kUntouched)
        state = kChanged;
    if (placed) {
        MarkVacated(stroke->homeLayer, stroke);
        DropStrokeFromIndex(stroke);
        // The layer finds a stroke's joints by its end points: it gives the
        // stroke up before those move, and takes it back when the edit ends.
        GR_Layer* home = stroke->homeLayer;
        if (home && home->HasStroke(stroke)) {
            // Listeners hear of the change before the stroke leaves the layer.
            NotifyListeners(home, kLayerChanged);
            home->RemoveStroke(stroke);
        }
    }
    stroke->geometryChanged = 1;
    stroke->SetGeometry(path);
    if (placed)
        AddStrokeToIndex(stroke);
}

void DT_CurrentDrawingAccess::SetStrokePath(GR_VectorStroke* stroke, const GR_BezierPath2d& path)
{
    ApplyPath(stroke, path);
}

void DT_CurrentDrawingAccess::ReplaceStrokePath(const GR_BezierPath2d& oldPath, const GR_BezierPath2d& newPath)
{
    UpdateSpatialIndex();
    // An empty old path matches nothing, so nothing is done.
    if (!m_spatialIndex || oldPath.SegmentCount() == 0)
        return;
    GR_GeometricHashTable::StrokeSet near;
    m_spatialIndex->CollectNearPath(oldPath, near);
    std::vector<GR_VectorStroke*> same;
    for (GR_VectorStroke* stroke : near) {
        const GR_BezierPath2d& p = stroke->GetPath();
        // A match needs equal anchors, the same point count and every point equal in x and y
        // exactly. Nearness in the index only narrows the search.
        if (p.anchors != oldPath.anchors || p.points.size() != oldPath.points.size())
            continue;
        bool equal = true;
        for (size_t i = 0; i < p.points.size() && equal; ++i)
            equal = p.points[i].x == oldPath.points[i].x && p.points[i].y == oldPath.points[i].y;
        if (equal)
            same.push_back(stroke);
    }
    // The near set is hashed, so the matches are sorted by serial to apply the path in creation
    // order every time.
    std::sort(same.begin(), same.end(), GR_StrokeSerialLess());
    for (GR_VectorStroke* stroke : same)
        ApplyPath(stroke, newPath);
}

void DT_CurrentDrawingAccess::SetStrokeLineStyle(GR_VectorStroke* stroke, const GR_LineStyle& style)
{
    // Listeners are told before the style is written, so they are called while the layer still
    // holds the old style. The colour setters below keep the same order.
    NotifyListeners(stroke->layer, kLayerChanged);
    MarkDirty(stroke);
    stroke->data.lineStyle = style;
}

void DT_CurrentDrawingAccess::SetStrokeColor(GR_VectorStroke* stroke, const GR_ColorRef& color, int side)
{
    NotifyListeners(stroke->layer, kLayerChanged);
    MarkDirty(stroke);
    stroke->SetSideColor(color, side);
}

void DT_CurrentDrawingAccess::SetLeftColor(const GR_StrokeAccess& directed, const GR_ColorRef& color)
{
    NotifyListeners(directed.stroke->layer, kLayerChanged);
    MarkDirty(directed.stroke);
    directed.SetLeftColor(color);
}

void DT_CurrentDrawingAccess::SetRightColor(const GR_StrokeAccess& directed, const GR_ColorRef& color)
{
    NotifyListeners(directed.stroke->layer, kLayerChanged);
    MarkDirty(directed.stroke);
    directed.SetRightColor(color);
}

void DT_CurrentDrawingAccess::SetContourFill(GR_Contour* contour, const GR_ColorRef& color)
{
    // A contour without a first stroke has no layer to report, so it is skipped.
    if (!contour || contour->first.IsNull())
        return;
    NotifyListeners(contour->first.stroke->layer, kLayerChanged);
    // Every directed stroke of the contour takes the colour on its left side.
    contour->ForEach([this, &color](const GR_StrokeAccess& directed) {
        MarkDirty(directed.stroke);
        directed.SetLeftColor(color);
    });
}

void DT_CurrentDrawingAccess::SetContourFillWithNested(GR_Contour* contour, const GR_ColorRef& color)
{
    SetContourFill(contour, color);
    // SetContourFill already ignores a null contour; this check guards the walk over nested.
    if (!contour)
        return;
    for (GR_Component* component : contour->nested) {
        if (component && component->outer)
            SetContourFill(component->outer, color);
    }
}

void DT_CurrentDrawingAccess::AddListener(DT_Listener* listener)
{
    // The set rejects duplicates. The vector keeps the order of addition, which is the order
    // listeners are told in.
    if (m_listeners.insert(listener).second)
        m_listenerOrder.push_back(listener);
}

void DT_CurrentDrawingAccess::RemoveListener(DT_Listener* listener)
{
    // The vector is searched only when the set held the listener, so find always finds it.
    if (m_listeners.erase(listener))
        m_listenerOrder.erase(std::find(m_listenerOrder.begin(), m_listenerOrder.end(), listener));
}

void DT_CurrentDrawingAccess::NotifyListeners(GR_Layer* layer, int kind)
{
    if (!layer)
        return;
    // Each layer is reported once per edit, when first touched. kLayerRemoved bypasses this, so a
    // removal of any non-null layer is reported even if the layer was already touched.
    if (kind != kLayerRemoved && !m_touchedLayers.insert(layer).second)
        return;
    // A listener may leave the set while it is told.
    const std::vector<DT_Listener*> listeners = m_listenerOrder;
    for (DT_Listener* listener : listeners) {
        if (m_listeners.count(listener))
            listener->OnChange(m_drawing, layer, kind);
    }
}

void DT_CurrentDrawingAccess::BeginCommand(const std::string& name, DT_DrawingToolManager* manager,
                                           UT_UndoRedoManager* history)
{
    // Any open command ends first, so at most one undo listener is registered.
    EndCommand();
    m_undoListener = std::make_unique<DT_UndoListener>(name, manager, history);
    AddListener(m_undoListener.get());
}

void DT_CurrentDrawingAccess::EndCommand()
{
    if (!m_undoListener)
        return;
    RemoveListener(m_undoListener.get());
    m_undoListener.reset();
}

DT_CurrentDrawingAccess::EditOutcome DT_CurrentDrawingAccess::EndEdit()
{
    // Reset so that a stop from an earlier edit isn't reported again.
    m_lastMergeStopped = false;
    if (!m_drawing) {
        DiscardPendingStrokes();
        return kEditMerged;
    }
    RunMergePasses();
    // Only the touched layers are settled again; every other layer keeps its
    // regions, so the cost follows the edit rather than the drawing.
    for (GR_Layer* layer : m_touchedLayers)
        RebuildContours(layer);
    m_fillOrigins.clear();
    // Released, not cleared: clearing a hashed set costs the buckets it
    // once grew to, on every later pen-up.
    m_dirtyStrokes = decltype(m_dirtyStrokes)();
    m_vacatedBoxes.clear();
    // Emptied layers are collected first, so that no layer is removed and deleted while the
    // touched set is being walked.
    std::vector<GR_Layer*> emptied;
    for (GR_Layer* layer : m_touchedLayers) {
        if (layer->GetStrokeCount() < 1)
            emptied.push_back(layer);
    }
    for (GR_Layer* layer : emptied) {
        // Listeners are told while the layer still exists. It is deleted only if the drawing
        // actually removed it.
        NotifyListeners(layer, kLayerRemoved);
        if (m_drawing->RemoveLayer(layer))
            delete layer;
    }
    // The drawing is marked modified only when the edit touched a layer.
    if (!m_touchedLayers.empty())
        m_drawing->SetModified();
    m_touchedLayers.clear();
    // Recording the counter as indexed lets the next UpdateSpatialIndex keep this index instead of
    // rebuilding it over this edit's changes.
    m_indexedChangeCount = m_drawing->GetChangeCounter();
    if (!m_lastMergeStopped)
        return kEditMerged;
    // Told only now, with the drawing settled: the alert's event loop may
    // draw the layers the edit touched.
    MessagePanel_runInformationalAlert("DT_MERGE_STOPPED_TITLE", "DT_MERGE_STOPPED", nullptr, nullptr, nullptr,
                                       {m_mergePassLimit});
    return kEditMergeStopped;
}

bool DT_CurrentDrawingAccess::RefuseStrokesBeyondRange(std::vector<GR_StrokeData*>& strokes)
{
    // All or nothing: one stroke outside the drawing range refuses the whole batch, and all of it
    // is deleted. An empty batch passes, because all_of over nothing is true.
    const bool within = std::all_of(strokes.begin(), strokes.end(),
                                    [](const GR_StrokeData* data) { return data->IsWithinDrawingRange(); });
    if (within)
        return false;
    for (GR_StrokeData* data : strokes)
        delete data;
    strokes.clear();
    // Saved, such a stroke would be left out when the drawing is read back,
    // and undo reads its layers back the same way: better not drawn at all.
    TellStrokesBeyondRange();
    return true;
}

void DT_CurrentDrawingAccess::TellStrokesBeyondRange()
{
    MessagePanel_runInformationalAlert("DT_STROKE_BEYOND_RANGE_TITLE", "DT_STROKE_BEYOND_RANGE");
}

GR_Layer* DT_CurrentDrawingAccess::AddStrokesAsNewLayerAt(std::vector<GR_StrokeData*>& strokes, bool below,
                                                          GR_Layer* neighbour)
{
    if (RefuseStrokesBeyondRange(strokes))
        return nullptr;
    // The caller's strokes are used up on every path: deleted here when there is no drawing, or
    // deleted after each is added below.
    if (!m_drawing) {
        for (GR_StrokeData* data : strokes)
            delete data;
        strokes.clear();
        return nullptr;
    }
    BeginEdit(1);
    GR_Layer* layer = below ? InsertLayerBefore(neighbour) : InsertLayer(neighbour);
    // The watcher is registered for the span of the edit. Null is returned when its lastKind is
    // kLayerRemoved, which EndEdit sends to a touched layer left with no strokes.
    DT_LayerListener watcher(layer);
    AddListener(&watcher);
    for (GR_StrokeData* data : strokes) {
        AddStroke(*data, layer);
        delete data;
    }
    strokes.clear();
    EndEdit();
    RemoveListener(&watcher);
    return watcher.lastKind == kLayerRemoved ? nullptr : layer;
}

GR_Layer* DT_CurrentDrawingAccess::AddStrokesAsNewLayer(std::vector<GR_StrokeData*>& strokes, GR_Layer* after)
{
    return AddStrokesAsNewLayerAt(strokes, false, after);
}

GR_Layer* DT_CurrentDrawingAccess::AddStrokesAsNewLayerBelow(std::vector<GR_StrokeData*>& strokes, GR_Layer* before)
{
    return AddStrokesAsNewLayerAt(strokes, true, before);
}

void DT_CurrentDrawingAccess::AddStrokesAcrossLayers(std::vector<GR_StrokeData*>& strokes)
{
    if (RefuseStrokesBeyondRange(strokes))
        return;
    if (!m_drawing) {
        for (GR_StrokeData* data : strokes)
            delete data;
        strokes.clear();
        return;
    }
    BeginEdit(1);
    // All strokes go into a new top layer first, and their points build one box over the whole
    // batch.
    GR_Layer* top = InsertLayer(nullptr);
    std::vector<GR_VectorStroke*> added;
    GR_Box2d box;
    for (GR_StrokeData* data : strokes) {
        GR_VectorStroke* stroke = AddStroke(*data, top);
        added.push_back(stroke);
        for (const UT_Point2f& p : stroke->GetPath().points)
            box.AddPoint(GR_Point2d(p.x, p.y), 1);
        delete data;
    }
    strokes.clear();
    // Every layer that has strokes and whose bounds overlap that box then gets a copy of each
    // added stroke. With an empty box, nothing is copied.
    for (size_t i = 0; i < m_drawing->GetLayerCount(); ++i) {
        GR_Layer* layer = m_drawing->GetLayer(uint32_t(i));
        if (layer->GetStrokeCount() == 0 || box.empty)
            continue;
        const GR_Box2d bounds = layer->GetBounds();
        if (bounds.empty || !bounds.Overlaps(box))
            continue;
        for (GR_VectorStroke* stroke : added)
            CopyStroke(stroke, layer);
    }
    EndEdit();
}

void DT_CurrentDrawingAccess::CopyLayerStrokes(GR_Layer* from, GR_Layer* to)
{
    if (!m_drawing)
        return;
    BeginEdit(1);
    // The walk runs over a sorted copy of from's strokes, so adding to to doesn't disturb it.
    for (GR_VectorStroke* stroke : DT_AccessStrokesInOrder(*from))
        CopyStroke(stroke, to);
    EndEdit();
}

void DT_CurrentDrawingAccess::MoveLayerStrokes(GR_Layer* from, GR_Layer* to)
{
    if (!m_drawing)
        return;
    BeginEdit(1);
    for (GR_VectorStroke* stroke : DT_AccessStrokesInOrder(*from))
        MoveStroke(stroke, to);
    EndEdit();
}

void DT_CurrentDrawingAccess::RemoveLayerStrokes(GR_Layer* layer)
{
    if (!m_drawing)
        return;
    BeginEdit(1);
    for (GR_VectorStroke* stroke : DT_AccessStrokesInOrder(*layer))
        RemoveStroke(stroke);
    EndEdit();
}

void DT_CurrentDrawingAccess::MergeLayers(const LayerSet& layers)
{
    if (!m_drawing)
        return;
    BeginEdit(1);
    // A new top layer collects the moved strokes of every given layer.
    GR_Layer* top = InsertLayer(nullptr);
    for (GR_Layer* layer : layers) {
        for (GR_VectorStroke* stroke : DT_AccessStrokesInOrder(*layer))
            MoveStroke(stroke, top);
    }
    EndEdit();
}

void DT_CurrentDrawingAccess::MergeAllLayers()
{
    if (!m_drawing)
        return;
    // Every layer of the drawing goes into the set, so all strokes end up in one new top layer.
    LayerSet all;
    for (size_t i = 0; i < m_drawing->GetLayerCount(); ++i)
        all.insert(m_drawing->GetLayer(uint32_t(i)));
    MergeLayers(all);
}
