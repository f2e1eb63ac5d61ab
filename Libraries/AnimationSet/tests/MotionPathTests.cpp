// Motion paths: the key list every path shares, the Kochanek-Bartels path a
// peg follows under its velocity curve, and the straight-line pivot path.

#include "support/CurveTestSupport.h"

#include "Foundation/tests/support/UserDefaultsFixture.h"

#include "Curves/C3DInterpolation.h"
#include "Curves/C3DInterpolationPoint.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CCatmullPoint.h"
#include "Curves/CSpline.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

class MotionPathTests : public UserDefaultsFixture {
protected:
    void SetUp() override
    {
        UserDefaultsFixture::SetUp();
        PR_Preferences::DestroyInstance();
        // ApplyShape(0) gives the shared velocity curve the shape that most tests rely on: an even
        // pace from 0 at frame 0 to 100 at frame 10. Under that pace the peg covers equal
        // distances in equal frames.
        linear.ApplyShape(0);
    }
    void TearDown() override
    {
        // The preferences are destroyed before the user-defaults base tears down, so no preference
        // object outlives the defaults it was read from. Destroying them in SetUp as well gives
        // each test a fresh instance.
        PR_Preferences::DestroyInstance();
        UserDefaultsFixture::TearDown();
    }

    // A path through `positions` at `times`, every key locked in both.
    std::unique_ptr<CCatmullCurve> PathThrough(const std::vector<C3DPoint>& positions, const std::vector<double>& times,
                                               CFunctionBase* velocity)
    {
        // The first and last entries become the two end keys. The casts truncate their times to
        // whole frames, so only inner times may be fractional. Both vectors must be non-empty and
        // of equal length.
        auto path = std::make_unique<CCatmullCurve>(static_cast<int32_t>(times.front()), positions.front(),
                                                    static_cast<int32_t>(times.back()), positions.back(), velocity);
        // Inner keys are added in ascending time, so each one lands at index i. The check right
        // after the AddPoint call confirms this.
        for (size_t i = 1; i + 1 < positions.size(); ++i) {
            CCatmullPoint key(true, true);
            key.SetPosition(positions[i]);
            int16_t index = -1;
            path->AddPoint(key, times[i], index, true);
            EXPECT_EQ(index, static_cast<int16_t>(i));
            // LocksFloorTimeOnlyForTime shows SetLockInSpace stores the time as given, whereas
            // SetLockInTime floors 7.6 to 7. Calling it here keeps fractional inner times such as
            // 3.5 or 5.5 exact.
            path->SetLockInSpace(index, times[i], true);
        }
        return path;
    }

    // Collects every key's time in list order. The tests compare these vectors with exact
    // equality, so a rebuild must reproduce each time to the bit.
    static std::vector<double> Times(const C3DFunction& path)
    {
        std::vector<double> times;
        for (const C3DFunctionPoint* key : path.GetPoints())
            times.push_back(key->GetTime());
        return times;
    }

    CSpline linear{0, 0.0, 10, 100.0};
};

TEST_F(MotionPathTests, ANewPathBetweenEqualPositionsStaysPut)
{
    CSpline velocity(0, 0.0, 23, 100.0);
    // The two ends coincide, so the path has zero length. Every frame from two before the start to
    // two past the end must yield exactly the shared point.
    CCatmullCurve path(0, C3DPoint(3, 4, 5), 23, C3DPoint(3, 4, 5), &velocity);
    for (int f = -2; f <= 25; ++f) {
        const C3DPoint p = path.GetPositionAt(f);
        EXPECT_EQ(p.GetX(), 3.0f) << f;
        EXPECT_EQ(p.GetY(), 4.0f) << f;
        EXPECT_EQ(p.GetZ(), 5.0f) << f;
    }
}

