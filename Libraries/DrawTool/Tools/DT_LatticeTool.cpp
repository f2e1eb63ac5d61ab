/*
 * A lattice tool that selects strokes, deforms the lattice around them and writes the deformed
 * copies back to the drawing. A press toggles a clicked selectable, grabs a lattice point, or
 * starts a rectangle or lasso recorder on empty canvas. Drags feed the recorder or move the
 * lattice points, drawing the preview through a short-lived overlay canvas object. Release selects
 * the strokes in the recorded outline or commits the drag: the selection's copies are transformed,
 * added as new layers inside one undo command, and the sources are found again by their points.
 * Handlers set m_context on entry and clear it on return, and the helpers read it only from within
 * them.
 */
#include "Tools/DT_LatticeTool.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Manipulators/DT_ClearSelectionPaint.h"
#include "Recorders/DT_LassoRecorder.h"
#include "Recorders/DT_RectRecorder.h"
#include "Tool/DT_ToolContext.h"
#include "Tools/DT_ChangeListener.h"

#include "Archive/DB_Archive.h"
#include "Cursors/CursorRegistry.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_ManipulableObj.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CCanvasObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "WinEmulation/WinKeyState.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace {

constexpr uint16_t kDT_LatticeToolOptionKey = 18;
constexpr uint16_t kDT_LatticeToolEscapeKey = 53;

// GetKeyState reports a held key as a negative value.
bool DT_LatticeToolKeyDown(int key) { return GetKeyState(key) < 0; }

// Null when the current drawing is not a vector drawing.
GR_VectorDrawingObj* DT_LatticeToolDrawing() { return dynamic_cast<GR_VectorDrawingObj*>(DT_GetCurrentDrawingObj()); }

// The stroke's points, widened to double.
std::vector<GR_Point2d> DT_LatticeToolPoints(const GR_StrokeData& data)
{
    std::vector<GR_Point2d> points;
    points.reserve(data.path.points.size());
    for (const UT_Point2f& p : data.path.points)
        points.emplace_back(double(p.x), double(p.y));
    return points;
}

} // namespace

// Draws the tool as an overlay while the lattice is dragged.
class DT_LatticeTool::SelfCanvasObj : public CCanvasObj {
public:
    explicit SelfCanvasObj(DT_LatticeTool* owner) : tool(owner) {}
    // The tool must outlive this object; OnDrag keeps it on its stack for a single overlay draw.
    void Draw(CGraphicOps& ops) override { tool->DrawFeedback(ops); }
    DT_LatticeTool* tool;
};

DT_LatticeTool::DT_LatticeTool() = default;

// The qualified call binds to this class's Reset.
DT_LatticeTool::~DT_LatticeTool() { DT_LatticeTool::Reset(); }

void DT_LatticeTool::Reset()
{
    m_lattice.Reset();
    m_selection.Clear();
    // m_copies owns its stroke data (LoadState allocates it with new), so it is freed through
    // DeleteCopies rather than just cleared.
    DT_SelectionManipulator::DeleteCopies(m_copies);
    m_recorder.reset();
    m_dragState = kNoDrag;
}

DT_CurrentDrawingAccess* DT_LatticeTool::Access() const
{
    // Only a vector tool context carries drawing access; any other context gives null.
    auto* vector = dynamic_cast<DT_VectorToolContext*>(m_context);
    return vector ? &vector->GetDrawingAccess() : nullptr;
}

CGraphicOps DT_LatticeTool::ViewOps() const
{
    // Without a context or owner a default CGraphicOps is used, and stale matrices are rebuilt so
    // device and world conversions are current.
    CGraphicOps ops = m_context && m_context->GetOwner() ? *m_context->GetOwner() : CGraphicOps();
    if (!ops.AreMatricesValid())
        ops.UpdateViewMatrices();
    return ops;
}

void DT_LatticeTool::Invalidate() const
{
    if (m_context)
        if (CCanvasObjList* list = m_context->GetCanvasObjects())
            list->Invalidate();
}

void DT_LatticeTool::InitLattice()
{
    const CGraphicOps ops = ViewOps();
    m_lattice.Init(ops, DT_SelectionManipulator::GetSelectionBounds(ops, m_selection));
}

