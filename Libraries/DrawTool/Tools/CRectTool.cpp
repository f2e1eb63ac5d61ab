/*
 * Draws rectangles and builds the base shape of the ellipse tool. A press stores the start and
 * opens an overlay. Each drag rebuilds m_path through the virtual BuildShape and redraws it as an
 * overlay, and the release rebuilds it once more and commits a copy as one stroke in a new top
 * layer. m_path exists only between press and release, so it also marks a press in progress for
 * drags and shift key events.
 */
#include "Tools/CRectTool.h"

#include "Tool/DT_ToolContext.h"
#include "Tools/DT_DrawingCreation.h"

#include "Canvas/VS_Canvas.h"
#include "Cursors/CursorRegistry.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_StrokeData.h"
#include "View/CCanvasObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr size_t kCRectToolReservedPoints = 128;
constexpr size_t kCRectToolReservedAnchors = 32;
constexpr uint32_t kCRectToolShiftFlag = 0x4;
// A shift key-down whose modifier flags carry this bit leaves the shape as
// it is.
constexpr uint32_t kCRectToolKeepFlag = 0x4000;
// Shift as a virtual key and as the modifier key's own code.
constexpr uint16_t kCRectToolShiftVirtualKey = 16;
constexpr uint16_t kCRectToolShiftKeyCode = 56;

// Key events may carry either code for shift, so both are accepted.
bool CRectToolIsShift(uint16_t keyCode)
{
    return keyCode == kCRectToolShiftVirtualKey || keyCode == kCRectToolShiftKeyCode;
}

// Each appended point is also an anchor, so consecutive points are joined by straight segments.
void CRectToolAppend(GR_BezierPath2d& path, double x, double y)
{
    path.anchors.push_back(uint16_t(path.points.size()));
    path.points.push_back(UT_Point2f{float(x), float(y)});
}

} // namespace

// The shape while it is dragged, drawn over the saved view.
class CRectTool::RectangleCanvasObj : public CCanvasObj {
public:
    RectangleCanvasObj(const GR_BezierPath2d* path, const GR_LineStyle& style) : m_path(path), m_style(style) {}

    void Draw(CGraphicOps& ops) override
    {
        // Before the pointer leaves the start point the path is empty, and nothing is drawn.
        if (!m_path || m_path->points.empty())
            return;
        VS_Canvas* canvas = ops.GetCanvas();
        if (GR_LayerRenderer* drawer = canvas ? canvas->GetLayerRenderer(ops) : nullptr)
            drawer->DrawStroke(*m_path, m_style, 1.0);
    }

private:
    // Points at the tool's m_path, which outlives this object because ShowOverlay creates and
    // drops it within one call.
    const GR_BezierPath2d* m_path;
    GR_LineStyle m_style;
};

CRectTool::CRectTool() = default;

CRectTool::~CRectTool() { CRectTool::Reset(); }

void CRectTool::Reset()
{
    // Dropping the path ends the press: drags and shift key events check m_path first.
    m_path.reset();
    m_lineStyle = GR_LineStyle();
}

const char* CRectTool::GetCommandName() const { return "Rectangle Tool"; }

NSCursorRef CRectTool::GetCursor(DT_ToolContext&, const POINT*)
{
    if (!m_cursorHandle)
        m_cursorHandle = CursorRegistry_Find(kCursorId);
    return m_cursorHandle;
}

void CRectTool::DrawFeedback(CGraphicOps&) {}

void CRectTool::OnButtonDown(DT_ToolContext& context, uint32_t, const POINT* point, float)
{
    if (!point)
        return;
    m_startPoint = *point;
    // A shift key event before the first drag builds the shape from here.
    m_lastPoint = *point;
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->BeginOverlay();
    m_lineStyle = context.GetPenStyle().MakeLineStyle();
    // A fresh path for each press; its existence is what lets OnDrag and the key handlers act.
    m_path = std::make_unique<GR_BezierPath2d>();
    m_path->points.reserve(kCRectToolReservedPoints);
    m_path->anchors.reserve(kCRectToolReservedAnchors);
}

void CRectTool::OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float*, int32_t count)
{
    if (!m_path || count < 1 || !points)
        return;
    // Passing 1 asks for world coordinates. BuildShape is virtual, so a subclass's override runs
    // here.
    BuildShape(context, flags, points[count - 1], 1);
    ShowOverlay(context);
}

