/*
 * Draws straight lines. A press stores the start and opens an overlay, each drag moves the end and
 * redraws a LineCanvasObj over the saved view, and the release commits a two-anchor stroke in
 * world coordinates as a new top layer before it closes the overlay. m_buttonDown limits drags and
 * shift key events to a press in progress. m_chainBlocked is cleared only by a commit and set
 * again by Reset, so an option-press can continue from the previous end point.
 */
#include "Tools/CLineTool.h"

#include "Tool/DT_ToolContext.h"
#include "Tools/DT_DrawingCreation.h"

#include "Canvas/VS_Canvas.h"
#include "Cursors/CursorRegistry.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Vector/GR_StrokeData.h"
#include "View/CCanvasObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "WinEmulation/WinKeyState.h"

#include <cmath>
#include <vector>

namespace {

constexpr size_t kCLineToolReservedPoints = 128;
constexpr size_t kCLineToolReservedAnchors = 32;
constexpr uint32_t kCLineToolShiftFlag = 0x4;
// A shift key-down whose modifier flags carry this bit leaves the line as
// it is.
constexpr uint32_t kCLineToolKeepFlag = 0x4000;

void CLineToolReserve(GR_BezierPath2d& path)
{
    path.points.clear();
    path.anchors.clear();
    path.points.reserve(kCLineToolReservedPoints);
    path.anchors.reserve(kCLineToolReservedAnchors);
}

// A straight two-anchor path between two device points, in world units.
void CLineToolBuildPath(CGraphicOps& ops, POINT start, POINT end, GR_BezierPath2d& path)
{
    // Each end gets an anchor index equal to its point's position, so an empty path gets anchors 0
    // and 1.
    for (const POINT& p : {start, end}) {
        const UT_Point world = ops.DeviceToWorld(UT_Point(double(p.x), double(p.y)));
        path.anchors.push_back(uint16_t(path.points.size()));
        path.points.push_back(UT_Point2f{float(world.x), float(world.y)});
    }
}

bool CLineToolSame(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

} // namespace

// The line while it is dragged, drawn over the saved view.
class CLineTool::LineCanvasObj : public CCanvasObj {
public:
    LineCanvasObj(POINT start, POINT end, const GR_LineStyle& style) : m_start(start), m_end(end), m_style(style) {}

