// Value splines and what every value curve inherits: evaluation, rescaling,
// inversion, key editing, handles and shapes, and the stored form.

#include "support/CurveTestSupport.h"

#include "Curves/CDiscretizedCurve.h"
#include "Curves/CFunctionPointMode.h"
#include "Curves/CSpline.h"
#include "Curves/CSplinePoint.h"
#include "Curves/CVelocityBased.h"
#include "Curves/CVelocityBasedPoint.h"
#include "Curves/SP_FunctionAccessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The ease of CSpline(0, 0, 9, 100): x(t) = 9t, y(t) = 100(3t^2 - 2t^3).
double EaseAt(double frame)
{
    // t is the curve parameter because x(t) = 9t; frame 3 gives t = 1/3 and 100 × (3/9 − 2/27) ≈
    // 25.93, which the tests compare against within 0.01.
    const double t = frame / 9.0;
    return 100.0 * (3.0 * t * t - 2.0 * t * t * t);
}

// A spline through (frame, value) pairs, made with AddPoint on a straight line.
std::unique_ptr<CSpline> SplineThrough(const std::vector<std::pair<int, double>>& keys)
{
    // The constructor takes the first and last pairs, and the loop adds only the pairs between
    // them, in order. The vector needs at least one pair; with a single pair, front and back are
    // the same key.
    auto spline = std::make_unique<CSpline>(keys.front().first, keys.front().second, keys.back().first, keys.back().second);
    for (size_t i = 1; i + 1 < keys.size(); ++i)
        spline->AddPoint(keys[i].first, keys[i].second);
    return spline;
}

// The test checks exact values at both keys and held values outside [0, 9]. It checks easing at
// the thirds, a non-decreasing rise sampled every quarter frame, and flat handles at a third of
// the span. The outer handles, the first key's incoming and the last key's outgoing, carry −1.
TEST(ValueSplineTests, TwoKeySplineEasesBetweenItsKeysAndHoldsOutside)
{
    CSpline spline(0, 0.0, 9, 100.0);
    EXPECT_EQ(spline.Evaluate(0.0), 0.0);
    EXPECT_EQ(spline.Evaluate(9.0), 100.0);
    EXPECT_EQ(spline.Evaluate(25.0), 100.0);
    EXPECT_EQ(spline.Evaluate(-4.0), 0.0);
    EXPECT_NEAR(spline.Evaluate(3.0), EaseAt(3.0), 0.01);
    EXPECT_NEAR(spline.Evaluate(6.0), EaseAt(6.0), 0.01);
    // Starting below the curve's minimum of 0 lets the first sample pass EXPECT_GE.
    double previous = -1.0;
    for (double f = 0.0; f <= 9.0; f += 0.25) {
        EXPECT_GE(spline.Evaluate(f), previous) << f;
        previous = spline.Evaluate(f);
    }
    const CFunctionPoint* first = KeyOf(spline, 0);
    const CFunctionPoint* last = KeyOf(spline, 1);
    EXPECT_EQ(first->GetOutHandle()->GetX(), 3.0);
    EXPECT_EQ(first->GetOutHandle()->GetY(), 0.0);
    EXPECT_EQ(last->GetInHandle()->GetX(), 6.0);
    EXPECT_EQ(last->GetInHandle()->GetY(), 100.0);
    EXPECT_EQ(first->GetInHandle()->GetX(), -1.0);
    EXPECT_EQ(last->GetOutHandle()->GetY(), -1.0);
    // The length counts frames 0 through 9, so the last frame plus one gives 10.
    EXPECT_EQ(spline.GetLength(), 10);
}

TEST(ValueSplineTests, AddingAKeyOnTheCurveKeepsItsShape)
{
    CSpline spline(0, 0.0, 9, 100.0);
    std::vector<double> before;
    for (double f = 0.0; f <= 9.0; f += 0.5)
        before.push_back(spline.Evaluate(f));
    // The value is taken from Evaluate, so the new key lies on the old curve and the samples stay
    // within 0.02.
    spline.AddPoint(4.0, spline.Evaluate(4.0));
    ASSERT_EQ(spline.GetPoints().size(), 3u);
    size_t i = 0;
    for (double f = 0.0; f <= 9.0; f += 0.5, ++i)
        EXPECT_NEAR(spline.Evaluate(f), before[i], 0.02) << f;
    EXPECT_NEAR(spline.Evaluate(4.0), EaseAt(4.0), 0.02);

    // Ends and existing keys take no new key.
    for (double frame : {0.0, 9.0, 4.0, -1.0, 10.0}) {
        spline.AddPoint(frame, 50.0);
        EXPECT_EQ(spline.GetPoints().size(), 3u) << frame;
    }
}