TEST_F(MotionPathTests, TwoKeysGiveTheHermiteCubicTimedByArcLength)
{
    CCatmullCurve path(0, C3DPoint(0, 0, 0), 10, C3DPoint(100, 0, 0), &linear);
    // A negative step count falls back to the default of 40 steps, which gives 41 samples.
    // DiscretizeRebuildsOnlyWhenOutOfDate shows -3.0 behaves the same way.
    path.Discretize(-1.0);
    const auto& samples = path.GetDiscretizedCurve().GetPoints();
    ASSERT_EQ(samples.size(), 41u);
    EXPECT_EQ(path.GetDiscretizedCurve().GetSteps(), 40.0);
    for (size_t j = 0; j < samples.size(); ++j) {
        const double u = j / 40.0;
        // With two keys the x coordinate is 100 times the Hermite basis 3u^2 - 2u^3, so both
        // tangents are zero. For example, sample 20 has u = 0.5 and x = 100 × (0.75 - 0.25) = 50.
        EXPECT_NEAR(samples[j].GetX(), 100.0 * (3 * u * u - 2 * u * u * u), 1e-3) << j;
        // With a straight velocity curve the peg covers equal distances in
        // equal times: a sample at x is reached at frame x / 10.
        EXPECT_NEAR(samples[j].GetTime(), samples[j].GetX() / 10.0, 1e-3) << j;
    }
    // The samples bunch toward both ends in x, yet arc-length timing places frame f at 10f within
    // 0.05.
    for (int f = 0; f <= 10; ++f)
        EXPECT_NEAR(path.GetPositionAt(f).GetX(), 10.0 * f, 0.05) << f;
    // There is one frame position per whole frame from 0 to 10. An index past the end, such as 99,
    // gives the end key's position.
    ASSERT_EQ(path.GetFramePositionCount(), 11u);
    EXPECT_NEAR(path.GetFramePosition(5)->GetX(), 50.0, 0.05);
    EXPECT_NEAR(path.GetFramePosition(99)->GetX(), 100.0, 1e-4);
}

TEST_F(MotionPathTests, TheVelocityCurveSetsThePace)
{
    // Ease in and out: slow at the ends, so the middle frame is still at
    // the middle but frame 2 is short of a fifth.
    CSpline ease(0, 0.0, 10, 100.0);
    // The ease curve is built like the linear one but skips ApplyShape(0), so it keeps the
    // constructor's default shape. At an even pace frame 2 would sit at 20; here it must fall
    // below 15.
    CCatmullCurve path(0, C3DPoint(0, 0, 0), 10, C3DPoint(100, 0, 0), &ease);
    EXPECT_NEAR(path.GetPositionAt(5).GetX(), 50.0, 0.2);
    EXPECT_LT(path.GetPositionAt(2).GetX(), 15.0);
}

TEST_F(MotionPathTests, InnerKeysAreReTimedAlongTheWay)
{
    // An unlocked key halfway along a straight line is reached at frame 5.
    CCatmullCurve path(0, C3DPoint(0, 0, 0), 10, C3DPoint(100, 0, 0), &linear);
    int16_t index = -1;
    // The final false leaves the key unlocked in time, so the time 2.0 passed in is only
    // provisional.
    path.AddPoint(C3DPoint(50, 0, 0), 2.0, index, false);
    ASSERT_EQ(index, 1);
    (void)path.GetPositionAt(0);
    // Evaluating the path re-times the unlocked key. Half of the 100 units at 10 units per frame
    // gives frame 5, whatever time was passed in.
    EXPECT_NEAR(path.GetPoints()[1]->GetTime(), 5.0, 0.05);
    EXPECT_NEAR(path.GetPositionAt(5).GetX(), 50.0, 0.1);
}

TEST_F(MotionPathTests, FullTensionFlattensBothTangents)
{
    auto path = PathThrough({C3DPoint(0, 0, 0), C3DPoint(50, 50, 0), C3DPoint(100, 0, 0)}, {0, 5, 10}, &linear);
    // The key is edited through its pointer, so Invalidate is called to make the following
    // Discretize rebuild from the new tension.
    static_cast<CCatmullPoint*>(path->GetPoints()[1])->SetTension(1.0);
    path->Invalidate();
    // Steps are counted per segment: two segments of 40 steps give 81 samples, indexed 0 to 80.
    path->Discretize(40.0);
    const auto& samples = path->GetDiscretizedCurve().GetPoints();
    // Zero tangents at the middle key: both segments are straight lines.
    for (size_t j = 0; j <= 80; ++j) {
        const C3DCurvePoint& s = samples[j];
        // With zero tangents at the middle key both segments are straight, giving a tent shape.
        // Here y = x up to x = 50, then y = 100 - x.
        const double expectedY = s.GetX() <= 50.0 ? s.GetX() : 100.0 - s.GetX();
        EXPECT_NEAR(s.GetY(), expectedY, 1e-3) << j;
    }
}

