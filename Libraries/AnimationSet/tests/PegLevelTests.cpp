// Pegs: evaluation with and without repetition, the two pivot types, the
// world matrix of nested pegs in every mode, stored forms, clones and drag
// payloads. Matrices are checked against products written out by hand.

#include "support/SceneTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CFunctionPoint.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CFunctionBase.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Store/DD_DragDataStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Together with Rz and S, this builds the expected matrices. Products apply their leftmost factor
// first, as the pivot checks confirm by mapping (10, 0, 0) through them.
UT_Matrix4 T(double x, double y, double z)
{
    UT_Matrix4 m;
    m.SetTranslation(x, y, z);
    return m;
}

UT_Matrix4 Rz(double degrees)
{
    UT_Matrix4 m;
    // Converts degrees to radians before building the rotation.
    m.SetRotationZ(degrees * std::numbers::pi / 180.0);
    return m;
}

UT_Matrix4 S(double sx, double sy)
{
    UT_Matrix4 m;
    // The z scale stays 1, so depth is never scaled.
    m.SetScaling(sx, sy, 1.0);
    return m;
}

UT_Matrix4 Identity() { return UT_Matrix4::Identity(); }

void ExpectNear(const UT_Matrix4& actual, const UT_Matrix4& expected, const char* what)
{
    // Compares all 16 elements within 1e-3 and reports the case name and the element index on
    // failure.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-3) << what << " element " << i;
}

UT_Vector3 Apply(const UT_Matrix4& m, double x, double y, double z) { return m.TransformPoint(UT_Vector3(x, y, z)); }

// Sets the second key of a two-key curve.
void SetEndValue(CFunctionBase& curve, double value, double frame)
{
    curve.SetPointValue(1, value, frame);
}

class PegLevelTests : public ::testing::Test {
protected:
    void SetUp() override { RegisterFixtures(); }

    // The default owner id of 2001 is the one NewPegGivesTheIdentity and the stored-form test
    // expect back.
    static std::unique_ptr<AS_PegLevelObj> NewPeg(int32_t length = 10, int32_t id = 2001)
    {
        return std::unique_ptr<AS_PegLevelObj>(AS_PegLevelObj::Create("Peg", id, length));
    }
};

TEST_F(PegLevelTests, NewPegGivesTheIdentity)
{
    auto peg = NewPeg();
    EXPECT_EQ(peg->GetKind(), kAS_PegKind);
    EXPECT_EQ(peg->GetOwnerLevelId(), 2001);
    for (double frame : {0.0, 4.0, 9.0, 20.0}) {
        ExpectNear(peg->GetMatrixAt(frame), Identity(), "full");
        ExpectNear(peg->GetMatrixWithoutScaleAt(frame), Identity(), "without scale");
        ExpectNear(peg->GetInverseMatrixWithoutScaleAt(frame), Identity(), "inverse");
    }
    // The last exposed frame is the length minus 1, and without repetition the exposed span equals
    // the length.
    EXPECT_EQ(peg->GetLastExposedFrame(), 9);
    EXPECT_EQ(peg->GetExposedSpan(), 10);
    EXPECT_EQ(peg->GetDrawingObject()->GetOwner(), peg.get());
}

TEST_F(PegLevelTests, LengthsBelowTwoBecomeTwo)
{
    // Lengths of 1, 0 and -4 all clamp to 2. The rotation curve then has two keys, the last at x =
    // length - 1 = 1.
    for (int32_t length : {1, 0, -4}) {
        AS_CommonPegLevel shared(length);
        EXPECT_EQ(shared.GetLength(), 2) << length;
        EXPECT_EQ(shared.GetRotationCurve()->GetPointList().size(), 2u);
        EXPECT_EQ(shared.GetRotationCurve()->GetPointList().back()->GetX(), 1.0) << length;
    }
    // Repetition divides by length - 1: a short length set later must not
    // leave a period of zero frames.
    auto peg = NewPeg(10);
    peg->SetPegLength(1);
    EXPECT_EQ(peg->GetPegLength(), 2);
    peg->SetRepeat(1);
    peg->SetRepeatValue(5.0);
    // The clamped length leaves a period of one frame. Five repeats of it plus one frame give a
    // span of 6, and the rotation at frame 3 stays finite.
    EXPECT_TRUE(std::isfinite(peg->GetRotationAt(3.0)));
    EXPECT_EQ(peg->GetExposedSpan(), 6);
}