// Key k has id k, incoming handle id 2k and outgoing handle id 2k+1. After RemovePoint(1) the key
// from frame 6 moves to index 1, and all ids follow the new positions again.
TEST(ValueSplineTests, IdsAndHandleKindsFollowThePositions)
{
    auto spline = SplineThrough({{0, 0.0}, {3, 5.0}, {6, 2.0}, {9, 7.0}});
    ASSERT_EQ(spline->GetPoints().size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(KeyOf(*spline, k)->GetId(), static_cast<int16_t>(k));
        EXPECT_EQ(KeyOf(*spline, k)->GetInHandleId(), static_cast<int16_t>(2 * k));
        EXPECT_EQ(KeyOf(*spline, k)->GetOutHandleId(), static_cast<int16_t>(2 * k + 1));
    }
    spline->RemovePoint(1);
    ASSERT_EQ(spline->GetPoints().size(), 3u);
    EXPECT_EQ(KeyOf(*spline, 1)->GetX(), 6.0);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(KeyOf(*spline, k)->GetId(), static_cast<int16_t>(k));
        EXPECT_EQ(KeyOf(*spline, k)->GetInHandleId(), static_cast<int16_t>(2 * k));
        EXPECT_EQ(KeyOf(*spline, k)->GetOutHandleId(), static_cast<int16_t>(2 * k + 1));
    }
    // The end keys stay, and so do both keys of a two-key spline.
    spline->RemovePoint(0);
    // In a three-key spline, indices 0 and 2 are the end keys, so neither call removes anything.
    spline->RemovePoint(2);
    EXPECT_EQ(spline->GetPoints().size(), 3u);
    CSpline two(0, 0.0, 9, 1.0);
    two.RemovePoint(1);
    EXPECT_EQ(two.GetPoints().size(), 2u);
}

TEST(ValueSplineTests, KeyOnAnInnerKeyEvaluatesToItsValue)
{
    auto spline = SplineThrough({{0, 0.0}, {4, 30.0}, {9, 10.0}});
    // EXPECT_EQ rather than NEAR: at an inner key's own frame, Evaluate returns the stored value
    // exactly.
    EXPECT_EQ(spline->Evaluate(4.0), 30.0);
}

// The inner key has index 1, so its outgoing handle has id 3 (2·1+1); that is the id the
// MoveHandle tests pass.
class HandleMoveTests : public ::testing::Test {
protected:
    // Keys at 0, 4.5 and 9; the inner key's handles are symmetric about it.
    void SetUp() override
    {
        spline = std::make_unique<CSpline>(0, 0.0, 9, 100.0);
        spline->AddPoint(4.5, 50.0);
        inner = KeyOf(*spline, 1);
    }
    double Distance(const CUIControlPoint* h) const
    {
        // This is the straight-line distance from a handle to the inner key, in frame and value
        // units together.
        return std::hypot(h->GetX() - inner->GetX(), h->GetY() - inner->GetY());
    }
    // The cross product of the two handle directions: 0 when in line.
    double Cross() const
    {
        const CUIControlPoint* in = inner->GetInHandle();
        const CUIControlPoint* out = inner->GetOutHandle();
        return (in->GetX() - inner->GetX()) * (out->GetY() - inner->GetY()) -
               (in->GetY() - inner->GetY()) * (out->GetX() - inner->GetX());
    }
    std::unique_ptr<CSpline> spline;
    // This points into the spline's key list and stays valid only while that key remains in the
    // spline.
    CFunctionPoint* inner = nullptr;
};