bool DT_LatticeTool::HasMovedBeyondClick(const POINT& point) const
{
    // A move of more than 2 device pixels on either axis counts as a drag: from (10,10), (12,13)
    // is a drag and (12,12) is not.
    return std::abs(point.x - m_downPoint.x) > 2 || std::abs(point.y - m_downPoint.y) > 2;
}

GR_Point2d DT_LatticeTool::GetDragOffset(const POINT& point) const
{
    const GR_Point2d start(m_downPoint.x, m_downPoint.y);
    GR_Point2d end(point.x, point.y);
    // Shift snaps the drag direction to 15-degree steps and keeps its length; a drag of (10,3)
    // lies at about 16.7 degrees and snaps to 15.
    if (DT_LatticeToolKeyDown(VK_SHIFT)) {
        const double dx = end.x - start.x, dy = end.y - start.y;
        const double angle = (dx == 0.0 && dy == 0.0) ? 0.0 : std::atan2(dy, dx) * 57.29577951308232;
        const double snapped = std::floor(angle / 15.0 + 0.5) * 15.0;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double radians = snapped * 0.017453292519943295;
        end = GR_Point2d(start.x + length * std::cos(radians), start.y + length * std::sin(radians));
    }
    const CGraphicOps ops = ViewOps();
    // Both points go through the view's device-to-world conversion, so the offset is in drawing
    // units.
    return ops.DeviceToWorld(end) - ops.DeviceToWorld(start);
}

// ---- the gesture ----

void DT_LatticeTool::SelectClicked(const GR_ManipulableObj* picked, bool shift)
{
    // A selected item clicked without shift leaves the selection as it is, and with shift is
    // toggled out; an unselected item replaces the selection unless shift adds it. Each change
    // refits the lattice to the new bounds.
    if (m_selection.Contains(picked)) {
        if (!shift)
            return;
        m_selection.Remove(picked);
    } else {
        if (!shift)
            m_selection.Clear();
        m_selection.Add(Access(), picked);
    }
    InitLattice();
}

void DT_LatticeTool::OnButtonDown(DT_ToolContext& context, uint32_t, const POINT* point, float)
{
    // A press without a point is ignored and leaves m_context unset.
    if (!point)
        return;
    m_context = &context;
    const bool shift = DT_LatticeToolKeyDown(VK_SHIFT);
    const bool option = DT_LatticeToolKeyDown(VK_MENU);
    // Any earlier recorder is dropped, and m_downPoint becomes the reference for the click
    // threshold and for the drag offset.
    m_recorder.reset();
    m_downPoint = *point;
    m_lattice.ClearDragPoints();
    bool changed = false;
    // Picking needs an owner view; without one each press is treated as on empty canvas.
    const GR_ManipulableObj* picked = context.GetOwner() ? m_lattice.PickAt(*point, context, nullptr) : nullptr;
    // A selectable item is selected only when no drag is under way; any other pick, or a
    // selectable one during a drag, grabs a lattice point.
    if (picked && DT_DrawingSelection::IsSelectable(picked) && m_dragState == kNoDrag) {
        SelectClicked(picked, shift);
        changed = true;
    } else if (picked) {
        m_lattice.BeginPointDrag(picked);
    } else if (m_dragState == kNoDrag) {
        if (!shift) {
            m_selection.Clear();
            m_lattice.Reset();
        }
        if (option)
            m_recorder = std::make_unique<DT_LassoRecorder>();
        else
            m_recorder = std::make_unique<DT_RectRecorder>();
        m_recorder->Begin(*point);
        changed = true;
    }
    // The picking canvas is released on every path through the press.
    m_lattice.ReleasePickingCanvas();
    if (changed)
        Invalidate();
    // The overlay begun on each press is ended in OnButtonUp.
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->BeginOverlay();
    m_context = nullptr;
}