TEST_F(MotionPathTests, LocksFloorTimeOnlyForTime)
{
    auto path = PathThrough({C3DPoint(0, 0, 0), C3DPoint(5, 5, 0), C3DPoint(10, 0, 0)}, {0, 5, 10}, &linear);
    // Locking in time floors the time, 7.6 to 7. Locking in space stores 7.6 unchanged. Unlocking
    // in time ignores the 3.0 passed and leaves 7.6 in place.
    path->SetLockInTime(1, 7.6, true);
    EXPECT_EQ(path->GetPoints()[1]->GetTime(), 7.0);
    EXPECT_TRUE(path->GetPoints()[1]->IsLockedInTime());
    path->SetLockInSpace(1, 7.6, true);
    EXPECT_EQ(path->GetPoints()[1]->GetTime(), 7.6);
    path->SetLockInTime(1, 3.0, false);
    EXPECT_EQ(path->GetPoints()[1]->GetTime(), 7.6);
    EXPECT_FALSE(path->GetPoints()[1]->IsLockedInTime());
}

TEST_F(MotionPathTests, AddAndMoveRules)
{
    CCatmullCurve path(0, C3DPoint(0, 0, 0), 10, C3DPoint(10, 0, 0), &linear);
    // Times at either end frame or outside the 0 to 10 range are refused. The index stays 99 and
    // the key count stays 2.
    for (double refused : {0.0, 10.0, -1.0, 11.0}) {
        int16_t index = 99;
        path.AddPoint(C3DPoint(1, 1, 1), refused, index, false);
        EXPECT_EQ(index, 99) << refused;
        EXPECT_EQ(path.GetPoints().size(), 2u);
    }
    int16_t index = -1;
    // The tension, continuity and bias given to this key, 0.25, -0.5 and 0.75, survive AddPoint.
    // The getters below check them along with the position.
    CCatmullPoint shaped(false, false, 0.25, -0.5, 0.75);
    shaped.Set(4, 5, 6);
    path.AddPoint(shaped, 4.0, index, false);
    ASSERT_EQ(index, 1);
    const auto* added = static_cast<const CCatmullPoint*>(path.GetPoints()[1]);
    EXPECT_EQ(added->GetTension(), 0.25f);
    EXPECT_EQ(added->GetContinuity(), -0.5f);
    EXPECT_EQ(added->GetBias(), 0.75f);
    EXPECT_EQ(added->GetY(), 5.0f);
    // Inserting at index 1 renumbers the old end key from 1 to 2.
    EXPECT_EQ(path.GetPoints()[2]->GetIndex(), 2);
    int16_t again = 99;
    // A second key at the already used time 4.0 is refused, and the index is left at 99.
    path.AddPoint(C3DPoint(), 4.0, again, false);
    EXPECT_EQ(again, 99);

    double time = 0.0;
    // An out-of-range index reports time -1 and moves nothing.
    path.MovePoint(7, C3DPoint(1, 1, 1), time);
    EXPECT_EQ(time, -1.0);
    (void)path.GetPositionAt(3);
    // Evaluating the path clears its dirty flag. This is why the move below can show that
    // MovePoint sets the flag again.
    EXPECT_FALSE(path.IsDirty());
    // The time handed back is the key's current time, which the frame-3 evaluation had already
    // moved away from the 4.0 it was added at.
    path.MovePoint(1, C3DPoint(9, 9, 9), time);
    // The unlocked key was re-timed by the evaluation.
    EXPECT_EQ(time, path.GetPoints()[1]->GetTime());
    EXPECT_NE(time, 4.0);
    EXPECT_TRUE(path.IsDirty());
    EXPECT_EQ(path.GetPoints()[1]->GetX(), 9.0f);
}

TEST_F(MotionPathTests, NewKeysTakeThePreferenceDefaults)
{
    // The scene preferences are looked up by name on the instance the fixture made fresh. Changes
    // to them reach keys constructed afterwards.
    auto* scene = dynamic_cast<PR_Scene*>(PR_Preferences::Instance().Find("PR_Scene"));
    ASSERT_TRUE(scene);
    EXPECT_EQ(CCatmullPoint().GetTension(), 0.0f);
    scene->SetTension(0.5f);
    scene->SetBias(-0.25f);
    // The two flags set the space lock and then the time lock. A key built after the preference
    // change takes tension 0.5 and bias -0.25.
    const CCatmullPoint key(true, false);
    EXPECT_EQ(key.GetTension(), 0.5f);
    EXPECT_EQ(key.GetBias(), -0.25f);
    EXPECT_TRUE(key.IsLockedInSpace());
    EXPECT_FALSE(key.IsLockedInTime());
}

