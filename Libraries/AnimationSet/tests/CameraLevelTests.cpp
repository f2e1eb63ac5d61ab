// The camera level: defaults, the field-of-view clamp, stored forms of every
// version, clones, drag payloads and the camera of a new project.

#include "support/SceneTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Curves/CSpline.h"
#include "Store/DD_DragDataStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class CameraLevelTests : public ::testing::Test {
protected:
    // This runs before every test in this fixture, ahead of the archive reads below.
    void SetUp() override { RegisterFixtures(); }

    static std::unique_ptr<AS_CameraLevelObj> NewCamera()
    {
        // This makes a camera at level 2001 with an exposed span of 10 starting at frame 0.
        return std::unique_ptr<AS_CameraLevelObj>(AS_CameraLevelObj::Create("Cam", 2001, 10, 0, 0));
    }

    // The camera is written as an object and read back as a new one. dynamic_cast yields null if
    // anything other than a camera comes back, and callers check for that.
    static std::unique_ptr<AS_CameraLevelObj> RoundTrip(const AS_CameraLevelObj& camera)
    {
        auto archive = NewArchive();
        archive->WriteObject(&camera);
        auto reader = ArchiveOver(WrittenBytes(*archive));
        return std::unique_ptr<AS_CameraLevelObj>(dynamic_cast<AS_CameraLevelObj*>(reader->ReadNewObject()));
    }
};

TEST_F(CameraLevelTests, NewCameraDefaults)
{
    auto camera = NewCamera();
    EXPECT_EQ(camera->GetKind(), kAS_CameraKind);
    EXPECT_EQ(camera->GetName(), UT_String("Cam"));
    EXPECT_EQ(camera->GetWidth(), 640.0);
    EXPECT_EQ(camera->GetHeight(), 480.0);
    // With the default 30° field of view, half the angle is pi / 12 (15°). 2500 / tan(15°) = 2500
    // / 0.267949, which is about 9330.127.
    EXPECT_DOUBLE_EQ(camera->GetPositionFB(), 2500.0 / std::tan(std::numbers::pi / 12.0));
    EXPECT_NEAR(camera->GetPositionFB(), 9330.127, 1e-3);
    EXPECT_EQ(camera->GetPositionNS(), 0.0);
    EXPECT_EQ(camera->GetPositionEW(), 0.0);
    // With a fixed field of view, the value is the same at any frame, including negative frames
    // and frames past the span.
    for (double frame : {-5.0, 0.0, 4.5, 9.0, 40.0})
        EXPECT_EQ(camera->GetFieldOfViewAt(frame), 30.0) << frame;
    EXPECT_EQ(camera->GetDrawingObject()->GetOwner(), camera.get());
    EXPECT_EQ(camera->GetFileExtension(), UT_String(".Cam"));
}

TEST_F(CameraLevelTests, LastExposedFrameIsStartPlusLength)
{
    auto camera = NewCamera();
    // The last exposed frame is the start plus the span: 0 + 10 = 10, then 5 + 10 = 15 after the
    // move.
    EXPECT_EQ(camera->GetExposedSpan(), 10);
    EXPECT_EQ(camera->GetFirstExposedFrame(), 0);
    EXPECT_EQ(camera->GetLastExposedFrame(), 10);
    camera->SetStartFrame(5);
    EXPECT_EQ(camera->GetLastExposedFrame(), 15);
}

TEST_F(CameraLevelTests, FieldOfViewIsClampedOnSetAndRead)
{
    struct Case {
        double set, stored;
    } cases[] = {{5.0, 10.0}, {170.0, 150.0}, {10.0, 10.0}, {150.0, 150.0}, {42.5, 42.5}};
    auto camera = NewCamera();
    for (const auto& c : cases) {
        camera->SetFieldOfView(c.set);
        EXPECT_EQ(camera->GetFieldOfView(), c.stored) << c.set;
        EXPECT_EQ(camera->GetFieldOfViewAt(3.0), c.stored) << c.set;
    }
}