    void Draw(CGraphicOps& ops) override
    {
        // A zero-length line draws nothing.
        if (CLineToolSame(m_start, m_end))
            return;
        GR_BezierPath2d path;
        CLineToolReserve(path);
        CLineToolBuildPath(ops, m_start, m_end, path);
        VS_Canvas* canvas = ops.GetCanvas();
        if (GR_LayerRenderer* drawer = canvas ? canvas->GetLayerRenderer(ops) : nullptr)
            drawer->DrawStroke(path, m_style, 1.0);
    }

private:
    POINT m_start;
    POINT m_end;
    GR_LineStyle m_style;
};

CLineTool::CLineTool()
{
    CLineToolReserve(m_path);
    m_cursorHandle = CursorRegistry_Find(kCursorId);
}

CLineTool::~CLineTool() { CLineTool::Reset(); }

void CLineTool::Reset()
{
    m_path.points.clear();
    m_path.anchors.clear();
    m_lineStyle = GR_LineStyle();
    // After a Reset, the next option-press starts a fresh line instead of chaining.
    m_chainBlocked = 1;
    m_buttonDown = 0;
}

POINT CLineTool::SnapToAngle(POINT start, POINT end)
{
    const double dx = double(end.x) - double(start.x);
    const double dy = double(end.y) - double(start.y);
    // The angle is in degrees from the x-axis. A zero-length drag gets 0 instead of the angle
    // atan2 gives for two zeros.
    double angle = dx == 0.0 && dy == 0.0 ? 0.0 : std::atan2(dy, dx) * 57.29577951308232;
    // Rounds to the nearest 15 degrees: 37 gives floor(2.97) = 2, so 30; 38 gives floor(3.03) = 3,
    // so 45.
    angle = std::floor(angle / 15.0 + 0.5) * 15.0;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double r = angle * 0.017453292519943295;
    // The offsets are truncated toward zero, so the line can lose under a pixel. From (0,0) to
    // (10,3) the angle snaps to 15 degrees with length 10.44, which gives (10,2).
    return POINT{int32_t(double(start.x) + std::trunc(length * std::cos(r))),
                 int32_t(double(start.y) + std::trunc(length * std::sin(r)))};
}

void CLineTool::OnButtonDown(DT_ToolContext& context, uint32_t flags, const POINT* point, float pressure)
{
    if (!point)
        return;
    m_path.points.clear();
    m_path.anchors.clear();
    m_lineStyle = context.GetPenStyle().MakeLineStyle();
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->BeginOverlay();
    m_buttonDown = 1;
    // Chaining needs a line committed since the last Reset and option (VK_MENU) held down at the
    // press. The new line then starts at the last end point, and the press point is fed through
    // OnDrag as its first end.
    if (m_chainBlocked == 0 && GetKeyState(VK_MENU) < 0) {
        m_startPoint = m_endPoint;
        OnDrag(context, flags, point, &pressure, 1);
    } else {
        m_startPoint = *point;
        // A shift key event before the first drag draws to the end point:
        // it starts where the line starts.
        m_endPoint = *point;
    }
}

void CLineTool::OnDrag(DT_ToolContext& context, uint32_t flags, const POINT* points, const float*, int32_t count)
{
    // Drags and replayed key events do nothing unless a press is in progress.
    if (m_buttonDown != 1 || count < 1 || !points)
        return;
    // Only the last of the coalesced points counts. It is stored before the test, so a return to
    // the start is recorded, but the overlay is not redrawn.
    m_endPoint = points[count - 1];
    if (CLineToolSame(m_endPoint, m_startPoint))
        return;
    // Snapping rewrites m_endPoint, so a later shift key-up replays the snapped end, not the
    // pointer's position.
    if (flags & kCLineToolShiftFlag)
        m_endPoint = SnapToAngle(m_startPoint, m_endPoint);
    ShowOverlay(context);
}

void CLineTool::ShowOverlay(DT_ToolContext& context)
{
    LineCanvasObj overlay(m_startPoint, m_endPoint, m_lineStyle);
    DrawOverlayUnblended(context, overlay);
}

void CLineTool::OnButtonUp(DT_ToolContext& context, uint32_t flags, const POINT* point)
{
    if (m_buttonDown == 1 && point) {
        const float pressure = 1.0f;
        // Redraws the overlay at the release point before the line is judged.
        OnDrag(context, flags, point, &pressure, 1);
        m_endPoint = *point;
        // The comparison is of the pointer's own positions; snapping comes
        // after it.
        if (!CLineToolSame(m_endPoint, m_startPoint)) {
            if (flags & kCLineToolShiftFlag)
                m_endPoint = SnapToAngle(m_startPoint, m_endPoint);
            // The start and end are the only points committed. A release at the start commits
            // nothing and leaves the chain state as it was.
            Commit(context);
        }
    }
    // These are cleared whether or not a line was committed. m_endPoint is kept so that an
    // option-press can chain from it.
    m_path.points.clear();
    m_path.anchors.clear();
    m_lineStyle = GR_LineStyle();
    m_buttonDown = 0;
    if (CCanvasObjList* list = context.GetCanvasObjects())
        list->EndOverlay();
}

void CLineTool::Commit(DT_ToolContext& context)
{
    CGraphicOps* ops = context.GetOwner();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&context);
    if (!ops || !vector)
        return;
    // m_path was emptied at the press, so it gets exactly two points, with anchors 0 and 1.
    CLineToolBuildPath(*ops, m_startPoint, m_endPoint, m_path);
    auto* data = new GR_StrokeData();
    data->path = m_path;
    data->lineStyle = m_lineStyle;
    std::vector<GR_StrokeData*> strokes{data};
    AddStrokesAsNewTopLayer(context, "Line Tool", strokes);
    // Chaining from this line's end is allowed once Commit gets past its context checks.
    m_chainBlocked = 0;
}

bool CLineTool::OnKeyDown(DT_ToolContext& context, uint16_t keyCode, int32_t, uint32_t modifierFlags)
{
    // Only shift going down during a press is handled. With the keep bit set, the event is
    // reported as unhandled.
    if (m_buttonDown != 1 || keyCode != kShiftKeyCode || (modifierFlags & kCLineToolKeepFlag))
        return false;
    // Replaying the stored end with the shift flag snaps the overlay at once, without the pointer
    // moving.
    const POINT end = m_endPoint;
    OnDrag(context, kCLineToolShiftFlag, &end, nullptr, 1);
    return true;
}

bool CLineTool::OnKeyUp(DT_ToolContext& context, uint16_t keyCode, int32_t, uint32_t modifierFlags)
{
    if (m_buttonDown != 1 || keyCode != kShiftKeyCode)
        return false;
    const POINT end = m_endPoint;
    // The current modifier flags are replayed, but the end was already snapped, so the line keeps
    // its snapped angle until the next drag.
    OnDrag(context, modifierFlags, &end, nullptr, 1);
    return true;
}

// The overlay shows the line, so this hook draws nothing and DrawsFeedback returns false.
void CLineTool::DrawFeedback(CGraphicOps&) {}

NSCursorRef CLineTool::GetCursor(DT_ToolContext&, const POINT*) { return m_cursorHandle; }
