/*
 * Tests the trajectory tab's entry points that edit a peg's rotation, pivot and scale keys and its
 * motion-path points: value edits, point properties, locking in time, slider drags, and adding,
 * deleting and selecting points. The selection singleton is bound to the fixture's scene with a
 * peg part selected before each test and cleared after. Some calls depend on the selection kind:
 * deleting needs a path-point selection, and point info is read after one. Each edit is checked
 * for a single undo step with a byte-exact undo and redo, or for a refusal that records nothing
 * and leaves the curves unchanged.
 */
#include "support/ScenePlanningTestSupport.h"

#include "PropertyEditing/TrajectoryTabView.h"
#include "Selection/SP_SelectionManager.h"

#include <cmath>

namespace {

// Selection kinds as GetSelectionKind reports them after selecting a peg part or a path point.
constexpr int32_t TEPegPart = 7;
constexpr int32_t TEPathPoint = 6;

class TrajectoryEdit : public ScenePlanningFixture {
public:
    void SetUp() override
    {
        ScenePlanningFixture::SetUp();
        // The selection singleton outlives each test, so it is bound to this scene here and
        // cleared in TearDown to stop one test's selection leaking into the next.
        SP_SelectionMgrObservable::Instance().SetScene(&set);
        SP_SelectionMgrObservable::Instance().SelectPegPart(peg, 0);
        ASSERT_EQ(SP_SelectionMgrObservable::Instance().GetSelectionKind(), TEPegPart);
    }
    void TearDown() override
    {
        SP_SelectionMgrObservable::Instance().ClearSelection();
        ScenePlanningFixture::TearDown();
    }
    // Builds the value an edit passes. The ew field is the second coordinate used by point moves;
    // value edits leave it at the default 0 unless given.
    TrajectoryValue At(int32_t frame, double value, double ew = 0.0)
    {
        TrajectoryValue v;
        v.frame = frame;
        v.value = value;
        v.ew = ew;
        return v;
    }
    C3DFunctionPoint* PathPointAt(double rel)
    {
        // Finds a path point by exact time and returns null if none sits there.
        const int16_t i = Shared().GetPath()->FindPointAtTime(rel);
        return i >= 0 ? Shared().GetPath()->GetPoint(i) : nullptr;
    }
};

struct TrajectoryEditCase {
    const char* name;
    // As the selector mapping below shows, which picks 0 rotation, 1 pivot, 2 north-south scale
    // and 3 east-west scale.
    int32_t which;
    int32_t frame;
    double value;
    int32_t proportional;
};

// Lets gtest print a parameter by its case name in failure messages.
void PrintTo(const TrajectoryEditCase& c, std::ostream* os) { *os << c.name; }

class TrajectoryValueRoundTrip : public TrajectoryEdit, public ::testing::WithParamInterface<TrajectoryEditCase> {};

// One undo step per edit, whether or not the frame had a key: undo gives the
// stored document back byte for byte (an added key included), redo the edit.
TEST_P(TrajectoryValueRoundTrip, OneStepThatUndoAndRedoRestoreExactly)
{
    const TrajectoryEditCase& c = GetParam();
    Shared().SetProportionalScaling(c.proportional);
    const Bytes before = Saved();
    const size_t steps = History().GetUndoCount();
    // A non-zero ew is passed even for value edits, so it is part of every recorded edit.
    TrajectoryValue v = At(c.frame, c.value, 7.5);
    ASSERT_EQ(TrajectoryTabView_changeValue(peg, &set, nullptr, c.which, &v), 1);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    const Bytes after = Saved();
    ASSERT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(History().Undo());
        ASSERT_EQ(Saved(), before) << "undo, round " << round << ", first difference at "
                                   << FirstDifference(Saved(), before);
        ASSERT_TRUE(History().Redo());
        ASSERT_EQ(Saved(), after) << "redo, round " << round << ", first difference at "
                                  << FirstDifference(Saved(), after);
    }
}