TEST_F(HandleMoveTests, G0MovesOneHandleAndClampsItsFrame)
{
    inner->SetMode(kCurveModeG0);
    const double inX = inner->GetInHandle()->GetX(), inY = inner->GetInHandle()->GetY();
    // MoveHandle returns where the handle actually ended. In G0 mode that is the requested point,
    // while the opposite handle stays put.
    const C2DPoint ended = spline->MoveHandle(3, 5.5, 70.0);
    EXPECT_EQ(ended.GetX(), 5.5);
    EXPECT_NEAR(ended.GetY(), 70.0, 1e-4);
    EXPECT_EQ(inner->GetInHandle()->GetX(), inX);
    EXPECT_EQ(inner->GetInHandle()->GetY(), inY);
    // Past the next key's incoming handle the frame stops there.
    const double bound = KeyOf(*spline, 2)->GetInHandle()->GetX();
    // A frame far past the next key's incoming handle stops exactly at that handle's frame.
    EXPECT_EQ(spline->MoveHandle(3, 50.0, 70.0).GetX(), bound);
    // An id that names no handle gives a point with frame −1.
    EXPECT_EQ(spline->MoveHandle(99, 1.0, 1.0).GetX(), -1.0);
}

TEST_F(HandleMoveTests, G1KeepsTheHandlesInLineAndTheOppositeLength)
{
    inner->SetMode(kCurveModeG1);
    const double oppositeLength = Distance(inner->GetInHandle());
    // In G1 mode the opposite handle turns to stay in line but keeps the length it had before the
    // move.
    spline->MoveHandle(3, 5.5, 70.0);
    EXPECT_NEAR(Cross(), 0.0, 1e-3);
    EXPECT_NEAR(Distance(inner->GetInHandle()), oppositeLength, 1e-4);
    // Cross is also 0 when both handles lie on the same side of the key, so this frame check pins
    // the incoming handle before the key.
    EXPECT_LT(inner->GetInHandle()->GetX(), inner->GetX());
}

TEST_F(HandleMoveTests, C1KeepsTheHandlesInLineAtEqualDistances)
{
    inner->SetMode(kCurveModeC1);
    // In C1 mode both direction and distance are matched, and the key's mode is left as C1.
    spline->MoveHandle(3, 5.0, 80.0);
    EXPECT_NEAR(Cross(), 0.0, 1e-3);
    EXPECT_NEAR(Distance(inner->GetInHandle()), Distance(inner->GetOutHandle()), 1e-4);
    EXPECT_EQ(inner->GetMode(), kCurveModeC1);
}

TEST(ValueSplineTests, PickHandleNeedsToBeWithinATenth)
{
    CSpline spline(0, 0.0, 9, 100.0);
    // The outgoing handle sits at (3, 0) with id 1. Exactly 0.1 away in frame gives 0 here, not 1.
    EXPECT_EQ(spline.PickHandle(3.1, 0.0), 0);
    // This point is about 0.127 away in a straight line yet picks id 1. The samples fit a check
    // that each coordinate lies strictly within 0.1.
    EXPECT_EQ(spline.PickHandle(3.09, 0.09), 1);
    EXPECT_EQ(spline.PickHandle(6.0, 99.95), 2);
}

