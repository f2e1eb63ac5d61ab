/*
 * Shows a rubber-band rectangle as an overlay of the view. Show wraps the recorder in a temporary
 * canvas object and hands it to the view's object list, which draws the overlay and calls back
 * into Draw. Draw fills the normalised device rectangle in translucent blue, then outlines it in
 * white. Begin fixes the press point, and AddPoints and End stretch the rectangle from there to
 * the newest point. Each of these calls resets both the five-point outline and the normalised
 * rectangle.
 */
#include "Recorders/DT_RectRecorder.h"

#include "Tool/DT_ToolContext.h"

#include "Canvas/VS_Canvas.h"
#include "View/CCanvasObj.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"

#include <algorithm>

namespace {

// The recorder as a one-off layer of the view's overlay pass.
class DT_RectRecorderAdapter : public CCanvasObj {
public:
    // Holds only a reference; the adapter lives on the stack inside Show, so it ends when Show
    // returns.
    explicit DT_RectRecorderAdapter(DT_RectRecorder& recorder) : m_recorder(recorder) {}
    void Draw(CGraphicOps& ops) override { m_recorder.Draw(ops); }

private:
    DT_RectRecorder& m_recorder;
};

} // namespace

DT_RectRecorder::~DT_RectRecorder() = default;

void DT_RectRecorder::SetRectangle(const POINT& p1, const POINT& p2)
{
    DT_BezierPathRecorder::SetRectangle(p1, p2);
    // Normalised whatever the drag direction: p1 = (10,5) and p2 = (4,9) give x0 = 4, y0 = 5, x1 =
    // 10, y1 = 9.
    m_deviceRect = UT_Rect(std::min(p1.x, p2.x), std::min(p1.y, p2.y), std::max(p1.x, p2.x), std::max(p1.y, p2.y));
}

void DT_RectRecorder::Begin(const POINT& point)
{
    Clear();
    m_start = point;
    SetRectangle(m_start, m_start);
}

void DT_RectRecorder::AddPoints(const POINT* points, int32_t count)
{
    // Only the newest point counts; a null array or a count below one leaves the rectangle as it
    // is.
    if (points && count >= 1)
        SetRectangle(m_start, points[count - 1]);
}

void DT_RectRecorder::End(const POINT& point) { SetRectangle(m_start, point); }

// The pass number is not used: every Show draws the whole overlay again.
void DT_RectRecorder::Show(DT_ToolContext& context, uint32_t)
{
    CCanvasObjList* list = context.GetCanvasObjects();
    CGraphicOps* ops = context.GetOwner();
    if (!list || !ops)
        return;
    DT_RectRecorderAdapter adapter(*this);
    list->DrawOverlayRestoring(*ops, *ops, &adapter, 0);
}

void DT_RectRecorder::Draw(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas)
        return;
    const float x0 = float(m_deviceRect.x0), y0 = float(m_deviceRect.y0);
    const float x1 = float(m_deviceRect.x1), y1 = float(m_deviceRect.y1);
    canvas->SetPixelSpace(1);
    // The canvas's blending mode is saved here and put back at the end, so later drawing keeps its
    // own mode.
    const int32_t blending = canvas->GetBlending();
    canvas->SetBlending(1);
    canvas->SetColor(VS_Color(64, 128, 255, 128));
    // Corners in the order (x0,y0), (x1,y0), (x0,y1), (x1,y1) make two triangles that cover the
    // rectangle.
    canvas->BeginTriangleStrip();
    canvas->Vertex(UT_Vector3(x0, y0, 0.0f));
    canvas->Vertex(UT_Vector3(x1, y0, 0.0f));
    canvas->Vertex(UT_Vector3(x0, y1, 0.0f));
    canvas->Vertex(UT_Vector3(x1, y1, 0.0f));
    canvas->End();
    canvas->SetColor(VS_Color(255, 255, 255, 255));
    // Five vertices bring the outline back to its first corner.
    canvas->BeginLineStrip();
    canvas->Vertex(UT_Vector3(x0, y0, 0.0f));
    canvas->Vertex(UT_Vector3(x1, y0, 0.0f));
    canvas->Vertex(UT_Vector3(x1, y1, 0.0f));
    canvas->Vertex(UT_Vector3(x0, y1, 0.0f));
    canvas->Vertex(UT_Vector3(x0, y0, 0.0f));
    canvas->End();
    canvas->SetBlending(blending);
    canvas->SetPixelSpace(0);
}