void DT_LatticeTool::OnDrag(DT_ToolContext& context, uint32_t, const POINT* points, const float*, int32_t count)
{
    if (!points || count <= 0)
        return;
    m_context = &context;
    // Only the newest point of the batch moves the lattice; the recorder takes all of them.
    const POINT& last = points[count - 1];
    if (m_recorder) {
        m_recorder->AddPoints(points, count);
        m_recorder->Show(context, DT_RecorderPassNumber(context));
    } else if (HasMovedBeyondClick(last)) {
        const bool option = DT_LatticeToolKeyDown(VK_MENU);
        const GR_Point2d offset = GetDragOffset(last);
        // first holds on the first effective move of a gesture, including one after a commit, and
        // saves the corners the drag starts from.
        const bool first = m_dragState != kMoving && m_dragState != kArranging;
        if (first)
            m_lattice.SaveCorners();
        // Once a drag is under way its mode is fixed; option only counts before the drag has
        // become a move.
        const bool arrange = m_dragState == kArranging || (option && m_dragState != kMoving);
        // The drag state changes only when DragPoints reports a change, so a batch that moves
        // nothing keeps first true for the next one.
        if (m_lattice.DragPoints(offset, arrange)) {
            if (first)
                m_dragState = option ? kArranging : kMoving;
            // The preview needs a canvas list and an owner; DrawOverlayRestoring gets a layers
            // copy and an overlay copy of the view ops.
            if (CCanvasObjList* list = context.GetCanvasObjects(); list && context.GetOwner()) {
                SelfCanvasObj self(this);
                CGraphicOps layers = ViewOps();
                CGraphicOps overlay = layers;
                list->DrawOverlayRestoring(layers, overlay, &self, 0);
            }
        }
    }
    m_context = nullptr;
}

void DT_LatticeTool::OnButtonUp(DT_ToolContext& context, uint32_t, const POINT* point)
{
    m_context = &context;
    // Ends the overlay begun in OnButtonDown before any commit changes the drawing.
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->EndOverlay();
    if (m_recorder) {
        // Without a point the outline ends at the press point.
        SelectOutline(point ? *point : m_downPoint);
    } else if (m_dragState == kMoving || m_dragState == kArranging) {
        // The state becomes kCommitted before Commit runs, so it stays committed even when Commit
        // refuses or finds no drawing.
        m_dragState = kCommitted;
        Commit();
    }
    m_lattice.ClearDragPoints();
    Invalidate();
    m_context = nullptr;
}

void DT_LatticeTool::SelectOutline(const POINT& point)
{
    // The recorder's outline is turned into a world polyline and the recorder is dropped before
    // any early return.
    m_recorder->End(point);
    GR_BezierPath2d outline;
    m_recorder->ToWorldPolyline(ViewOps(), outline);
    m_recorder.reset();
    DT_CurrentDrawingAccess* access = Access();
    if (!access)
        return;
    DT_CurrentDrawingAccess::QueryStrokeSet strokes;
    access->FindStrokesInPath(outline, strokes);
    // An outline that catches no strokes leaves the selection as OnButtonDown left it.
    if (strokes.empty())
        return;
    m_selection.SelectStrokes(access, strokes);
    InitLattice();
}

// ---- the commit ----

std::vector<DT_LatticeTool::SelectedStroke> DT_LatticeTool::StoreSelection(const GR_VectorDrawingObj&) const
{
    // Each selected stroke is recorded by layer index and its points widened to double, the key
    // RestoreSelection matches on.
    DT_DrawingSelection::StoredFormMap form;
    m_selection.BuildStoredForm(form);
    std::vector<SelectedStroke> stored;
    for (const auto& [index, strokes] : form)
        for (const GR_StrokeData* data : strokes)
            stored.push_back(SelectedStroke{int32_t(index), DT_LatticeToolPoints(*data)});
    return stored;
}

void DT_LatticeTool::RestoreSelection(DT_CurrentDrawingAccess& access, const std::vector<SelectedStroke>& stored,
                                      const DT_ChangeListener& listener)
{
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    if (!drawing)
        return;
    DT_DrawingSelection::StrokePointerSet found;
    for (const SelectedStroke& s : stored) {
        // Old layer indices are mapped through the listener to where those layers are after the
        // edits; results out of range are skipped.
        const int32_t index = listener.MapLayerIndex(s.layer);
        if (index < 0 || size_t(index) >= drawing->GetLayerCount())
            continue;
        for (GR_VectorStroke* stroke : drawing->GetLayer(uint32_t(index))->Strokes()) {
            // The first stroke of the layer with exactly equal points is taken; further strokes
            // with the same points stay unselected.
            if (DT_LatticeToolPoints(stroke->data) == s.points) {
                found.insert(stroke);
                break;
            }
        }
    }
    m_selection.Clear();
    m_selection.SelectStrokes(&access, found);
}

