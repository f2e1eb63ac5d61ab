/*
 * Holds the selected painted regions and strokes, each stored with a layer, in ordered sets.
 * Entries sort by layer serial and then by stroke serial, so iteration does not depend on
 * addresses. Adding a stroke pulls in its chain through the drawing access. SelectStrokes groups
 * strokes by layer, chains the ones that draw their own line, and adds the filled inner regions on
 * either side of any given stroke. Save writes each layer's stroke points, and Load matches them
 * exactly against the current drawing and selects the matches again through SelectStrokes.
 */
#include "Selection/DT_DrawingSelection.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Tool/DT_ToolContext.h"

#include "Archive/DB_Archive.h"
#include "Canvas/VS_Canvas.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_ManipulableObj.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace {

// The +1 keeps a null layer at 0, which sorts it before every real layer.
uint64_t DT_DrawingSelectionLayerKey(const GR_Layer* layer) { return layer ? layer->serial + 1 : 0; }

// A contour is known by its first directed stroke, which belongs to no other
// contour of the layer.
std::pair<uint64_t, uint32_t> DT_DrawingSelectionContourKey(const GR_Contour* contour)
{
    // A null contour, or one with no first stroke, gets the key {0, 0}, and these are told apart
    // only by address.
    if (!contour || contour->first.IsNull())
        return {0, 0};
    // The direction is part of the key, so the regions on the two sides of the same stroke differ.
    return {contour->first.stroke->serial + 1, contour->first.reversed};
}

bool DT_DrawingSelectionDrawsOwnLine(const GR_VectorStroke* stroke)
{
    // Only these three types start a chain in SelectStrokes; strokes of other types are never
    // added that way.
    const uint8_t type = stroke->data.lineStyle.GetType();
    return type == GR_LineStyle::kBoundary || type == GR_LineStyle::kColorOnly ||
           type == GR_LineStyle::kColorAndWidth;
}

GR_Layer* DT_DrawingSelectionLayerOf(const GR_Contour* contour)
{
    return contour && !contour->first.IsNull() ? contour->first.stroke->layer : nullptr;
}

// The strokes of one layer by point count and first point, in stroke-set
// order, so that reading a stored form does not compare every record with
// every stroke.
class DT_DrawingSelectionLookup {
public:
    // Strokes with no points are left out. Keying by point count as well as the first point means
    // Find only compares strokes of the stored length.
    explicit DT_DrawingSelectionLookup(const GR_Layer& layer)
    {
        for (GR_VectorStroke* stroke : layer.Strokes()) {
            const auto& points = stroke->GetPath().points;
            if (!points.empty())
                m_byStart[Key(points.size(), double(points[0].x), double(points[0].y))].push_back(stroke);
        }
    }

    GR_VectorStroke* Find(const std::vector<double>& coordinates) const
    {
        // An odd trailing coordinate is ignored, and an empty record matches nothing.
        const size_t count = coordinates.size() / 2;
        if (count == 0)
            return nullptr;
        const auto it = m_byStart.find(Key(count, coordinates[0], coordinates[1]));
        if (it == m_byStart.end())
            return nullptr;
        // Comparison is exact. Save wrote each float widened to double, so an unchanged stroke
        // compares equal, and the first match in set order wins.
        for (GR_VectorStroke* stroke : it->second) {
            const auto& points = stroke->GetPath().points;
            bool same = true;
            for (size_t i = 0; i < count && same; ++i)
                same = double(points[i].x) == coordinates[2 * i] && double(points[i].y) == coordinates[2 * i + 1];
            if (same)
                return stroke;
        }
        return nullptr;
    }

private:
    using Key = std::tuple<size_t, double, double>;
    std::map<Key, std::vector<GR_VectorStroke*>> m_byStart;
};

} // namespace

bool DT_DrawingSelection::ContourEntryLess::operator()(const ContourEntry& a, const ContourEntry& b) const
{
    const uint64_t la = DT_DrawingSelectionLayerKey(a.layer);
    const uint64_t lb = DT_DrawingSelectionLayerKey(b.layer);
    if (la != lb)
        return la < lb;
    const auto ka = DT_DrawingSelectionContourKey(a.contour);
    const auto kb = DT_DrawingSelectionContourKey(b.contour);
    if (ka != kb)
        return ka < kb;
    // The address is the last tie-break, used only when two contours share a key, such as
    // null-keyed ones.
    return std::less<const GR_Contour*>()(a.contour, b.contour);
}

bool DT_DrawingSelection::StrokeEntryLess::operator()(const StrokeEntry& a, const StrokeEntry& b) const
{
    const uint64_t la = DT_DrawingSelectionLayerKey(a.layer);
    const uint64_t lb = DT_DrawingSelectionLayerKey(b.layer);
    if (la != lb)
        return la < lb;
    // The same layer and stroke compare equal, so adding a stroke twice leaves one entry.
    return a.stroke->serial < b.stroke->serial;
}

