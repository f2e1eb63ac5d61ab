// Velocity-shaped curves and the adapters through which the curve editors
// see motion paths, fields of view, scales and velocity curves.

#include "support/CurveTestSupport.h"

#include "Curves/C3DFunctionAdapter.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CDiscretizedCurve.h"
#include "Curves/CFOVFunctionAdapter.h"
#include "Curves/CScaleFunctionAdapter.h"
#include "Curves/CSpline.h"
#include "Curves/CVelocityBased.h"
#include "Curves/CVelocityBasedPoint.h"
#include "Curves/CVelocityFunctionAdapter.h"

#include <gtest/gtest.h>

namespace {

// A straight spline through the given keys (shape 0 on every segment).
CSpline* StraightSpline(const std::vector<std::pair<int, double>>& keys)
{
    // The end keys go to the constructor and only the interior keys are added; the list must hold
    // at least one key.
    auto* spline = new CSpline(keys.front().first, keys.front().second, keys.back().first, keys.back().second);
    for (size_t i = 1; i + 1 < keys.size(); ++i)
        spline->AddPoint(keys[i].first, keys[i].second);
    spline->ApplyShape(0);
    return spline;
}

std::unique_ptr<CVelocityBased> ScaleFrom1To2(CFunctionBase* shape)
{
    auto curve = std::make_unique<CVelocityBased>();
    // The value keys run from 1 at frame 0 to 2 at frame 10; the given shape curve then decides
    // how fast the value moves between them.
    std::unique_ptr<CSpline> keys(StraightSpline({{0, 1.0}, {10, 2.0}}));
    curve->BuildFromFunction(*keys);
    curve->SetShape(shape);
    return curve;
}

TEST(VelocityBasedTests, ValuesFollowTheShapeCurve)
{
    auto rising = ScaleFrom1To2(StraightSpline({{0, 0.0}, {10, 100.0}}));
    // The straight 0 to 100 shape is half done at frame 5, so the value is 1 + 0.5 * (2 - 1) =
    // 1.5.
    EXPECT_NEAR(rising->Evaluate(5.0), 1.5, 1e-6);
    auto late = ScaleFrom1To2(StraightSpline({{0, 0.0}, {5, 0.0}, {10, 100.0}}));
    // This shape stays at 0 until frame 5, so the value is still 1.0 there and reaches 1.5 at
    // frame 7.5, where the shape is at 50. The end frames return the key values exactly.
    EXPECT_NEAR(late->Evaluate(5.0), 1.0, 1e-6);
    EXPECT_NEAR(late->Evaluate(7.5), 1.5, 1e-6);
    EXPECT_EQ(late->Evaluate(0.0), 1.0);
    EXPECT_EQ(late->Evaluate(10.0), 2.0);

    // Flat over the segment: a straight line instead.
    auto flat = ScaleFrom1To2(StraightSpline({{0, 30.0}, {10, 30.0}}));
    EXPECT_NEAR(flat->Evaluate(2.5), 1.25, 1e-12);
    CDiscretizedCurve polyline;
    flat->Discretize(polyline, 4.0);
    // Discretizing gives 5 points, with the middle one at frame 5 on the straight line at 1.5.
    ASSERT_EQ(polyline.GetPoints().size(), 5u);
    EXPECT_EQ(polyline.GetPoints()[2].GetX(), 5.0);
    EXPECT_NEAR(polyline.GetPoints()[2].GetY(), 1.5, 1e-12);
}

TEST(VelocityBasedTests, AddRemoveCloneAndLength)
{
    auto curve = ScaleFrom1To2(StraightSpline({{0, 0.0}, {10, 100.0}}));
    // Frames at the existing ends and outside 0 to 10 are refused, so the curve keeps its two
    // keys.
    for (double refused : {0.0, 10.0, -2.0, 11.0})
        curve->AddPoint(refused, 5.0);
    EXPECT_EQ(curve->GetPoints().size(), 2u);
    curve->AddPoint(4.0, 7.0);
    ASSERT_EQ(curve->GetPoints().size(), 3u);
    // Ids are renumbered in frame order, so the new key takes id 1 and the end key moves to id 2.
    EXPECT_EQ(KeyOf(*curve, 1)->GetId(), 1);
    EXPECT_EQ(KeyOf(*curve, 2)->GetId(), 2);
    EXPECT_EQ(curve->Evaluate(4.0), 7.0);

    // Clone(0) gives a curve with no keys and no shape. Clone(1) copies the keys and a separate
    // shape object that evaluates the same.
    std::unique_ptr<CFunctionBase> empty(curve->Clone(0));
    EXPECT_TRUE(empty->GetPoints().empty());
    EXPECT_EQ(static_cast<CVelocityBased*>(empty.get())->GetShape(), nullptr);
    std::unique_ptr<CFunctionBase> copy(curve->Clone(1));
    auto* typed = static_cast<CVelocityBased*>(copy.get());
    ASSERT_TRUE(typed->GetShape());
    EXPECT_NE(typed->GetShape(), curve->GetShape());
    EXPECT_EQ(copy->Evaluate(7.0), curve->Evaluate(7.0));

    // A length of 21 frames puts the last key of both the shape and the value curve at frame 20.
    curve->SetLength(21);
    EXPECT_EQ(curve->GetShape()->GetPointList().back()->GetX(), 20.0);
    EXPECT_EQ(KeyOf(*curve, 2)->GetX(), 20.0);

    curve->RemovePoint(1);
    EXPECT_EQ(curve->GetPoints().size(), 2u);
    EXPECT_EQ(KeyOf(*curve, 1)->GetId(), 1);
    // After the first removal, id 1 is the end key, which cannot be removed, so the count stays 2.
    curve->RemovePoint(1);
    EXPECT_EQ(curve->GetPoints().size(), 2u);
}

// Switching a scale curve between plain and velocity-shaped goes through the
// base interface: each kind builds keys of its own at the other's keys, so a
// round trip keeps every key's frame and value, and the plain curve's
// handles follow the slope of what it was built from.
TEST(CurveConversionTests, ConvertFromKeepsTheKeysAcrossKinds)
{
    std::unique_ptr<CSpline> original(StraightSpline({{0, 1.0}, {4, 3.0}, {10, 2.0}}));
    auto velocityBased = std::make_unique<CVelocityBased>();
    velocityBased->SetShape(StraightSpline({{0, 0.0}, {10, 100.0}}));
    CFunctionBase* const shape = velocityBased->GetShape();
    CFunctionBase& asVelocity = *velocityBased;
    asVelocity.ConvertFrom(*original);
    // Converting rebuilds the keys but keeps the same shape object.
    EXPECT_EQ(velocityBased->GetShape(), shape);
    CSpline back;
    static_cast<CFunctionBase&>(back).ConvertFrom(asVelocity);
    ASSERT_EQ(velocityBased->GetPointList().size(), 3u);
    ASSERT_EQ(back.GetPointList().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const CFunctionPoint* want = original->GetPointList()[i];
        for (const CFunctionBase* converted : {static_cast<const CFunctionBase*>(velocityBased.get()),
                                               static_cast<const CFunctionBase*>(&back)}) {
            EXPECT_EQ(converted->GetPointList()[i]->GetX(), want->GetX()) << i;
            EXPECT_EQ(converted->GetPointList()[i]->GetY(), want->GetY()) << i;
            EXPECT_EQ(converted->GetPointList()[i]->GetId(), static_cast<int16_t>(i));
        }
        // Keys on the velocity-shaped curve carry no handles.
        EXPECT_EQ(velocityBased->GetPointList()[i]->GetOutHandle(), nullptr);
    }
    // The velocity-shaped segments are straight here (a straight shape), so
    // the rebuilt spline follows the same straight lines.
    for (double f = 0.0; f <= 10.0; f += 0.5)
        EXPECT_NEAR(back.Evaluate(f), original->Evaluate(f), 0.05) << f;

    // A curve kind of no conversion of its own takes a plain copy.
    CScaleFunctionAdapter adapter(&back);
    // The adapter has no conversion of its own, so the copy lands in the adapted spline back,
    // whose saved bytes then match the original.
    static_cast<CFunctionBase&>(adapter).ConvertFrom(*original);
    EXPECT_EQ(SavedBytes(back), SavedBytes(*original));
}

class PathAdapterTests : public ::testing::Test {
protected:
    // The path runs from (1, 0, 5) at frame 0 to (3, 10, 5) at frame 10, and the adapter is given
    // coordinate 1, the Y values 0 to 10.
    PathAdapterTests() : path(0, C3DPoint(1, 0, 5), 10, C3DPoint(3, 10, 5), nullptr), adapter(1, &path) {}
    C3DInterpolation path;
    C3DFunctionAdapter adapter;
};

TEST_F(PathAdapterTests, ShowsOneCoordinateOfThePath)
{
    // The adapter matches the path's own Y even outside the keyed frames.
    for (double f = -1.0; f <= 11.0; f += 0.5)
        EXPECT_EQ(adapter.Evaluate(f), path.GetPositionAt(f).GetY()) << f;
    const auto& keys = adapter.GetPoints();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0]->GetX(), 0.0);
    EXPECT_EQ(keys[0]->GetY(), 0.0);
    EXPECT_EQ(keys[1]->GetX(), 10.0);
    EXPECT_EQ(keys[1]->GetY(), 10.0);
    EXPECT_EQ(keys[1]->GetId(), 1);
    // Adapter keys expose frame and coordinate only, with no handles (null out handle, in-handle
    // id -1).
    EXPECT_EQ(keys[1]->GetOutHandle(), nullptr);
    EXPECT_EQ(keys[1]->GetInHandleId(), -1);
    // An adapter given coordinate 7 evaluates to 0.0.
    EXPECT_EQ(C3DFunctionAdapter(7, &path).Evaluate(5.0), 0.0);

    CDiscretizedCurve polyline;
    // With step 0.0 the polyline holds just the two key points.
    adapter.Discretize(polyline, 0.0);
    ASSERT_EQ(polyline.GetPoints().size(), 2u);
    EXPECT_EQ(polyline.GetPoints()[1].GetX(), 10.0);
    EXPECT_EQ(polyline.GetPoints()[1].GetY(), 10.0);
}