void CRectTool::ShowOverlay(DT_ToolContext& context)
{
    RectangleCanvasObj overlay(m_path.get(), m_lineStyle);
    DrawOverlayUnblended(context, overlay);
}

void CRectTool::OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point)
{
    if (point) {
        const float pressure = 1.0f;
        // The release point goes through OnDrag first, so the overlay shows the final shape.
        OnDrag(context, flags, point, &pressure, 1);
        // The raw release point is compared with the start. A release at the start commits
        // nothing, with or without shift.
        if (m_path && (point->x != m_startPoint.x || point->y != m_startPoint.y)) {
            BuildShape(context, flags, *point, 1);
            // Committing needs points; only a shape that stayed at its start point has none.
            if (m_path && !m_path->points.empty())
                Commit(context);
        }
    }
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->EndOverlay();
    // The qualified call bypasses any override and drops the path and style.
    CRectTool::Reset();
}

void CRectTool::Commit(DT_ToolContext& context)
{
    // Only vector levels take strokes; in other contexts the shape is dropped.
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!vector)
        return;
    auto* data = new GR_StrokeData();
    // The stroke gets a copy, since Reset drops m_path right after the commit.
    data->path = *m_path;
    data->lineStyle = m_lineStyle;
    std::vector<GR_StrokeData*> strokes{data};
    // GetCommandName is virtual, so a subclass's stroke is added under its own name.
    AddStrokesAsNewTopLayer(context, GetCommandName(), strokes);
}

bool CRectTool::OnKeyDown(DT_ToolContext& context, uint16_t keyCode, int32_t, uint32_t modifierFlags)
{
    // Shift going down during a press rebuilds the shape as a square from the last pointer
    // position. With the keep bit set, nothing changes and the event is unhandled.
    if (!m_path || !CRectToolIsShift(keyCode) || (modifierFlags & kCRectToolKeepFlag))
        return false;
    const POINT last = m_lastPoint;
    OnDrag(context, kCRectToolShiftFlag, &last, nullptr, 1);
    return true;
}

bool CRectTool::OnKeyUp(DT_ToolContext& context, uint16_t keyCode, int32_t, uint32_t modifierFlags)
{
    if (!m_path || !CRectToolIsShift(keyCode))
        return false;
    const POINT last = m_lastPoint;
    // The current flags are replayed at the raw last position, so releasing shift brings back the
    // free rectangle.
    OnDrag(context, modifierFlags, &last, nullptr, 1);
    return true;
}

void CRectTool::BuildShape(DT_ToolContext& context, uint32_t flags, const POINT& point, int32_t toWorld)
{
    if (!m_path)
        return;
    // The raw pointer position is stored before snapping, so shift key events can rebuild the
    // shape from it either way.
    m_lastPoint = point;
    POINT corner = point;
    if (flags & kCRectToolShiftFlag) {
        const int32_t dx = corner.x - m_startPoint.x;
        const int32_t dy = corner.y - m_startPoint.y;
        // The larger distance becomes the side, and each drag direction is kept. From a start of
        // (10,10) to (14,3), dx is 4, dy is -7 and the side is 7, so the corner is (17,3).
        const int32_t side = std::abs(dx) < std::abs(dy) ? std::abs(dy) : std::abs(dx);
        corner.x = dx > 0 ? m_startPoint.x + side : m_startPoint.x - side;
        corner.y = dy > 0 ? m_startPoint.y + side : m_startPoint.y - side;
    }
    m_path->points.clear();
    m_path->anchors.clear();
    // A zero-size box leaves the path empty, which the overlay and OnButtonUp treat as no shape.
    if (corner.x == m_startPoint.x && corner.y == m_startPoint.y)
        return;
    const double x0 = m_startPoint.x;
    const double y0 = m_startPoint.y;
    const double x1 = corner.x;
    const double y1 = corner.y;
    // Five corners, the last repeating the first, close the outline.
    const double corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    // With toWorld 0 or no view, the points stay in device coordinates; the ellipse tool builds on
    // that.
    CGraphicOps* ops = toWorld ? context.GetOwner() : nullptr;
    for (const auto& c : corners) {
        if (ops) {
            const UT_Point world = ops->DeviceToWorld(UT_Point(c[0], c[1]));
            CRectToolAppend(*m_path, world.x, world.y);
        } else {
            CRectToolAppend(*m_path, c[0], c[1]);
        }
    }
}