void DT_LatticeTool::AddTransformedLayers(DT_CurrentDrawingAccess& access, LayerStrokeMap& transformed)
{
    GR_VectorDrawingObj* drawing = access.GetDrawing();
    // From the highest index down, so that the indices still to come stay
    // valid while layers go in above them. Keys of removed bottom layers
    // (negative) go in last: a layer added at the bottom moves every index.
    for (auto it = transformed.rbegin(); it != transformed.rend(); ++it) {
        const int32_t key = int32_t(it->first);
        if (key < 0 || it->second.empty())
            continue;
        // A key at or past the layer count passes no layer to insert above.
        GR_Layer* above = size_t(key) < drawing->GetLayerCount() ? drawing->GetLayer(uint32_t(key)) : nullptr;
        access.AddStrokesAsNewLayer(it->second, above);
    }
    for (auto& [key, strokes] : transformed)
        if (int32_t(key) < 0 && !strokes.empty())
            access.AddStrokesAsNewLayerBelow(strokes, nullptr);
}

void DT_LatticeTool::Commit()
{
    // Copies are built only while m_copies is empty, so later drags transform the same copies
    // again until Reset.
    if (m_copies.empty())
        m_lattice.BuildCopies(m_selection, m_copies);
    LayerStrokeMap transformed;
    m_lattice.TransformCopies(m_copies, transformed);
    if (DT_SelectionManipulator::RefuseCopiesBeyondRange(transformed)) {
        // The drawing is as it was: so is the lattice around it.
        m_lattice.SwapCorners();
        return;
    }
    GR_VectorDrawingObj* drawing = DT_LatticeToolDrawing();
    DT_CurrentDrawingAccess* access = Access();
    // Without a vector drawing matching the access, or with nothing transformed, the transformed
    // copies are freed and the drawing stays as it is.
    if (!drawing || !access || access->GetDrawing() != drawing || transformed.empty()) {
        DT_SelectionManipulator::DeleteCopies(transformed);
        return;
    }
    DT_ChangeListener listener;
    // The undo snapshot taken as the command opens holds the lattice as it
    // was before this drag.
    m_lattice.SwapCorners();
    // The listener records layer index changes for the whole command and is removed once the
    // command has ended.
    access->AddListener(&listener);
    access->BeginCommand("Perspective Tool", m_context->GetManager(), m_context->GetUndoManager());
    const std::vector<SelectedStroke> stored = StoreSelection(*drawing);
    AddTransformedLayers(*access, transformed);
    DT_SelectionManipulator::DeleteCopies(transformed);
    // The sources are found again by their points: the new layers may have
    // moved and merged what the selection pointed at.
    RestoreSelection(*access, stored, listener);
    // Paint is cleared from the restored selection in an edit inside the same command as the new
    // layers.
    access->BeginEdit(1);
    DT_ClearSelectionPaint(*access, m_selection);
    access->EndEdit();
    access->EndCommand();
    access->RemoveListener(&listener);

    // The layers added by the command are selected too, their indices checked against the drawing
    // as it is now.
    std::set<int32_t> added;
    listener.CollectAddedLayers(added);
    GR_VectorDrawingObj* now = access->GetDrawing();
    for (int32_t index : added)
        if (now && index >= 0 && size_t(index) < now->GetLayerCount())
            m_selection.SelectLayer(access, now->GetLayer(uint32_t(index)));

    LayerStrokeMap rekeyed;
    // m_copies is rekeyed to the layer indices after the command, so a later commit looks at the
    // layers where they are now.
    for (auto& [key, strokes] : m_copies)
        rekeyed[uint32_t(listener.MapLayerIndex(int32_t(key)))] = std::move(strokes);
    m_copies.swap(rekeyed);
    // The second swap restores the dragged corners as the lattice shown after the commit.
    m_lattice.SwapCorners();
}

// ---- keys, selection commands ----

bool DT_LatticeTool::OnKeyUp(DT_ToolContext&, uint16_t keyCode, int32_t, uint32_t)
{
    // Returns true for the option key only.
    return keyCode == kDT_LatticeToolOptionKey;
}

bool DT_LatticeTool::OnKeyDown(DT_ToolContext& context, uint16_t keyCode, int32_t, uint32_t)
{
    if (keyCode == kDT_LatticeToolOptionKey)
        return true;
    if (keyCode != kDT_LatticeToolEscapeKey)
        return false;
    // Escape drops the whole lattice state and redraws.
    Reset();
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->Invalidate();
    return true;
}