TEST_F(CameraLevelTests, AnimatedFieldOfViewFollowsTheCurveWithinTheClamp)
{
    auto camera = NewCamera();
    // A value of 0 makes the camera follow the curve instead of the fixed value.
    camera->SetFixedFieldOfView(0);
    camera->GetFieldOfViewCurve()->SetAllValues(30.0);
    double dummyValue = 200.0, frame = 9.0;
    // Point 1 is set to 200 at frame 9, and reads clamp it to 150; after the last point the curve
    // holds 150.
    camera->GetFieldOfViewCurve()->SetPointValue(1, dummyValue, frame);
    EXPECT_EQ(camera->GetFieldOfViewAt(0.0), 30.0);
    EXPECT_EQ(camera->GetFieldOfViewAt(9.0), 150.0);
    EXPECT_EQ(camera->GetFieldOfViewAt(30.0), 150.0);
    // The curve is read at the frame minus the start frame.
    camera->SetStartFrame(9);
    EXPECT_EQ(camera->GetFieldOfViewAt(9.0), 30.0);
}

TEST_F(CameraLevelTests, StoredFormRoundTrips)
{
    auto camera = NewCamera();
    camera->positionNS = 12.5;
    camera->positionEW = -7.0;
    camera->positionFB = 800.0;
    camera->SetWidth(1024.0);
    camera->SetHeight(576.0);
    camera->SetFixedFieldOfView(0);
    camera->SetFieldOfView(45.0);
    camera->SetStartFrame(3);
    camera->SetNote("note");
    auto loaded = RoundTrip(*camera);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetLevelId(), 2001);
    EXPECT_EQ(loaded->GetName(), UT_String("Cam"));
    EXPECT_EQ(loaded->GetNote(), UT_String("note"));
    EXPECT_EQ(loaded->GetPositionNS(), 12.5);
    EXPECT_EQ(loaded->GetPositionEW(), -7.0);
    EXPECT_EQ(loaded->GetPositionFB(), 800.0);
    EXPECT_EQ(loaded->GetWidth(), 1024.0);
    EXPECT_EQ(loaded->GetHeight(), 576.0);
    EXPECT_EQ(loaded->IsFixedFieldOfView(), 0);
    EXPECT_EQ(loaded->GetFieldOfView(), 45.0);
    EXPECT_EQ(loaded->GetStartFrame(), 3);
    EXPECT_EQ(loaded->GetExposedSpan(), 10);
    ASSERT_TRUE(dynamic_cast<CSpline*>(loaded->GetFieldOfViewCurve()));
    // The loaded curve is a spline with its two points.
    EXPECT_EQ(loaded->GetFieldOfViewCurve()->GetPointList().size(), 2u);
}

// Versions 25 and 27 carry the lock word first; version 25 has no start
// and length, so a registry camera keeps 0 and 10.
TEST_F(CameraLevelTests, OlderRecordsAreRead)
{
    for (const auto& [version, locked] : {std::pair{25, true}, std::pair{27, true}, std::pair{27, false}}) {
        auto writer = NewArchive();
        writer->SetVersion(version);
        // A flat curve at 40 from frame 0 to frame 9.
        CSpline curve(0, 40.0, 9, 40.0);
        *writer << locked << 1.0 << 2.0 << 3.0 << 100.0 << 200.0 << false << 55.0;
        if (version == 25) {
            // Version 25 tags objects with their persistent names.
            *writer << UT_String("SplineFunction");
            curve.Save(*writer);
        } else {
            writer->WriteObject(&curve);
        }
        // Only version 27 records carry a start frame (4) and a span (20).
        if (version == 27)
            *writer << int32_t(4) << int32_t(20);
        AS_CameraLevelObj camera;
        auto reader = ArchiveOver(WrittenBytes(*writer), version);
        ASSERT_EQ(DBMessage([&] { camera.ReadCameraRecord(*reader); }), "(no exception)") << version;
        // Nothing left unread shows that the reader consumed exactly what each version wrote.
        EXPECT_EQ(reader->GetRemaining(), 0u) << version;
        EXPECT_EQ(camera.GetPositionFB(), 3.0) << version;
        EXPECT_EQ(camera.GetWidth(), 200.0) << version;
        EXPECT_EQ(camera.GetFieldOfViewAt(4.0), 40.0) << version;
        EXPECT_EQ(camera.GetStartFrame(), version == 25 ? 0 : 4) << version;
        EXPECT_EQ(camera.GetExposedSpan(), version == 25 ? 10 : 20) << version;
        EXPECT_EQ(camera.GetLockFlag(), locked ? 1 : 0) << version;
        // A copy keeps the lock.
        AS_CameraLevelObj copy;
        copy.CopyCameraFields(camera);
        EXPECT_EQ(copy.GetLockFlag(), locked ? 1 : 0) << version;
    }
}

