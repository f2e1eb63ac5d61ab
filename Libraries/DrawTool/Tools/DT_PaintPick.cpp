#include "Tools/DT_PaintPick.h"

#include "Query/DT_PixelPick.h"

#include "Vector/GR_VectorDrawingObj.h"
#include "View/CGraphicOps.h"

DT_PaintPick DT_PickPaintedAt(GR_VectorDrawingObj& drawing, const CGraphicOps& ops, const POINT& pointer)
{
    CGraphicOps view = ops;
    if (!view.AreMatricesValid())
        view.UpdateViewMatrices();
    // Only the pixel itself counts; the drawing may be another frame's, so
    // there is no index to ask.
    DT_PixelPick pick(view, pointer, 0);
    pick.Collect(drawing, nullptr);
    const DT_PixelPick::Hit hit = pick.Pick();
    DT_PaintPick result;
    result.stroke = hit.stroke;
    result.region = hit.region;
    return result;
}