TEST_F(MotionPathTests, DiscretizeRebuildsOnlyWhenOutOfDate)
{
    CCatmullCurve path(0, C3DPoint(0, 0, 0), 10, C3DPoint(100, 0, 0), &linear);
    // The path is up to date after the first call, so Discretize(10.0) keeps the 41 samples. Only
    // after Invalidate does the count of 10 apply, giving 11 samples.
    path.Discretize(-3.0);
    EXPECT_EQ(path.GetDiscretizedCurve().GetPoints().size(), 41u);
    path.Discretize(10.0);
    EXPECT_EQ(path.GetDiscretizedCurve().GetPoints().size(), 41u);
    path.Invalidate();
    path.Discretize(10.0);
    EXPECT_EQ(path.GetDiscretizedCurve().GetPoints().size(), 11u);
}

// The keys not locked in time take the same times, to the bit, however
// often the path is marked changed and whichever sample count rebuilds it
// first: saved after any of these rebuilds, the path's bytes are the same.
TEST_F(MotionPathTests, KeysNotLockedInTimeKeepTheirTimesWhateverRebuildsThePath)
{
    CSpline velocity(0, 0.0, 19, 100.0);
    // Both ends sit at the origin over frames 0 to 19. The keys go in at 5 (locked in time), 9.5
    // (unlocked), 12 (locked) and 15.5 (unlocked), so the list holds indexes 0 to 5 with the
    // unlocked keys at 2 and 4.
    CCatmullCurve path(0, C3DPoint(0, 0, 0), 19, C3DPoint(0, 0, 0), &velocity);
    int16_t index = -1;
    for (auto [time, locked] : {std::pair{5.0, true}, std::pair{9.5, false}, std::pair{12.0, true}})
        path.AddPoint(C3DPoint(static_cast<float>(time), 1, 0), time, index, locked);
    path.AddPoint(C3DPoint(15, 4, 0), 15.5, index, false);
    ASSERT_EQ(path.GetPoints().size(), 6u);
    path.Invalidate();
    // This first rebuild fixes the reference times. Each unlocked key is moved off its given time
    // but stays between its locked neighbours.
    path.Discretize(0.0);
    const std::vector<double> timed = Times(path);
    EXPECT_NE(timed[2], 9.5);
    EXPECT_GT(timed[2], 5.0);
    EXPECT_LT(timed[2], 12.0);
    EXPECT_GT(timed[4], 12.0);
    EXPECT_LT(timed[4], 19.0);
    // The counts repeat and include the fallbacks 0 and -1, in an arbitrary order. The times must
    // not depend on which count, or which earlier rebuild, came first.
    for (double steps : {0.0, 35.0, 40.0, 7.0, -1.0, 35.0, 0.0}) {
        path.Invalidate();
        path.Discretize(steps);
        EXPECT_EQ(Times(path), timed) << steps;
    }
    // A copy rebuilt by another count, as an editor's working copy is.
    std::unique_ptr<C3DFunction> copy(path.Clone(1));
    // Clone(1) keeps the same velocity curve (see ClonesAndCopies). Rebuilt at 35 steps, the copy
    // must still reach the identical times.
    copy->Discretize(35.0);
    EXPECT_EQ(Times(*copy), timed);
    // The samples still follow the count asked for.
    path.Invalidate();
    path.Discretize(10.0);
    // Five segments at 10 steps each give 5 × 10 + 1 = 51 samples.
    EXPECT_EQ(path.GetDiscretizedCurve().GetPoints().size(), 5u * 10u + 1u);
    EXPECT_EQ(Times(path), timed);
}

