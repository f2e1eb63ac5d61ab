#include "Recorders/DT_LassoRecorder.h"

#include "Tool/DT_ToolContext.h"

#include "Canvas/VS_Canvas.h"
#include "View/CGraphicOps.h"

DT_LassoRecorder::~DT_LassoRecorder() = default;

void DT_LassoRecorder::Begin(const POINT& point)
{
    m_start = point;
    Clear();
    m_drawnUpTo = 0;
    AddPoint(point);
}

void DT_LassoRecorder::AddPoints(const POINT* points, int32_t count) { AddPointsDistinct(points, count); }

void DT_LassoRecorder::End(const POINT&) { AddPoint(m_start); }

void DT_LassoRecorder::Show(DT_ToolContext& context, uint32_t passNumber)
{
    CGraphicOps* ops = context.GetOwner();
    if (m_points.size() < 2 || !ops)
        return;
    // A full redraw wiped what was drawn so far: the whole outline again.
    if (int64_t(passNumber) != int64_t(m_shownPass))
        m_drawnUpTo = 0;
    Draw(*ops);
    // The canvas counts every frame begun, this one too: what was just drawn
    // stays valid until a frame begins after it.
    m_shownPass = int32_t(DT_RecorderPassNumber(context));
    m_drawnUpTo = int32_t(m_points.size()) - 1;
}

void DT_LassoRecorder::Draw(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    if (!canvas || m_points.size() < 2 || !canvas->BeginDrawing(nullptr, 0))
        return;
    canvas->SetPixelSpace(1);
    canvas->SetColor(VS_Color(64, 128, 255, 255));
    canvas->BeginLineStrip();
    for (size_t i = size_t(m_drawnUpTo); i < m_points.size(); ++i)
        canvas->Vertex(UT_Vector3(float(m_points[i].x), float(m_points[i].y), 0.0f));
    canvas->End();
    canvas->SetPixelSpace(0);
    canvas->EndDrawing(1);
}
