#pragma once

#include "Access/DT_CurrentDrawingAccess.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_Color.h"
#include "Export/FL_DrawingOptimizer.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorStroke.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <cstdint>
#include <vector>

// A palette list with an opaque and a half-transparent colour, for drawings
// whose fills the export tells apart.
struct FlashExportTestPalettes {
    CM_PaletteList list;
    uint64_t opaque = 0;
    uint64_t translucent = 0;

    FlashExportTestPalettes()
    {
        CM_Palette* palette = list.AddPalette("P", "A");
        auto* a = new CM_Color("opaque", CM_Color::kSolid, -1, 0);
        a->AddMarker(CM_GradientData(0.0, CM_RGBA(200, 10, 10, 255)));
        auto* b = new CM_Color("glass", CM_Color::kSolid, -1, 0);
        b->AddMarker(CM_GradientData(0.0, CM_RGBA(10, 10, 200, 128)));
        palette->AddColor(a);
        palette->AddColor(b);
        opaque = uint64_t(a->GetId());
        translucent = uint64_t(b->GetId());
    }
};

// One drawing unit is one pixel (20 twips): thresholds and ratios read
// directly.
inline void FlashExportUsePixelUnits(FL_DrawingOptimizer& optimizer)
{
    optimizer.movieWidth = 512;
    optimizer.movieHeight = 512;
    optimizer.horizontalScale = 1.0 / 512;
    optimizer.verticalScale = 1.0 / 512;
}

inline GR_StrokeData FlashExportTestLine(double x0, double y0, double x1, double y1, uint8_t type = 3,
                                         uint64_t colorId = 5)
{
    GR_StrokeData data;
    data.path.AddLine(GR_Point2d(x0, y0), GR_Point2d(x1, y1));
    data.lineStyle = GR_LineStyle(type, colorId, 1.0);
    return data;
}

// Puts the strokes into the layer as they are, without the drawing's merge
// (which would cut them and settle their side colours).
inline void FlashExportAddRawStrokes(GR_Layer& layer, const std::vector<GR_StrokeData>& strokes)
{
    for (const GR_StrokeData& s : strokes) {
        auto* stroke = new GR_VectorStroke(s, &layer);
        if (!layer.AddStroke(stroke))
            delete stroke;
    }
}

// Builds layers of a free-standing drawing through its own access, as a
// user would draw them.
class FlashExportTestDrawing {
public:
    GR_VectorDrawingObj drawing;
    DT_CurrentDrawingAccess access;

    FlashExportTestDrawing() { access.SetDrawing(&drawing); }

    // A new top layer with the strokes, in one edit: a layer left empty at
    // the end of an edit goes again.
    GR_Layer* AddLayer(const std::vector<GR_StrokeData>& strokes)
    {
        access.BeginEdit(1);
        GR_Layer* layer = access.InsertLayer(nullptr);
        for (const GR_StrokeData& s : strokes)
            access.AddStroke(s, layer);
        access.EndEdit();
        return layer;
    }

    // A rectangle outline on top of the drawing, its lines of the type and
    // colour, its inside filled with fillId (0: unfilled).
    GR_Layer* AddRectangle(double x0, double y0, double x1, double y1, uint8_t lineType, uint64_t lineColor,
                           uint64_t fillId)
    {
        std::vector<GR_StrokeData> sides{FlashExportTestLine(x0, y0, x1, y0, lineType, lineColor),
                                         FlashExportTestLine(x1, y0, x1, y1, lineType, lineColor),
                                         FlashExportTestLine(x1, y1, x0, y1, lineType, lineColor),
                                         FlashExportTestLine(x0, y1, x0, y0, lineType, lineColor)};
        // Counter-clockwise: the inside is on the left. An outline that
        // draws no line is kept only for the region it bounds.
        if (fillId != 0)
            for (GR_StrokeData& side : sides)
                side.leftColor = GR_ColorRef(new GR_Color(fillId));
        GR_Layer* layer = AddLayer(sides);
        if (fillId != 0) {
            access.BeginEdit(1);
            if (GR_Contour* region = layer->FindContourAt(GR_Point2d((x0 + x1) / 2, (y0 + y1) / 2)))
                access.SetContourFill(region, GR_ColorRef(new GR_Color(fillId)));
            access.EndEdit();
        }
        return layer;
    }
};
