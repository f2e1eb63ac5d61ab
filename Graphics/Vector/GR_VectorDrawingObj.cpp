/*
 * Owns a list of layer pointers in drawing order, bottom first, and keeps each layer's index equal
 * to its position. InsertLayer and RemoveLayer renumber the layers after the change, and Load
 * renumbers any stored index that disagrees, because FindLayer bisects on those indices. Save
 * writes the layer count, each layer, then a colour table gathered from contour fills and line
 * colours when the archive has a context; Load reads them back in the same order. Colour queries
 * scan contours or strokes directly, and drawing is handed to whichever rendering services are
 * installed.
 */
#include "Vector/GR_VectorDrawingObj.h"

#include "Archive/DB_Archive.h"
#include "Drawing/GR_RenderingServices.h"
#include "Vector/GR_ColorArchiving.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {
// Only archives of exactly this version store each layer as a tagged object read through
// ReadNewObject; every other version stores a bare layer body.
constexpr int32_t kDrawingNamedTagVersion = 25;
// A layer body is at least its index and stroke count.
constexpr uint32_t kMinLayerBytes = 8;
} // namespace

// The rendering library draws the layers; the model only hands them over.
void GR_VectorDrawingObj::Draw(CGraphicOps& ops)
{
    // Without installed rendering services nothing is drawn.
    if (GR_RenderingServices* services = GR_RenderingServices::Installed())
        services->DrawVectorDrawing(*this, ops);
}

GR_VectorDrawingObj::~GR_VectorDrawingObj()
{
    // The drawing owns its layers, so deleting it deletes them.
    for (GR_Layer* layer : m_layers)
        delete layer;
}

void GR_VectorDrawingObj::Clear()
{
    SetModified();
    for (GR_Layer* layer : m_layers)
        delete layer;
    m_layers.clear();
}

void GR_VectorDrawingObj::InsertLayer(GR_Layer* layer, uint32_t position)
{
    SetModified();
    // A position at or past the end appends. Otherwise every layer from the position on is
    // renumbered: inserting at 1 among three layers gives the new one index 1 and moves the old 1
    // and 2 to 2 and 3.
    if (position < m_layers.size()) {
        m_layers.insert(m_layers.begin() + position, layer);
        for (size_t i = position; i < m_layers.size(); ++i)
            m_layers[i]->index = uint32_t(i);
    } else {
        m_layers.push_back(layer);
        layer->index = uint32_t(m_layers.size() - 1);
    }
}

ptrdiff_t GR_VectorDrawingObj::FindLayer(const GR_Layer* layer) const
{
    // Bisection on the index only works while indices equal positions; a layer whose index lands
    // on another layer's slot, such as one from a different drawing, yields -1 through the pointer
    // check.
    const auto it = std::lower_bound(m_layers.begin(), m_layers.end(), layer->index,
                                     [](const GR_Layer* l, uint32_t index) { return l->index < index; });
    if (it == m_layers.end() || *it != layer)
        return -1;
    return it - m_layers.begin();
}

int GR_VectorDrawingObj::RemoveLayer(GR_Layer* layer)
{
    const ptrdiff_t pos = FindLayer(layer);
    if (pos < 0)
        return 0;
    SetModified();
    // The removed layer is not deleted; each later layer's index drops by one to match its new
    // position.
    m_layers.erase(m_layers.begin() + pos);
    for (size_t i = size_t(pos); i < m_layers.size(); ++i)
        --m_layers[i]->index;
    return 1;
}

int GR_VectorDrawingObj::ReplaceLayer(GR_Layer* oldLayer, GR_Layer* replacement)
{
    const ptrdiff_t pos = FindLayer(oldLayer);
    if (pos < 0)
        return 0;
    SetModified();
    // Only the slot changes: no index is rewritten and the old layer is not deleted.
    m_layers[size_t(pos)] = replacement;
    return 1;
}

uint32_t GR_VectorDrawingObj::GetLayerIndex(const GR_Layer* layer) const { return layer->index; }

GR_Box2d GR_VectorDrawingObj::GetBoundsBox()
{
    GR_Box2d box;
    for (GR_Layer* layer : m_layers)
        box.AddBox(layer->GetBounds());
    return box;
}

UT_Rect GR_VectorDrawingObj::GetBounds()
{
    const GR_Box2d box = GetBoundsBox();
    // A drawing with no layers, or only empty ones, gives a default rectangle.
    if (box.empty)
        return UT_Rect();
    return UT_Rect(box.minX, box.minY, box.maxX, box.maxY);
}

