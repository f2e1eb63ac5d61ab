#include "support/ScenePlanningTestSupport.h"

#include "CurveEditing/SplineEditorBridge.h"

namespace {

class SplineEditorBridge : public ScenePlanningFixture {
public:
    C3DFunction* Path(int32_t which)
    {
        return which == 5 ? static_cast<C3DFunction*>(Shared().GetPath()) : Shared().GetPivotPath();
    }
    // What the user does in the 3D editor: drags every key somewhere else.
    void Drag(int32_t which)
    {
        C3DFunction* path = Path(which);
        for (C3DFunctionPoint* point : path->GetPoints()) {
            double time = point->GetTime();
            path->MovePoint(point->GetIndex(), C3DPoint(point->GetX() + 40, point->GetY() - 7, 3), time);
        }
        SplineEditor_notifyPathChanged(&set, peg);
    }
};

// Cancel leaves every key as it was when the editor opened; no undo step.
TEST_F(SplineEditorBridge, CancelInThe3DEditorRestoresThePath)
{
    for (int32_t which : {5, 6}) {
        const Bytes before = Saved();
        C3DFunction* opening = Path(which)->Clone(1);
        Drag(which);
        ASSERT_NE(Saved(), before) << which;
        SplineEditor_swapPath(peg, which, &opening);
        delete opening;
        SplineEditor_notifyPathChanged(&set, peg);
        EXPECT_EQ(Saved(), before) << which << ", first difference at " << FirstDifference(Saved(), before);
        EXPECT_EQ(History().GetUndoCount(), 0u);
    }
}

// OK makes one step from the opening state to the edited path.
TEST_F(SplineEditorBridge, OkInThe3DEditorIsOneStepBackToTheOpeningPath)
{
    const struct {
        int32_t which;
        const char* title;
    } rows[] = {{5, "ChangeMotionPathFunction"}, {6, "ChangePivotPointFunction"}};
    for (const auto& r : rows) {
        const Bytes before = Saved();
        const size_t steps = History().GetUndoCount();
        C3DFunction* opening = Path(r.which)->Clone(1);
        Drag(r.which);
        const Bytes edited = Saved();
        SplineEditor_swapPath(peg, r.which, &opening);
        EXPECT_EQ(Saved(), before);
        SplineEditor_changeFunction(&set, peg, r.which, nullptr, opening);
        EXPECT_EQ(Saved(), edited) << r.which << ", first difference at " << FirstDifference(Saved(), edited);
        EXPECT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_STREQ(History().GetUndoTitle().c_str(), r.title);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Saved(), before) << r.which;
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Saved(), edited) << r.which;
    }
}

// The 1D editor's commit: one step per curve under its title, undone exactly.
TEST_F(SplineEditorBridge, CurveCommitsRoundTrip)
{
    const struct {
        int32_t which;
        const char* title;
    } rows[] = {{0, "ChangeVScaleFunction"},
                {1, "ChangeHScaleFunction"},
                {2, "ChangeVelocityFunction"},
                {3, "ChangeRotationFunction"},
                {4, "ChangeFOV"}};
    for (const auto& r : rows) {
        CFunctionBase* live = r.which == 0   ? Shared().GetScaleNSCurve()
                              : r.which == 1 ? Shared().GetScaleEWCurve()
                              : r.which == 2 ? Shared().GetVelocityCurve()
                              : r.which == 3 ? Shared().GetRotationCurve()
                                             : camera->GetFieldOfViewCurve();
        CFunctionBase* copy = live->Clone(1);
        copy->AddPoint(3, 1.75);
        const Bytes before = Saved();
        AS_DopeSheetLevelObj* level = r.which == 4 ? static_cast<AS_DopeSheetLevelObj*>(camera) : peg;
        SplineEditor_changeFunction(&set, level, r.which, copy, nullptr);
        EXPECT_STREQ(History().GetUndoTitle().c_str(), r.title);
        const Bytes after = Saved();
        ASSERT_NE(after, before) << r.which;
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Saved(), before) << r.which << ", first difference at " << FirstDifference(Saved(), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(Saved(), after) << r.which;
    }
    const size_t steps = History().GetUndoCount();
    SplineEditor_changeFunction(&set, camera, 2, Shared().GetVelocityCurve()->Clone(1), nullptr);
    SplineEditor_changeFunction(&set, peg, 9, Shared().GetVelocityCurve()->Clone(1), nullptr);
    EXPECT_EQ(History().GetUndoCount(), steps);
}

} // namespace
