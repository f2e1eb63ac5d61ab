/*
 * Tests the property tab helpers. Each tab field edit must become one named history step that undo
 * and redo reverse exactly, and further tests cover keep proportions, zoom keys and null inputs.
 * Other tests check the info records the tabs fill from levels, the unit getters that answer the
 * scene preferences, and which level each tab sees from the current selection. PropertyTabEdit
 * maps a case's tab to the camera, drawing or peg change function. The parameterised test runs
 * every row of PTEkCases through it and compares saved scene bytes around each undo and redo.
 */
#include "support/ScenePlanningTestSupport.h"

#include "PropertyEditing/PropertyTabEdits.h"

#include <functional>

namespace {

enum PTETab { PTECamera, PTEDrawing, PTEPeg };

// One field edit: the test name, tab, field index, value, flag, and the undo title expected.
struct PropertyTabEditCase {
    const char* name;
    PTETab tab;
    int32_t index;
    double value;
    int32_t flag;
    const char* title;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const PropertyTabEditCase& c, std::ostream* os) { *os << c.name; }

class PropertyTabEdit : public ScenePlanningFixture, public ::testing::WithParamInterface<PropertyTabEditCase> {
public:
    // Sends the case's flag both as flag and as drawing type, and returns the change function's
    // result, or -1 for a tab it does not handle.
    int32_t Change(const PropertyTabEditCase& c)
    {
        PropertyTabValue v;
        v.value = c.value;
        v.flag = c.flag;
        v.drawingType = c.flag;
        switch (c.tab) {
        case PTECamera: return CameraTabView_changeProperty(camera, &set, c.index, &v);
        case PTEDrawing: return DrawingTabView_changeProperty(b, &set, c.index, &v);
        case PTEPeg: return PegTabView_changeProperty(peg, &set, c.index, &v);
        }
        return -1;
    }
};

// Each field: one step under its own title, undone and redone exactly.
TEST_P(PropertyTabEdit, OneStepUnderTheFieldsTitleThatUndoAndRedoRestoreExactly)
{
    const PropertyTabEditCase& c = GetParam();
    const Bytes before = Saved();
    const size_t steps = History().GetUndoCount();
    // A result of 1 means a command was built and run.
    ASSERT_EQ(Change(c), 1);
    ASSERT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_STREQ(History().GetUndoTitle().c_str(), c.title);
    const Bytes after = Saved();
    // Two rounds show the step stays exactly reversible after a redo, not only after the first
    // undo.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(History().Undo());
        ASSERT_EQ(Saved(), before) << "undo, first difference at " << FirstDifference(Saved(), before);
        ASSERT_TRUE(History().Redo());
        ASSERT_EQ(Saved(), after) << "redo, first difference at " << FirstDifference(Saved(), after);
    }
}

// Indices run 0 to 4 for the camera and the peg and 0 to 11 for the drawing; some drawing fields
// share a single title.
const PropertyTabEditCase PTEkCases[] = {
    {"CameraNS", PTECamera, 0, 12, 0, "MoveCameraNS"},
    {"CameraEW", PTECamera, 1, 12, 0, "MoveCameraEW"},
    {"CameraFB", PTECamera, 2, 12, 0, "MoveCameraFB"},
    {"CameraMode", PTECamera, 3, 30, 0, "CameraMode"},
    {"CameraZoom", PTECamera, 4, 30, 1, "CameraZoom"},
    {"DrawingNS", PTEDrawing, 0, 5, 0, "DrawingMove"},
    {"DrawingEW", PTEDrawing, 1, 5, 0, "DrawingMove"},
    {"DrawingFB", PTEDrawing, 2, 5, 0, "DrawingMove"},
    {"DrawingRotate", PTEDrawing, 3, 45, 0, "DrawingRotate"},
    {"DrawingRotationPivotNS", PTEDrawing, 4, 3, 0, "DrawingMoveRotationPivot"},
    {"DrawingRotationPivotEW", PTEDrawing, 5, 3, 0, "DrawingMoveRotationPivot"},
    {"DrawingScalingPivotNS", PTEDrawing, 6, 3, 0, "DrawingMoveScalingPivot"},
    {"DrawingScalingPivotEW", PTEDrawing, 7, 3, 0, "DrawingMoveScalingPivot"},
    {"DrawingScaleNS", PTEDrawing, 8, 2, 0, "DrawingScale"},
    {"DrawingScaleEW", PTEDrawing, 9, 2, 0, "DrawingScale"},
    {"DrawingType", PTEDrawing, 10, 0, 1, "DrawingChangeType"},
    {"DrawingKeepProportions", PTEDrawing, 11, 0, 1, "DrawingKeepProportions"},
    {"PegRotation", PTEPeg, 0, 15, 0, "ChangeRotationAngle"},
    {"PegProportional", PTEPeg, 1, 0, 5, "ChangePegPropScaling"},
    {"PegScaleNS", PTEPeg, 2, 2, 0, "ChangeScaleNS"},
    {"PegScaleEW", PTEPeg, 3, 2, 0, "ChangeScaleEW"},
    {"PegPivotType", PTEPeg, 4, 0, 7, "ChangePivotType"},
};
// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(Fields, PropertyTabEdit, ::testing::ValuesIn(PTEkCases),
                         [](const auto& info) { return std::string(info.param.name); });