TEST_F(MotionPathTests, KeyListRules)
{
    auto path = PathThrough({C3DPoint(0, 0, 0), C3DPoint(1, 0, 0), C3DPoint(2, 0, 0), C3DPoint(3, 0, 0),
                             C3DPoint(4, 0, 0)},
                            {0, 2, 4, 6, 8}, &linear);
    // Indexes outside 0 to 4 return null rather than a key.
    EXPECT_EQ(path->GetPoint(-1), nullptr);
    EXPECT_EQ(path->GetPoint(5), nullptr);
    // The end keys cannot be removed, so both calls leave five keys. Removing inner key 2
    // renumbers the rest 0 to 3.
    path->RemovePoint(0);
    path->RemovePoint(4);
    EXPECT_EQ(path->GetPoints().size(), 5u);
    path->RemovePoint(2);
    ASSERT_EQ(path->GetPoints().size(), 4u);
    for (int16_t i = 0; i < 4; ++i)
        EXPECT_EQ(path->GetPoints()[static_cast<size_t>(i)]->GetIndex(), i);
    EXPECT_EQ(Times(*path), (std::vector<double>{0, 2, 6, 8}));

    // Measured against times {0, 2, 6, 8}, the previous index for 2.0 is the key at 2 itself,
    // while the next index is the key at 6. Before the first key there is no previous key. At or
    // past the last key there is no next key, and at 9.0 the previous index is also -1.
    EXPECT_EQ(path->GetNextPointIndex(-1.0), 0);
    EXPECT_EQ(path->GetPreviousPointIndex(-1.0), -1);
    EXPECT_EQ(path->GetNextPointIndex(2.0), 2);
    EXPECT_EQ(path->GetPreviousPointIndex(2.0), 1);
    EXPECT_EQ(path->GetNextPointIndex(8.0), -1);
    EXPECT_EQ(path->GetPreviousPointIndex(9.0), -1);

    auto* replacement = new CCatmullPoint();
    replacement->SetTime(6.0);
    // A key at an occupied time replaces the key already there, whose x is 3. The old key is
    // handed back as a unique_ptr, and the list now holds the replacement at index 2.
    std::unique_ptr<C3DFunctionPoint> replaced = path->InsertPointSorted(replacement);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->GetX(), 3.0f);
    EXPECT_EQ(path->GetPoints().size(), 4u);
    EXPECT_EQ(path->GetPoints()[2], replacement);
    auto* fourth = new CCatmullPoint();
    fourth->SetTime(4.000001);
    // A key at an unused time is inserted and nothing is handed back. FindPointAtTime matches only
    // the exact time: 4.0 misses and 4.000001 hits.
    EXPECT_FALSE(path->InsertPointSorted(fourth));
    path->RenumberPoints();
    EXPECT_EQ(path->FindPointAtTime(4.0), -1);
    EXPECT_EQ(path->FindPointAtTime(4.000001), 2);
    // The keys after frame 5 shift by 10 (6 to 16, 8 to 18). The keys before it keep their times.
    path->ShiftFrames(5, 10);
    EXPECT_EQ(Times(*path), (std::vector<double>{0, 2, 4.000001, 16, 18}));
}

TEST_F(MotionPathTests, SetLengthStretchesAndUnlocksInnerKeys)
{
    auto path = PathThrough({C3DPoint(0, 0, 0), C3DPoint(5, 0, 0), C3DPoint(10, 0, 0)}, {0, 5, 10}, &linear);
    const auto bytes = SavedBytes(*path);
    // Length 11 is the current span of frames 0 to 10; 0 and 1 are too short. None of these calls
    // changes the saved bytes.
    for (int frames : {11, 0, 1}) {
        path->SetLength(frames);
        EXPECT_EQ(SavedBytes(*path), bytes) << frames;
    }
    // Stretching to 21 frames doubles the times, 5 to 10 and 10 to 20. The inner key loses its
    // time lock, the end key keeps its lock, and the path is marked dirty.
    path->SetLength(21);
    EXPECT_EQ(Times(*path), (std::vector<double>{0, 10, 20}));
    EXPECT_FALSE(path->GetPoints()[1]->IsLockedInTime());
    EXPECT_TRUE(path->GetPoints()[2]->IsLockedInTime());
    EXPECT_TRUE(path->IsDirty());

    // Keys within one frame: the inner ones keep their times.
    CCatmullCurve narrow(0, C3DPoint(0, 0, 0), 1, C3DPoint(10, 0, 0), &linear);
    int16_t index = -1;
    narrow.AddPoint(C3DPoint(5, 0, 0), 0.25, index, true);
    // This puts the end key at 0.5, so every key lies within one frame. SetLength then moves only
    // the end, to frame 5 - 1 = 4.
    narrow.SetLockInSpace(2, 0.5, true);
    narrow.SetLength(5);
    EXPECT_EQ(Times(narrow), (std::vector<double>{0, 0.25, 4}));
}

