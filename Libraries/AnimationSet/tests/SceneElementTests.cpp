// The placement of scene elements: the matrix it builds, the 81-byte element
// record and the placement in drag payloads.

#include "support/DrawingLevelTestSupport.h"

#include "Store/DD_DragDataStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

class SceneElementTests : public ::testing::Test {
protected:
    void SetUp() override { RegisterDrawingFixtures(); }
};

// The defaults (no offset, pivots at the origin, angle 0, scale 1) are a new element's, so a case
// written as {} expects the identity.
struct Placement {
    double position[3] = {0, 0, 0};
    double rotationPivot[2] = {0, 0};
    double scalingPivot[2] = {0, 0};
    double angle = 0;
    double scaleEW = 1;
    double scaleNS = 1;
};

// Rotation and scaling pivots get only EW and NS values here; the matrix cases set no pivot depth.
void Apply(AS_BaseLevelElement& element, const Placement& p)
{
    element.SetPositionEW(p.position[0]);
    element.SetPositionNS(p.position[1]);
    element.SetPositionFB(p.position[2]);
    element.SetRotationPivotEW(p.rotationPivot[0]);
    element.SetRotationPivotNS(p.rotationPivot[1]);
    element.SetScalingPivotEW(p.scalingPivot[0]);
    element.SetScalingPivotNS(p.scalingPivot[1]);
    element.SetAngle(p.angle);
    element.SetScaleEW(p.scaleEW);
    element.SetScaleNS(p.scaleNS);
}

// One matrix case: a label, the placement, a point, and where the transform must send that point.
struct MatrixCase {
    const char* what;
    Placement placement;
    UT_Vector3 point;
    UT_Vector3 expected;
};

// Expected values worked out by hand from the placement's meaning: scale
// about the scaling pivot, turn about the rotation pivot (x, y) -> (x cos +
// y sin, -x sin + y cos), then move by the position.
const double kC30 = std::cos(std::numbers::pi / 6);
const double kS30 = std::sin(std::numbers::pi / 6);

// Angles are in degrees. Angle 90 maps (1,0) to (1·0 + 0·1, -1·1 + 0·0) = (0,-1). For 180 about
// pivot (5,0), the origin becomes (-5,0), turns to (5,0), then gains the pivot to give (10,0).
const MatrixCase kMatrixCases[] = {
    {"new element", {}, {3, -4, 2}, {3, -4, 2}},
    {"position only", {{10, 20, 5}}, {0, 0, 0}, {10, 20, 5}},
    {"position moves any point", {{10, 20, 5}}, {1, 2, 0}, {11, 22, 5}},
    {"angle 90", {.angle = 90}, {1, 0, 0}, {0, -1, 0}},
    {"angle 450 is 90", {.angle = 450}, {1, 0, 0}, {0, -1, 0}},
    {"angle -90", {.angle = -90}, {1, 0, 0}, {0, 1, 0}},
    {"rotation pivot stays", {.rotationPivot = {5, 0}, .angle = 180}, {5, 0, 0}, {5, 0, 0}},
    {"origin about the pivot", {.rotationPivot = {5, 0}, .angle = 180}, {0, 0, 0}, {10, 0, 0}},
    {"scaling pivot stays", {.scalingPivot = {1, 0}, .scaleEW = 2}, {1, 0, 0}, {1, 0, 0}},
    {"scaled about the pivot", {.scalingPivot = {1, 0}, .scaleEW = 2}, {2, 0, 0}, {3, 0, 0}},
    {"NS scales y only", {.scaleNS = 3}, {2, 2, 0}, {2, 6, 0}},
    {"pivot z is ignored, position z is depth", {{0, 0, -7}}, {1, 1, 4}, {1, 1, -3}},
    {"everything",
     {{10, 20, 7}, {3, 4}, {1, 2}, 30, 2, 3},
     {5, 6, 0},
     // (5,6) - S = (4,4); scaled (8,12); + S - R = (6,10); turned; + P + R.
     {float(6 * kC30 + 10 * kS30 + 13), float(-6 * kS30 + 10 * kC30 + 24), 7}},
};

