#include "Tools/DT_PaintPick.h"

#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>

namespace {

bool DT_PaintPickDrawsLine(const GR_LineStyle& style)
{
    return style.GetType() == GR_LineStyle::kColorOnly || style.GetType() == GR_LineStyle::kColorAndWidth;
}

// The last-drawn visible line of the layer covering the point.
GR_VectorStroke* DT_PaintPickLine(GR_Layer& layer, const GR_Point2d& point, double pixel)
{
    GR_VectorStroke* hit = nullptr;
    for (auto it = layer.StrokesBegin(); it != layer.StrokesEnd(); ++it) {
        GR_VectorStroke* s = *it;
        if (!DT_PaintPickDrawsLine(s->data.lineStyle))
            continue;
        // A line of width w is drawn w to either side of its path.
        const double reach = std::max(double(s->data.lineStyle.GetWidth()), 0.5 * pixel);
        const double squared = reach * reach;
        if (s->GetPointBounds().DistanceSquared(point) > squared)
            continue;
        double best = std::nextafter(squared, 2.0 * squared + 1.0);
        double t = 0.0;
        if (s->FindNearest(point, best, t) && best <= squared)
            hit = s;
    }
    return hit;
}

} // namespace

DT_PaintPick DT_PickPaintedAt(GR_VectorDrawingObj& drawing, const GR_Point2d& point, double pixel)
{
    DT_PaintPick pick;
    for (size_t i = drawing.GetLayerCount(); i-- > 0;) {
        GR_Layer& layer = *drawing.GetLayer(uint32_t(i));
        if ((pick.stroke = DT_PaintPickLine(layer, point, pixel)))
            return pick;
        GR_Contour* region = layer.FindContourAt(point);
        if (region && region->GetFillColor()) {
            pick.region = region;
            return pick;
        }
    }
    return pick;
}

double DT_WorldPixel(CGraphicOps& ops)
{
    const double device = ops.GetPixelSize(1.0);
    return device > 0.0 && std::isfinite(device) ? 1.0 / device : 1.0;
}