using PropertyTabEditRules = ScenePlanningFixture;

// Typing the value the level already has still makes a step.
TEST_F(PropertyTabEditRules, SameValueStillRecords)
{
    PropertyTabValue v;
    v.value = camera->GetPositionNS();
    ASSERT_EQ(CameraTabView_changeProperty(camera, &set, 0, &v), 1);
    EXPECT_EQ(History().GetUndoCount(), 1u);
}

// Keep proportions: scaling north-south follows east-west with its sign;
// clearing the flag changes no scale.
TEST_F(PropertyTabEditRules, KeepProportionsOnTheDrawingTab)
{
    b->SetKeepProportions(1);
    b->SetScaleEW(-1);
    PropertyTabValue v;
    v.value = 2;
    // Index 8 with value 2, on a drawing whose EW is -1, gives EW -2.
    DrawingTabView_changeProperty(b, &set, 8, &v);
    EXPECT_DOUBLE_EQ(b->GetScaleEW(), -2);
    v.flag = 0;
    // Index 11 with flag 0 clears keep proportions.
    DrawingTabView_changeProperty(b, &set, 11, &v);
    EXPECT_EQ(b->GetKeepProportions(), 0);
    EXPECT_DOUBLE_EQ(b->GetScaleNS(), 2);
    EXPECT_DOUBLE_EQ(b->GetScaleEW(), -2);
}

// The zoom keys survive a field-of-view edit from the tab.
TEST_F(PropertyTabEditRules, FieldOfViewEditKeepsTheZoomKeys)
{
    const size_t keys = camera->GetFieldOfViewCurve()->GetPointList().size();
    PropertyTabValue v;
    v.value = 30;
    v.flag = 1;
    // Index 3 is the field the table titles CameraMode; with value 30 and flag 1 it must neither
    // drop nor add zoom keys.
    ASSERT_EQ(CameraTabView_changeProperty(camera, &set, 3, &v), 1);
    EXPECT_EQ(camera->GetFieldOfViewCurve()->GetPointList().size(), keys);
}

TEST_F(PropertyTabEditRules, NullLevelsAndUnknownPegFieldsBuildNothing)
{
    PropertyTabValue v;
    // A null level or a null set builds nothing, and so do peg indices 5 and -1, which lie outside
    // 0 to 4; none of them adds an undo step.
    EXPECT_EQ(CameraTabView_changeProperty(nullptr, &set, 0, &v), 0);
    EXPECT_EQ(DrawingTabView_changeProperty(b, nullptr, 0, &v), 0);
    EXPECT_EQ(PegTabView_changeProperty(peg, &set, 5, &v), 0);
    EXPECT_EQ(PegTabView_changeProperty(peg, &set, -1, &v), 0);
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

} // namespace

#include "PropertyEditing/PropertyTabInfo.h"

#include <memory>

namespace {

using PropertyTabInfoFill = ScenePlanningFixture;

TEST_F(PropertyTabInfoFill, RecordsShowTheLevelsAsTheTabsDo)
{
    PegTabInfo pegInfo;
    // Each info call returns 1 and hands back a displayName array that the test frees with
    // delete[].
    ASSERT_EQ(PegTabView_getPegInfo(peg, &pegInfo), 1);
    std::unique_ptr<char[]> pegName(pegInfo.displayName);
    EXPECT_STREQ(pegName.get(), peg->GetDisplayName().c_str());
    // Frames are shown counted from 1, hence the +1.
    EXPECT_EQ(pegInfo.startFrame, peg->GetStartFrame() + 1);
    EXPECT_EQ(pegInfo.length, 20);

    b->SetScaleEW(-0.5);
    DrawingTabInfo drawing;
    ASSERT_EQ(DrawingTabView_getDrawingInfo(b, &drawing), 1);
    std::unique_ptr<char[]> drawingName(drawing.displayName);
    EXPECT_STREQ(drawingName.get(), "Ink");
    EXPECT_EQ(drawing.firstFrame, b->GetStartFrame() + 1);
    EXPECT_DOUBLE_EQ(drawing.scaleEW, -0.5);
    // The span counts both the first and the last exposed frame.
    EXPECT_EQ(drawing.frameSpan, b->GetLastExposedFrame() - b->GetFirstExposedFrame() + 1);

    CameraTabInfo cameraInfo;
    ASSERT_EQ(CameraTabView_getCameraInfo(camera, &cameraInfo), 1);
    std::unique_ptr<char[]> cameraName(cameraInfo.displayName);
    EXPECT_STREQ(cameraName.get(), "Camera");
    EXPECT_DOUBLE_EQ(cameraInfo.width, camera->GetWidth());

    PegTabInfo untouched;
    untouched.length = 77;
    // A null level returns 0 and leaves the record as it was.
    EXPECT_EQ(PegTabView_getPegInfo(nullptr, &untouched), 0);
    EXPECT_EQ(untouched.length, 77);
}

} // namespace

