/*
 * Copies the selection into per-layer groups of heap stroke data, optionally passing every point
 * through the subclass's TransformPoint, and writes the untransformed copies as the selection's
 * stored form. Selected regions contribute their boundary strokes carrying only the fill, while
 * selected strokes contribute their lines without fills. PickAt first asks the subclass's own hit
 * test, then ranks handle squares against the drawing's pixels with DT_PixelPick, so whatever
 * shows first in the search wins. Picked objects stay owned by m_picked until
 * ReleasePickingCanvas.
 */
#include "Manipulators/DT_SelectionManipulator.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Query/DT_PixelPick.h"
#include "Selection/DT_DrawingSelection.h"
#include "Tool/DT_ToolContext.h"

#include "Archive/DB_Archive.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_GeometricHashTable.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_ManipulableObj.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The copy of one directed boundary stroke of a region: the region's colour
// on the side facing it, nothing on the other, no visible line.
void DT_SelectionManipulatorCopyBoundary(const DT_SelectionManipulator& m, const GR_StrokeAccess& directed,
                                         const GR_ColorRef& fill, bool transform, std::vector<GR_StrokeData*>& out)
{
    // The fill goes on the side of the stroke that faces the region: a reversed walk puts the
    // region on the stroke's right.
    GR_StrokeData* copy = m.CopyStrokeData(directed.stroke->data, transform);
    if (directed.reversed) {
        copy->rightColor = fill;
        copy->leftColor = GR_ColorRef();
    } else {
        copy->leftColor = fill;
        copy->rightColor = GR_ColorRef();
    }
    // A boundary copy keeps no drawn line, so a region's outline does not become visible when only
    // its paint was selected.
    if (GR_DrawsLine(copy->lineStyle))
        copy->lineStyle = GR_LineStyle(0, 0, 1.0);
    out.push_back(copy);
}

} // namespace

DT_SelectionManipulator::~DT_SelectionManipulator() = default;

bool DT_SelectionManipulator::Save(DB_Archive& archive, const DT_DrawingSelection& selection) const
{
    // Copies are untransformed, so the stored form is the selection as it stands.
    LayerStrokeMap copies;
    BuildCopies(selection, copies);
    DT_DrawingSelection::StoredFormMap form;
    for (const auto& [index, strokes] : copies)
        form[index].assign(strokes.begin(), strokes.end());
    const bool result = DT_DrawingSelection::WriteStoredForm(archive, form);
    // Freed whether or not the write succeeded.
    DeleteCopies(copies);
    return result;
}

bool DT_SelectionManipulator::RefuseCopiesBeyondRange(LayerStrokeMap& copies)
{
    std::vector<GR_StrokeData*> all;
    for (const auto& [index, strokes] : copies)
        for (GR_StrokeData* data : strokes)
            if (data)
                all.push_back(data);
    // When nothing is refused, false is returned and the caller still owns the copies.
    if (!DT_CurrentDrawingAccess::RefuseStrokesBeyondRange(all))
        return false;
    // The data went with the refusal; only the emptied groups are left.
    copies.clear();
    return true;
}

bool DT_SelectionManipulator::Load(DB_Archive& archive, DT_DrawingSelection& selection, DT_ToolContext* context)
{
    return selection.Load(context, archive);
}

GR_ManipulableObj* DT_SelectionManipulator::KeepPicked(GR_ManipulableObj* picked)
{
    // Null is passed through without being stored; the kept object lives until
    // ReleasePickingCanvas or the manipulator's destruction.
    if (picked)
        m_picked.emplace_back(picked);
    return picked;
}

void DT_SelectionManipulator::ReleasePickingCanvas() { m_picked.clear(); }

// The base has no hit test of its own, no handle squares and no handle objects, so its picks find
// only drawing objects.
GR_ManipulableObj* DT_SelectionManipulator::PickHandle(const CGraphicOps&, const GR_Point2d&,
                                                       const DT_DrawingSelection*, double&)
{
    return nullptr;
}

void DT_SelectionManipulator::GetHandleSquares(const CGraphicOps&, const DT_DrawingSelection*,
                                               std::vector<HandleSquare>& out)
{
    out.clear();
}

GR_ManipulableObj* DT_SelectionManipulator::MakeHandle(int32_t) { return nullptr; }