TEST_F(SceneElementTests, PlacementMatrix)
{
    for (const MatrixCase& c : kMatrixCases) {
        SCOPED_TRACE(c.what);
        // A fresh level for each case, so no placement carries over from one case to the next.
        auto level = MakeLevel("");
        Apply(*level, c.placement);
        const UT_Vector3 mapped = level->GetTransform().TransformPoint(c.point);
        // A tolerance of 1e-4 allows for placement values held as floats.
        EXPECT_NEAR(mapped.x, c.expected.x, 1e-4);
        EXPECT_NEAR(mapped.y, c.expected.y, 1e-4);
        EXPECT_NEAR(mapped.z, c.expected.z, 1e-4);
    }
}

TEST_F(SceneElementTests, NewElementGivesTheIdentityAndAngle450TheMatrixOf90)
{
    auto level = MakeLevel("");
    const UT_Matrix4 identity = UT_Matrix4::Identity();
    const UT_Matrix4 matrix = level->GetTransform();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix.m[i], identity.m[i]) << i;

    level->SetAngle(90);
    const UT_Matrix4 ninety = level->GetTransform();
    level->SetAngle(450);
    // Angles wrap by whole turns, so 450 gives exactly the matrix of 90, not merely a close one.
    EXPECT_TRUE(level->GetTransform() == ninety);
}

TEST_F(SceneElementTests, ZeroScaleStaysInTheMatrix)
{
    auto level = MakeLevel("");
    level->SetScaleEW(0);
    // A zero EW scale is kept as it is, so at angle 0 the first matrix entry is 0.
    EXPECT_EQ(level->GetTransform().m[0], 0.0f);
}

TEST_F(SceneElementTests, StartFrameTruncatesTowardZero)
{
    auto level = MakeLevel("");
    // A new element starts at frame 1.
    EXPECT_EQ(level->GetStartFrame(), 1);
    // 3.9 becomes 3 and -3.9 becomes -3: truncation, not flooring.
    level->SetStartFrame(3.9);
    EXPECT_EQ(level->GetStartFrame(), 3);
    level->SetStartFrame(-3.9);
    EXPECT_EQ(level->GetStartFrame(), -3);
}

TEST_F(SceneElementTests, CoordinatesAreStoredAsFloats)
{
    auto level = MakeLevel("");
    level->SetPositionNS(0.1);
    // 0.1 comes back as the float nearest 0.1, which shows float storage.
    EXPECT_EQ(level->GetPositionNS(), double(0.1f));
    C3DPoint pivot(1, 2, 3);
    level->SetRotationPivot(pivot);
    EXPECT_EQ(level->GetRotationPivotEW(), 1.0);
    EXPECT_EQ(level->GetRotationPivotNS(), 2.0);
    EXPECT_EQ(level->GetRotationPivotFB(), 3.0);
    EXPECT_EQ(level->GetDrawingObject()->GetOwner(), level.get());
    EXPECT_TRUE(level->IsVectorDrawing());
    std::unique_ptr<AS_BitmapLevelObj> bitmap(AS_CreateBitmapLevel("B", 2002));
    EXPECT_FALSE(bitmap->IsVectorDrawing());
}

