// The peg's drawing object, through what it asks of a recording canvas: the
// passes of a repeated path, the position ring in each view, and the pegs
// that used to break the drawing (a one-frame path, a path without samples,
// a peg scaled to nothing).
#include "support/SceneViewOfKind.h"
#include "support/RecordingCanvas.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Curves/C3DFunctionPoint.h"
#include "Curves/CCatmullCurve.h"
#include "Drawing/SP_PegDrawingObj.h"
#include "Geometry/UT_Box3.h"
#include "Gizmos/DT_GizmoDrawing.h"
#include "Handles/SP_Handles.h"
#include "Pegs/AS_PegLevelObj.h"
#include "View/CGraphicOps.h"
#include "Views/AS_CameraView.h"
#include "Views/AS_SideView.h"
#include "Views/AS_TopView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A peg of 10 frames per pass along a bent path, repeated `times` times.
std::unique_ptr<AS_PegLevelObj> PegDrawingPeg(double times)
{
    std::unique_ptr<AS_PegLevelObj> peg(AS_PegLevelObj::Create("P", 11, 10));
    CCatmullCurve* path = peg->GetSharedData()->GetPath();
    double time = 0;
    path->MovePoint(0, C3DPoint(-100, -20, 0), time);
    path->MovePoint(1, C3DPoint(50, 40, 30), time);
    int16_t index = 0;
    path->AddPoint(C3DPoint(-20, 60, 10), 4.0, index, false);
    if (times > 1) {
        peg->SetRepeat(1);
        peg->SetRepeatMode(AS_PegLevelObj::kRepeatTimes);
        peg->SetRepeatValue(times);
    }
    return peg;
}

struct PegDrawingView {
    PegDrawingView()
    {
        ops.SetFixedScale(0);
        ops.SetViewRect(RECT{0, 0, 200, 200});
        ops.SetFieldSize(400);
        ops.UpdateViewMatrices();
        ops.SetCanvas(&canvas);
        ops.SetViewKind(3);
    }
    std::vector<const RecordedDraw*> Draws(const std::string& op) const
    {
        std::vector<const RecordedDraw*> out;
        for (const RecordedDraw& d : canvas.draws)
            if (d.op == op)
                out.push_back(&d);
        return out;
    }
    bool AllFinite() const
    {
        for (const RecordedDraw& d : canvas.draws)
            for (const UT_Vector3& v : d.vertices)
                if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                    return false;
        return true;
    }
    RecordingCanvas canvas;
    CGraphicOps ops;
};

} // namespace