// Each curve is edited once at a frame named as keyed and once at an unkeyed one. The proportional
// row checks that an edit moving two curves still undoes in one step.
const TrajectoryEditCase TEkValueCases[] = {
    {"RotationAtKey", 0, 5, 12.0, 0},
    {"RotationWithoutKey", 0, 11, 12.0, 0},
    {"PivotAtKey", 1, 4, 3.0, 0},
    {"PivotWithoutKey", 1, 12, 3.0, 0},
    {"ScaleNSAtKey", 2, 8, 1.5, 0},
    {"ScaleNSWithoutKey", 2, 12, 1.5, 0},
    {"ScaleNSProportionalWithoutKey", 2, 12, 1.5, 1},
    {"ScaleEWAtKey", 3, 7, 1.5, 0},
    {"ScaleEWWithoutKey", 3, 12, 1.5, 0},
};
// Each instantiated test is named after its case rather than an index.
INSTANTIATE_TEST_SUITE_P(Values, TrajectoryValueRoundTrip, ::testing::ValuesIn(TEkValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Undoing an edit at a frame without a key leaves no key behind and the curve's
// values as they were.
TEST_F(TrajectoryEdit, UndoAtAFrameWithoutAKeyRestoresTheCurve)
{
    struct Case {
        int32_t which;
    } cases[] = {{0}, {2}, {3}};
    for (const Case& c : cases) {
        // The curve is fetched again after the edit and again after the undo, instead of reusing
        // the pointer, so each check reads whatever curve the peg holds at that moment.
        CFunctionBase* curve = c.which == 0 ? Shared().GetRotationCurve()
                               : c.which == 2 ? Shared().GetScaleNSCurve()
                                              : Shared().GetScaleEWCurve();
        const double was = curve->Evaluate(13);
        const size_t keys = curve->GetPointList().size();
        TrajectoryValue v = At(13, 77.0);
        TrajectoryTabView_changeValue(peg, &set, nullptr, c.which, &v);
        curve = c.which == 0 ? Shared().GetRotationCurve()
                : c.which == 2 ? Shared().GetScaleNSCurve()
                               : Shared().GetScaleEWCurve();
        EXPECT_TRUE(curve->FindPointAtFrame(13)) << c.which;
        ASSERT_TRUE(History().Undo());
        curve = c.which == 0 ? Shared().GetRotationCurve()
                : c.which == 2 ? Shared().GetScaleNSCurve()
                               : Shared().GetScaleEWCurve();
        EXPECT_FALSE(curve->FindPointAtFrame(13)) << c.which;
        EXPECT_EQ(curve->GetPointList().size(), keys) << c.which;
        EXPECT_DOUBLE_EQ(curve->Evaluate(13), was) << c.which;
    }
}

// The tab shows what was typed: the static part is taken off before the key
// is stored.
TEST_F(TrajectoryEdit, StoredKeysLeaveOutTheStaticPart)
{
    Shared().SetBaseAngle(10);
    Shared().SetBaseScaleY(0.5);
    TrajectoryValue rotation = At(5, 30);
    TrajectoryTabView_changeValue(peg, &set, nullptr, 0, &rotation);
    // With a base angle of 10, a typed 30 is stored as the key 30 − 10 = 20.
    EXPECT_DOUBLE_EQ(Shared().GetRotationCurve()->Evaluate(5), 20);
    TrajectoryValue scale = At(8, 2);
    TrajectoryTabView_changeValue(peg, &set, nullptr, 2, &scale);
    // With a base scale of 0.5, a typed 2 is stored as the key 2 / 0.5 = 4.
    EXPECT_DOUBLE_EQ(Shared().GetScaleNSCurve()->Evaluate(8), 4);

    SP_SelectionMgrObservable::Instance().SelectPathPoint(peg, 0);
    TrajectoryPointInfo info;
    int16_t index = -1;
    // A path point at path time 8 reports the north-south scale shown at that frame (key 4 × base
    // 0.5 = 2) and the frame one higher, 9.
    Shared().GetPath()->AddPoint(C3DPoint(0, 0, 0), 8, index, false);
    ASSERT_EQ(TrajectoryTabView_getPointInfo(peg, PathPointAt(8), &info), 1);
    EXPECT_DOUBLE_EQ(info.scaleNS, 2);
    EXPECT_DOUBLE_EQ(info.frame, 9);
    // Without a peg no info is returned.
    EXPECT_EQ(TrajectoryTabView_getPointInfo(nullptr, PathPointAt(8), &info), 0);
}

// A scale over a base scale of 0 has no key value: the edit is refused
// whole, the curves as they were, and nothing is recorded.
TEST_F(TrajectoryEdit, ScaleEditOnAZeroBaseScaleIsRefused)
{
    struct Case {
        int32_t which;
        double baseNS, baseEW, value;
    } cases[] = {{2, 0, 1, 2}, {3, 1, 0, 2}, {2, 1, 1, std::nan("")}, {3, 1, 1, INFINITY}};
    for (const Case& c : cases) {
        Shared().SetBaseScaleY(c.baseNS);
        Shared().SetBaseScaleX(c.baseEW);
        const double ns = Shared().GetScaleNSCurve()->Evaluate(6);
        const double ew = Shared().GetScaleEWCurve()->Evaluate(6);
        TrajectoryValue v = At(6, c.value);
        EXPECT_EQ(TrajectoryTabView_changeValue(peg, &set, nullptr, c.which, &v), 0);
        // The fixture starts with an empty history, so any recorded step would show here.
        EXPECT_EQ(History().GetUndoCount(), 0u);
        EXPECT_DOUBLE_EQ(Shared().GetScaleNSCurve()->Evaluate(6), ns);
        EXPECT_DOUBLE_EQ(Shared().GetScaleEWCurve()->Evaluate(6), ew);
    }
}

// Proportional scaling: a north-south edit moves both keys in one step, an
// east-west edit the horizontal key alone.
TEST_F(TrajectoryEdit, ProportionalScalingCouplesOnlyNorthSouthEdits)
{
    Shared().SetProportionalScaling(1);
    TrajectoryValue ns = At(12, 3);
    TrajectoryTabView_changeValue(peg, &set, nullptr, 2, &ns);
    EXPECT_DOUBLE_EQ(Shared().GetScaleNSCurve()->Evaluate(12), 3);
    // With proportional scaling, the north-south edit to 3 puts 3 on both curves at frame 12.
    EXPECT_DOUBLE_EQ(Shared().GetScaleEWCurve()->Evaluate(12), 3);
    const double ns12 = Shared().GetScaleNSCurve()->Evaluate(12);
    TrajectoryValue ew = At(12, 5);
    TrajectoryTabView_changeValue(peg, &set, nullptr, 3, &ew);
    EXPECT_DOUBLE_EQ(Shared().GetScaleEWCurve()->Evaluate(12), 5);
    // The east-west edit to 5 leaves the north-south value at the 3 set above.
    EXPECT_DOUBLE_EQ(Shared().GetScaleNSCurve()->Evaluate(12), ns12);
}

struct TrajectoryLockCase {
    double pointFrame;
    std::vector<double> taken;
    int32_t result;
    double lockedFrame;
};

// Locking in time picks the nearer free whole frame, else the other one.
TEST_F(TrajectoryEdit, LockInTimeChoosesAFreeNeighbouringFrame)
{
    // At 12.3 the nearer frame is 12; if 12 is taken it moves to 13; if both are taken it is
    // refused and stays at 12.3. At 12.5 it goes to 13, or to 12 if 13 is taken.
    const TrajectoryLockCase cases[] = {
        {12.3, {}, 1, 12}, {12.3, {12}, 1, 13}, {12.3, {12, 13}, 0, 12.3}, {12.5, {}, 1, 13}, {12.5, {13}, 1, 12},
    };
    for (const TrajectoryLockCase& c : cases) {
        int16_t index = -1;
        Shared().GetPath()->AddPoint(C3DPoint(1, 1, 0), c.pointFrame, index, false);
        for (double t : c.taken)
            Shared().GetPath()->AddPoint(C3DPoint(2, 2, 0), t, index, false);
        C3DFunctionPoint* point = PathPointAt(c.pointFrame);
        ASSERT_NE(point, nullptr);
        // The index is kept because locking changes the point's time, so it is found again by
        // index, not by time.
        const int16_t id = point->GetIndex();
        EXPECT_EQ(TrajectoryTabView_lockInTime(peg, &set, point, 1), c.result) << c.pointFrame;
        C3DFunctionPoint* after = Shared().GetPath()->GetPoint(id);
        ASSERT_NE(after, nullptr);
        EXPECT_DOUBLE_EQ(after->GetTime(), c.lockedFrame) << c.pointFrame;
        EXPECT_EQ(after->IsLockedInTime(), c.result == 1) << c.pointFrame;
        // Put the fixture back for the next row.
        if (c.result == 1)
            ASSERT_TRUE(History().Undo());
        for (double t : c.taken)
            Shared().GetPath()->RemovePoint(Shared().GetPath()->FindPointAtTime(t));
        Shared().GetPath()->RemovePoint(Shared().GetPath()->FindPointAtTime(c.pointFrame));
        Shared().GetPath()->RenumberPoints();
    }
}

// Point edits keep the point's position relative to the peg and make one
// undo step each.
TEST_F(TrajectoryEdit, PointPropertiesRoundTrip)
{
    peg->SetOffsetNS(100);
    peg->SetOffsetEW(50);
    C3DFunctionPoint* point = PathPointAt(6);
    ASSERT_NE(point, nullptr);
    const Bytes before = Saved();
    TrajectoryValue move = At(0, 130, 60);
    // With peg offsets of 100 north-south and 50 east-west, moving the point to 130 and 60 stores
    // it relative to the peg as Y 30 and X 10.
    ASSERT_EQ(TrajectoryTabView_changePointProperty(peg, &set, point, 0, &move), 1);
    point = PathPointAt(6);
    EXPECT_DOUBLE_EQ(point->GetY(), 30);
    EXPECT_DOUBLE_EQ(point->GetX(), 10);
    // Selectors 1 to 3 get 0.25, 0.5 and 0.75, which the point info reads back as tension,
    // continuity and bias.
    for (int which = 1; which <= 3; ++which) {
        TrajectoryValue v = At(0, 0.25 * which);
        ASSERT_EQ(TrajectoryTabView_changePointProperty(peg, &set, PathPointAt(6), which, &v), 1);
    }
    TrajectoryPointInfo info;
    SP_SelectionMgrObservable::Instance().SelectPathPoint(peg, 0);
    ASSERT_EQ(TrajectoryTabView_getPointInfo(peg, PathPointAt(6), &info), 1);
    EXPECT_FLOAT_EQ(info.tension, 0.25f);
    EXPECT_FLOAT_EQ(info.continuity, 0.5f);
    EXPECT_FLOAT_EQ(info.bias, 0.75f);
    EXPECT_DOUBLE_EQ(info.positionNS, 130);
    // Four edits were made and each made one step, so four undos must reach the starting bytes.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Saved(), before);
    // Without a point the property edit is refused.
    EXPECT_EQ(TrajectoryTabView_changePointProperty(peg, &set, nullptr, 1, &move), 0);
}

// A bias drag over every point makes one undo step, which gives each point its
// own bias back; the preview alone records nothing.
TEST_F(TrajectoryEdit, AllPointsDragIsOneStepUndoneToEachPointsOwnValue)
{
    std::vector<C3DFunctionPoint*>& points = Shared().GetPath()->GetPoints();
    ASSERT_GE(points.size(), 3u);
    for (size_t i = 0; i < points.size(); ++i)
        dynamic_cast<CCatmullPoint*>(points[i])->SetBias(0.1 * static_cast<double>(i));
    const Bytes before = Saved();
    const size_t steps = History().GetUndoCount();
    TrajectorySliderState state;
    state.allPoints = 1;
    for (double v : {0.2, 0.4, 0.6}) {
        state.newValue = v;
        ASSERT_EQ(TrajectoryTabView_trackSlider(peg, &set, points[1], kTrajectoryBias, &state), 1);
        EXPECT_EQ(state.tracking, 1);
    }
    // Tracking only previews the values, so no step is recorded yet.
    EXPECT_EQ(History().GetUndoCount(), steps);
    // The commit records one step for every point, taking them all from their own biases to the
    // last tracked value of 0.6.
    ASSERT_EQ(TrajectoryTabView_commitSlider(peg, &set, points[1], kTrajectoryBias, &state), 1);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    for (C3DFunctionPoint* p : Shared().GetPath()->GetPoints())
        EXPECT_FLOAT_EQ(dynamic_cast<CCatmullPoint*>(p)->GetBias(), 0.6f);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Saved(), before);
    // A slider selector of 4 is refused.
    EXPECT_EQ(TrajectoryTabView_trackSlider(peg, &set, points[1], 4, &state), 0);
}

// A one-point tension drag records from the start value to the final one.
TEST_F(TrajectoryEdit, OnePointDragRecordsFromTheStartValue)
{
    C3DFunctionPoint* point = PathPointAt(6);
    const Bytes before = Saved();
    TrajectorySliderState state;
    // The start value is stored in the state before any tracking, so the commit records from it
    // and not from an intermediate preview.
    state.tensionStart = dynamic_cast<CCatmullPoint*>(point)->GetTension();
    for (double v : {0.3, 0.7}) {
        state.newValue = v;
        TrajectoryTabView_trackSlider(peg, &set, point, kTrajectoryTension, &state);
    }
    TrajectoryTabView_commitSlider(peg, &set, point, kTrajectoryTension, &state);
    EXPECT_FLOAT_EQ(dynamic_cast<CCatmullPoint*>(PathPointAt(6))->GetTension(), 0.7f);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Saved(), before);
}