// Appends the raw bytes of value in host byte order, which is little-endian only on a
// little-endian host.
template <class T> void PutLE(Bytes& bytes, T value)
{
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

TEST_F(SceneElementTests, RecordOfANewElementIs81Bytes)
{
    auto level = MakeLevel("");
    auto archive = NewArchive();
    level->WriteElementRecord(*archive);

    // The 48 zero bytes are twelve float coordinates: position, rotation pivot, scaling pivot and
    // auxiliary point, three each. Then come start frame 1, angle 0, NS and EW scales of 1, type 0
    // and a zero keep-proportions byte: 48+4+8+8+8+4+1 = 81.
    Bytes expected(48, 0);
    PutLE<int32_t>(expected, 1);
    PutLE<double>(expected, 0.0);
    PutLE<double>(expected, 1.0);
    PutLE<double>(expected, 1.0);
    PutLE<int32_t>(expected, 0);
    expected.push_back(0);
    ASSERT_EQ(expected.size(), 81u);
    EXPECT_EQ(WrittenBytes(*archive), expected);
}

TEST_F(SceneElementTests, RecordFieldOrderAndRoundTrip)
{
    auto level = MakeLevel("");
    level->SetPositionEW(1);
    level->SetPositionNS(2);
    level->SetPositionFB(3);
    level->SetRotationPivot(C3DPoint(4, 5, 6));
    level->SetScalingPivot(C3DPoint(7, 8, 9));
    level->SetAuxiliaryPoint(C3DPoint(10, 11, 12));
    level->SetStartFrame(13);
    level->SetAngle(14.5);
    level->SetScaleNS(15.5);
    level->SetScaleEW(16.5);
    level->SetType(2);
    // Keep proportions is stored as one byte, so 5 is written as 1 and reads back as 1.
    level->SetKeepProportions(5);
    auto archive = NewArchive();
    level->WriteElementRecord(*archive);
    const Bytes bytes = WrittenBytes(*archive);

    Bytes expected;
    for (float f : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f, 10.f, 11.f, 12.f})
        PutLE(expected, f);
    PutLE<int32_t>(expected, 13);
    // After the start frame, the doubles run angle, then NS scale, then EW scale.
    PutLE(expected, 14.5);
    PutLE(expected, 15.5);
    PutLE(expected, 16.5);
    PutLE<int32_t>(expected, 2);
    expected.push_back(1);
    EXPECT_EQ(bytes, expected);

    // Reading into a fresh level shows each field lands back in the same place.
    auto copy = MakeLevel("");
    copy->ReadElementRecord(*ArchiveOver(bytes));
    EXPECT_EQ(copy->GetAuxiliaryPointFB(), 12.0);
    EXPECT_EQ(copy->GetStartFrame(), 13);
    EXPECT_EQ(copy->GetScaleEW(), 16.5);
    EXPECT_EQ(copy->GetType(), 2);
    EXPECT_EQ(copy->GetKeepProportions(), 1);
}

TEST_F(SceneElementTests, DragPayloadCarriesPlacementAboveVersion25Only)
{
    auto level = MakeLevel("1");
    level->SetNote("on top");
    level->SetAngle(45);
    level->SetPositionEW(9);
    std::unique_ptr<DD_DragDataStore> store(level->CreateDragData());

    // The same payload is read as version 31 and as 25; angle, position and note come through only
    // above 25, and at 25 they keep a new element's values.
    for (int32_t version : {31, 25}) {
        SCOPED_TRACE(version);
        // Rewind makes each read start from the beginning of the payload.
        store->Rewind();
        store->GetArchive().SetVersion(version);
        // An id of -1 keeps the stored level id (2001); a given id such as 2050 replaces it.
        std::unique_ptr<AS_VectorGraphicLevelObj> pasted(AS_VectorGraphicLevelObj::CreateFromDragData(*store, -1));
        EXPECT_STREQ(pasted->GetName().c_str(), "Pencil");
        EXPECT_EQ(pasted->GetLevelId(), 2001);
        EXPECT_EQ(pasted->GetAngle(), version > 25 ? 45.0 : 0.0);
        EXPECT_EQ(pasted->GetPositionEW(), version > 25 ? 9.0 : 0.0);
        EXPECT_STREQ(pasted->GetNote().c_str(), version > 25 ? "on top" : "");
    }
    store->Rewind();
    std::unique_ptr<AS_VectorGraphicLevelObj> withId(AS_VectorGraphicLevelObj::CreateFromDragData(*store, 2050));
    EXPECT_EQ(withId->GetLevelId(), 2050);
}

TEST_F(SceneElementTests, SceneBoundsMapTheDrawingBoundsThroughTheMatrix)
{
    auto level = MakeLevel("1 .");
    auto* content = new FxVectorDrawing();
    content->bounds = UT_Rect(-1.7, 2.9, 3.2, 4.99);
    level->GetDrawingAt(0)->SetDrawing(content);
    // Drawing bounds become an integer RECT by truncation toward zero: -1.7 gives -1, 2.9 gives 2
    // and 4.99 gives 4.
    const RECT rect = level->GetBoundsAt(0);
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(rect.top, 2);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(rect.bottom, 4);
    // Index 1 has no drawing content set, and its rectangle is all zero.
    const RECT none = level->GetBoundsAt(1);
    EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0);

    UT_Matrix4 move;
    move.SetTranslation(10, 0, 0);
    // The expected values match the integer bounds moved by 10 in x: -1 becomes 9 and 3 becomes
    // 13, while the y values stay 2 and 4.
    EXPECT_EQ(level->GetSceneBoundsAt(0, move), UT_Rect(9, 4, 13, 2));
}

} // namespace