TEST_F(PathAdapterTests, SettingAValueMovesOnlyThatCoordinate)
{
    (void)adapter.GetPoints();
    double value = 4.0, frame = -5.0;
    // Only the key's Y changes; X, Z and time stay. The frame argument is overwritten with the
    // key's own frame, 10, whatever was passed.
    adapter.SetPointValue(1, value, frame);
    EXPECT_EQ(frame, 10.0);
    const C3DFunctionPoint* key = path.GetPoints()[1];
    EXPECT_EQ(key->GetX(), 3.0f);
    EXPECT_EQ(key->GetY(), 4.0f);
    EXPECT_EQ(key->GetZ(), 5.0f);
    EXPECT_EQ(key->GetTime(), 10.0);
    EXPECT_EQ(adapter.GetPointList()[1]->GetY(), 4.0);

    // Every key's Y is offset by 2, so key 0 moves from 0 to 2 while its X stays 1.
    adapter.OffsetValues(2.0);
    EXPECT_EQ(path.GetPoints()[0]->GetY(), 2.0f);
    EXPECT_EQ(path.GetPoints()[0]->GetX(), 1.0f);

    adapter.AddPoint(5.0, -7.0);
    ASSERT_EQ(path.GetPoints().size(), 3u);
    EXPECT_EQ(path.GetPoints()[1]->GetY(), -7.0f);
    // The new key gets the given Y and an X taken from the path at frame 5, halfway between 1 and
    // 3.
    EXPECT_EQ(path.GetPoints()[1]->GetX(), 2.0f);
    EXPECT_TRUE(adapter.FindPointAtFrame(5.0));
    EXPECT_EQ(adapter.FindPointIndexAtFrame(5.0), 1);
    adapter.RemovePoint(1);
    EXPECT_EQ(path.GetPoints().size(), 2u);

    // The colour is stored on the path, and the adapter reads it back from there.
    adapter.SetCurveColour(0x11223344u);
    EXPECT_EQ(path.GetCurveColour(), 0x11223344u);
    EXPECT_EQ(adapter.GetCurveColour(), 0x11223344u);
    // Key 0 reports locked in time; an index with no key, such as 9, reports false.
    EXPECT_TRUE(adapter.IsPointLockedInTime(0));
    EXPECT_FALSE(adapter.IsPointLockedInTime(9));

    // Shapes and flattening do not reach a path.
    const auto bytes = SavedBytes(path);
    // Setting all values, applying a shape and changing the length all leave the path's saved
    // bytes unchanged.
    adapter.SetAllValues(0.0);
    adapter.ApplyShape(3);
    adapter.SetLength(40);
    EXPECT_EQ(SavedBytes(path), bytes);
    // Handle moves return a point with X 0 on a path.
    EXPECT_EQ(adapter.MoveHandle(1, 3.0, 3.0).GetX(), 0.0);
}