// Status codes of adding a point, for a peg starting at scene frame 0 with
// points at path frames 0, 6 and its last frame.
TEST_F(TrajectoryEdit, AddPointStatusCodes)
{
    // Shown frames are path times plus one: an added point lands at shown − 1, so shown 4 becomes
    // path time 3. Shown 0 and length + 1 fall outside the peg; length − 0.5 still fits.
    const int32_t length = Shared().GetLength();
    struct Row {
        double shown;
        int32_t lock;
        int32_t status;
    } rows[] = {
        {1, 0, kTrajectoryKeyExists},     {1, 1, kTrajectoryLockedKeyExists},
        {7.5, 1, kTrajectoryLockedKeyExists}, {0, 0, kTrajectoryNotValidFrame},
        {length + 1.0, 0, kTrajectoryNotValidFrame}, {length - 0.5, 0, kTrajectoryAdded},
        {4, 0, kTrajectoryAdded},          {10.5, 1, kTrajectoryAdded},
    };
    for (const Row& r : rows) {
        const Bytes before = Saved();
        int16_t index = -1;
        EXPECT_EQ(AddPointDialog_addPoint(peg, &set, r.shown, r.lock, &index), r.status) << r.shown;
        // A rejected add must leave the document unchanged. An accepted one is undone so the next
        // row starts from the same path.
        if (r.status != kTrajectoryAdded) {
            EXPECT_EQ(Saved(), before) << r.shown;
            continue;
        }
        C3DFunctionPoint* added = Shared().GetPath()->GetPoint(index);
        ASSERT_NE(added, nullptr) << r.shown;
        EXPECT_DOUBLE_EQ(added->GetTime(), r.shown - 1);
        EXPECT_EQ(added->IsLockedInTime(), r.lock == 1) << r.shown;
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(Saved(), before) << r.shown;
    }
    // The default frame offered for a new point is 1.
    EXPECT_EQ(TrajectoryTabView_defaultAddFrame(peg), 1);
}

