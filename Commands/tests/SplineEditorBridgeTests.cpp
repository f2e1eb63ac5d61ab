#include "support/ScenePlanningTestSupport.h"

#include "CurveEditing/SplineEditorBridge.h"
#include "String/UT_String.h"

#include <memory>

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

// The 1D editor gets a copy it may change freely: the document stays as it
// was until the commit. A vertical scale following the horizontal one and a
// fixed field of view answer 0.
TEST_F(SplineEditorBridge, EditCopiesAreDetachedAndFollowingCurvesAnswerZero)
{
    const Bytes before = Saved();
    for (int32_t which : {0, 1, 2, 3}) {
        CFunctionBase* copy = nullptr;
        CFunctionBase* adapter = nullptr;
        UT_String name;
        int32_t start = -1, current = -1, velocity = -1;
        EXPECT_EQ(SplineEditor_getFunction(peg, which, 12, &start, &current, &copy, &adapter, &name, &velocity), 1);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(adapter == copy, which == 3) << which;
        EXPECT_EQ(current, 12);
        EXPECT_EQ(start, peg->GetStartFrame());
        EXPECT_STREQ(name.c_str(), "Peg");
        EXPECT_EQ(velocity, 0);
        copy->AddPoint(2, 9);
        if (adapter != copy)
            delete adapter;
        delete copy;
    }
    EXPECT_EQ(Saved(), before);
    Shared().SetProportionalScaling(1);
    EXPECT_EQ(SplineEditor_getFunction(peg, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(SplineEditor_getFunction(peg, 1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    camera->SetFixedFieldOfView(1);
    CFunctionBase* copy = nullptr;
    CFunctionBase* adapter = nullptr;
    EXPECT_EQ(SplineEditor_getFunction(camera, 4, 0, nullptr, nullptr, &copy, &adapter, nullptr, nullptr), 0);
    EXPECT_EQ(copy, nullptr);
}

} // namespace
