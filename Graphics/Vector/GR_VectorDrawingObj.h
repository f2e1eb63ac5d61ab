#pragma once

#include "Geometry/GR_Box2d.h"
#include "Drawing/GR_DrawingObj.h"
#include "Vector/GR_LoadReport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GR_Layer;
class GR_StrokeData;

// A drawing of ordered layers, bottom first. Every layer's index equals its
// position, so a layer is found by bisection on it.
class GR_VectorDrawingObj : public GR_DrawingObj {
public:
    GR_VectorDrawingObj() = default;
    ~GR_VectorDrawingObj() override;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    // What the last Load mended, its layers' strokes included.
    const GR_LoadReport& GetLoadReport() const { return m_loadReport; }

    UT_Rect GetBounds() override;
    UT_Rect GetViewBounds(CGraphicOps&) override { return UT_Rect(); }
    // Draws the layers whose full bounds meet the visible area (through the
    // installed rendering services).
    void Draw(CGraphicOps& ops) override;
    void Clear() override;

    // Takes ownership.
    void InsertLayer(GR_Layer* layer, uint32_t position);
    // 1 and the caller owns the layer, or 0 and nothing changed.
    int RemoveLayer(GR_Layer* layer);
    // The replacement keeps its own index; the old layer goes to the caller.
    int ReplaceLayer(GR_Layer* oldLayer, GR_Layer* replacement);
    GR_Layer* GetLayer(uint32_t position) const { return m_layers[position]; }
    uint32_t GetLayerIndex(const GR_Layer* layer) const;
    size_t GetLayerCount() const { return m_layers.size(); }

    GR_Box2d GetBoundsBox();
    bool UsesFillColor(uint64_t colorId);
    // Whether some layer draws a line in the colour or paints a side of a
    // stroke with it (the regions take their fills from those sides), so
    // that the drawing looks different once the colour is edited. Reads the
    // strokes only: no region is traced again.
    bool UsesColor(uint64_t colorId) const;
    // Replaces the list's contents (without deleting them) by new copies
    // that the caller owns.
    void GetStrokeDataList(std::vector<GR_StrokeData*>& out) const;

private:
    // Position of the layer, or -1.
    std::ptrdiff_t FindLayer(const GR_Layer* layer) const;

    std::vector<GR_Layer*> m_layers;
    GR_LoadReport m_loadReport;
};