TEST_F(TrajectoryEdit, DeletingAPointNeedsAPathPointSelection)
{
    const Bytes before = Saved();
    // Without a path-point selection the call still returns 1 but deletes nothing.
    EXPECT_EQ(TrajectoryTabView_deletePoint(peg, &set, PathPointAt(6)), 1);
    EXPECT_EQ(Saved(), before);
    SP_SelectionMgrObservable::Instance().SelectPathPoint(peg, 0);
    EXPECT_EQ(TrajectoryTabView_deletePoint(peg, &set, PathPointAt(6)), 1);
    EXPECT_EQ(PathPointAt(6), nullptr);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Saved(), before);
}

// Between points at scene frames 4 and 14, frame 8 picks 4 and the tie at 9
// picks 14; a frame on a point picks it; frames are clamped to the peg.
TEST_F(TrajectoryEdit, SelectPointNearFrame)
{
    int16_t index = -1;
    CCatmullCurve& path = *Shared().GetPath();
    // The point at 6 is removed so that 4 and 14 are neighbours. The path then holds points at 0,
    // 4, 14 and its last frame.
    path.RemovePoint(path.FindPointAtTime(6));
    path.RenumberPoints();
    path.AddPoint(C3DPoint(1, 1, 0), 4, index, false);
    path.AddPoint(C3DPoint(2, 2, 0), 14, index, false);
    struct Row {
        double frame;
        double expected;
    } rows[] = {{8, 4}, {9, 14}, {14, 14}, {-5, 0}, {500, Shared().GetLength() - 1.0}};
    for (const Row& r : rows) {
        ASSERT_EQ(TrajectoryTabView_selectPointNearFrame(peg, r.frame), 1);
        EXPECT_EQ(SP_SelectionMgrObservable::Instance().GetSelectionKind(), TEPathPoint);
        const C3DFunctionPoint* p = path.GetPoint(SP_SelectionMgrObservable::Instance().GetSelectedPathPointIndex());
        ASSERT_NE(p, nullptr) << r.frame;
        EXPECT_DOUBLE_EQ(p->GetTime(), r.expected) << r.frame;
    }
    // Without a peg nothing is selected, and the call answers 0.
    EXPECT_EQ(TrajectoryTabView_selectPointNearFrame(nullptr, 3), 0);
}

} // namespace