TEST_F(PegLevelTests, RepetitionContinuesFromTheEndOfEachPeriod)
{
    auto peg = NewPeg(11);
    CFunctionBase& rotation = *peg->GetSharedData()->GetRotationCurve();
    SetEndValue(rotation, 90.0, 10.0);
    peg->SetRepeat(1);
    peg->SetRepeatMode(AS_PegLevelObj::kRepeatTimes);
    peg->SetRepeatValue(3.0);
    // The period is length - 1 = 10 frames, so 3 repeats plus one frame give 3 × 10 + 1 = 31.
    EXPECT_EQ(peg->GetExposedSpan(), 31);
    const double step = rotation.Evaluate(11.0) - rotation.Evaluate(0.0);
    // Each period adds step, the whole curve's change, to its start. Frame 15 is 5 frames into the
    // second period, so it gives rotation(5) + step.
    EXPECT_NEAR(peg->GetRotationAt(15.0), rotation.Evaluate(5.0) + step, 1e-9);
    EXPECT_NEAR(peg->GetRotationAt(25.0), rotation.Evaluate(5.0) + 2 * step, 1e-9);
    const double at31 = peg->GetRotationAt(31.0);
    // Frame 31 is 3 × 10 + 1, so it gives rotation(1) + 3 × step. Every later frame holds that
    // value.
    EXPECT_NEAR(at31, rotation.Evaluate(1.0) + 3 * step, 1e-9);
    EXPECT_EQ(peg->GetRotationAt(40.0), at31);
    EXPECT_EQ(peg->GetRotationAt(400.0), at31);

    // The other modes' spans.
    peg->SetStartFrame(4);
    peg->SetRepeatMode(AS_PegLevelObj::kRepeatUntilFrame);
    peg->SetRepeatValue(50.9);
    // From start frame 4, repeating until frame 50.9 gives 50 - 4 = 46. Repeating for frames gives
    // 50. The unknown mode 7 falls back to the plain length of 11.
    EXPECT_EQ(peg->GetExposedSpan(), 46);
    peg->SetRepeatMode(AS_PegLevelObj::kRepeatForFrames);
    EXPECT_EQ(peg->GetExposedSpan(), 50);
    peg->SetRepeatMode(7);
    EXPECT_EQ(peg->GetExposedSpan(), 11);
    // Hostile repetition values stay within the frame range.
    peg->SetRepeatMode(AS_PegLevelObj::kRepeatTimes);
    // An enormous repeat count clamps the span to INT32_MAX, and a NaN count gives a span of 1.
    peg->SetRepeatValue(1e300);
    EXPECT_EQ(peg->GetExposedSpan(), INT32_MAX);
    peg->SetRepeatValue(std::nan(""));
    EXPECT_EQ(peg->GetExposedSpan(), 1);
}

TEST_F(PegLevelTests, CurvesRunFromTheStartFrame)
{
    auto peg = NewPeg(11);
    SetEndValue(*peg->GetSharedData()->GetRotationCurve(), 90.0, 10.0);
    // The curves begin at the start frame: curve frame 0 is peg frame 5, and the curve's end value
    // of 90 is reached at peg frame 15.
    peg->SetStartFrame(5);
    EXPECT_EQ(peg->GetRotationAt(5.0), 0.0);
    EXPECT_NEAR(peg->GetRotationAt(15.0), 90.0, 1e-9);
}