bool GR_VectorDrawingObj::UsesFillColor(uint64_t colorId)
{
    for (GR_Layer* layer : m_layers)
        for (const GR_Contour* contour : layer->Contours()) {
            const GR_ColorRef fill = contour->GetFillColor();
            // Contours without a fill colour are skipped.
            if (fill && fill->GetColorId() == colorId)
                return true;
        }
    return false;
}

bool GR_VectorDrawingObj::UsesColor(uint64_t colorId) const
{
    const auto paints = [colorId](const GR_ColorRef& side) { return side && side->GetColorId() == colorId; };
    for (const GR_Layer* layer : m_layers)
        for (const GR_VectorStroke* stroke : layer->Strokes()) {
            const GR_StrokeData& data = stroke->data;
            // The pen colour only counts for types that draw a line; the side colours count
            // whatever the type.
            if (GR_DrawsLine(data.lineStyle) && data.lineStyle.GetColorId() == colorId)
                return true;
            if (paints(data.leftColor) || paints(data.rightColor))
                return true;
        }
    return false;
}

void GR_VectorDrawingObj::GetStrokeDataList(std::vector<GR_StrokeData*>& out) const
{
    out.clear();
    // Each copy is allocated here and the caller must delete it; earlier contents of the list are
    // dropped without being deleted.
    for (const GR_Layer* layer : m_layers)
        for (const GR_VectorStroke* stroke : layer->Strokes())
            out.push_back(new GR_StrokeData(stroke->data));
}

void GR_VectorDrawingObj::Save(DB_Archive& archive) const
{
    GR_ColorTable table;
    // The colour table is only filled when the archive carries a context; otherwise an empty table
    // is written after the layers.
    if (void* context = archive.GetContext()) {
        for (GR_Layer* layer : m_layers) {
            for (const GR_Contour* contour : layer->Contours()) {
                const GR_ColorRef fill = contour->GetFillColor();
                if (fill)
                    GR_EnterColor(table, context, fill->GetColorId());
            }
            for (const GR_VectorStroke* stroke : layer->Strokes())
                if (GR_DrawsLine(stroke->data.lineStyle))
                    GR_EnterColor(table, context, stroke->data.lineStyle.GetColorId());
        }
    }
    archive << uint32_t(m_layers.size());
    for (const GR_Layer* layer : m_layers)
        layer->Save(archive);
    GR_WriteColorTable(archive, table);
}

void GR_VectorDrawingObj::Load(DB_Archive& archive)
{
    GR_LoadScope scope;
    Clear();
    m_loadReport = GR_LoadReport();
    int32_t count = 0;
    archive >> count;
    // Checks that count layers of at least kMinLayerBytes each could still be in the archive
    // before any is read.
    archive.CheckCount(count, kMinLayerBytes);
    for (int32_t i = 0; i < count; ++i) {
        // The unique_ptr frees a layer if an exception leaves the loop body before the pointer
        // passes to m_layers.
        std::unique_ptr<GR_Layer> layer;
        if (archive.GetVersion() == kDrawingNamedTagVersion) {
            std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
            // An object that is not a layer is freed by object going out of scope and noted in the
            // report; the loop moves on to the next entry.
            if (auto* read = dynamic_cast<GR_Layer*>(object.get())) {
                object.release();
                layer.reset(read);
            } else {
                m_loadReport.notes.push_back("Layer entry " + std::to_string(i) +
                                             " was left out: it does not hold a layer.");
                continue;
            }
        } else {
            layer = std::make_unique<GR_Layer>();
            layer->Load(archive);
        }
        // Each layer's own report is merged, so GetLoadReport covers its strokes too.
        m_loadReport.Add(layer->GetLoadReport());
        m_layers.push_back(layer.release());
    }
    // Removal and replacement find layers by bisection on their indices.
    for (size_t i = 0; i < m_layers.size(); ++i) {
        // Stored indices are kept only when they match the position: layers stored with 0, 2, 3
        // become 0, 1, 2 and two renumberings are counted.
        if (m_layers[i]->index != i) {
            m_loadReport.notes.push_back("Layer " + std::to_string(i) + " was stored with index " +
                                         std::to_string(m_layers[i]->index) + " and was renumbered.");
            ++m_loadReport.renumberedLayers;
            m_layers[i]->index = uint32_t(i);
        }
    }
    // Read after the layers to follow the order Save writes; the result is not kept here.
    GR_ReadColorTable(archive);
}
