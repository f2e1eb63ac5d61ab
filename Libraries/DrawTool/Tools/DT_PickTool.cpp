/*
 * Turns a click into a pen colour. OnButtonDown asks DT_PickPaintedAt what is painted under the
 * point in the current vector drawing. A filled region's colour takes precedence over a stroke's
 * line colour. When a colour is found, it is written into the shared pen style and its observers
 * are notified. The other handlers do nothing, and the cursor is looked up once, at construction.
 */
#include "Tools/DT_PickTool.h"

#include "Tool/DT_ToolContext.h"
#include "Tools/DT_PaintPick.h"

#include "Cursors/CursorRegistry.h"
#include "Geometry/UT_Point.h"
#include "Pen/GR_PenStyleObservable.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

DT_PickTool::DT_PickTool() { m_cursorHandle = CursorRegistry_Find(kCursorId); }

DT_PickTool::~DT_PickTool() = default;

void DT_PickTool::OnButtonDown(DT_ToolContext& context, uint32_t, const POINT* point, float)
{
    CGraphicOps* ops = context.GetOwner();
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(DT_GetCurrentDrawingObj());
    // With no owner view, no point or no vector drawing, the click is ignored and the pen keeps
    // its colour.
    if (!ops || !point || !drawing)
        return;
    const DT_PaintPick pick = DT_PickPaintedAt(*drawing, *ops, *point);
    uint64_t colorId = CPenStyle::kNoColorId;
    // A region without a fill colour does not stop the search; the stroke's line colour is tried
    // next.
    if (pick.region && pick.region->GetFillColor())
        colorId = pick.region->GetFillColor()->GetColorId();
    else if (pick.stroke)
        colorId = pick.stroke->data.lineStyle.GetColorId();
    // When neither a filled region nor a stroke is hit, the pen is left unchanged and no observer
    // hears of the click.
    if (colorId == CPenStyle::kNoColorId)
        return;
    GR_PenStyleObservable& pen = GR_PenStyleObservable::Instance();
    pen.currentPen.colorId = colorId;
    OB_PenStyleUpdateData data;
    data.kind = 2;
    data.applyToSelection = 1;
    data.extra = 1;
    pen.Notify(data);
}

void DT_PickTool::OnButtonUp(DT_ToolContext&, uint32_t, const POINT*) {}

void DT_PickTool::Reset() {}

void DT_PickTool::DrawFeedback(CGraphicOps&) {}

NSCursorRef DT_PickTool::GetCursor(DT_ToolContext&, const POINT*) { return m_cursorHandle; }