TEST_F(PegLevelTests, ZeroScaleBecomesATinyScale)
{
    auto peg = NewPeg();
    // A base x scale of 0 is replaced by 0.001, so the matrix keeps an inverse.
    peg->GetSharedData()->SetBaseScaleX(0.0);
    const UT_Matrix4& m = peg->GetMatrixAt(0.0);
    EXPECT_FLOAT_EQ(m.m[0], 0.001f);
    UT_Matrix4 inverse;
    EXPECT_TRUE(inverse.SetInverse(m));
}

TEST_F(PegLevelTests, PivotTypes)
{
    auto peg = NewPeg();
    peg->GetSharedData()->GetPivotPath()->Translate(C3DPoint(10, 0, 0));
    peg->GetSharedData()->GetRotationCurve()->SetAllValues(180.0);
    peg->SetOffsetEW(100.0);
    peg->SetOffsetNS(5.0);
    peg->GetSharedData()->SetBaseScaleY(2.0);

    // Pivot as centre of rotation: the pivot point stays where the offset
    // puts the origin plus the pivot.
    const UT_Matrix4 rotationPivot = peg->GetMatrixAt(3.0);
    // Pivot type 0 applies these steps in order: scale, move the pivot to the origin, rotate, then
    // move to the offset plus the pivot, (110, 5). The pivot point itself ends at (110, 5).
    ExpectNear(rotationPivot, S(1, 2) * T(-10, 0, 0) * Rz(180) * T(110, 5, 0), "pivot type 0");
    const UT_Vector3 kept = Apply(rotationPivot, 10, 0, 0);
    EXPECT_NEAR(kept.x, 110.0, 1e-3);
    EXPECT_NEAR(kept.y, 5.0, 1e-3);

    // Pivot as centre of scaling: the turn is about the origin.
    peg->GetSharedData()->SetPivotType(1);
    const UT_Matrix4 scalingPivot = peg->GetMatrixAt(3.0);
    // Pivot type 1 scales about the pivot, rotates about the origin, then offsets. The point (10,
    // 0, 0) turns to (-10, 0) and lands at (90, 5).
    ExpectNear(scalingPivot, T(-10, 0, 0) * S(1, 2) * T(10, 0, 0) * Rz(180) * T(100, 5, 0), "pivot type 1");
    const UT_Vector3 turned = Apply(scalingPivot, 10, 0, 0);
    EXPECT_NEAR(turned.x, 90.0, 1e-3);
    EXPECT_NEAR(turned.y, 5.0, 1e-3);

    // Even under pivot type 1, the matrix without scale keeps the rotate-about-pivot form. Its
    // inverse reverses the steps with their signs negated, and the translation matrix holds only
    // the offsets.
    ExpectNear(peg->GetMatrixWithoutScaleAt(3.0), T(-10, 0, 0) * Rz(180) * T(110, 5, 0), "without scale");
    ExpectNear(peg->GetInverseMatrixWithoutScaleAt(3.0), T(-110, -5, 0) * Rz(-180) * T(10, 0, 0), "inverse");
    ExpectNear(peg->GetTranslationMatrixAt(3.0), T(100, 5, 0), "translation");
    ExpectNear(peg->GetMatrixWithoutScaleAt(3.0) * peg->GetInverseMatrixWithoutScaleAt(3.0), Identity(),
               "inverse of the motion");
}