DT_DrawingSelection::~DT_DrawingSelection() { Clear(); }

void DT_DrawingSelection::Clear()
{
    m_contours.clear();
    m_strokes.clear();
}

void DT_DrawingSelection::CopyFrom(const DT_DrawingSelection& other)
{
    // Copying onto itself is skipped.
    if (&other == this)
        return;
    m_contours = other.m_contours;
    m_strokes = other.m_strokes;
}

bool DT_DrawingSelection::IsSelectable(const GR_ManipulableObj* obj)
{
    return dynamic_cast<const GR_SolidContourData*>(obj) || dynamic_cast<const GR_StyledStrokeData*>(obj);
}

bool DT_DrawingSelection::Contains(const GR_ManipulableObj* obj) const
{
    // First a keyed lookup with the layer taken from the contour. Entries stored under another
    // layer, as AddPaintedNeighbours and Load may do, are then found by a linear scan on the
    // contour pointer.
    if (const auto* c = dynamic_cast<const GR_SolidContourData*>(obj)) {
        if (m_contours.count(ContourEntry{DT_DrawingSelectionLayerOf(c->contour), c->contour}))
            return true;
        return std::any_of(m_contours.begin(), m_contours.end(),
                           [c](const ContourEntry& e) { return e.contour == c->contour; });
    }
    if (const auto* s = dynamic_cast<const GR_StyledStrokeData*>(obj)) {
        if (!s->stroke)
            return false;
        if (m_strokes.count(StrokeEntry{s->stroke->layer, s->stroke}))
            return true;
        return std::any_of(m_strokes.begin(), m_strokes.end(),
                           [s](const StrokeEntry& e) { return e.stroke == s->stroke; });
    }
    return false;
}

bool DT_DrawingSelection::IsStrokeSelected(GR_VectorStroke* stroke) const
{
    if (!stroke)
        return false;
    // A temporary wrapper lets the stroke go through the same test as a picked object.
    GR_StyledStrokeData probe(stroke, 0);
    if (Contains(&probe))
        return true;
    // A stroke also counts as selected when it bounds a selected region; each region's strokes are
    // collected again on every call.
    for (const ContourEntry& e : m_contours) {
        GR_StrokeSet boundary;
        e.contour->CollectRegionStrokes(boundary);
        if (boundary.count(stroke))
            return true;
    }
    return false;
}

// Matching is by pointer alone, and only the first matching entry is removed.
bool DT_DrawingSelection::Remove(const GR_ManipulableObj* obj)
{
    if (const auto* c = dynamic_cast<const GR_SolidContourData*>(obj)) {
        const auto it = std::find_if(m_contours.begin(), m_contours.end(),
                                     [c](const ContourEntry& e) { return e.contour == c->contour; });
        if (it == m_contours.end())
            return false;
        m_contours.erase(it);
        return true;
    }
    if (const auto* s = dynamic_cast<const GR_StyledStrokeData*>(obj)) {
        const auto it = std::find_if(m_strokes.begin(), m_strokes.end(),
                                     [s](const StrokeEntry& e) { return e.stroke == s->stroke; });
        if (it == m_strokes.end())
            return false;
        m_strokes.erase(it);
        return true;
    }
    return false;
}

void DT_DrawingSelection::AddStroke(GR_Layer* layer, GR_VectorStroke* stroke)
{
    m_strokes.insert(StrokeEntry{layer, stroke});
}

void DT_DrawingSelection::AddChain(DT_CurrentDrawingAccess* access, GR_Layer* layer, GR_VectorStroke* stroke,
                                   std::vector<GR_VectorStroke*>* collected)
{
    // The seed is added even without an access; the chain from CollectStrokeChain includes the
    // seed, so it is inserted twice, which the set ignores.
    AddStroke(layer, stroke);
    if (!access)
        return;
    DT_CurrentDrawingAccess::QueryStrokeSet chain;
    access->CollectStrokeChain(stroke, chain);
    for (GR_VectorStroke* t : chain) {
        AddStroke(layer, t);
        if (collected)
            collected->push_back(t);
    }
}

bool DT_DrawingSelection::Add(DT_CurrentDrawingAccess* access, const GR_ManipulableObj* obj)
{
    if (const auto* c = dynamic_cast<const GR_SolidContourData*>(obj)) {
        if (!c->contour)
            return false;
        m_contours.insert(ContourEntry{DT_DrawingSelectionLayerOf(c->contour), c->contour});
        return true;
    }
    if (const auto* s = dynamic_cast<const GR_StyledStrokeData*>(obj)) {
        if (!s->stroke)
            return false;
        // The stroke's own layer is used as the entry's layer.
        AddChain(access, s->stroke->layer, s->stroke, nullptr);
        return true;
    }
    return false;
}