TEST(ValueSplineTests, PresetShapesPlaceTheSegmentHandles)
{
    // Each case gives a shape code, the expected outgoing handle of key 0 and incoming handle of
    // key 1, and whether ApplyShape leaves key 0 in G0. In shape 0, for example, the handles sit
    // at thirds of the chord, (3, 33.3) and (6, 66.7).
    struct Case {
        int shape;
        double outX, outY, inX, inY;
        bool forcesG0;
    };
    // Segment (0, 0) to (9, 100).
    const Case cases[] = {
        {0, 3.0, 100.0 / 3, 6.0, 200.0 / 3, false}, {1, 2.25, 0.0, 6.75, 100.0, false},
        {2, 4.5, 0.0, 4.5, 100.0, false},           {3, 0.0, 100.0, 0.9, 100.0, true},
        {4, 8.1, 0.0, 9.0, 0.0, true},              {5, 0.0, 25.0, 9.0, 75.0, true},
        {6, 0.0, 50.0, 9.0, 50.0, true},
    };
    for (const Case& c : cases) {
        CSpline spline(0, 0.0, 9, 100.0);
        // Both keys start in C1, so the forcesG0 column shows whether the shape itself changed the
        // mode.
        KeyOf(spline, 0)->SetMode(kCurveModeC1);
        KeyOf(spline, 1)->SetMode(kCurveModeC1);
        spline.ApplyShape(c.shape);
        const CFunctionPoint* a = KeyOf(spline, 0);
        const CFunctionPoint* b = KeyOf(spline, 1);
        EXPECT_NEAR(a->GetOutHandle()->GetX(), c.outX, 1e-9) << c.shape;
        EXPECT_NEAR(a->GetOutHandle()->GetY(), c.outY, 1e-9) << c.shape;
        EXPECT_NEAR(b->GetInHandle()->GetX(), c.inX, 1e-9) << c.shape;
        EXPECT_NEAR(b->GetInHandle()->GetY(), c.inY, 1e-9) << c.shape;
        EXPECT_EQ(a->GetMode() == kCurveModeG0, c.forcesG0) << c.shape;
        // For one segment every shape makes both keys "G0".
        CSpline one(0, 0.0, 9, 100.0);
        KeyOf(one, 0)->SetMode(kCurveModeC1);
        // Segment index 1 reaches the only segment here, the one whose start is key 0. Through
        // this call every code leaves key 0 in G0.
        one.ApplyShapeToSegment(1, c.shape);
        EXPECT_NEAR(KeyOf(one, 0)->GetOutHandle()->GetY(), c.outY, 1e-9) << c.shape;
        EXPECT_EQ(KeyOf(one, 0)->GetMode(), kCurveModeG0) << c.shape;
    }
    CSpline straight(0, 0.0, 9, 90.0);
    straight.ApplyShape(0);
    for (double f = 0.0; f <= 9.0; f += 0.75)
        EXPECT_NEAR(straight.Evaluate(f), 10.0 * f, 1e-3) << f;
    straight.ApplyShape(7);
    // Code 7 has no row in the table; the test checks only that the straight line's midpoint still
    // reads 45.
    EXPECT_NEAR(straight.Evaluate(4.5), 45.0, 1e-3);
}

TEST(ValueSplineTests, FlatteningSetsKeysAndSegmentHandles)
{
    auto spline = SplineThrough({{0, 0.0}, {4, 30.0}, {9, 10.0}});
    // Segment 0 joins keys 0 and 1. Both keys take value 12, and the span between them evaluates
    // flat at 12.
    spline->FlattenSegment(0, 12.0);
    EXPECT_EQ(KeyOf(*spline, 0)->GetY(), 12.0);
    EXPECT_EQ(KeyOf(*spline, 1)->GetY(), 12.0);
    EXPECT_NEAR(spline->Evaluate(2.0), 12.0, 1e-4);
    spline->SetAllValues(3.0);
    for (double f = -1.0; f <= 10.0; f += 0.5)
        EXPECT_NEAR(spline->Evaluate(f), 3.0, 1e-4);
    // SetAllValues makes the curve 3 everywhere, even outside the keys, yet the outer handle keeps
    // its −1.
    EXPECT_EQ(KeyOf(*spline, 0)->GetInHandle()->GetY(), -1.0);
}

TEST(ValueSplineTests, SettingAValueMovesTheKeyAndItsHandles)
{
    CSpline spline(0, 0.0, 9, 100.0);
    double value = 40.0, frame = -5.0;
    // The frame argument is an out-parameter: it receives the key's frame, so −5 becomes 9.
    spline.SetPointValue(1, value, frame);
    EXPECT_EQ(frame, 9.0);
    EXPECT_EQ(KeyOf(spline, 1)->GetY(), 40.0);
    EXPECT_EQ(KeyOf(spline, 1)->GetInHandle()->GetY(), 40.0);
    // The last key drops from 100 to 40 (−60), so its incoming handle goes from 100 to 40 and its
    // outer handle from −1 to −61.
    EXPECT_EQ(KeyOf(spline, 1)->GetOutHandle()->GetY(), -61.0);
}