void DT_LatticeTool::ClearSelection(DT_ToolContext&) { Reset(); }

void DT_LatticeTool::SelectAll(DT_ToolContext& context)
{
    // Reset comes first and does not need m_context; then every layer is selected and the lattice
    // is fitted around them.
    Reset();
    m_context = &context;
    if (GR_VectorDrawingObj* drawing = DT_LatticeToolDrawing()) {
        DT_CurrentDrawingAccess* access = Access();
        for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
            m_selection.SelectLayer(access, drawing->GetLayer(uint32_t(i)));
    }
    InitLattice();
    Invalidate();
    m_context = nullptr;
}

// ---- drawing and cursor ----

void DT_LatticeTool::DrawFeedback(CGraphicOps& ops)
{
    // Before any commit the lattice is drawn over the live selection; after one, the copies are
    // transformed afresh for a preview and freed again on each draw.
    if (m_copies.empty()) {
        m_lattice.Draw(ops, &m_selection);
        return;
    }
    LayerStrokeMap transformed;
    m_lattice.TransformCopies(m_copies, transformed);
    m_lattice.DrawPreview(ops, transformed);
    DT_SelectionManipulator::DeleteCopies(transformed);
    m_lattice.Draw(ops, nullptr);
}

NSCursorRef DT_LatticeTool::GetCursor(DT_ToolContext& context, const POINT* point)
{
    const bool option = DT_LatticeToolKeyDown(VK_MENU);
    int32_t hit = 0;
    if (point && context.GetOwner()) {
        m_context = &context;
        hit = m_lattice.HitTest(ViewOps(), GR_Point2d(point->x, point->y));
        m_context = nullptr;
    }
    uint32_t id = kCursorRect;
    // Priority runs: recorder kind, current drag, an even lattice hit with option, any hit,
    // committed state, option alone, else the rectangle cursor.
    if (m_recorder)
        id = dynamic_cast<DT_LassoRecorder*>(m_recorder.get()) ? kCursorLasso : kCursorRect;
    else if (m_dragState == kArranging)
        id = kCursorArrange;
    else if (m_dragState == kMoving)
        id = kCursorMoving;
    else if (option && hit != 0 && hit % 2 == 0)
        id = kCursorArrange;
    else if (hit != 0)
        id = kCursorHandle;
    else if (m_dragState == kCommitted)
        id = kCursorCommitted;
    else if (option)
        id = kCursorLasso;
    return CursorRegistry_Find(id);
}

// ---- tool state ----

void DT_LatticeTool::SaveState(DB_Archive& archive)
{
    // Layout: drag state, number of copy layers, then each layer's key, stroke count and strokes,
    // then the lattice; LoadState reads it in the same order.
    archive << m_dragState << uint32_t(m_copies.size());
    for (const auto& [key, strokes] : m_copies) {
        archive << key << uint32_t(strokes.size());
        for (const GR_StrokeData* data : strokes)
            data->Save(archive);
    }
    m_lattice.Save(archive, m_selection);
}

bool DT_LatticeTool::LoadState(DB_Archive& archive, DT_ToolContext& context)
{
    int32_t state = 0;
    uint32_t keys = 0;
    archive >> state >> keys;
    m_dragState = state;
    // Old copies are freed before new ones are read.
    DT_SelectionManipulator::DeleteCopies(m_copies);
    // Counts read from the archive are checked with CheckCount before they drive the loops.
    archive.CheckCount(int64_t(keys), 8);
    for (uint32_t k = 0; k < keys; ++k) {
        uint32_t key = 0, count = 0;
        archive >> key >> count;
        archive.CheckCount(int64_t(count), 1);
        std::vector<GR_StrokeData*>& strokes = m_copies[key];
        for (uint32_t i = 0; i < count; ++i) {
            auto* data = new GR_StrokeData();
            // Each stroke is held by m_copies before Load runs, so a failing load leaves no stroke
            // unowned.
            strokes.push_back(data);
            data->Load(archive);
        }
    }
    // The result is the lattice's own load result; copies already read stay in m_copies.
    return m_lattice.Load(archive, m_selection, &context);
}