bool DT_DrawingSelection::SelectLayer(DT_CurrentDrawingAccess* access, GR_Layer* layer)
{
    if (!layer || layer->GetStrokeCount() == 0)
        return false;
    const StrokePointerSet strokes(layer->Strokes().begin(), layer->Strokes().end());
    SelectStrokes(access, strokes);
    return true;
}

void DT_DrawingSelection::SelectStrokes(DT_CurrentDrawingAccess* access, const StrokePointerSet& strokes)
{
    // Keyed by layer index, so layers are handled in index order.
    std::map<uint32_t, std::pair<GR_Layer*, std::vector<GR_VectorStroke*>>> byLayer;
    for (GR_VectorStroke* s : strokes) {
        if (!s || !s->layer)
            continue;
        auto& entry = byLayer[s->layer->index];
        entry.first = s->layer;
        entry.second.push_back(s);
    }
    for (auto& [index, entry] : byLayer) {
        GR_Layer* layer = entry.first;
        StrokePointerSet waiting(entry.second.begin(), entry.second.end());
        while (!waiting.empty()) {
            GR_VectorStroke* s = *waiting.begin();
            waiting.erase(waiting.begin());
            // A stroke that draws no line of its own is neither chained nor added, but it still
            // counts for the painted regions below.
            if (!DT_DrawingSelectionDrawsOwnLine(s))
                continue;
            std::vector<GR_VectorStroke*> chain;
            AddChain(access, layer, s, &chain);
            // Each stroke the chain reached is dropped from the waiting set, so each chain is
            // walked only once.
            for (GR_VectorStroke* t : chain)
                waiting.erase(t);
        }
        // All of the layer's given strokes are passed here, including those skipped above.
        AddPaintedNeighbours(layer, entry.second);
    }
}

void DT_DrawingSelection::AddPaintedNeighbours(GR_Layer* layer, const std::vector<GR_VectorStroke*>& strokes)
{
    // One walk over the layer's contours instead of one search per stroke
    // side.
    std::map<GR_StrokeAccess, GR_Contour*, GR_StrokeAccessLess> faceOf;
    // Maps each directed stroke to the contour it runs along; emplace keeps the first contour if
    // one is met twice.
    for (GR_Contour* contour : layer->Contours())
        contour->ForEach([&](const GR_StrokeAccess& d) { faceOf.emplace(d, contour); });
    for (GR_VectorStroke* s : strokes) {
        // Both directions are tried, which covers the regions on both sides of the stroke.
        for (uint32_t reversed = 0; reversed < 2; ++reversed) {
            const auto it = faceOf.find(GR_StrokeAccess(s, reversed));
            if (it == faceOf.end())
                continue;
            GR_Contour* contour = it->second;
            // Only inner regions with a fill colour are added; the outer contour and unpainted
            // regions are left out.
            if (!contour->IsOuter() && contour->GetFillColor())
                m_contours.insert(ContourEntry{layer, contour});
        }
    }
}

bool DT_DrawingSelection::GetPenWidth(int& width) const
{
    // The first stroke in set order with a width-bearing type decides. Colour-only reports 0, and
    // a width of 2.7 gives 2. The result is false when no stroke has either type.
    for (const StrokeEntry& e : m_strokes) {
        const GR_LineStyle& style = e.stroke->data.lineStyle;
        if (style.GetType() == GR_LineStyle::kColorAndWidth) {
            width = int(std::trunc(style.GetWidth()));
            return true;
        }
        if (style.GetType() == GR_LineStyle::kColorOnly) {
            width = 0;
            return true;
        }
    }
    return false;
}

bool DT_DrawingSelection::GetColorId(uint64_t& colorId) const
{
    // A region without paint can be selected by a click; it has no colour to
    // report, so the next painted one (or a line) answers instead.
    for (const ContourEntry& e : m_contours) {
        const GR_ColorRef fill = e.contour->GetFillColor();
        if (fill) {
            colorId = fill->GetColorId();
            return true;
        }
    }
    for (const StrokeEntry& e : m_strokes) {
        // Regions come first; a stroke answers only if its style passes GR_DrawsLine.
        if (GR_DrawsLine(e.stroke->data.lineStyle)) {
            colorId = e.stroke->data.lineStyle.GetColorId();
            return true;
        }
    }
    return false;
}

GR_Box2d DT_DrawingSelection::GetBounds() const
{
    // Empty boxes are skipped, so an empty selection gives an untouched box.
    GR_Box2d box;
    for (const ContourEntry& e : m_contours)
        if (!e.contour->bounds.empty)
            box.AddBox(e.contour->bounds);
    for (const StrokeEntry& e : m_strokes) {
        const GR_Box2d strokeBox = e.stroke->GetPointBounds();
        if (!strokeBox.empty)
            box.AddBox(strokeBox);
    }
    return box;
}