// Two nested pegs: P1 (child) under P2, a drawing under P1, a drawing under
// the drawing.
class PegWorldMatrixTests : public PegLevelTests {
protected:
    void SetUp() override
    {
        PegLevelTests::SetUp();
        scene = NewScene(1);
        // The pegs are released into the scene, and p1 and p2 are kept as plain pointers for
        // setting values. The reparenting puts P1 under P2, drawing 2003 under P1 and drawing 2004
        // under 2003.
        p2 = NewPeg(10, 2001).release();
        p1 = NewPeg(10, 2002).release();
        scene->AddLevel(p2);
        scene->AddLevel(p1);
        scene->AddLevel(NewDrawing(2003, "A"));
        scene->AddLevel(NewDrawing(2004, "B"));
        order = scene->GetSPCompositionOrder();
        order->ReparentNode(order->FindNode(2002), order->FindNode(2001));
        order->ReparentNode(order->FindNode(2003), order->FindNode(2002));
        order->ReparentNode(order->FindNode(2004), order->FindNode(2003));

        // These values give P1 the matrix S(2, 1) · Rz(90) · T(10, 0, 0) and P2 the matrix S(1, 3)
        // · Rz(45) · T(0, -30, 7), which m1 and m2 spell out below.
        p1->SetOffsetEW(10.0);
        p1->GetSharedData()->SetBaseAngle(90.0);
        p1->GetSharedData()->SetBaseScaleX(2.0);
        p2->SetOffsetNS(-30.0);
        p2->SetOffsetFB(7.0);
        p2->GetSharedData()->SetBaseAngle(45.0);
        p2->GetSharedData()->SetBaseScaleY(3.0);
    }

    FixtureLevelServices services;
    std::unique_ptr<CDopeSheetObj> scene;
    AS_PegLevelObj* p1 = nullptr;
    AS_PegLevelObj* p2 = nullptr;
    AS_SPCompositionOrder* order = nullptr;
};

TEST_F(PegWorldMatrixTests, ModesCombineTheChainAsSpecified)
{
    // For each peg, m is the full matrix, w drops the scale, i is the inverse of w, and t is the
    // translation alone.
    const UT_Matrix4 m1 = S(2, 1) * Rz(90) * T(10, 0, 0);
    const UT_Matrix4 m2 = S(1, 3) * Rz(45) * T(0, -30, 7);
    const UT_Matrix4 w1 = Rz(90) * T(10, 0, 0);
    const UT_Matrix4 w2 = Rz(45) * T(0, -30, 7);
    const UT_Matrix4 i1 = T(-10, 0, 0) * Rz(-90);
    const UT_Matrix4 i2 = T(0, 30, -7) * Rz(-45);
    const UT_Matrix4 t1 = T(10, 0, 0);
    const UT_Matrix4 t2 = T(0, -30, 7);
    struct Case {
        int32_t mode;
        UT_Matrix4 expected;
        const char* name;
    } cases[] = {
        {0, m1 * m2, "mode 0"},  {1, w1 * w2, "mode 1"}, {2, t1 * w2, "mode 2"},  {3, i2 * i1, "mode 3"},
        {4, t1 * t2, "mode 4"},  {5, t1 * m2, "mode 5"}, {9, m1 * m2, "mode 9"},
    };
    for (const auto& c : cases)
        ExpectNear(AS_PegLevelObj::GetWorldMatrix(order, 4, 2003, c.mode), c.expected, c.name);
    // Mode 3 undoes mode 1.
    ExpectNear(AS_PegLevelObj::GetWorldMatrix(order, 4, 2003, 1) * AS_PegLevelObj::GetWorldMatrix(order, 4, 2003, 3),
               Identity(), "inverse chain");
    // A chain stops at a parent that is not a peg. So does a top-level peg or a missing order, and
    // each of these gives the identity.
    ExpectNear(AS_PegLevelObj::GetWorldMatrix(order, 4, 2002, 0), m2, "the peg under the top peg");
    ExpectNear(AS_PegLevelObj::GetWorldMatrix(order, 4, 2001, 0), Identity(), "top level");
    ExpectNear(AS_PegLevelObj::GetWorldMatrix(order, 4, 2004, 0), Identity(), "parent is no peg");
    ExpectNear(AS_PegLevelObj::GetWorldMatrix(nullptr, 4, 2003, 0), Identity(), "no order at all");
}