TEST_F(MotionPathTests, SaveAndLoadAreLossless)
{
    auto path = PathThrough({C3DPoint(0, 1, 2), C3DPoint(5, -3, 7.5), C3DPoint(10, 0, 0)}, {0, 3.5, 12}, &linear);
    auto* key = static_cast<CCatmullPoint*>(path->GetPoints()[1]);
    key->SetTension(0.1);
    key->SetContinuity(-0.2);
    key->SetBias(0.3);
    path->SetLockInTime(1, 3.5, false);
    path->SetPathColour(0x12345678u);
    path->SetCurveColour(0x9ABCDEF0u);
    const auto bytes = SavedBytes(*path);
    // The saved form is a 4-byte key count, 36 bytes per key and 17 trailing bytes: 4 + 108 + 17 =
    // 129.
    EXPECT_EQ(bytes.size(), 4u + 3 * (24 + 12) + 1 + 4 + 4 + 8);

    // Registration lets ReadNewObject build a CCatmullCurve from the type recorded in the archive.
    AnimationSet_RegisterPersistentTypes();
    auto archive = NewMemoryArchive();
    archive->WriteObject(path.get());
    auto reader = ArchiveOver(WrittenBytes(*archive));
    std::unique_ptr<CPersistentObjBase> object(reader->ReadNewObject());
    auto* loaded = dynamic_cast<CCatmullCurve*>(object.get());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(SavedBytes(*loaded), bytes);
    EXPECT_EQ(Times(*loaded), (std::vector<double>{0, 3.5, 12}));
    EXPECT_FALSE(loaded->GetPoints()[1]->IsLockedInTime());
    EXPECT_TRUE(loaded->GetPoints()[1]->IsLockedInSpace());
    EXPECT_EQ(static_cast<CCatmullPoint*>(loaded->GetPoints()[1])->GetBias(), 0.3f);
    EXPECT_EQ(loaded->GetPathColour(), 0x12345678u);
    EXPECT_EQ(loaded->GetCurveColour(), 0x9ABCDEF0u);
    // The loaded path starts dirty and has no velocity curve. The stored form does not carry that
    // link; PegLevelTests shows the peg relinking its loaded paths.
    EXPECT_TRUE(loaded->IsDirty());
    EXPECT_EQ(loaded->GetVelocity(), nullptr);
}

TEST_F(MotionPathTests, ClonesAndCopies)
{
    auto path = PathThrough({C3DPoint(0, 0, 0), C3DPoint(5, 5, 0), C3DPoint(10, 0, 0)}, {0, 5, 10}, &linear);
    // Clone(0) keeps no keys and no velocity. Clone(1) copies the keys and points at the same
    // velocity curve, so both copies evaluate identically.
    std::unique_ptr<C3DFunction> empty(path->Clone(0));
    EXPECT_TRUE(empty->GetPoints().empty());
    EXPECT_EQ(static_cast<CCatmullCurve*>(empty.get())->GetVelocity(), nullptr);
    std::unique_ptr<C3DFunction> copy(path->Clone(1));
    EXPECT_EQ(static_cast<CCatmullCurve*>(copy.get())->GetVelocity(), &linear);
    EXPECT_EQ(SavedBytes(*copy), SavedBytes(*path));
    for (int f = 0; f <= 10; ++f) {
        EXPECT_EQ(copy->GetPositionAt(f).GetX(), path->GetPositionAt(f).GetX()) << f;
        EXPECT_EQ(copy->GetPositionAt(f).GetY(), path->GetPositionAt(f).GetY()) << f;
    }
}

TEST_F(MotionPathTests, ALastKeyUnlockedInTimeStillEndsThePath)
{
    auto path = PathThrough({C3DPoint(0, 0, 0), C3DPoint(50, 0, 0), C3DPoint(100, 0, 0)}, {0, 5, 10}, &linear);
    // Unlocking the end key in time must still leave the end at exactly x = 100 on frame 10, with
    // every frame finite and inside 0 to 100.
    path->SetLockInTime(2, 10.0, false);
    for (int f = 0; f <= 10; ++f) {
        const C3DPoint p = path->GetPositionAt(f);
        EXPECT_TRUE(std::isfinite(p.GetX())) << f;
        EXPECT_GE(p.GetX(), 0.0f);
        EXPECT_LE(p.GetX(), 100.0f);
    }
    EXPECT_EQ(path->GetPositionAt(10).GetX(), 100.0f);
}

TEST_F(MotionPathTests, AStretchWithinOneFrameHasNoNaN)
{
    // Keys locked at 5.0 and 5.5: a stretch of one frame.
    auto path = PathThrough({C3DPoint(0, 0, 0), C3DPoint(50, 0, 0), C3DPoint(60, 0, 0), C3DPoint(100, 0, 0)},
                            {0, 5.0, 5.5, 10}, &linear);
    // The keys locked at 5.0 and 5.5 make a stretch shorter than one frame. All three outputs must
    // stay finite: the samples, positions every quarter frame, and the per-frame positions.
    path->Discretize(0.0);
    for (const C3DCurvePoint& s : path->GetDiscretizedCurve().GetPoints()) {
        EXPECT_TRUE(std::isfinite(s.GetTime()));
        EXPECT_TRUE(std::isfinite(s.GetX()));
    }
    for (double f = 0.0; f <= 10.0; f += 0.25)
        EXPECT_TRUE(std::isfinite(path->GetPositionAt(f).GetX())) << f;
    for (size_t i = 0; i < path->GetFramePositionCount(); ++i)
        EXPECT_TRUE(std::isfinite(path->GetFramePosition(static_cast<int32_t>(i))->GetX())) << i;
}