void DT_DrawingSelection::Draw(CGraphicOps& ops) const
{
    if (IsEmpty())
        return;
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    GR_LayerRenderer* renderer = canvas->GetLayerRenderer(ops);
    if (!renderer)
        return;
    const int32_t blending = canvas->GetBlending();
    canvas->SetBlending(1);
    for (const ContourEntry& e : m_contours)
        renderer->DrawContour(*e.contour, 1);
    for (const StrokeEntry& e : m_strokes)
        renderer->DrawStrokePath(*e.stroke, 1);
    canvas->SetBlending(blending);
}

void DT_DrawingSelection::CollectContourStrokes(const GR_Contour& contour, std::vector<const GR_StrokeData*>& out)
{
    contour.ForEach([&out](const GR_StrokeAccess& d) { out.push_back(&d.stroke->data); });
    // A region is stored as its boundary strokes plus the outer boundary of each nested island.
    for (const GR_Component* island : contour.nested)
        if (island && island->outer)
            island->outer->ForEach([&out](const GR_StrokeAccess& d) { out.push_back(&d.stroke->data); });
}

void DT_DrawingSelection::BuildStoredForm(StoredFormMap& form) const
{
    // Entries without a layer are not stored.
    for (const ContourEntry& e : m_contours)
        if (e.layer)
            CollectContourStrokes(*e.contour, form[e.layer->index]);
    for (const StrokeEntry& e : m_strokes)
        if (e.layer)
            form[e.layer->index].push_back(&e.stroke->data);
}

bool DT_DrawingSelection::WriteStoredForm(DB_Archive& archive, const StoredFormMap& form)
{
    // Layout: a layer count, then for each layer its index, its stroke count, and for each stroke
    // a point count and x,y doubles. The count is written even when the form is empty, and the
    // result is then false.
    archive << uint32_t(form.size());
    for (const auto& [index, strokes] : form) {
        archive << index << uint32_t(strokes.size());
        for (const GR_StrokeData* data : strokes) {
            archive << int32_t(data->path.points.size());
            for (const UT_Point2f& p : data->path.points)
                archive << double(p.x) << double(p.y);
        }
    }
    return !form.empty();
}

bool DT_DrawingSelection::Save(DB_Archive& archive) const
{
    StoredFormMap form;
    BuildStoredForm(form);
    return WriteStoredForm(archive, form);
}

bool DT_DrawingSelection::Load(DT_ToolContext* context, DB_Archive& archive)
{
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(DT_GetCurrentDrawingObj());
    if (!drawing)
        return false;
    // The form may come from the clipboard: every count is bounded by what
    // remains before anything is sized from it, and a bad form throws before
    // the selection changes.
    uint32_t layerCount = 0;
    archive >> layerCount;
    // The second argument of each CheckCount is the least number of bytes one item reads: 8 for a
    // layer header, 4 for a point count, 16 for a point.
    archive.CheckCount(layerCount, 8);
    StrokePointerSet found;
    std::vector<double> coordinates;
    for (uint32_t l = 0; l < layerCount; ++l) {
        uint32_t index = 0;
        uint32_t strokeCount = 0;
        archive >> index >> strokeCount;
        archive.CheckCount(strokeCount, 4);
        // An index past the drawing's layers still reads its records, to keep the archive
        // position, but matches nothing.
        GR_Layer* layer = index < drawing->GetLayerCount() ? drawing->GetLayer(index) : nullptr;
        std::unique_ptr<DT_DrawingSelectionLookup> lookup;
        // One lookup is built per layer and only when the layer has records to match.
        if (layer && strokeCount > 0)
            lookup = std::make_unique<DT_DrawingSelectionLookup>(*layer);
        for (uint32_t s = 0; s < strokeCount; ++s) {
            int32_t pointCount = 0;
            archive >> pointCount;
            archive.CheckCount(pointCount, 16);
            // One coordinate buffer is reused for every record.
            coordinates.resize(size_t(pointCount) * 2);
            for (double& v : coordinates)
                archive >> v;
            if (lookup)
                if (GR_VectorStroke* stroke = lookup->Find(coordinates))
                    found.insert(stroke);
        }
    }
    // Without a vector context there is no drawing access, so strokes are added without their
    // chains.
    auto* vector = dynamic_cast<DT_VectorToolContext*>(context);
    Clear();
    // The loaded strokes replace the old selection, and the painted regions beside them come back
    // through SelectStrokes. The result is true even when nothing matched.
    SelectStrokes(vector ? &vector->GetDrawingAccess() : nullptr, found);
    return true;
}