TEST(ValueSplineTests, CloneAndBuildFromAnotherCurve)
{
    auto spline = SplineThrough({{0, 0.0}, {4, 30.0}, {9, 10.0}});
    // Clone(1) gives a copy that saves to the same bytes, while Clone(0) gives a curve with no
    // keys.
    std::unique_ptr<CFunctionBase> copy(spline->Clone(1));
    EXPECT_EQ(SavedBytes(*copy), SavedBytes(*spline));
    std::unique_ptr<CFunctionBase> empty(spline->Clone(0));
    EXPECT_TRUE(empty->GetPoints().empty());

    CSpline straight(0, 0.0, 9, 90.0);
    straight.ApplyShape(0);
    CSpline rebuilt;
    // Building from another curve keeps its evaluation. It numbers the handle ids 0–3, and the
    // last key's outgoing handle gets frame 0 rather than the −1 of a constructed spline.
    rebuilt.BuildFromFunction(straight);
    for (double f = 0.0; f <= 9.0; f += 0.75)
        EXPECT_NEAR(rebuilt.Evaluate(f), 10.0 * f, 1e-3) << f;
    EXPECT_EQ(KeyOf(rebuilt, 0)->GetInHandleId(), 0);
    EXPECT_EQ(KeyOf(rebuilt, 0)->GetOutHandleId(), 1);
    EXPECT_EQ(KeyOf(rebuilt, 1)->GetInHandleId(), 2);
    EXPECT_EQ(KeyOf(rebuilt, 1)->GetOutHandleId(), 3);
    EXPECT_EQ(KeyOf(rebuilt, 1)->GetOutHandle()->GetX(), 0.0);
}

TEST(ValueSplineTests, StoredFormIs32BytesPerKeyOutgoingHandleFirst)
{
    const CSpline spline(0, 0.0, 9, 100.0);
    // The stored form is a u32 key count, then for each key a 12-byte record (frame and value as
    // floats, mode and id as int16) followed by two 10-byte handles. The outgoing handle comes
    // first, and each handle's int16 equals its handle id.
    const auto expected = CurveBytes()
                              .u32(2)
                              .key(0.0f, 0.0f, 0, 0).handle(3.0f, 0.0f, 1).handle(-1.0f, -1.0f, 0)
                              .key(9.0f, 100.0f, 0, 1).handle(-1.0f, -1.0f, 3).handle(6.0f, 100.0f, 2)
                              .bytes;
    // 12 + 10 + 10 = 32 bytes per key; two keys plus the count make 68.
    ASSERT_EQ(expected.size(), 4u + 2 * 32);
    EXPECT_EQ(SavedBytes(spline), expected);
    auto loaded = LoadedFrom<CSpline>(expected);
    EXPECT_EQ(SavedBytes(*loaded), expected);
    EXPECT_NEAR(loaded->Evaluate(3.0), EaseAt(3.0), 0.01);
    // The stored bytes hold no colour, yet the loaded handle carries 0xFF000000.
    EXPECT_EQ(KeyOf(*loaded, 0)->GetOutHandle()->GetColour(), 0xFF000000u);

    // Tagged, through the registry.
    AnimationSet_RegisterPersistentTypes();
    auto archive = NewMemoryArchive();
    archive->WriteObject(&spline);
    const auto tagged = WrittenBytes(*archive);
    // The tag's first two bytes, read little-endian, give 300.
    EXPECT_EQ(tagged[0] | tagged[1] << 8, 300);
    auto reader = ArchiveOver(tagged);
    std::unique_ptr<CPersistentObjBase> object(reader->ReadNewObject());
    ASSERT_TRUE(dynamic_cast<CSpline*>(object.get()));
}

TEST(ValueSplineTests, PlainKeysStoreTwelveBytes)
{
    // CVelocityBased keys have no handles, so each stores only the 12-byte key record, and mode 2
    // round-trips.
    const auto bytes = CurveBytes().u32(2).key(0.0f, 1.5f, 0, 0).key(10.0f, 2.25f, 2, 1).bytes;
    auto curve = LoadedFrom<CVelocityBased>(bytes);
    ASSERT_EQ(curve->GetPoints().size(), 2u);
    EXPECT_EQ(KeyOf(*curve, 1)->GetMode(), 2);
    EXPECT_EQ(SavedBytes(*curve), bytes);
}