GR_ManipulableObj* DT_SelectionManipulator::PickAt(const POINT& point, DT_ToolContext& context,
                                                   const DT_DrawingSelection* selection)
{
    // Without an owner view nothing can be picked.
    if (!context.GetOwner())
        return nullptr;
    // Only a vector tool context gives drawing access; any other context picks handles alone.
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    DT_CurrentDrawingAccess* access = vector ? &vector->GetDrawingAccess() : nullptr;
    return PickAt(point, *context.GetOwner(), access, selection);
}

GR_ManipulableObj* DT_SelectionManipulator::PickAt(const POINT& point, const CGraphicOps& view,
                                                   DT_CurrentDrawingAccess* drawingAccess,
                                                   const DT_DrawingSelection* selection)
{
    // A copy of the view only when its matrices need bringing up to date.
    std::optional<CGraphicOps> updated;
    // The view is copied only when its matrices are stale, so the common case costs nothing.
    if (!view.AreMatricesValid()) {
        updated.emplace(view);
        updated->UpdateViewMatrices();
    }
    const CGraphicOps& ops = updated ? *updated : view;
    double distance = 0.0;
    if (GR_ManipulableObj* handle = PickHandle(ops, GR_Point2d(point.x, point.y), selection, distance))
        return handle;
    std::vector<HandleSquare> squares;
    GetHandleSquares(ops, selection, squares);
    DT_PixelPick pick(ops, point, int32_t(kPickRadius));
    // The handles are drawn over the drawing, the later over the earlier:
    // the first pixel of the search that shows one, and which.
    const HandleSquare* handle = nullptr;
    // Starting at PixelCount means no handle yet; any real rank is below it.
    int32_t handleRank = pick.PixelCount();
    const int32_t radius = int32_t(kPickRadius);
    // Walking backwards with a strict comparison lets the last-drawn square keep a pixel it shares
    // with an earlier one.
    for (auto it = squares.rbegin(); it != squares.rend(); ++it) {
        const RECT& r = it->pixels;
        // Both loops are clamped to the square and the search window: for a pointer at x 100,
        // radius 5 and a square from 103 to 108, x runs from 103 to 105.
        for (int32_t y = std::max(r.top, point.y - radius); y <= std::min(r.bottom, point.y + radius); ++y)
            for (int32_t x = std::max(r.left, point.x - radius); x <= std::min(r.right, point.x + radius); ++x) {
                const int32_t rank = pick.Rank(x, y);
                if (rank >= 0 && rank < handleRank) {
                    handleRank = rank;
                    handle = &*it;
                }
            }
    }
    DT_PixelPick::Hit hit;
    // A handle under the pointer's own pixel has rank 0, and nothing can come before it, so the
    // drawing is not searched.
    if (handleRank > 0) {
        if (GR_VectorDrawingObj* drawing = drawingAccess ? drawingAccess->GetDrawing() : nullptr) {
            drawingAccess->UpdateSpatialIndex();
            pick.Collect(*drawing, drawingAccess->GetSpatialIndex());
        }
        // What the drawing shows before the handle's pixel.
        hit = pick.FirstBefore(handleRank);
    }
    // A drawing object seen at an earlier pixel hides the handle.
    if (hit.Found())
        handle = nullptr;
    if (handle)
        return KeepPicked(MakeHandle(handle->index));
    // Pick objects are tagged with the layer's id; a stroke hit is checked before a region hit.
    if (hit.stroke)
        return KeepPicked(new GR_StyledStrokeData(hit.stroke, hit.layer->GetId()));
    if (hit.region)
        return KeepPicked(new GR_SolidContourData(hit.region, hit.layer->GetId()));
    return nullptr;
}

GR_StrokeData* DT_SelectionManipulator::CopyStrokeData(const GR_StrokeData& source, bool transform) const
{
    auto* copy = new GR_StrokeData(source);
    if (transform) {
        // Points are stored as floats, so transformed values are computed in double and narrowed
        // back.
        for (UT_Point2f& p : copy->path.points) {
            const GR_Point2d q = TransformPoint(double(p.x), double(p.y));
            p.x = float(q.x);
            p.y = float(q.y);
        }
    }
    return copy;
}