#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Scene.h"
#include "PropertyEditing/PropertyTabUnits.h"

namespace {

// The tabs' units are the scene preferences' own, coordinate and angle
// apart, read afresh on each call.
TEST(PropertyTabUnits, AnswerTheScenePreferenceGroup)
{
    // A dynamic_cast to a reference throws if the group found is not a PR_Scene.
    auto& scene = dynamic_cast<PR_Scene&>(*PR_Preferences::Instance().Find("PR_Scene"));
    // The original units are saved and set back after the loop, because the preferences instance
    // outlives this test.
    const int32_t unit = scene.GetCoordinateUnit();
    const int32_t angle = scene.GetAngleUnit();
    const struct {
        int32_t unit;
        int32_t angle;
    } rows[] = {{0, 1}, {1, 0}, {3, 1}, {3, 0}};
    for (const auto& r : rows) {
        scene.SetCoordinateUnit(r.unit);
        scene.SetAngleUnit(r.angle);
        EXPECT_EQ(PR_Scene_GetMode(), r.unit);
        EXPECT_EQ(PR_Scene_GetFlag(), r.angle);
    }
    scene.SetCoordinateUnit(unit);
    scene.SetAngleUnit(angle);
}

} // namespace

#include "Curves/C3DFunctionPoint.h"
#include "PropertyEditing/PropertyBarSelection.h"
#include "Selection/SP_SelectionManager.h"

#include <functional>

namespace {

using PropertyBarSelection = ScenePlanningFixture;

// Each tab sees the selected level only when it is of the tab's kind; the
// trajectory tab's point only while a path point is what is selected.
TEST_F(PropertyBarSelection, EachTabSeesOnlyItsOwnKind)
{
    // The selection manager is a single shared instance, so the test points it at this set and
    // clears it at the end.
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    selection.SetScene(&set);
    C3DFunctionPoint* const point = Shared().GetPath()->GetPoint(0);
    ASSERT_NE(point, nullptr);
    // A path point on the peg gives the peg and its point, and a peg part gives the peg without a
    // point. A path point on the camera gives nothing to any tab.
    const struct {
        const char* name;
        std::function<void()> select;
        AS_CameraLevelObj* camera;
        AS_PegLevelObj* peg;
        AS_BaseLevelElement* element;
        C3DFunctionPoint* point;
    } rows[] = {
        {"nothing", [&] { selection.ClearSelection(); }, nullptr, nullptr, nullptr, nullptr},
        {"camera", [&] { selection.Select(camera); }, camera, nullptr, nullptr, nullptr},
        {"peg", [&] { selection.Select(peg); }, nullptr, peg, nullptr, nullptr},
        {"drawing", [&] { selection.Select(b); }, nullptr, nullptr, b, nullptr},
        {"path point", [&] { selection.SelectPathPoint(peg, 0); }, nullptr, peg, nullptr, point},
        {"peg part", [&] { selection.SelectPegPart(peg, 0); }, nullptr, peg, nullptr, nullptr},
        {"path point of a camera", [&] { selection.SelectPathPoint(camera, 0); }, nullptr, nullptr, nullptr, nullptr},
    };
    // SCOPED_TRACE names the row in any failure inside this iteration.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        r.select();
        EXPECT_EQ(PropertyBar_selectedCamera(), r.camera);
        EXPECT_EQ(PropertyBar_selectedPeg(), r.peg);
        EXPECT_EQ(PropertyBar_selectedElement(), r.element);
        EXPECT_EQ(PropertyBar_selectedPathPoint(), r.point);
    }
    selection.ClearSelection();
}

} // namespace