TEST(ValueSplineTests, KeysReportTheirModesAndCopyWithoutHandles)
{
    CSplinePoint key(1.0, 2.0);
    const auto modes = key.GetModes();
    // A spline key offers exactly three modes: codes 0, 1 and 2, labelled G0, G1 and C1.
    ASSERT_EQ(modes.size(), 3u);
    const char* labels[] = {"G0", "G1", "C1"};
    for (int16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(modes[static_cast<size_t>(i)].GetCode(), i);
        EXPECT_STREQ(modes[static_cast<size_t>(i)].GetLabel().c_str(), labels[i]);
    }
    EXPECT_TRUE(CVelocityBasedPoint().GetModes().empty());
    CSplinePoint other(5.0, 6.0);
    other.SetMode(2);
    other.SetId(7);
    other.GetOutHandle()->Set(9.0, 9.0);
    key.GetOutHandle()->Set(1.5, 2.5);
    // Assign copies frame, mode and id from the other key but leaves this key's outgoing handle at
    // (1.5, 2.5), not (9, 9).
    key.Assign(other);
    EXPECT_EQ(key.GetX(), 5.0);
    EXPECT_EQ(key.GetMode(), 2);
    EXPECT_EQ(key.GetId(), 7);
    EXPECT_EQ(key.GetOutHandle()->GetX(), 1.5);
    // A velocity-based key has neither modes nor an incoming handle.
    EXPECT_EQ(CVelocityBasedPoint().GetInHandle(), nullptr);
}

// Keys at the given frames with values equal to the frames.
std::unique_ptr<CSpline> KeysAt(const std::vector<double>& frames)
{
    auto spline = std::make_unique<CSpline>();
    auto& keys = spline->GetPoints();
    for (size_t i = 0; i < frames.size(); ++i) {
        // Keys are pushed straight into the point list. Each gets its position as its id, and its
        // value equals its frame.
        auto* key = new CSplinePoint(frames[i], frames[i]);
        key->SetId(static_cast<int16_t>(i));
        keys.push_back(key);
    }
    // Shape 0 straightens every segment; RenumberPoints then gives the handles ids that follow the
    // positions.
    spline->ApplyShape(0);
    spline->RenumberPoints();
    return spline;
}

TEST(FunctionCurveTests, GetLengthTruncatesThePastLastFrame)
{
    auto spline = KeysAt({0.0, 47.6});
    // 47.6 truncates to frame 47, so the length is 48.
    EXPECT_EQ(spline->GetLength(), 48);
}

TEST(FunctionCurveTests, SetLengthRescalesAndMergesKeysOnOneFrame)
{
    auto spline = KeysAt({0.0, 1.0, 2.0, 10.0});
    // The frames scale by (3 − 1) / 10 = 0.2: 0, 1, 2, 10 become 0, 0.2, 0.4, 2. The first three
    // land on frame 0 and merge into one key.
    spline->SetLength(3);
    ASSERT_EQ(spline->GetPoints().size(), 2u);
    EXPECT_EQ(KeyOf(*spline, 0)->GetX(), 0.0);
    EXPECT_EQ(KeyOf(*spline, 1)->GetX(), 2.0);
    // The last key survives with its own value.
    EXPECT_EQ(KeyOf(*spline, 1)->GetY(), 10.0);

    auto stretched = KeysAt({0.0, 5.0, 10.0});
    const double handle = KeyOf(*stretched, 0)->GetOutHandle()->GetX();
    // The factor is (21 − 1) / 10 = 2. Keys 5 and 10 move to 10 and 20, and handle frames double
    // with them.
    stretched->SetLength(21);
    EXPECT_EQ(KeyOf(*stretched, 1)->GetX(), 10.0);
    EXPECT_EQ(KeyOf(*stretched, 2)->GetX(), 20.0);
    EXPECT_NEAR(KeyOf(*stretched, 0)->GetOutHandle()->GetX(), 2.0 * handle, 1e-12);

    for (int frames : {0, 1}) {
        auto same = KeysAt({0.0, 3.0, 7.0});
        const auto bytes = SavedBytes(*same);
        // A length of 0 or 1 changes not one stored byte.
        same->SetLength(frames);
        EXPECT_EQ(SavedBytes(*same), bytes) << frames;
    }
}

TEST(FunctionCurveTests, SetLengthOfKeysWithinOneFrameChangesNothing)
{
    // Both ends truncate to frame 0: no span to scale by.
    auto spline = KeysAt({0.2, 0.7});
    const auto bytes = SavedBytes(*spline);
    spline->SetLength(10);
    EXPECT_EQ(SavedBytes(*spline), bytes);
}