TEST_F(PegWorldMatrixTests, LevelPositions)
{
    C3DPoint position(1, 2, 3);
    // For a peg, the position takes y from the north-south offset and z from the front-back
    // offset. A camera level is also accepted.
    EXPECT_TRUE(AS_PegLevelObj::GetLevelPosition(p2, position));
    EXPECT_EQ(position.GetY(), -30.0);
    EXPECT_EQ(position.GetZ(), 7.0);
    auto camera = std::unique_ptr<AS_CameraLevelObj>(AS_CameraLevelObj::Create("C", 9, 10, 0, 0));
    EXPECT_TRUE(AS_PegLevelObj::GetLevelPosition(camera.get(), position));
    EXPECT_NEAR(position.GetZ(), 9330.127, 1e-3);
}

TEST_F(PegLevelTests, StoredFormRoundTripsWithClones)
{
    auto peg = NewPeg(12);
    SetEndValue(*peg->GetSharedData()->GetRotationCurve(), 45.0, 11.0);
    peg->GetSharedData()->SetBaseAngle(12.5);
    peg->GetSharedData()->SetPivotType(1);
    peg->GetSharedData()->SetProportionalScaling(1);
    peg->SetStartFrame(3);
    peg->SetOffsetEW(-4.0);
    peg->SetExtraFB(2.0);
    peg->SetRepeat(1);
    peg->SetRepeatMode(2);
    peg->SetRepeatValue(40.0);
    peg->SetExtraValue(77);
    // The clone shares its data with the peg. After both are written and read back, a and b share
    // data again, but only a keeps the extra value of 77.
    std::unique_ptr<AS_PegLevelObj> clone(dynamic_cast<AS_PegLevelObj*>(peg->Clone(2002, false)));

    auto writer = NewArchive();
    writer->WriteObject(peg.get());
    writer->WriteObject(clone.get());
    auto reader = ArchiveOver(WrittenBytes(*writer));
    std::unique_ptr<AS_PegLevelObj> a(dynamic_cast<AS_PegLevelObj*>(reader->ReadNewObject()));
    std::unique_ptr<AS_PegLevelObj> b(dynamic_cast<AS_PegLevelObj*>(reader->ReadNewObject()));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->SharesDataWith(b.get()));
    EXPECT_EQ(a->GetPegLength(), 12);
    EXPECT_EQ(a->GetSharedData()->GetBaseAngle(), 12.5);
    EXPECT_EQ(a->GetSharedData()->GetPivotType(), 1);
    EXPECT_EQ(a->GetSharedData()->GetProportionalScaling(), 1);
    EXPECT_EQ(a->GetOwnerLevelId(), 2001);
    EXPECT_EQ(a->GetStartFrame(), 3);
    EXPECT_EQ(a->GetOffsetEW(), -4.0);
    EXPECT_EQ(a->GetRepeatMode(), 2);
    EXPECT_EQ(a->GetRepeatValue(), 40.0);
    EXPECT_EQ(a->GetExtraValue(), 77);
    EXPECT_EQ(b->GetExtraValue(), 0);
    for (double frame : {3.0, 9.5, 30.0})
        ExpectNear(a->GetMatrixAt(frame), peg->GetMatrixAt(frame), "loaded matrix");
    // The loaded paths are linked to the loaded curves.
    EXPECT_EQ(a->GetSharedData()->GetPath()->GetVelocity(), a->GetSharedData()->GetVelocityCurve());
    EXPECT_EQ(a->GetSharedData()->GetPivotPath()->GetLinkedPath(), a->GetSharedData()->GetPath());
}

TEST_F(PegLevelTests, Version27RecordCarriesADroppedFlag)
{
    auto writer = NewArchive();
    // The version 27 record holds one more flag byte than today's record of 4 + 48 + 1 + 4 + 8 + 4
    // = 69 bytes. Reading must consume it, leaving nothing remaining, and writing omits it.
    writer->SetVersion(27);
    *writer << int32_t(6) << true << 1.0 << 2.0 << 3.0 << 4.0 << 5.0 << 6.0 << true << int32_t(1) << 30.0
            << int32_t(9);
    AS_PegLevelObj peg;
    auto reader = ArchiveOver(WrittenBytes(*writer), 27);
    peg.ReadPegRecord(*reader);
    EXPECT_EQ(reader->GetRemaining(), 0u);
    EXPECT_EQ(peg.GetStartFrame(), 6);
    EXPECT_EQ(peg.GetOffsetNS(), 1.0);
    EXPECT_EQ(peg.GetOffsetFB(), 3.0);
    EXPECT_EQ(peg.GetRepeat(), 1);
    EXPECT_EQ(peg.GetRepeatMode(), 1);
    EXPECT_EQ(peg.GetExtraValue(), 9);
    // Written today: no flag.
    auto today = NewArchive();
    peg.WritePegRecord(*today);
    EXPECT_EQ(WrittenBytes(*today).size(), 4u + 48u + 1u + 4u + 8u + 4u);
}