TEST_F(MotionPathTests, ArcLengthAndLockedNeighbours)
{
    auto path = PathThrough({C3DPoint(0, 0, 0), C3DPoint(50, 0, 0), C3DPoint(100, 0, 0)}, {0, 5, 10}, &linear);
    // The middle key is unlocked in space only. Arc length to the end key is the full 100, and to
    // the start key it is 0.
    path->GetPoints()[1]->SetLockedInSpace(false);
    EXPECT_NEAR(path->ArcLengthTo(*path->GetPoints()[2]), 100.0, 1e-3);
    EXPECT_EQ(path->ArcLengthTo(*path->GetPoints()[0]), 0.0);
    C3DFunctionPoint* after = nullptr;
    C3DFunctionPoint* before = nullptr;
    // The outputs come back in argument order, after first and then before. For the middle key
    // they are the end and start keys.
    path->FindLockedNeighbours(*path->GetPoints()[1], after, before);
    EXPECT_EQ(after, path->GetPoints()[2]);
    EXPECT_EQ(before, path->GetPoints()[0]);
}

TEST(InterpolationPathTests, GoesStraightFromKeyToKey)
{
    // With no linked path, positions clamp outside the 0 to 10 range. A two-key path gives 2
    // samples and a default step count of 1, and its keys are locked in time.
    C3DInterpolation path(0, C3DPoint(0, 0, 0), 10, C3DPoint(10, 0, 0), nullptr);
    EXPECT_EQ(path.GetPositionAt(5).GetX(), 5.0f);
    EXPECT_EQ(path.GetPositionAt(-3).GetX(), 0.0f);
    EXPECT_EQ(path.GetPositionAt(12).GetX(), 10.0f);
    EXPECT_EQ(path.GetDiscretizedCurve().GetPoints().size(), 2u);
    EXPECT_EQ(path.GetDefaultSteps(), 1.0);
    EXPECT_TRUE(path.GetPoints()[0]->IsLockedInTime());

    // A key at 4.6 starts its segment at frame 4.
    int16_t index = -1;
    path.AddPoint(C3DPoint(2, 8, 0), 4.6, index, false);
    ASSERT_EQ(index, 1);
    // The first segment interpolates to the key's exact time of 4.6, but the next segment starts
    // at floor(4.6) = 4 and spans 6 frames. At frame 4.8, y = 8 × (1 - 0.8 / 6); at frame 7.3, y =
    // 8 × (1 - 3.3 / 6) = 3.6.
    EXPECT_NEAR(path.GetPositionAt(4).GetY(), 8.0 * 4 / 4.6, 1e-5);
    EXPECT_NEAR(path.GetPositionAt(4.8).GetY(), 8.0 * (1 - 0.8 / 6), 1e-5);
    EXPECT_NEAR(path.GetPositionAt(7.3).GetY(), 8.0 * (1 - (7.3 - 4) / (10 - 4)), 1e-5);
    EXPECT_EQ(path.GetDiscretizedCurve().GetPoints().size(), 3u);
}

TEST(InterpolationPathTests, InsertRulesAndIndexes)
{
    C3DInterpolation path(0, C3DPoint(0, 0, 0), 10, C3DPoint(10, 0, 0), nullptr);
    // The end frames and times outside 0 to 10 are refused, and the index is left at 99.
    for (double refused : {0.0, 10.0, -1.0, 12.0}) {
        int16_t index = 99;
        path.AddPoint(C3DPoint(), refused, index, false);
        EXPECT_EQ(index, 99) << refused;
    }
    int16_t index = -1;
    path.AddPoint(C3DPoint(), 3.0, index, false);
    path.AddPoint(C3DPoint(), 6.0, index, false);
    ASSERT_EQ(index, 2);
    // The key at 4.0 lands between the keys at 3 and 6 and takes index 2. The key at 6.0 moves to
    // index 3 and is renumbered.
    path.AddPoint(C3DPoint(), 4.0, index, false);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(path.GetPoints()[3]->GetTime(), 6.0);
    EXPECT_EQ(path.GetPoints()[3]->GetIndex(), 3);
    double time = 0.0;
    path.MovePoint(42, C3DPoint(), time);
    EXPECT_EQ(time, -1.0);
}