TEST(PegDrawing, PassCounts)
{
    struct Case {
        int32_t length, cycle, passes;
    } cases[] = {
        {10, 10, 1}, {28, 10, 3}, {27, 10, 3}, {19, 10, 2}, {20, 10, 3}, {2, 2, 1}, {5, 2, 4},
        // A one-frame path has no period: one pass, not a division by zero.
        {1, 1, 1}, {40, 1, 1}, {0, 0, 1},
        // A peg shorter than its path still shows the path once.
        {1, 10, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SP_PegDrawingObj::PassCount(c.length, c.cycle), c.passes) << c.length << " / " << c.cycle;
}

// Every option off: the passes of the path, each later one moved by the
// displacement of one pass, and the ring at the current position.
TEST(PegDrawing, LaterPassesAreShiftedByOnePassEach)
{
    auto peg = PegDrawingPeg(3);
    ASSERT_EQ(peg->GetExposedSpan(), 28);
    PegDrawingView view;
    peg->GetDrawingObject()->Draw(view.ops, 0, 0, 0, 0, 0, 1);
    const std::vector<const RecordedDraw*> strips = view.Draws("DrawLineStrip");
    ASSERT_EQ(strips.size(), 4u) << "three passes and the ring";
    const VS_VertexArray& first = strips[0]->vertices;
    ASSERT_GT(first.size(), 10u);
    const UT_Vector3 pass = first.back() - first.front();
    EXPECT_NEAR(pass.x, 150.0, 1e-3);
    EXPECT_NEAR(pass.y, 60.0, 1e-3);
    EXPECT_NEAR(pass.z, 30.0, 1e-3);
    for (size_t i = 1; i < 3; ++i) {
        ASSERT_EQ(strips[i]->vertices.size(), first.size()) << "pass " << i;
        for (size_t j = 0; j < first.size(); ++j) {
            const UT_Vector3 d = strips[i]->vertices[j] - first[j];
            EXPECT_NEAR(d.x, pass.x * double(i), 1e-2);
            EXPECT_NEAR(d.y, pass.y * double(i), 1e-2);
            EXPECT_NEAR(d.z, pass.z * double(i), 1e-2);
        }
    }
    EXPECT_EQ(strips[3]->vertices.size(), 33u) << "a closed ring of 32 segments";
}

// The ring round the peg's current position is the gizmo ring of 32
// segments, drawn in world space about the position placed by the peg's
// placement and turned to face the viewer: in the camera, side and top views
// alike every point of it lies 7 pixels from the position on screen.
TEST(PegDrawing, ThePositionRingIsTheGizmoRingFacingTheViewer)
{
    auto peg = PegDrawingPeg(1);
    std::unique_ptr<AS_CameraLevelObj> camera(AS_CameraLevelObj::Create("Cam", 12, 10, 640, 480));
    const UT_Matrix4 placement = UT_Matrix4::Translation(UT_Vector3(30.0f, -20.0f, 10.0f));
    const UT_Box3 box(UT_Vector3(-500, -500, -500), UT_Vector3(500, 500, 500));
    for (int32_t kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<AS_View> shown = SceneViewOfKind(kind, camera.get());
        shown->SetViewSize(200, 200);
        shown->SetZoomStep(kind == 1 ? 0 : -9);
        PegDrawingView view;
        view.ops.SetViewKind(kind);
        view.ops.SetModelViewMatrix(shown->GetViewMatrix(nullptr, 0, box));
        view.ops.SetProjectionMatrix(shown->GetProjectionMatrix(nullptr, 0, box));
        view.ops.UpdateMatrices();
        view.canvas.SetModelViewMatrix(placement);
        peg->GetDrawingObject()->SetPicking(0);
        peg->GetDrawingObject()->Draw(view.ops, 0, 0, 0, 0, 0, 1);
        const std::vector<const RecordedDraw*> strips = view.Draws("DrawLineStrip");
        ASSERT_FALSE(strips.empty());
        const RecordedDraw& ring = *strips.back();
        EXPECT_EQ(ring.modelView, UT_Matrix4::Identity()) << "drawn in world space";
        EXPECT_EQ(view.canvas.modelView, placement) << "the placement is put back";

        const C3DPoint at = peg->GetPathPositionAt(0);
        const UT_Vector3 c = placement.TransformPoint(UT_Vector3(at.GetX(), at.GetY(), at.GetZ()));
        RecordingCanvas gizmo;
        DT_DrawRotateHandle(gizmo, c, SP_ViewingAxis(view.ops), SP_OffsetPointByPixels(view.ops, c, 0, 7).Length(), 4);
        ASSERT_EQ(gizmo.draws.size(), 1u);
        EXPECT_EQ(ring.vertices, gizmo.draws[0].vertices);

        ASSERT_EQ(ring.vertices.size(), 33u);
        const UT_Vector3 centre = view.ops.TransformToDevice(c);
        for (const UT_Vector3& v : ring.vertices) {
            const UT_Vector3 d = view.ops.TransformToDevice(v);
            EXPECT_NEAR(std::hypot(d.x - centre.x, d.y - centre.y), 7.0, 0.05);
        }
    }
}

// A path without samples draws nothing (its first and last samples used to
// be read all the same).
TEST(PegDrawing, PathWithoutSamplesDrawsNothing)
{
    auto peg = PegDrawingPeg(3);
    CCatmullCurve empty;
    CCatmullCurve* path = peg->GetSharedData()->GetPath();
    path->CopyFrom(empty);
    path->Invalidate();
    PegDrawingView view;
    for (int32_t picking : {0, 1}) {
        peg->GetDrawingObject()->SetPicking(picking);
        peg->GetDrawingObject()->Draw(view.ops, 1, 1, 1, 3, 1, 1);
    }
    EXPECT_TRUE(view.canvas.draws.empty());
}

// A peg scaled to nothing cannot take pixel offsets back into its own
// coordinates: its key markers are left out, everything else is drawn, and
// no vertex is anything but a number.
TEST(PegDrawing, PegScaledToNothingDrawsWithoutItsKeyMarkers)
{
    auto peg = PegDrawingPeg(3);
    for (double scale : {1.0, 0.0}) {
        PegDrawingView view;
        view.canvas.SetModelViewMatrix(UT_Matrix4::Scaling(UT_Vector3(scale, scale, 1.0)));
        peg->GetDrawingObject()->SetPicking(0);
        peg->GetDrawingObject()->Draw(view.ops, 0, 0, 1, 2, 1, 1);
        EXPECT_TRUE(view.AllFinite()) << "scale " << scale;
        EXPECT_EQ(view.Draws("DrawTriangleStrip").size(), scale == 0.0 ? 0u : 3u) << "scale " << scale;
        EXPECT_GE(view.Draws("DrawLineStrip").size(), 5u) << "passes, a tick and the ring; scale " << scale;
    }
}

// A frame whose position does not move on screen by more than 0.1 pixel
// gets no tick of its own: a standing peg shows a single tick, a moving one
// one per frame.
TEST(PegDrawing, FramesThatDoNotMoveShareATick)
{
    for (bool standing : {false, true}) {
        auto peg = PegDrawingPeg(1);
        if (standing) {
            CCatmullCurve* path = peg->GetSharedData()->GetPath();
            for (C3DFunctionPoint* key : path->GetPoints())
                key->SetPosition(C3DPoint(30, 30, 0));
            path->Invalidate();
        }
        PegDrawingView view;
        peg->GetDrawingObject()->SetPicking(0);
        peg->GetDrawingObject()->Draw(view.ops, 0, 0, 1, 0, 0, 0);
        size_t ticks = 0;
        for (const RecordedDraw* d : view.Draws("DrawLineStrip"))
            ticks += d->vertices.size() == 2 ? 1 : 0;
        EXPECT_EQ(ticks, standing ? 1u : 10u) << (standing ? "standing" : "moving");
    }
}