TEST_F(CameraLevelTests, CloneWithFieldsCopiesAndLeavesTheSourceAlone)
{
    auto camera = NewCamera();
    camera->positionEW = 300.0;
    camera->SetWidth(800.5);
    camera->SetFieldOfView(60.0);
    camera->SetStartFrame(2);
    camera->SetNote("n");
    // Clone with true shares the source's data and copies its fields, but gives the clone its own
    // curve object.
    std::unique_ptr<AS_CameraLevelObj> clone(dynamic_cast<AS_CameraLevelObj*>(camera->Clone(2002, true)));
    ASSERT_TRUE(clone);
    EXPECT_TRUE(clone->SharesDataWith(camera.get()));
    EXPECT_EQ(clone->GetPositionEW(), 300.0);
    EXPECT_EQ(clone->GetWidth(), 800.5);
    EXPECT_EQ(clone->GetFieldOfView(), 60.0);
    EXPECT_EQ(clone->GetStartFrame(), 2);
    EXPECT_EQ(clone->GetNote(), UT_String("n"));
    EXPECT_NE(clone->GetFieldOfViewCurve(), camera->GetFieldOfViewCurve());
    EXPECT_EQ(camera->GetPositionEW(), 300.0);
    EXPECT_EQ(camera->GetFieldOfView(), 60.0);

    std::unique_ptr<AS_CameraLevelObj> plain(dynamic_cast<AS_CameraLevelObj*>(camera->Clone(2003, false)));
    // Clone with false takes no fields, so position EW is back at 0.
    EXPECT_EQ(plain->GetPositionEW(), 0.0);
    EXPECT_EQ(plain->GetWidth(), 800.0);

    std::unique_ptr<AS_CameraLevelObj> copy(dynamic_cast<AS_CameraLevelObj*>(camera->Duplicate("Other", 2004, true)));
    // Duplicate gives the copy its own data and the new name, while still copying the fields.
    EXPECT_FALSE(copy->SharesDataWith(camera.get()));
    EXPECT_EQ(copy->GetName(), UT_String("Other"));
    EXPECT_EQ(copy->GetPositionEW(), 300.0);
}

TEST_F(CameraLevelTests, DragPayloadCarriesTheCameraRecord)
{
    auto camera = NewCamera();
    camera->positionNS = 99.0;
    camera->SetFieldOfView(70.0);
    camera->SetNote("dragged");
    std::unique_ptr<DD_DragDataStore> store(camera->CreateDragData());
    // The store is rewound before each read, because writing left it at its end.
    store->Rewind();
    // An id of -1 keeps the id stored in the payload, 2001.
    std::unique_ptr<AS_CameraLevelObj> made(AS_CameraLevelObj::CreateFromDragData(*store, -1));
    EXPECT_EQ(made->GetLevelId(), 2001);
    EXPECT_EQ(made->GetName(), UT_String("Cam"));
    EXPECT_EQ(made->GetNote(), UT_String("dragged"));
    EXPECT_EQ(made->GetPositionNS(), 99.0);
    EXPECT_EQ(made->GetFieldOfView(), 70.0);

    auto target = NewCamera();
    store->Rewind();
    target->LoadDragDataWithHeader(*store);
    EXPECT_EQ(target->GetPositionNS(), 99.0);
    // Loading onto an existing camera takes the position but not the note.
    EXPECT_EQ(target->GetNote(), UT_String(""));
}

TEST_F(CameraLevelTests, NewProjectHasItsCameraAtLevel2001)
{
    FixtureLevelServices services;
    CAnimationSetObj set;
    set.InitNewSet();
    CDopeSheetObj* scene = set.GetCurrentScene();
    ASSERT_TRUE(scene);
    auto* camera = dynamic_cast<AS_CameraLevelObj*>(scene->GetCameraLevel());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->GetLevelId(), 2001);
    // A new project sizes its camera from the settings, 500 by 375, not the camera default of 640
    // by 480.
    EXPECT_EQ(camera->GetWidth(), 500.0);
    EXPECT_EQ(camera->GetHeight(), 375.0);
    // FindNode returns an index of zero or more when the camera is in the scene-planning order.
    EXPECT_GE(scene->GetSPCompositionOrder()->FindNode(2001), 0);
}

} // namespace