TEST_F(PathAdapterTests, CloneCopiesThePath)
{
    (void)adapter.GetPoints();
    std::unique_ptr<CFunctionBase> clone(adapter.Clone(1));
    auto* copy = static_cast<C3DFunctionAdapter*>(clone.get());
    std::unique_ptr<C3DFunction> ownedPath(copy->GetPath());
    // The clone holds its own copy of the path, with the same saved bytes. Editing the copy leaves
    // the original key's Y at 0.
    EXPECT_NE(copy->GetPath(), &path);
    EXPECT_EQ(SavedBytes(*copy->GetPath()), SavedBytes(path));
    EXPECT_EQ(copy->GetPointList().size(), 2u);
    double value = 9.0, frame = 0.0;
    copy->SetPointValue(0, value, frame);
    EXPECT_EQ(path.GetPoints()[0]->GetY(), 0.0f);
}

TEST(ValueAdapterTests, FieldOfViewStaysBetween10And150)
{
    std::unique_ptr<CSpline> fov(StraightSpline({{0, 40.0}, {10, 40.0}}));
    CFOVFunctionAdapter adapter(fov.get());
    struct Case {
        double asked, kept;
    };
    // Values are held between 10 and 150: 5 becomes 10 and 200 becomes 150. The held value is
    // returned through the argument and stored in the key, and the frame comes back as the key's
    // frame, 10.
    for (const Case& c : {Case{5.0, 10.0}, Case{200.0, 150.0}, Case{90.0, 90.0}}) {
        double value = c.asked, frame = 0.0;
        adapter.SetPointValue(1, value, frame);
        EXPECT_EQ(value, c.kept) << c.asked;
        EXPECT_EQ(KeyOf(*fov, 1)->GetY(), c.kept) << c.asked;
        EXPECT_EQ(frame, 10.0);
    }
    EXPECT_EQ(adapter.Evaluate(10.0), 90.0);
    EXPECT_EQ(adapter.GetPoints().size(), 2u);
    EXPECT_FALSE(adapter.FindPointAtFrame(0.0));
    EXPECT_EQ(adapter.GetPointList().size(), 0u);

    std::unique_ptr<CSpline> scale(StraightSpline({{0, 1.0}, {10, 1.0}}));
    CScaleFunctionAdapter scaleAdapter(scale.get());
    double value = -3.0, frame = 0.0;
    // The scale adapter holds nothing, so a negative value such as -3 is stored as asked.
    scaleAdapter.SetPointValue(0, value, frame);
    EXPECT_EQ(KeyOf(*scale, 0)->GetY(), -3.0);
}

class VelocityAdapterTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The keys rise 0, 40, 60, 100 at frames 0, 5, 10, 15, so every key lies between its
        // neighbours.
        velocity.reset(StraightSpline({{0, 0.0}, {5, 40.0}, {10, 60.0}, {15, 100.0}}));
        adapter = std::make_unique<CVelocityFunctionAdapter>(velocity.get());
    }
    // Returns the value after the adapter has adjusted it.
    double Set(int16_t id, double value)
    {
        double frame = 0.0;
        adapter->SetPointValue(id, value, frame);
        return value;
    }
    std::unique_ptr<CSpline> velocity;
    std::unique_ptr<CVelocityFunctionAdapter> adapter;
};

TEST_F(VelocityAdapterTests, ValueRuleTable)
{
    struct Case {
        int16_t id;
        double asked, kept;
    };
    // The end keys keep 0 and 100 whatever is asked. Key 1 stays between 0 and 60: 0 becomes 0.01
    // and 80 becomes 60. Key 2 stays between 40 and 100: 10 becomes 40, 99.999 becomes 99.99, and
    // 50 is kept.
    const Case cases[] = {{0, 40.0, 0.0}, {3, 40.0, 100.0}, {1, 0.0, 0.01}, {1, 80.0, 60.0}, {2, 10.0, 40.0},
                          {2, 99.999, 99.99}, {2, 50.0, 50.0}};
    for (const Case& c : cases) {
        // SetUp is called again to rebuild the curve and adapter, so each case starts from the
        // same keys.
        SetUp();
        EXPECT_EQ(Set(c.id, c.asked), c.kept) << c.id << " " << c.asked;
        EXPECT_EQ(KeyOf(*velocity, static_cast<size_t>(c.id))->GetY(), c.kept);
        // Never falling: every handle lies between its key and the neighbour.
        for (size_t k = 0; k + 1 < 4; ++k) {
            EXPECT_GE(KeyOf(*velocity, k + 1)->GetY(), KeyOf(*velocity, k)->GetY());
            EXPECT_GE(KeyOf(*velocity, k + 1)->GetInHandle()->GetY(), KeyOf(*velocity, k)->GetY() - 1e-9);
            EXPECT_LE(KeyOf(*velocity, k)->GetOutHandle()->GetY(), KeyOf(*velocity, k + 1)->GetY() + 1e-9);
        }
    }
    SetUp();
    Set(1, 80.0);
    // Raising key 1 to 60 makes it equal to key 2, and key 2's mode then reads kCurveModeG0.
    EXPECT_EQ(KeyOf(*velocity, 2)->GetMode(), kCurveModeG0);
}