TEST(FunctionCurveTests, FindFrameForValueRisingFallingAndMissing)
{
    CSpline rising(0, 0.0, 10, 100.0);
    rising.ApplyShape(0);
    CDiscretizedCurve polyline;
    // A straight line from 0 to 100 over 10 frames reaches 25 at frame 2.5. The call fills the
    // polyline with 36 points.
    EXPECT_NEAR(rising.FindFrameForValue(25.0, polyline, 0.0), 2.5, 1e-9);
    EXPECT_EQ(polyline.GetPoints().size(), 36u);
    // The search starts from the given frame, here 6, and finds 75 at 7.5.
    EXPECT_NEAR(rising.FindFrameForValue(75.0, polyline, 6.0), 7.5, 1e-9);
    // A value the curve never reaches gives −1.
    EXPECT_EQ(rising.FindFrameForValue(150.0, polyline, 0.0), -1.0);

    CSpline falling(0, 100.0, 10, 0.0);
    falling.ApplyShape(0);
    CDiscretizedCurve fallingLine;
    // On the falling line the value is 100 − 10 × frame, so 40 is found at frame 6.
    EXPECT_NEAR(falling.FindFrameForValue(40.0, fallingLine, 0.0), 6.0, 1e-9);
}

TEST(FunctionCurveTests, InsertPointReplacesAKeyAtTheSameFrameAndHandsItBack)
{
    auto spline = KeysAt({0.0, 5.0, 10.0});
    SP_FunctionAccessor accessor(spline.get());
    auto* fresh = new CSplinePoint(5.0, 42.0);
    // A key at an existing frame takes that key's place, and the old key (value 5) is handed back
    // to the caller.
    std::unique_ptr<CFunctionPoint> replaced = accessor.InsertPoint(fresh);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->GetY(), 5.0);
    EXPECT_EQ(spline->GetPoints().size(), 3u);
    EXPECT_EQ(KeyOf(*spline, 1), fresh);
    // A frame with no key inserts the key in order and returns null; the count becomes 4.
    EXPECT_FALSE(accessor.InsertPoint(new CSplinePoint(7.0, 1.0)));
    accessor.RenumberPoints();
    EXPECT_EQ(KeyOf(*spline, 3)->GetId(), 3);
    EXPECT_EQ(KeyOf(*spline, 3)->GetInHandleId(), 6);
    // Keys at or after frame 6 move by 3: 7 becomes 10 and 10 becomes 13, while 0 and 5 stay.
    accessor.ShiftKeys(6, 3);
    EXPECT_EQ(KeyOf(*spline, 2)->GetX(), 10.0);
    EXPECT_EQ(KeyOf(*spline, 3)->GetX(), 13.0);
    EXPECT_EQ(spline->FindPointIndexAtFrame(13.0), 3);
    // Lookup by frame needs an exact match; 13.0000001 finds nothing and gives −1.
    EXPECT_EQ(spline->FindPointIndexAtFrame(13.0000001), -1);
}

TEST(FunctionCurveTests, RenumberingLeavesTheOuterHandlesAlone)
{
    auto spline = KeysAt({0.0, 4.0, 8.0});
    KeyOf(*spline, 0)->SetInHandleId(77);
    KeyOf(*spline, 2)->SetOutHandleId(78);
    // The inner handle ids are renumbered from 1 to 4. The first key's incoming id (77) and the
    // last key's outgoing id (78) are kept as set.
    spline->RenumberPoints();
    EXPECT_EQ(KeyOf(*spline, 0)->GetOutHandleId(), 1);
    EXPECT_EQ(KeyOf(*spline, 1)->GetInHandleId(), 2);
    EXPECT_EQ(KeyOf(*spline, 1)->GetOutHandleId(), 3);
    EXPECT_EQ(KeyOf(*spline, 2)->GetInHandleId(), 4);
    EXPECT_EQ(KeyOf(*spline, 0)->GetInHandleId(), 77);
    EXPECT_EQ(KeyOf(*spline, 2)->GetOutHandleId(), 78);
}

TEST(FunctionCurveTests, OffsetValuesMovesKeysOnly)
{
    CSpline spline(0, 0.0, 9, 100.0);
    // Key values move by 5, but the outgoing handle keeps its value of 0.
    spline.OffsetValues(5.0);
    EXPECT_EQ(KeyOf(spline, 0)->GetY(), 5.0);
    EXPECT_EQ(KeyOf(spline, 0)->GetOutHandle()->GetY(), 0.0);
}

} // namespace