TEST(InterpolationPathTests, SetLengthSnapsAndMerges)
{
    C3DInterpolation same(0, C3DPoint(), 9, C3DPoint(9, 0, 0), nullptr);
    // Length 10 is the current length and length 1 is too short, so the end key stays at 9.
    same.SetLength(10);
    same.SetLength(1);
    EXPECT_EQ(same.GetPoints()[1]->GetTime(), 9.0);

    C3DInterpolation path(0, C3DPoint(), 9, C3DPoint(9, 0, 0), nullptr);
    int16_t index = -1;
    path.AddPoint(C3DPoint(1, 0, 0), 1.0, index, false);
    // Times scale by 2 / 9. The key at 1 becomes floor(1 × 2 / 9 + 0.5) = floor(0.72) = 0,
    // collides with the start and is dropped. The end moves to frame 2 and is renumbered 1.
    path.SetLength(3);
    ASSERT_EQ(path.GetPoints().size(), 2u);
    EXPECT_EQ(path.GetPoints()[0]->GetTime(), 0.0);
    EXPECT_EQ(path.GetPoints()[1]->GetTime(), 2.0);
    EXPECT_EQ(path.GetPoints()[1]->GetIndex(), 1);
}

TEST(InterpolationPathTests, AKeyLandingOnTheLastFrameGivesWayToTheLastKey)
{
    C3DInterpolation path(0, C3DPoint(), 10, C3DPoint(10, 20, 30), nullptr);
    int16_t index = -1;
    path.AddPoint(C3DPoint(8, 0, 0), 8.0, index, false);
    path.SetLength(3); // 8 -> floor(1.6 + 0.5) = 2, the new last frame
    ASSERT_EQ(path.GetPoints().size(), 2u);
    EXPECT_EQ(path.GetPoints()[1]->GetTime(), 2.0);
    // The surviving key at the last frame is the old end key, so y and z keep its values of 20 and
    // 30.
    EXPECT_EQ(path.GetPositionAt(2).GetY(), 20.0f);
    EXPECT_EQ(path.GetPositionAt(2).GetZ(), 30.0f);
}

TEST(InterpolationPathTests, SetLengthOfKeysWithinOneFrameChangesNothing)
{
    C3DInterpolation path;
    auto* a = new C3DInterpolationPoint();
    a->SetTime(0.2);
    auto* b = new C3DInterpolationPoint();
    b->SetTime(0.7);
    b->SetIndex(1);
    path.GetPoints() = {a, b};
    // The two keys are set straight into the list at 0.2 and 0.7, both within one frame.
    // Stretching to 10 frames leaves their times unchanged.
    path.SetLength(10);
    EXPECT_EQ(path.GetPoints()[1]->GetTime(), 0.7);
}

TEST(InterpolationPathTests, StoredFormAndClone)
{
    CSpline velocity(0, 0.0, 10, 100.0);
    CCatmullCurve motion(0, C3DPoint(), 10, C3DPoint(), &velocity);
    C3DInterpolation path(0, C3DPoint(1, 2, 3), 10, C3DPoint(4, 5, 6), &motion);
    // Two keys are stored, followed by one byte and two 32-bit values. The linked path is not
    // stored: a loaded copy has none, while Clone(1) keeps the link to the motion curve.
    const auto expected = CurveBytes()
                              .u32(2)
                              .pathKey(1, 2, 3, 0, 0.0, false, true)
                              .pathKey(4, 5, 6, 1, 10.0, false, true)
                              .u8(0).u32(0xFF0000FFu).u32(0xFF000000u)
                              .bytes;
    EXPECT_EQ(SavedBytes(path), expected);
    auto loaded = LoadedFrom<C3DInterpolation>(expected);
    EXPECT_EQ(SavedBytes(*loaded), expected);
    EXPECT_EQ(loaded->GetLinkedPath(), nullptr);
    std::unique_ptr<C3DFunction> copy(path.Clone(1));
    EXPECT_EQ(static_cast<C3DInterpolation*>(copy.get())->GetLinkedPath(), &motion);
    EXPECT_EQ(SavedBytes(*copy), expected);
    std::unique_ptr<C3DFunction> empty(path.Clone(0));
    EXPECT_TRUE(empty->GetPoints().empty());
}

} // namespace