TEST_F(VelocityAdapterTests, FlatteningIsRefused)
{
    const auto bytes = SavedBytes(*velocity);
    // Neither setting all values nor flattening a segment changes the curve's saved bytes.
    adapter->SetAllValues(50.0);
    adapter->FlattenSegment(1, 50.0);
    EXPECT_EQ(SavedBytes(*velocity), bytes);
}

TEST_F(VelocityAdapterTests, HandlesStayBetweenTheirKeyAndTheNeighbour)
{
    // Key 1 (40) has neighbours 0 and 60: its outgoing handle (kind 3) may
    // not rise above 60, its incoming one (kind 2) not fall below 0.
    const C2DPoint high = adapter->MoveHandle(3, 6.0, 95.0);
    EXPECT_LE(high.GetY(), 60.0);
    EXPECT_EQ(KeyOf(*velocity, 1)->GetOutHandle()->GetY(), high.GetY());
    const C2DPoint low = adapter->MoveHandle(2, 4.0, -30.0);
    EXPECT_GE(low.GetY(), 0.0);
    EXPECT_EQ(KeyOf(*velocity, 1)->GetY(), 40.0);
    // An unknown handle id returns a point with X -1 and moves nothing.
    EXPECT_EQ(adapter->MoveHandle(42, 1.0, 1.0).GetX(), -1.0);
}

TEST_F(VelocityAdapterTests, AnAddedKeyKeepsItsHandlesInside)
{
    // The new key at frame 7 sits between the keys at 40 and 60 and becomes key 2.
    adapter->AddPoint(7.0, 55.0);
    ASSERT_EQ(velocity->GetPoints().size(), 5u);
    const CFunctionPoint* key = KeyOf(*velocity, 2);
    EXPECT_EQ(key->GetX(), 7.0);
    EXPECT_GE(key->GetInHandle()->GetY(), KeyOf(*velocity, 1)->GetY());
    EXPECT_LE(key->GetOutHandle()->GetY(), KeyOf(*velocity, 3)->GetY());
    // The neighbouring keys' handles are pulled in as well, so none passes the new value of 55.
    EXPECT_LE(KeyOf(*velocity, 1)->GetOutHandle()->GetY(), 55.0);
    EXPECT_GE(KeyOf(*velocity, 3)->GetInHandle()->GetY(), 55.0);
}

} // namespace