void DT_SelectionManipulator::AppendCopies(const DT_DrawingSelection& selection, bool transform,
                                           LayerStrokeMap& out) const
{
    for (const DT_DrawingSelection::ContourEntry& e : selection.GetContours()) {
        // A region without paint has nothing to carry; its strokes come
        // along only when they are selected themselves.
        const GR_ColorRef source = e.contour ? e.contour->GetFillColor() : GR_ColorRef();
        if (!e.layer || !source)
            continue;
        GR_GradientGeometry g = source->GetGradientGeometry();
        if (transform) {
            const GR_Point2d p0 = TransformPoint(g.x0, g.y0);
            const GR_Point2d p1 = TransformPoint(g.x1, g.y1);
            g.x0 = p0.x, g.y0 = p0.y, g.x1 = p1.x, g.y1 = p1.y;
        }
        g.flags[0] = 1;
        g.flags[1] = 1;
        // One new colour per region, shared by all of its boundary copies, including those of its
        // islands.
        const GR_ColorRef fill(new GR_Color(source->GetColorId(), g));
        // operator[] creates the layer's group on first use, so groups appear in the order of the
        // layers' indices.
        std::vector<GR_StrokeData*>& strokes = out[e.layer->index];
        e.contour->ForEach([&](const GR_StrokeAccess& d) {
            DT_SelectionManipulatorCopyBoundary(*this, d, fill, transform, strokes);
        });
        // Island outlines are copied with the same fill, and their direction decides which side
        // carries it, so the copied paint keeps its holes.
        for (const GR_Component* island : e.contour->nested) {
            if (island && island->outer)
                island->outer->ForEach([&](const GR_StrokeAccess& d) {
                    DT_SelectionManipulatorCopyBoundary(*this, d, fill, transform, strokes);
                });
        }
    }
    for (const DT_DrawingSelection::StrokeEntry& e : selection.GetStrokes()) {
        if (!e.layer || !e.stroke)
            continue;
        GR_StrokeData* copy = CopyStrokeData(e.stroke->data, transform);
        // Fills are dropped so that a selected stroke carries only its line; paint comes only from
        // region entries.
        copy->leftColor = GR_ColorRef();
        copy->rightColor = GR_ColorRef();
        out[e.layer->index].push_back(copy);
    }
}

void DT_SelectionManipulator::BuildCopies(const DT_DrawingSelection& selection, LayerStrokeMap& out) const
{
    out.clear();
    AppendCopies(selection, false, out);
}

void DT_SelectionManipulator::BuildTransformedCopies(const DT_DrawingSelection& selection, LayerStrokeMap& out) const
{
    out.clear();
    AppendCopies(selection, true, out);
}

void DT_SelectionManipulator::TransformCopies(const LayerStrokeMap& source, LayerStrokeMap& out) const
{
    // `source` must be a different map from `out`, since the same map would be freed and cleared
    // before it is read.
    DeleteCopies(out);
    for (const auto& [index, strokes] : source) {
        std::vector<GR_StrokeData*>& copies = out[index];
        copies.reserve(strokes.size());
        for (const GR_StrokeData* s : strokes)
            copies.push_back(CopyStrokeData(*s, true));
    }
}

void DT_SelectionManipulator::DeleteCopies(LayerStrokeMap& copies)
{
    for (auto& [index, strokes] : copies)
        for (GR_StrokeData* s : strokes)
            delete s;
    copies.clear();
}

GR_Box2d DT_SelectionManipulator::GetSelectionBounds(const CGraphicOps& ops, const DT_DrawingSelection& selection)
{
    GR_Box2d box = selection.GetBounds();
    // An empty selection is grown about the origin.
    const double cx = box.empty ? 0.0 : (box.minX + box.maxX) / 2.0;
    const double cy = box.empty ? 0.0 : (box.minY + box.maxY) / 2.0;
    // The world length of 32 device pixels at the centre is truncated to whole units. If 32 pixels
    // measure 16.7 units there, s is 16 and h is 8. When 32 pixels measure less than one unit, s
    // is 0 and the box does not grow.
    const double s = double(int32_t(ops.DeviceLengthToWorld(UT_Point(cx, cy), 32.0)));
    const double h = s / 2.0;
    box.AddPoint(GR_Point2d(cx - h, cy - h), 1);
    box.AddPoint(GR_Point2d(cx + h, cy + h), 1);
    return box;
}