TEST_F(PegLevelTests, ClonesAndDuplicatesTakeTheNote)
{
    auto peg = NewPeg();
    peg->SetNote("walk");
    peg->SetOffsetNS(8.0);
    // Both the clone and the duplicate copy the note and the offsets. Only the clone shares data.
    // The duplicate gets its new name and its own paths, relinked to its own curves.
    std::unique_ptr<AS_PegLevelObj> clone(dynamic_cast<AS_PegLevelObj*>(peg->Clone(2002, false)));
    std::unique_ptr<AS_PegLevelObj> copy(dynamic_cast<AS_PegLevelObj*>(peg->Duplicate("Other", 2003, false)));
    for (AS_PegLevelObj* made : {clone.get(), copy.get()}) {
        EXPECT_EQ(made->GetNote(), UT_String("walk"));
        EXPECT_EQ(made->GetOffsetNS(), 8.0);
    }
    EXPECT_TRUE(clone->SharesDataWith(peg.get()));
    EXPECT_FALSE(copy->SharesDataWith(peg.get()));
    EXPECT_EQ(copy->GetName(), UT_String("Other"));
    EXPECT_EQ(peg->GetNote(), UT_String("walk"));
    // The copy's paths are its own and linked to its own curves.
    EXPECT_NE(copy->GetSharedData()->GetPath(), peg->GetSharedData()->GetPath());
    EXPECT_EQ(copy->GetSharedData()->GetPath()->GetVelocity(), copy->GetSharedData()->GetVelocityCurve());
    EXPECT_EQ(copy->GetSharedData()->GetPivotPath()->GetLinkedPath(), copy->GetSharedData()->GetPath());
}

TEST_F(PegLevelTests, DragPayloadCarriesMotionAndRecord)
{
    auto peg = NewPeg(16);
    peg->GetSharedData()->SetBaseAngle(30.0);
    peg->SetOffsetEW(55.0);
    peg->SetExtraValue(4);
    peg->SetNote("n");
    std::unique_ptr<DD_DragDataStore> store(peg->CreateDragData());
    // Each read needs a rewind. CreateFromDragData builds a peg with the given id and its own
    // data, with a share count of 1.
    store->Rewind();
    std::unique_ptr<AS_PegLevelObj> made(AS_PegLevelObj::CreateFromDragData(*store, 2100));
    EXPECT_EQ(made->GetLevelId(), 2100);
    EXPECT_EQ(made->GetNote(), UT_String("n"));
    EXPECT_EQ(made->GetPegLength(), 16);
    EXPECT_EQ(made->GetSharedData()->GetBaseAngle(), 30.0);
    EXPECT_EQ(made->GetSharedData()->GetShareCount(), 1);
    EXPECT_EQ(made->GetOffsetEW(), 55.0);
    EXPECT_EQ(made->GetExtraValue(), 4);

    auto target = NewPeg();
    store->Rewind();
    // Loading into an existing peg takes only the per-peg record, here the offset. Its base angle
    // and note stay as they were.
    target->LoadDragDataWithHeader(*store);
    EXPECT_EQ(target->GetOffsetEW(), 55.0);
    EXPECT_EQ(target->GetSharedData()->GetBaseAngle(), 0.0);
    EXPECT_EQ(target->GetNote(), UT_String(""));
}

} // namespace
