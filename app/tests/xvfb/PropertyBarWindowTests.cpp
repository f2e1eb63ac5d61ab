// The property bar of the program in scene-planning mode on a new project,
// driven through its real widgets on a real X server: the selection chooses
// the tab group, typed entries and steppers edit the document one undo step
// at a time.

#include "support/NewProjectFixture.h"

#include "Foundation/tests/support/ArchiveTestHelpers.h"

#include "ColorUI/AddPointDialogController.h"
#include "ColorUI/CameraTabView.h"
#include "ColorUI/CurveEditorLaunch.h"
#include "ColorUI/DrawingTabView.h"
#include "ColorUI/EmptyTabView.h"
#include "ColorUI/PegTabView.h"
#include "ColorUI/PropertyBarController.h"
#include "ColorUI/PropertyBarNameFit.h"
#include "ColorUI/PropertyBarText.h"
#include "ColorUI/PropertyBarWindow.h"
#include "ColorUI/PropertyTabForm.h"
#include "ColorUI/EditorView.h"
#include "ColorUI/Spline1DEditor.h"
#include "ColorUI/Spline3DEditor.h"
#include "ColorUI/SplineRulerView.h"
#include "ColorUI/SplineScrollView.h"
#include "ColorUI/Spline1DTabView.h"
#include "ColorUI/Spline3DTabView.h"
#include "ColorUI/TrajectoryTabView.h"
#include "Document/CCorvaneDocImp.h"
#include "Shell/Controls/SceneSlider.h"
#include "Shell/Controls/UT_CoordinateTextField.h"
#include "Shell/Controls/ZVStepper.h"

#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CCatmullPoint.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/SplineEditor.h"
#include "Curves/CVelocityBased.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Scene.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Units/UT_NumberConverter.h"

#include "QtEventModifiers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Records, for every change record the project sends, whether the bar's
// update was running.
class PBWUpdateWatcher : public AS_DopeSheetObserverInterface {
public:
    explicit PBWUpdateWatcher(PropertyBarController* bar) : m_bar(bar) {}
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData&) override { duringUpdate.push_back(m_bar->listeningOff()); }
    std::vector<bool> duringUpdate;

private:
    PropertyBarController* m_bar;
};

class PropertyBarWindowTest : public NewProjectFixture {
protected:
    void SetUp() override
    {
        PropertyBarController_register();
        NewProjectFixture::SetUp();
        if (setUpEndedEarly())
            return;
        auto& scene = ScenePreferences();
        m_unit = scene.GetCoordinateUnit();
        m_angle = scene.GetAngleUnit();
        scene.SetCoordinateUnit(2);
        scene.SetAngleUnit(0);
        app->activateModeNamed("ScenePlanningMode");
        settle();
        ASSERT_EQ(app->activeModeName(), "ScenePlanningMode");
        controller = dynamic_cast<PropertyBarController*>(app->windowControllerWithInternalName("PropertyBarWindow"));
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->isWindowVisible());
        bar = controller->barWindow();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
        set = doc->docImp()->GetAnimationSet();
        sceneObj = set->GetCurrentScene();
        peg = Add(AS_PegLevelObj::Create("Peg", sceneObj->NewLevelId(), 20));
        secondPeg = Add(AS_PegLevelObj::Create("Other peg", sceneObj->NewLevelId(), 20));
        camera = Add(AS_CameraLevelObj::Create("Camera", sceneObj->NewLevelId(), 10, 640, 480));
        ink = Add(AS_CreateVectorLevel(UT_String("Ink"), sceneObj->NewLevelId()));
        paint = Add(AS_CreateVectorLevel(UT_String("Paint"), sceneObj->NewLevelId()));
        image = Add(AS_CreateBitmapLevel(UT_String("Image"), sceneObj->NewLevelId()));
        History().ClearUndo();
    }
    void TearDown() override
    {
        SP_SelectionMgrObservable::Instance().ClearSelection();
        ScenePreferences().SetCoordinateUnit(m_unit);
        ScenePreferences().SetAngleUnit(m_angle);
        NewProjectFixture::TearDown();
    }
    static PR_Scene& ScenePreferences()
    {
        return dynamic_cast<PR_Scene&>(*PR_Preferences::Instance().Find("PR_Scene"));
    }
    template <class Level> Level* Add(Level* level)
    {
        sceneObj->AddLevel(level);
        return level;
    }
    UT_UndoRedoManager& History() { return *set->GetCommandHistory(); }
    // What the scene tools do: change the selection and tell its observers.
    void Tell()
    {
        SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
        selection.NotifyObservers(SP_SelectionMgrObserverData{0, selection.GetSelectionKind()});
        controller->finishAnimation();
        settle();
    }
    void Select(AS_DopeSheetLevelObj* level)
    {
        if (level)
            SP_SelectionMgrObservable::Instance().Select(level);
        else
            SP_SelectionMgrObservable::Instance().ClearSelection();
        Tell();
    }
    void SelectPoint(AS_PegLevelObj* on, double time)
    {
        SP_SelectionMgrObservable::Instance().SelectPathPoint(on, on->GetCommon()->GetPath()->FindPointAtTime(time));
        Tell();
    }
    QStringList Titles() const
    {
        QStringList titles;
        for (int i = 0; i < bar->tabSwitch()->count(); ++i)
            titles << bar->tabSwitch()->itemText(i);
        return titles;
    }
    QWidget* Shown() const { return bar->viewOfItem(bar->selectedItem()); }
    // Types into a field as the user does, confirmed with Return or not.
    static void Type(QLineEdit* field, const QString& text, bool confirm = true)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        if (confirm)
            QTest::keyClick(field, Qt::Key_Return);
    }
    std::string UndoTitle() { return History().GetUndoTitle().str(); }
    void Screenshot(const char* name)
    {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "PropertyBarScreenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(bar->grab().save(QString::fromStdString((dir / name).string())));
    }
    // Path points 0 to 4 at 0, 5 (locked), one not locked between 5 and 12
    // (its time follows the path's shape), 12 (locked) and 19.
    void MakePath(AS_PegLevelObj* on)
    {
        CCatmullCurve* path = on->GetCommon()->GetPath();
        int16_t index = -1;
        for (auto [time, locked] : {std::pair{5.0, true}, std::pair{9.5, false}, std::pair{12.0, true}}) {
            if (path->FindPointAtTime(time) < 0)
                path->AddPoint(C3DPoint(float(time), 1, 0), time, index, locked);
        }
        // The key not locked in time takes the time the path gives it.
        path->Invalidate();
        path->Discretize(0.0);
        ASSERT_EQ(path->GetPoints().size(), 5u);
        ASSERT_GE(path->FindPointAtTime(0), 0);
        ASSERT_GE(path->FindPointAtTime(19), 0);
    }
    // Shows the curve tab of a type in the group of the selection, as a
    // choice in the tab switch does.
    template <class Tab> Tab* ShowCurveTab(int type)
    {
        for (int item = 0; item < bar->tabSwitch()->count(); ++item) {
            if (bar->viewOfItem(item) != bar->curveTab(type))
                continue;
            bar->tabSwitch()->setCurrentIndex(item);
            emit bar->tabSwitch()->activated(item);
            controller->finishAnimation();
            settle();
            return qobject_cast<Tab*>(Shown());
        }
        return nullptr;
    }
    void SelectIndex(AS_PegLevelObj* on, int index)
    {
        SP_SelectionMgrObservable::Instance().SelectPathPoint(on, index);
        Tell();
    }

    PropertyBarController* controller = nullptr;
    PropertyBarWindow* bar = nullptr;
    CAnimationSetObj* set = nullptr;
    CDopeSheetObj* sceneObj = nullptr;
    AS_PegLevelObj* peg = nullptr;
    AS_PegLevelObj* secondPeg = nullptr;
    AS_CameraLevelObj* camera = nullptr;
    AS_VectorGraphicLevelObj* ink = nullptr;
    AS_VectorGraphicLevelObj* paint = nullptr;
    AS_BitmapLevelObj* image = nullptr;

private:
    int32_t m_unit = 0;
    int32_t m_angle = 0;
};

// The group, its tab-switch titles and the shown view follow the selection.
TEST_F(PropertyBarWindowTest, GroupsFollowTheSelection)
{
    MakePath(peg);
    const QStringList pegTitles = {PropertyBar_text("SUI_PEG_TAB"),       PropertyBar_text("SUI_MOTION_TAB"),
                                   PropertyBar_text("SUI_VELOCITY_TAB"),  PropertyBar_text("SUI_PIVOT_POINT_TAB"),
                                   PropertyBar_text("SUI_ROTATION_TAB"),  PropertyBar_text("SUI_HSCALE_TAB"),
                                   PropertyBar_text("SUI_VSCALE_TAB")};
    const struct Row {
        const char* name;
        std::function<void()> select;
        int group;
        QStringList titles;
        QWidget* view;
        const char* message;
    } rows[] = {
        {"drawing", [&] { Select(ink); }, 1, {PropertyBar_text("SUI_DRAWING_TAB")}, bar->elementTab(), nullptr},
        {"nothing", [&] { Select(nullptr); }, 0, {PropertyBar_text("SUI_NONE_TAB")}, bar->emptyTab(),
         "SUI_EMPTY_SELECTION"},
        {"image", [&] { Select(image); }, 7, {PropertyBar_text("SUI_IMAGE_TAB")}, bar->elementTab(), nullptr},
        {"peg", [&] { Select(peg); }, 2, pegTitles, bar->pegTab(), nullptr},
        {"camera", [&] { Select(camera); }, 3, {PropertyBar_text("SUI_CAMERA_TAB"), PropertyBar_text("SUI_FOV_TAB")},
         bar->cameraTab(), nullptr},
        {"path point", [&] { SelectPoint(peg, 5); }, 4, {PropertyBar_text("SUI_TRAJECTORY_TAB")}, bar->trajectoryTab(),
         nullptr},
        {"peg part", [&] {
             SP_SelectionMgrObservable::Instance().SelectPegPart(peg, 0);
             Tell();
         }, 0, {PropertyBar_text("SUI_NONE_TAB")}, bar->emptyTab(), "SUI_EMPTY_SELECTION"},
    };
    for (const Row& row : rows) {
        row.select();
        EXPECT_EQ(controller->tabGroup(), row.group) << row.name;
        EXPECT_EQ(Titles(), row.titles) << row.name;
        EXPECT_EQ(Shown(), row.view) << row.name;
        if (row.message)
            EXPECT_EQ(bar->emptyTab()->text(), PropertyBar_text(row.message)) << row.name;
        EXPECT_FALSE(row.titles[0].isEmpty()) << row.name;
    }
}

// A second drawing keeps the group and only refreshes: what is being typed
// in the tab is not committed by a rebuild.
TEST_F(PropertyBarWindowTest, SecondDrawingKeepsTheGroupAndRefreshes)
{
    Select(ink);
    EXPECT_EQ(bar->elementTab()->nameField()->text(), "Ink");
    Type(bar->elementTab()->offsetNS(), "7", false);
    Select(paint);
    EXPECT_EQ(controller->tabGroup(), 1);
    EXPECT_EQ(bar->elementTab()->nameField()->text(), "Paint");
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

// The fifth title of a peg shows the rotation curve's tab.
TEST_F(PropertyBarWindowTest, PegFifthTitleShowsTheRotationCurveTab)
{
    Select(peg);
    ASSERT_EQ(bar->tabSwitch()->count(), 7);
    bar->tabSwitch()->setCurrentIndex(4);
    emit bar->tabSwitch()->activated(4);
    controller->finishAnimation();
    EXPECT_EQ(Shown(), bar->curveTab(3));
    EXPECT_EQ(bar->selectedItem(), 4);
}

// A position still being typed is recorded before the camera's group is
// shown; the change record it raises arrives during the update, which does
// not start again.
TEST_F(PropertyBarWindowTest, TypedPositionIsCommittedBeforeTheGroupChanges)
{
    Select(ink);
    PBWUpdateWatcher watcher(controller);
    set->GetDopeSheetNotifProxy()->AddObserver(&watcher);
    Type(bar->elementTab()->offsetEW(), "12", false);
    Select(camera);
    set->GetDopeSheetNotifProxy()->RemoveObserver(&watcher);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(UndoTitle(), "DrawingMove");
    EXPECT_DOUBLE_EQ(ink->GetPositionEW(), 12);
    EXPECT_EQ(controller->tabGroup(), 3);
    ASSERT_FALSE(watcher.duringUpdate.empty());
    for (bool during : watcher.duringUpdate)
        EXPECT_TRUE(during);
}

// The same for the trajectory tab: a typed position is applied when another
// peg is selected.
TEST_F(PropertyBarWindowTest, TrajectoryTypedPositionIsAppliedWhenAnotherPegIsSelected)
{
    MakePath(peg);
    SelectPoint(peg, 5);
    Type(bar->trajectoryTab()->offsetNS(), "40", false);
    Select(secondPeg);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(UndoTitle(), "Move Point");
    const CCatmullCurve* path = peg->GetCommon()->GetPath();
    const C3DFunctionPoint* point = path->GetPoint(path->FindPointAtTime(5));
    EXPECT_DOUBLE_EQ(peg->GetOffsetNS() + point->GetY(), 40);
}

// Entering scene-planning mode shows the empty group again.
TEST_F(PropertyBarWindowTest, EnteringScenePlanningModeReturnsToTheEmptyGroup)
{
    Select(camera);
    ASSERT_EQ(controller->tabGroup(), 3);
    app->activateModeNamed("DrawingMode");
    settle();
    app->activateModeNamed("ScenePlanningMode");
    settle();
    EXPECT_EQ(controller->tabGroup(), 0);
    EXPECT_EQ(Shown(), bar->emptyTab());
    EXPECT_TRUE(controller->resizesWithAnimation());
}

// Growing from the empty tab to the trajectory tab keeps the window's
// top-right corner where it was, animated or not.
TEST_F(PropertyBarWindowTest, GrowingKeepsTheTopRightCorner)
{
    MakePath(peg);
    Select(nullptr);
    controller->putWindowFront(nullptr, true);
    settle();
    const QRect before = bar->geometry();
    ASSERT_TRUE(controller->resizesWithAnimation());
    SP_SelectionMgrObservable::Instance().SelectPathPoint(peg, 1);
    SP_SelectionMgrObservable::Instance().NotifyObservers(SP_SelectionMgrObserverData{0, 6});
    ASSERT_NE(controller->runningAnimation(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(controller->runningAnimation() == nullptr, 3000);
    settle();
    const QRect after = bar->geometry();
    EXPECT_GT(after.width(), before.width());
    EXPECT_GT(after.height(), before.height());
    EXPECT_EQ(after.right(), before.right());
    EXPECT_EQ(after.top(), before.top());
    EXPECT_EQ(Shown(), bar->trajectoryTab());
    EXPECT_GE(bar->tabView()->width(), bar->trajectoryTab()->minimalSize().width());
    Screenshot("trajectory.png");
}

struct PBWCameraCase {
    const char* name;
    int field; // 0 north-south, 1 east-west, 2 front-back
    const char* typed;
    double shown;
    const char* title;
};

// Typed positions: clamped in the shown unit, one step under the axis's
// title, the stepper following; the same text again records nothing.
TEST_F(PropertyBarWindowTest, CameraPositionsTypedAndStepped)
{
    Select(camera);
    CameraTabView* tab = bar->cameraTab();
    const PBWCameraCase cases[] = {
        {"north-south", 0, "25", 25, "MoveCameraNS"},
        {"east-west clamped", 1, "20000", 10000, "MoveCameraEW"},
        {"front-back clamped", 2, "-30000", -10000, "MoveCameraFB"},
    };
    for (const PBWCameraCase& c : cases) {
        UT_CoordinateTextField* field = c.field == 0   ? tab->positionNS()
                                        : c.field == 1 ? tab->positionEW()
                                                       : tab->positionFB();
        ZVStepper* stepper = tab->assosiatedStepperForControl(field);
        const size_t steps = History().GetUndoCount();
        Type(field, c.typed);
        ASSERT_EQ(History().GetUndoCount(), steps + 1) << c.name;
        EXPECT_EQ(UndoTitle(), c.title) << c.name;
        EXPECT_DOUBLE_EQ(field->doubleValueWithUnit(field->unit()), c.shown) << c.name;
        EXPECT_DOUBLE_EQ(stepper->doubleValue(), c.shown) << c.name;
        const double stored = c.field == 0   ? camera->GetPositionNS()
                              : c.field == 1 ? camera->GetPositionEW()
                                             : camera->GetPositionFB();
        EXPECT_DOUBLE_EQ(stored, c.shown) << c.name;
        // Entering and leaving the field edits nothing.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(History().GetUndoCount(), steps + 1) << c.name;
    }
    // A stepper click is one step too.
    const size_t steps = History().GetUndoCount();
    ZVStepper* stepper = tab->positionNSStepper();
    QTest::mouseClick(stepper, Qt::LeftButton, {}, QPoint(stepper->width() / 2, 2));
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(UndoTitle(), "MoveCameraNS");
    EXPECT_DOUBLE_EQ(camera->GetPositionNS(), 26);
    Screenshot("camera.png");
}

// The field of view: the mode records "CameraMode" with the static flag as
// the rows say and enables the value exactly in the static mode; the value
// records "CameraZoom".
TEST_F(PropertyBarWindowTest, CameraFieldOfViewModeAndValue)
{
    Select(camera);
    CameraTabView* tab = bar->cameraTab();
    tab->animatedRow()->click();
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(UndoTitle(), "CameraMode");
    EXPECT_FALSE(tab->staticValueField()->isEnabled());
    tab->staticRow()->click();
    EXPECT_TRUE(tab->staticValueField()->isEnabled());
    Type(tab->staticValueField(), "45");
    EXPECT_EQ(UndoTitle(), "CameraZoom");
    EXPECT_EQ(History().GetUndoCount(), 3u);
}

// Fields as the unit: each axis shows its own field unit, the engine still
// receives world units.
TEST_F(PropertyBarWindowTest, FieldUnitsShowTheirAxesAndHandWorldUnits)
{
    ScenePreferences().SetCoordinateUnit(3);
    Select(camera);
    CameraTabView* tab = bar->cameraTab();
    Type(tab->positionNS(), "2");
    Type(tab->positionEW(), "-3");
    Type(tab->positionFB(), "1");
    const struct {
        UT_CoordinateTextField* field;
        double stored;
        const char* letters;
    } rows[] = {{tab->positionNS(), camera->GetPositionNS(), "NS"},
                {tab->positionEW(), camera->GetPositionEW(), "EW"},
                {tab->positionFB(), camera->GetPositionFB(), "FB"}};
    for (const auto& row : rows) {
        const QString text = row.field->text();
        EXPECT_TRUE(text.contains(QChar(row.letters[0])) || text.contains(QChar(row.letters[1]))) << text.toStdString();
        EXPECT_NEAR(row.stored, row.field->doubleValueWithUnit(2), 1e-6);
        EXPECT_NE(row.stored, row.field->doubleValueWithUnit(row.field->unit())) << row.letters;
    }
}

// Radians shown, degrees recorded.
TEST_F(PropertyBarWindowTest, PegRotationTypedInRadiansRecordsDegrees)
{
    ScenePreferences().SetAngleUnit(1);
    Select(peg);
    Type(bar->pegTab()->rotationAngle(), "1");
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(UndoTitle(), "ChangeRotationAngle");
    EXPECT_NEAR(peg->GetCommon()->GetBaseAngle(), 57.2958, 1e-3);
}

// Scales: the value already shown records nothing, 20000 shows and applies
// 10000, "NaN" and 0 are refused with the previous scale shown again.
TEST_F(PropertyBarWindowTest, ScalesOfTheDrawingAndPegTabs)
{
    struct Tab {
        const char* name;
        std::function<void()> select;
        std::function<QLineEdit*()> field;
        std::function<double()> stored;
        const char* title;
    } tabs[] = {
        {"drawing", [&] { Select(ink); }, [&] { return bar->elementTab()->scaleNS(); },
         [&] { return ink->GetScaleNS(); }, "DrawingScale"},
        {"peg", [&] { Select(peg); }, [&] { return bar->pegTab()->scaleNS(); },
         [&] { return peg->GetCommon()->GetBaseScaleY(); }, "ChangeScaleNS"},
    };
    for (const Tab& tab : tabs) {
        tab.select();
        QLineEdit* field = tab.field();
        const size_t steps = History().GetUndoCount();
        const QString shown = field->text();
        Type(field, shown);
        EXPECT_EQ(History().GetUndoCount(), steps) << tab.name;
        for (const char* refused : {"NaN", "0"}) {
            Type(field, refused);
            EXPECT_EQ(History().GetUndoCount(), steps) << tab.name << " " << refused;
            EXPECT_EQ(field->text(), shown) << tab.name << " " << refused;
        }
        Type(field, "20000");
        ASSERT_EQ(History().GetUndoCount(), steps + 1) << tab.name;
        EXPECT_EQ(UndoTitle(), tab.title) << tab.name;
        EXPECT_EQ(PropertyTabForm::number(field), 10000) << tab.name;
        EXPECT_DOUBLE_EQ(tab.stored(), 10000) << tab.name;
    }
}

// Keep proportions: the east-west scale follows and cannot be edited; one
// step per switch.
TEST_F(PropertyBarWindowTest, KeepProportionsDisablesTheEastWestScale)
{
    Select(ink);
    DrawingTabView* tab = bar->elementTab();
    Type(tab->scaleNS(), "2");
    tab->propScaling()->click();
    EXPECT_EQ(UndoTitle(), "DrawingKeepProportions");
    EXPECT_EQ(History().GetUndoCount(), 2u);
    EXPECT_FALSE(tab->scaleEW()->isEnabled());
    EXPECT_FALSE(tab->scaleEWStepper()->isEnabled());
    EXPECT_EQ(tab->scaleEW()->text(), "2");
    tab->propScaling()->click();
    EXPECT_EQ(History().GetUndoCount(), 3u);
    EXPECT_TRUE(tab->scaleEW()->isEnabled());
    Select(peg);
    bar->pegTab()->propScaling()->click();
    EXPECT_EQ(UndoTitle(), "ChangePegPropScaling");
    EXPECT_FALSE(bar->pegTab()->scaleEW()->isEnabled());
    Screenshot("peg.png");
}

// Which controls a point enables: first, last, a point not locked in time,
// a locked one on a peg keeping proportions.
TEST_F(PropertyBarWindowTest, TrajectoryEnabling)
{
    ASSERT_NO_FATAL_FAILURE(MakePath(peg));
    const struct {
        int index;
        bool keep;
        bool prev, next, del, lock, scaleEW;
    } rows[] = {
        {0, false, false, true, false, false, true},
        {4, false, true, false, false, false, true},
        {2, false, true, true, true, true, true},
        {3, true, true, true, true, true, false},
    };
    for (const auto& r : rows) {
        peg->GetCommon()->SetProportionalScaling(r.keep ? 1 : 0);
        SelectIndex(peg, r.index);
        TrajectoryTabView* tab = bar->trajectoryTab();
        ASSERT_EQ(Shown(), tab);
        const bool locked = peg->GetCommon()->GetPath()->GetPoint(r.index)->IsLockedInTime();
        EXPECT_EQ(locked, r.index != 2) << r.index;
        EXPECT_EQ(tab->prevButton()->isEnabled(), r.prev) << r.index;
        EXPECT_EQ(tab->nextButton()->isEnabled(), r.next) << r.index;
        EXPECT_EQ(tab->deleteButton()->isEnabled(), r.del) << r.index;
        EXPECT_EQ(tab->lockInTimeBox()->isEnabled(), r.lock) << r.index;
        EXPECT_TRUE(tab->addButton()->isEnabled());
        EXPECT_TRUE(tab->offsetNS()->isEnabled());
        EXPECT_EQ(tab->rotationAngle()->isEnabled(), locked) << r.index;
        EXPECT_EQ(tab->pivotNS()->isEnabled(), locked) << r.index;
        EXPECT_EQ(tab->scaleNS()->isEnabled(), locked) << r.index;
        EXPECT_EQ(tab->scaleEW()->isEnabled(), locked && r.scaleEW) << r.index;
    }
}

// A typed frame selects the nearer point, the later one half-way, the first
// point before the peg.
TEST_F(PropertyBarWindowTest, TrajectoryFrameSelectsTheNearPoint)
{
    ASSERT_NO_FATAL_FAILURE(MakePath(peg));
    SelectPoint(peg, 12);
    const double start = peg->GetStartFrame();
    const struct {
        double shown;
        double time;
    } rows[] = {{start + 1 + 6, 5}, {start + 1 + 16, 19}, {start + 1 + 15.5, 19}, {start + 1 + 14, 12}, {-40, 0}};
    for (const auto& r : rows) {
        Type(bar->trajectoryTab()->frameNumber(), QString::number(r.shown));
        EXPECT_EQ(SP_SelectionMgrObservable::Instance().GetSelectedPathPointIndex(),
                  peg->GetCommon()->GetPath()->FindPointAtTime(r.time))
            << r.shown;
    }
    EXPECT_EQ(History().GetUndoCount(), 0u);
}

// Bias 1.5: the maximum sheet with 1.0 in its message, the slider's value
// back in the field, nothing recorded.
TEST_F(PropertyBarWindowTest, BiasAboveTheMaximumShowsTheSheet)
{
    MakePath(peg);
    SelectPoint(peg, 5);
    TrajectoryTabView* tab = bar->trajectoryTab();
    const double slider = tab->slider(3)->doubleValue();
    Type(tab->parameterField(3), "1.5");
    QMessageBox* sheet = tab->alertSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->text().contains("1.0")) << sheet->text().toStdString();
    EXPECT_EQ(sheet->text(), PropertyBar_text("SUI_MAX_VALUE_ERR").arg(1.0, 0, 'f', 1));
    EXPECT_EQ(tab->parameterField(3)->text().toDouble(), slider);
    EXPECT_EQ(History().GetUndoCount(), 0u);
    sheet->close();
    Type(tab->parameterField(3), "0.5");
    EXPECT_EQ(UndoTitle(), "Change Bias");
}

// A tension drag with the mouse changes the path live and leaves one step
// whose undo gives back the value from before the drag; with Shift every
// point takes the value and undo gives each its own back.
TEST_F(PropertyBarWindowTest, TensionDragIsOneUndoStep)
{
    MakePath(peg);
    SelectPoint(peg, 5);
    CCatmullCurve* path = peg->GetCommon()->GetPath();
    auto tensionAt = [&](double time) {
        return static_cast<CCatmullPoint*>(path->GetPoint(path->FindPointAtTime(time)))->GetTension();
    };
    static_cast<CCatmullPoint*>(path->GetPoint(path->FindPointAtTime(12)))->SetTension(0.25f);
    // Shift is read from the event being handled, as the program tracks it.
    QtCurrentEventTracker tracker;
    qApp->installEventFilter(&tracker);
    const double before5 = tensionAt(5), before12 = tensionAt(12);
    for (const bool shift : {false, true}) {
        SelectPoint(peg, 5);
        SceneSlider* slider = bar->trajectoryTab()->slider(1);
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        const QPoint from(slider->width() / 2, slider->height() / 2);
        const QPoint to(slider->width() / 5, slider->height() / 2);
        if (shift)
            QTest::keyPress(slider, Qt::Key_Shift);
        QTest::mousePress(slider, Qt::LeftButton, mods, from);
        for (int x = from.x(); x >= to.x(); x -= 5) {
            const QPoint at(x, from.y());
            QMouseEvent move(QEvent::MouseMove, at, slider->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, mods);
            QApplication::sendEvent(slider, &move);
        }
        EXPECT_EQ(History().GetUndoCount(), 0u);
        const double dragged = slider->doubleValue();
        EXPECT_NEAR(tensionAt(5), dragged, 1e-3);
        QTest::mouseRelease(slider, Qt::LeftButton, mods, to);
        if (shift)
            QTest::keyRelease(slider, Qt::Key_Shift);
        settle();
        ASSERT_EQ(History().GetUndoCount(), 1u) << shift;
        EXPECT_EQ(UndoTitle(), "Change Tension");
        EXPECT_NEAR(tensionAt(12), shift ? dragged : before12, 1e-3) << shift;
        ASSERT_TRUE(History().Undo());
        EXPECT_NEAR(tensionAt(5), before5, 1e-3) << shift;
        EXPECT_NEAR(tensionAt(12), before12, 1e-3) << shift;
        History().ClearUndo();
    }
}

// The lock box locks the point at the nearer whole frame in one step (the
// engine's tests hold the rule for taken frames), and unlocks it again.
TEST_F(PropertyBarWindowTest, LockInTimeMovesToTheNearerWholeFrame)
{
    AS_PegLevelObj* p = Add(AS_PegLevelObj::Create("Lock", sceneObj->NewLevelId(), 20));
    CCatmullCurve* path = p->GetCommon()->GetPath();
    int16_t index = -1;
    path->AddPoint(C3DPoint(1, 1, 0), 3.5, index, false);
    SelectIndex(p, index);
    TrajectoryTabView* tab = bar->trajectoryTab();
    ASSERT_FALSE(tab->lockInTimeBox()->isChecked());
    // Not locked, its time follows the path's shape.
    const double time = path->GetPoint(index)->GetTime();
    tab->lockInTimeBox()->click();
    settle();
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(UndoTitle(), "Lock in Time");
    const int16_t at = path->FindPointAtTime(std::floor(time + 0.5));
    ASSERT_GE(at, 0) << time;
    EXPECT_TRUE(path->GetPoint(at)->IsLockedInTime());
    EXPECT_TRUE(tab->lockInTimeBox()->isChecked());
    tab->lockInTimeBox()->click();
    settle();
    EXPECT_EQ(History().GetUndoCount(), 2u);
    EXPECT_FALSE(path->GetPoint(at)->IsLockedInTime());
}

// The add-point dialog: 0 closes, 1 tells the frame is not valid, 2 and 3
// that a key point exists; the typed frame stays.
TEST_F(PropertyBarWindowTest, AddPointDialogResults)
{
    MakePath(peg);
    SelectPoint(peg, 5);
    const double start = peg->GetStartFrame() + 1;
    const struct {
        double frame;
        int kind;
        const char* title; // null: closes
    } rows[] = {
        {start - 3, 0, "SUI_Error_NotValidFrameTitle"},
        {start + 5.4, 1, "SUI_Error_KeyPointExistTitle"},
        {start + 12, 0, "SUI_Error_KeyPointExistTitle"},
        {start + 7, 0, nullptr},
    };
    for (const auto& r : rows) {
        AddPointDialogController dialog(static_cast<int32_t>(start), set, bar);
        EXPECT_EQ(dialog.frameField()->text(), QString::number(static_cast<int>(start)));
        dialog.frameField()->setText(QString::number(r.frame));
        dialog.typeField()->setCurrentIndex(r.kind);
        dialog.onOK();
        if (r.title) {
            ASSERT_NE(dialog.alert(), nullptr) << r.frame;
            EXPECT_EQ(dialog.alert()->windowTitle(), PropertyBar_text(r.title));
            EXPECT_EQ(dialog.frameField()->text(), QString::number(r.frame));
            EXPECT_EQ(dialog.result(), 0);
            dialog.alert()->close();
        } else {
            EXPECT_EQ(dialog.result(), AddPointDialogController::kOK);
            EXPECT_EQ(UndoTitle(), "Add Point");
            const int16_t added = peg->GetCommon()->GetPath()->FindPointAtTime(7);
            ASSERT_GE(added, 0);
            EXPECT_EQ(SP_SelectionMgrObservable::Instance().GetSelectedPathPointIndex(), added);
            settle();
            EXPECT_EQ(Shown(), bar->trajectoryTab());
        }
    }
}

// The name fitting as a table.
TEST_F(PropertyBarWindowTest, ShortenNameToFit)
{
    QLabel field;
    QFontMetricsF metrics(field.font());
    const QString longName = QStringLiteral("A rather long name of a peg that goes on");
    const QString wide = QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"
                                           "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    const struct {
        const char* name;
        QString text;
        int width;
    } rows[] = {
        {"fits", QStringLiteral("Peg"), 200},
        {"long", longName, 120},
        {"narrower than the ellipsis", longName, 5},
        {"multi-byte", wide, int(metrics.horizontalAdvance(wide.left(4) + "...") + 5)},
    };
    for (const auto& r : rows) {
        field.resize(r.width, 20);
        const QString fitted = PropertyBar_shortenNameToFit(r.text, &field);
        const qreal room = r.width - 4.0;
        if (metrics.horizontalAdvance(r.text) <= room) {
            EXPECT_EQ(fitted, r.text) << r.name;
            continue;
        }
        ASSERT_TRUE(fitted.endsWith("...")) << r.name;
        const QString prefix = fitted.chopped(3);
        EXPECT_TRUE(r.text.startsWith(prefix)) << r.name;
        // Whole characters only: the prefix reads back the same from UTF-8.
        EXPECT_EQ(QString::fromUtf8(prefix.toUtf8()), prefix) << r.name;
        EXPECT_FALSE(prefix.isEmpty() ? false : prefix.back().isHighSurrogate()) << r.name;
        if (metrics.horizontalAdvance("...") > room) {
            EXPECT_TRUE(prefix.isEmpty()) << r.name;
            continue;
        }
        EXPECT_LE(metrics.horizontalAdvance(fitted), room) << r.name;
        // The longest: one more character does not fit.
        const int next = prefix.size() + (r.text.at(prefix.size()).isHighSurrogate() ? 2 : 1);
        EXPECT_GT(metrics.horizontalAdvance(r.text.left(next) + "..."), room) << r.name;
    }
}

// The value shown at the bottom and at the top of a plot, as drawn.
std::pair<double, double> ShownRange(OnlyView* plot)
{
    plot->update();
    const QRectF b = plot->deviceBBox();
    return {plot->deviceToWorld().map(QPointF(b.x(), b.y())).y(),
            plot->deviceToWorld().map(QPointF(b.x(), b.y() + b.height())).y()};
}

// Each value curve tab shows at least its least range, whatever the unit:
// a flat scale at 1 from -1 to 3, a rotation one turn up from its lowest
// point, the field of view from 0 to 150 degrees. Angles in radians show
// the same turn in radians.
TEST_F(PropertyBarWindowTest, ValueCurveTabsShowTheirLeastRanges)
{
    CFunctionBase* rotation = peg->GetCommon()->GetRotationCurve();
    ASSERT_GE(SplineEditor_getKeyCount(rotation), 2);
    float low = 10, high = 20;
    SplineEditor_setKeyValue(rotation, 0, &low);
    SplineEditor_setKeyValue(rotation, SplineEditor_getKeyCount(rotation) - 1, &high);
    const double radian = double(float(M_PI / 180));
    const struct Row {
        const char* name;
        int type;
        int angleUnit;
        double bottom, top;
        const char* caption;
    } rows[] = {
        {"vertical scale", 0, 0, -1, 3, nullptr},
        {"horizontal scale", 1, 0, -1, 3, nullptr},
        {"velocity", 2, 0, 0, 100, nullptr},
        {"rotation in degrees", 3, 0, 10, 370, "FE_Degrees"},
        {"rotation in radians", 3, 1, 10 * radian, 370 * radian, "FE_Radians"},
    };
    for (const Row& row : rows) {
        ScenePreferences().SetAngleUnit(row.angleUnit);
        Select(peg);
        auto* tab = ShowCurveTab<Spline1DTabView>(row.type);
        ASSERT_NE(tab, nullptr) << row.name;
        const auto [bottom, top] = ShownRange(tab->plot());
        EXPECT_NEAR(bottom, row.bottom, 1e-4) << row.name;
        EXPECT_NEAR(top, row.top, 1e-4) << row.name;
        if (row.caption) {
            EXPECT_FALSE(PropertyBar_text(row.caption).isEmpty()) << row.name;
            EXPECT_EQ(tab->title()->text(), PropertyBar_text(row.caption)) << row.name;
            // Degrees step through the angle series, radians do not.
            EXPECT_EQ(tab->plot()->useAngle(), row.angleUnit == 0) << row.name;
        }
        if (row.angleUnit == 0 && row.type == 3)
            Screenshot("RotationCurveTab.png");
        Select(nullptr);
    }
}

// The edit buttons: off for a vertical scale that follows the horizontal
// one and for a static field of view (plotted as a flat line at its value);
// on otherwise, running the value editor on the tab's curve.
TEST_F(PropertyBarWindowTest, ValueCurveEditButtonsFollowWhatCanBeEdited)
{
    std::vector<int32_t> ran;
    CurveEditorValueRunner previous =
        CurveEditor_setValueRunner([&ran](int32_t type) { ran.push_back(type); });
    const struct Row {
        const char* name;
        std::function<void()> arrange;
        AS_DopeSheetLevelObj* level;
        int type;
        bool enabled;
    } rows[] = {
        {"keeps proportions", [&] { peg->GetCommon()->SetProportionalScaling(1); }, peg, 0, false},
        {"own vertical scale", [&] { peg->GetCommon()->SetProportionalScaling(0); }, peg, 0, true},
        {"static field of view", [&] { camera->SetFixedFieldOfView(1); }, camera, 4, false},
        {"animated field of view", [&] {
             Select(camera);
             bar->cameraTab()->animatedRow()->click();
         }, camera, 4, true},
    };
    for (const Row& row : rows) {
        row.arrange();
        Select(row.level);
        auto* tab = ShowCurveTab<Spline1DTabView>(row.type);
        ASSERT_NE(tab, nullptr) << row.name;
        EXPECT_EQ(tab->editButton()->isEnabled(), row.enabled) << row.name;
        ran.clear();
        QTest::mouseClick(tab->editButton(), Qt::LeftButton);
        EXPECT_EQ(ran, row.enabled ? std::vector<int32_t>{row.type} : std::vector<int32_t>{}) << row.name;
    }
    // The static field of view drawn flat at its value.
    camera->SetFixedFieldOfView(1);
    Select(nullptr);
    Select(camera);
    auto* tab = ShowCurveTab<Spline1DTabView>(4);
    ASSERT_NE(tab, nullptr);
    const OnlyViewPath& path = tab->plot()->worldPath();
    ASSERT_GT(path.count(), 1);
    for (int i = 0; i < path.count(); ++i)
        EXPECT_NEAR(path.at(i).endPoint().y(), camera->GetFieldOfView(), 1.0 / 256) << i;
    const auto [bottom, top] = ShownRange(tab->plot());
    EXPECT_NEAR(bottom, 0, 1e-4);
    EXPECT_NEAR(top, std::max(150.0, camera->GetFieldOfView()), 1e-4);
    CurveEditor_setValueRunner(std::move(previous));
}

// A curve tab's current-frame mark follows the scene-planning current frame,
// on the curve's own frames.
TEST_F(PropertyBarWindowTest, CurveTabsFollowTheCurrentFrame)
{
    MakePath(peg);
    SPO_SettingsMgr* settings = doc->docImp()->GetSettingsMgr();
    ASSERT_NE(settings, nullptr);
    for (int type : {3, 5}) {
        settings->SetCurrentFrame(peg->GetStartFrame());
        Select(nullptr);
        Select(peg);
        ASSERT_NE(ShowCurveTab<QWidget>(type), nullptr) << type;
        auto* plot = Shown()->findChild<OnlyView*>();
        ASSERT_NE(plot, nullptr) << type;
        ASSERT_EQ(plot->selection().x(), 0) << type;
        settings->SetCurrentFrame(peg->GetStartFrame() + 7);
        settings->NotifyObservers(SPO_SettingsUpdateData{SPO_SettingsUpdateData::kCurrentFrame});
        EXPECT_EQ(plot->selection().x(), 7) << type;
    }
}

// The path tab in fields: north-south first, labelled and scaled by its
// field unit; the east-west button switches; an axis chosen inside the
// running editor moves the buttons and replots; after the editor the tab
// no longer listens.
TEST_F(PropertyBarWindowTest, PathCurveTabFollowsItsAxisAndTheRunningEditor)
{
    ScenePreferences().SetCoordinateUnit(3);
    MakePath(peg);
    peg->SetOffsetNS(30);
    Select(peg);
    auto* tab = ShowCurveTab<Spline3DTabView>(5);
    ASSERT_NE(tab, nullptr);
    auto expectAxis = [&](int axis, const char* positive, int unit, const char* when) {
        const double f = UT_NumberConverter::convertionFromUnit(kUT_UnitWorld, unit);
        EXPECT_EQ(tab->currentAxis(), axis) << when;
        EXPECT_EQ(tab->plot()->valueLabel(10), QString("10") + positive + " ") << when;
        EXPECT_FLOAT_EQ(tab->plot()->unitFactor(), float(f)) << when;
        EXPECT_EQ(tab->title()->text(), PropertyBar_text("FE_Fields")) << when;
        // At least 4 field units tall.
        const auto [bottom, top] = ShownRange(tab->plot());
        EXPECT_GE(top - bottom, 4 - 1e-4) << when;
    };
    expectAxis(1, " N", kUT_UnitFieldsNS, "at first");
    EXPECT_FLOAT_EQ(tab->plot()->pegOffset(), float(30 * UT_NumberConverter::convertionFromUnit(2, 4)));
    EXPECT_TRUE(tab->dirButtons()->button(Spline3DTabView::kNorthSouthColumn)->isChecked());
    QTest::mouseClick(tab->dirButtons()->button(Spline3DTabView::kEastWestColumn), Qt::LeftButton);
    expectAxis(0, " E", kUT_UnitFieldsEW, "east-west chosen");
    Screenshot("MotionPathTab.png");

    std::vector<std::pair<int32_t, int32_t>> ran;
    CurveEditorPathRunner previous = CurveEditor_setPathRunner([&ran](int32_t type, int32_t axis) {
        ran.emplace_back(type, axis);
        NSNotificationCenterRef::defaultCenter().postNotificationName(
            kCurveEditorProjectionChanged, nullptr,
            {{kCurveEditorProjectionColumnKey, PlistValue(int(Spline3DTabView::kFrontBackColumn))}});
    });
    QTest::mouseClick(tab->editButton(), Qt::LeftButton);
    EXPECT_EQ(ran, (std::vector<std::pair<int32_t, int32_t>>{{5, 0}}));
    EXPECT_TRUE(tab->dirButtons()->button(Spline3DTabView::kFrontBackColumn)->isChecked());
    expectAxis(2, " F", kUT_UnitFieldsFB, "front-back chosen in the editor");
    NSNotificationCenterRef::defaultCenter().postNotificationName(
        kCurveEditorProjectionChanged, nullptr,
        {{kCurveEditorProjectionColumnKey, PlistValue(int(Spline3DTabView::kNorthSouthColumn))}});
    EXPECT_EQ(tab->currentAxis(), 2);
    CurveEditor_setPathRunner(std::move(previous));
}

// On the motion path the keys that are not locked in time are drawn in the
// handle colour, never the first; the pivot path's never.
TEST_F(PropertyBarWindowTest, PathCurveTabColoursTheKeysNotLockedInTime)
{
    MakePath(peg);
    Select(peg);
    const CCatmullCurve* path = peg->GetCommon()->GetPath();
    auto* motion = ShowCurveTab<Spline3DTabView>(5);
    ASSERT_NE(motion, nullptr);
    auto* pivot = ShowCurveTab<Spline3DTabView>(6);
    ASSERT_NE(pivot, nullptr);
    ShowCurveTab<Spline3DTabView>(5);
    for (int key = 0; key < int(path->GetPoints().size()); ++key) {
        const C3DFunctionPoint* point = path->GetPoint(key);
        const bool unlocked = key > 0 && !point->IsLockedInTime() && key + 1 < int(path->GetPoints().size());
        EXPECT_EQ(motion->shouldEnforceControlPointColorForPoint(key), unlocked) << key;
        EXPECT_FALSE(pivot->shouldEnforceControlPointColorForPoint(key)) << key;
    }
    EXPECT_TRUE(motion->shouldEnforceControlPointColorForPoint(2));
    EXPECT_FALSE(motion->shouldEnforceControlPointColorForPoint(99));
}

} // namespace

// ---- the value curve editor ----

namespace {

// The bytes the curve stores, to compare a curve with itself across a
// session of the editor.
std::vector<uint8_t> CurveBytesOf(const CFunctionBase* curve)
{
    if (!curve)
        return {};
    auto archive = NewMemoryArchive();
    curve->Save(*archive);
    return WrittenBytes(*archive);
}

// Runs `drive` on the curve editor that the tab's edit button opens, inside
// the editor's modal session. A fatal failure in `drive` cancels the
// session, so that the click returns.
template <class Editor, class Tab> bool DriveEditor(Tab* tab, const std::function<void(Editor&)>& drive)
{
    bool driven = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* editor = qobject_cast<Editor*>(window);
            if (driven || !editor || !editor->isVisible())
                continue;
            driven = true;
            poll.stop();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(editor));
            drive(*editor);
            if (::testing::Test::HasFatalFailure())
                editor->onCancel();
            return;
        }
    });
    poll.start();
    QTest::mouseClick(tab->editButton(), Qt::LeftButton);
    return driven;
}

bool DriveValueEditor(Spline1DTabView* tab, const std::function<void(Spline1DEditor&)>& drive)
{
    return DriveEditor<Spline1DEditor>(tab, drive);
}

// Types into a field of the editor and confirms with Return.
void Enter(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// Typed frames select keys, typed values move them, the key buttons add and
// remove keys, the angle field points the handle; the document sees none
// of it until OK, which is one undo step under the curve's title whose
// undo gives the curve back byte for byte.
TEST_F(PropertyBarWindowTest, ValueCurveEditorEditsACopyAndOKIsOneUndoStep)
{
    CFunctionBase* rotation = peg->GetCommon()->GetRotationCurve();
    ASSERT_NE(rotation, nullptr);
    const std::vector<uint8_t> before = CurveBytesOf(rotation);
    const int keysBefore = SplineEditor_getKeyCount(rotation);
    ASSERT_GE(keysBefore, 2);
    Select(peg);
    auto* tab = ShowCurveTab<Spline1DTabView>(3);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->editButton()->isEnabled());
    const size_t undoBefore = History().GetUndoCount();

    const bool driven = DriveValueEditor(tab, [&](Spline1DEditor& editor) {
        CFunctionBase* copy = editor.adapter();
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, rotation);
        EXPECT_EQ(editor.windowTitle(), PropertyBar_text("FE_FunctionEditor") + " - " +
                                            PropertyBar_text("FE_Rotation") + " (Peg)");
        EXPECT_EQ(editor.titleField()->text(), PropertyBar_text("FE_Degrees"));
        EXPECT_FALSE(editor.curveTypeSwitch()->isEnabled());
        // The curve fills the visible area and its axes are drawn in the rulers.
        QWidget* port = editor.scrollView()->viewport();
        EXPECT_GE(editor.view()->width(), port->width());
        EXPECT_GE(editor.view()->height(), port->height());
        EXPECT_GT(port->width(), 100);
        for (QWidget* ruler : {static_cast<QWidget*>(editor.scrollView()->horizontalRuler()),
                               static_cast<QWidget*>(editor.scrollView()->verticalRuler())}) {
            const QImage image = ruler->grab().toImage();
            int dark = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    dark += qGray(image.pixel(x, y)) < 96;
            EXPECT_GT(dark, 20) << "no marks in a ruler";
        }
        // The zoom slider and its room take the start of the scroll bar's row.
        QScrollBar* scroller = editor.scrollView()->horizontalScrollBar();
        EXPECT_EQ(scroller->parentWidget()->width() - scroller->width(), 100 + 2 * SplineScrollView::kSliderInset);
        EXPECT_EQ(editor.scrollView()->horizontalZoomer()->mapTo(scroller->parentWidget(), QPoint()).x(),
                  SplineScrollView::kSliderInset);
        // The least range, one turn, in stored degrees.
        EXPECT_GE(editor.view()->worldBBox().height(), 360 - 1e-3);

        Enter(editor.frameField(), "1");
        EXPECT_EQ(editor.view()->pointNumber(), 0);
        EXPECT_FALSE(editor.removePointButton()->isEnabled());
        Enter(editor.valueField(), "45");
        EXPECT_FLOAT_EQ(SplineEditor_evaluate(copy, 0), 45);
        EXPECT_EQ(CurveBytesOf(rotation), before) << "the document changed during the session";

        // Outgoing angle 45: down and to the right; 120 is taken as 90.
        Enter(editor.rightHandleField(), "10");
        Enter(editor.rightAngleField(), "45");
        float dx = 0, dy = 0;
        SplineEditor_getOutgoingHandleOffset(copy, 0, &dx, &dy);
        EXPECT_GT(dx, 0);
        EXPECT_LT(dy, 0);
        EXPECT_NEAR(dx, -dy, 1e-3);
        EXPECT_EQ(editor.rightAngleField()->text(), "45");
        Enter(editor.rightAngleField(), "120");
        EXPECT_EQ(editor.rightAngleField()->text(), "90");
        EXPECT_FALSE(editor.leftHandleField()->isEnabled()) << "the first key has no incoming handle";

        // Frame 10 has no key: add it, then remove it, then add it again.
        Enter(editor.frameField(), "10");
        EXPECT_EQ(editor.view()->pointNumber(), -1);
        EXPECT_TRUE(editor.addPointButton()->isEnabled());
        EXPECT_FALSE(editor.valueField()->isEnabled());
        const float shapeAt9 = SplineEditor_evaluate(copy, 9);
        QTest::mouseClick(editor.addPointButton(), Qt::LeftButton);
        EXPECT_EQ(SplineEditor_getKeyCount(copy), keysBefore + 1);
        EXPECT_EQ(editor.view()->pointNumber(), 1);
        EXPECT_NEAR(SplineEditor_evaluate(copy, 9), shapeAt9, 1e-3) << "adding a key keeps the curve";
        EXPECT_TRUE(editor.removePointButton()->isEnabled());
        QTest::mouseClick(editor.removePointButton(), Qt::LeftButton);
        EXPECT_EQ(SplineEditor_getKeyCount(copy), keysBefore);
        EXPECT_EQ(editor.view()->pointNumber(), -1);
        EXPECT_EQ(editor.frameField()->text(), "10") << "the selection stays on the frame";
        QTest::mouseClick(editor.addPointButton(), Qt::LeftButton);
        Enter(editor.valueField(), "30");
        EXPECT_FLOAT_EQ(SplineEditor_evaluate(copy, 9), 30);
        EXPECT_EQ(History().GetUndoCount(), undoBefore);

        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "PropertyBarScreenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(editor.grab().save(QString::fromStdString((dir / "ValueCurveEditor.png").string())));
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(driven);

    rotation = peg->GetCommon()->GetRotationCurve();
    EXPECT_EQ(History().GetUndoCount(), undoBefore + 1);
    EXPECT_EQ(UndoTitle(), "ChangeRotationFunction");
    EXPECT_EQ(SplineEditor_getKeyCount(rotation), keysBefore + 1);
    EXPECT_FLOAT_EQ(SplineEditor_evaluate(rotation, 0), 45);
    EXPECT_FLOAT_EQ(SplineEditor_evaluate(rotation, 9), 30);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(CurveBytesOf(peg->GetCommon()->GetRotationCurve()), before);
}

// Cancel, and closing the window, leave the document's curve and its undo
// history as they were, whatever the session did.
TEST_F(PropertyBarWindowTest, ValueCurveEditorCancelAndCloseChangeNothing)
{
    const struct Row {
        const char* name;
        std::function<void(Spline1DEditor&)> end;
    } rows[] = {
        {"Cancel", [](Spline1DEditor& e) { QTest::mouseClick(e.cancelButton(), Qt::LeftButton); }},
        {"window closed", [](Spline1DEditor& e) { e.close(); }},
        {"Escape", [](Spline1DEditor& e) { QTest::keyClick(e.frameField(), Qt::Key_Escape); }},
        {"OK refused, then Cancel", [](Spline1DEditor& e) {
             e.valueField()->setFocus();
             e.valueField()->selectAll();
             QTest::keyClicks(e.valueField(), "-");
             QTest::mouseClick(e.okButton(), Qt::LeftButton);
             EXPECT_TRUE(e.isVisible()) << "OK ended the session over a field it refuses";
             QTest::mouseClick(e.cancelButton(), Qt::LeftButton);
         }},
    };
    for (const Row& row : rows) {
        Select(peg);
        auto* tab = ShowCurveTab<Spline1DTabView>(3);
        ASSERT_NE(tab, nullptr) << row.name;
        const std::vector<uint8_t> before = CurveBytesOf(peg->GetCommon()->GetRotationCurve());
        const size_t undoBefore = History().GetUndoCount();
        bool closed = false;
        const bool driven = DriveValueEditor(tab, [&](Spline1DEditor& editor) {
            Enter(editor.frameField(), "1");
            Enter(editor.valueField(), "77");
            Enter(editor.frameField(), "8");
            QTest::mouseClick(editor.addPointButton(), Qt::LeftButton);
            EXPECT_EQ(SplineEditor_getKeyCount(editor.adapter()), 3) << row.name;
            row.end(editor);
            closed = true;
        });
        ASSERT_TRUE(driven) << row.name;
        EXPECT_TRUE(closed) << row.name;
        EXPECT_EQ(CurveBytesOf(peg->GetCommon()->GetRotationCurve()), before) << row.name;
        EXPECT_EQ(History().GetUndoCount(), undoBefore) << row.name;
        Select(nullptr);
    }
}

// A scale curve switches between a spline with handles and a curve that
// follows the peg's velocity; OK keeps the kind chosen, as one undo step.
TEST_F(PropertyBarWindowTest, ValueCurveEditorSwitchesTheScaleCurveKind)
{
    peg->GetCommon()->SetProportionalScaling(0);
    const std::vector<uint8_t> before = CurveBytesOf(peg->GetCommon()->GetScaleEWCurve());
    Select(peg);
    auto* tab = ShowCurveTab<Spline1DTabView>(1);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(tab->editButton()->isEnabled());
    const size_t undoBefore = History().GetUndoCount();
    const bool driven = DriveValueEditor(tab, [&](Spline1DEditor& editor) {
        QComboBox* kind = editor.curveTypeSwitch();
        EXPECT_TRUE(kind->isEnabled());
        EXPECT_EQ(kind->currentIndex(), 0);
        EXPECT_TRUE(editor.view()->useControlPoints());
        EXPECT_TRUE(editor.validateUserInterfaceItem(editor.reshapeItem(3)));
        // A flat scale at 1 shows -1 to 3.
        EXPECT_NEAR(editor.view()->worldBBox().top(), -1, 1e-4);
        EXPECT_NEAR(editor.view()->worldBBox().bottom(), 3, 1e-4);

        kind->setCurrentIndex(1);
        emit kind->activated(1);
        EXPECT_FALSE(editor.view()->useControlPoints());
        EXPECT_NE(dynamic_cast<CVelocityBased*>(editor.functionCopy()), nullptr);
        EXPECT_FALSE(editor.rightHandleField()->isEnabled());
        EXPECT_FALSE(editor.leftHandleField()->isEnabled());
        EXPECT_EQ(editor.reshapeTag(), 0);
        EXPECT_FALSE(editor.validateUserInterfaceItem(editor.reshapeItem(3))) << "shapes need handles";
        EXPECT_TRUE(editor.validateUserInterfaceItem(editor.reshapeItem(0)));

        kind->setCurrentIndex(0);
        emit kind->activated(0);
        EXPECT_TRUE(editor.view()->useControlPoints());
        EXPECT_EQ(dynamic_cast<CVelocityBased*>(editor.functionCopy()), nullptr);
        kind->setCurrentIndex(1);
        emit kind->activated(1);
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(driven);
    EXPECT_EQ(History().GetUndoCount(), undoBefore + 1);
    EXPECT_EQ(UndoTitle(), "ChangeHScaleFunction");
    EXPECT_NE(dynamic_cast<CVelocityBased*>(peg->GetCommon()->GetScaleEWCurve()), nullptr);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(CurveBytesOf(peg->GetCommon()->GetScaleEWCurve()), before);
}

// Reshape: without Command the segment of the selected key, or of the
// selected frame when no key is selected; with Command (Ctrl) every segment.
TEST_F(PropertyBarWindowTest, ValueCurveEditorReshapesOneSegmentOrAll)
{
    QtCurrentEventTracker tracker;
    qApp->installEventFilter(&tracker);
    const struct Row {
        const char* name;
        const char* frame;
        bool command;
        // Expected values at frames 5 (NaN: not checked) and 19 (NaN: flat
        // from frame 10 at the value frame 15 had).
        double at5, at19;
    } rows[] = {
        // Keys at frames 0, 10 and 19 with values 0, 50 and 100.
        {"the selected key's segment", "1", false, 0, 100},
        {"every segment with Command", "1", true, 0, 0},
        // Flattened at the value of frame 15.
        {"the segment of the selected frame", "16", false, NAN, NAN},
    };
    for (const Row& row : rows) {
        Select(peg);
        auto* tab = ShowCurveTab<Spline1DTabView>(3);
        ASSERT_NE(tab, nullptr) << row.name;
        const bool driven = DriveValueEditor(tab, [&](Spline1DEditor& editor) {
            Enter(editor.frameField(), "11");
            QTest::mouseClick(editor.addPointButton(), Qt::LeftButton);
            for (auto [frame, value] : {std::pair{"1", "0"}, std::pair{"11", "50"}, std::pair{"20", "100"}}) {
                Enter(editor.frameField(), frame);
                Enter(editor.valueField(), value);
            }
            CFunctionBase* copy = editor.adapter();
            ASSERT_EQ(SplineEditor_getKeyCount(copy), 3) << row.name;
            Enter(editor.frameField(), row.frame);
            const float before15 = SplineEditor_evaluate(copy, 15);
            if (row.command)
                QTest::keyPress(editor.view(), Qt::Key_Control, Qt::ControlModifier);
            editor.reshapeItem(0)->trigger();
            if (row.command)
                QTest::keyRelease(editor.view(), Qt::Key_Control, Qt::ControlModifier);
            EXPECT_NEAR(SplineEditor_evaluate(copy, 0), 0, 1e-3) << row.name;
            if (!std::isnan(row.at5))
                EXPECT_NEAR(SplineEditor_evaluate(copy, 5), row.at5, 1e-3) << row.name;
            const double flat = std::isnan(row.at19) ? before15 : row.at19;
            EXPECT_NEAR(SplineEditor_evaluate(copy, 19), flat, 1e-2) << row.name;
            if (std::isnan(row.at19))
                EXPECT_NEAR(SplineEditor_evaluate(copy, 12), flat, 1e-2) << row.name;
            QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
        });
        ASSERT_TRUE(driven) << row.name;
        Select(nullptr);
    }
}

// The rotation curve in the scene's angle unit: values, the one-turn range
// and the handle fields all in that unit, so that a typed handle reads back
// as typed.
TEST_F(PropertyBarWindowTest, ValueCurveEditorShowsRotationInTheAngleUnit)
{
    const double radian = double(float(M_PI / 180));
    const struct Row {
        const char* name;
        int angleUnit;
        double factor;
        const char* caption;
    } rows[] = {
        {"degrees", 0, 1, "FE_Degrees"},
        {"radians", 1, radian, "FE_Radians"},
    };
    CFunctionBase* rotation = peg->GetCommon()->GetRotationCurve();
    float value = 90;
    SplineEditor_setKeyValue(rotation, 0, &value);
    for (const Row& row : rows) {
        ScenePreferences().SetAngleUnit(row.angleUnit);
        Select(peg);
        auto* tab = ShowCurveTab<Spline1DTabView>(3);
        ASSERT_NE(tab, nullptr) << row.name;
        const bool driven = DriveValueEditor(tab, [&](Spline1DEditor& editor) {
            EXPECT_NEAR(editor.unitFactor(), row.factor, 1e-9) << row.name;
            EXPECT_EQ(editor.titleField()->text(), PropertyBar_text(row.caption)) << row.name;
            EXPECT_EQ(editor.view()->useAngle(), row.angleUnit == 0) << row.name;
            // One turn above the curve's lowest point, whatever the unit.
            EXPECT_GE(editor.view()->worldBBox().height(), 360 - 1e-3) << row.name;
            Enter(editor.frameField(), "1");
            EXPECT_NEAR(editor.valueField()->text().toDouble(), 90 * row.factor, 1e-3) << row.name;
            Enter(editor.rightHandleField(), "5");
            Enter(editor.rightAngleField(), "30");
            EXPECT_EQ(editor.rightAngleField()->text(), "30") << row.name;
            EXPECT_NEAR(editor.rightHandleField()->text().toDouble(), 5, 1e-3) << row.name;
            Enter(editor.valueField(), QString::number(45 * row.factor, 'f', 6));
            EXPECT_NEAR(SplineEditor_evaluate(editor.adapter(), 0), 45, 1e-3) << row.name;
            QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
        });
        ASSERT_TRUE(driven) << row.name;
        Select(nullptr);
    }
}

// ---- the path curve editor ----

namespace {

std::vector<uint8_t> PathBytesOf(const C3DFunction* path)
{
    if (!path)
        return {};
    auto archive = NewMemoryArchive();
    path->Save(*archive);
    return WrittenBytes(*archive);
}

bool DrivePathEditor(Spline3DTabView* tab, const std::function<void(Spline3DEditor&)>& drive)
{
    return DriveEditor<Spline3DEditor>(tab, drive);
}

// The widget point where the editor's view draws key n.
QPoint KeyPointOf(Spline3DEditor& editor, int key)
{
    const QPointF device = editor.view()->devicePath().at(2 * key).endPoint();
    return QPoint(int(std::lround(device.x())), int(std::lround(editor.view()->height() - device.y())));
}

// Presses on key n of the editor's view and drags it `dy` pixels down,
// step by step; the button stays down.
void PressAndDragKey(Spline3DEditor& editor, int key, int dy)
{
    const QPoint from = KeyPointOf(editor, key);
    QTest::mousePress(editor.view(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + QPoint(0, dy * step / 4);
        QMouseEvent move(QEvent::MouseMove, at, editor.view()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(editor.view(), &move);
    }
}

// Whether a pixel near `at` has the colour, within a small tolerance.
bool DrawnNear(const QImage& image, QPoint at, const QColor& colour)
{
    for (int y = at.y() - 2; y <= at.y() + 2; ++y) {
        for (int x = at.x() - 2; x <= at.x() + 2; ++x) {
            if (!image.rect().contains(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < 24)
                return true;
        }
    }
    return false;
}

} // namespace

// East-west edited, then north-south chosen inside the editor (the tab's
// buttons follow) and edited: the live path follows every edit without an
// undo step; OK is one undo step under the path's title, whose undo gives
// back both axes byte for byte.
TEST_F(PropertyBarWindowTest, PathCurveEditorEditsTwoAxesAndOKIsOneUndoStep)
{
    MakePath(peg);
    peg->SetOffsetEW(10);
    Select(peg);
    auto* tab = ShowCurveTab<Spline3DTabView>(5);
    ASSERT_NE(tab, nullptr);
    QTest::mouseClick(tab->dirButtons()->button(Spline3DTabView::kEastWestColumn), Qt::LeftButton);
    ASSERT_EQ(tab->currentAxis(), 0);
    CCatmullCurve* path = peg->GetCommon()->GetPath();
    const std::vector<uint8_t> before = PathBytesOf(path);
    const int at5 = path->FindPointAtTime(5);
    const int at12 = path->FindPointAtTime(12);
    ASSERT_GE(at5, 0);
    ASSERT_GE(at12, 0);
    const float y12 = path->GetPoint(at12)->GetY();
    const size_t undoBefore = History().GetUndoCount();

    const bool driven = DrivePathEditor(tab, [&](Spline3DEditor& editor) {
        EXPECT_EQ(editor.windowTitle(), PropertyBar_text("FE_1DEditor") + " - " + PropertyBar_text("FE_MotionPath") +
                                            " (Peg)");
        EXPECT_EQ(editor.currentAxis(), 0);
        EXPECT_TRUE(editor.dirButtons()->button(Spline3DEditor::kEastWestColumn)->isChecked());
        EXPECT_FLOAT_EQ(editor.pegOffset(), 10);
        EXPECT_EQ(editor.titleField()->text(), PropertyBar_text("FE_WorldUnits"));
        Enter(editor.frameField(), "6");
        ASSERT_EQ(editor.view()->pointNumber(), at5);
        // Shown with the peg's offset, stored without it.
        EXPECT_EQ(editor.valueField()->text(), "15");
        Enter(editor.valueField(), "40");
        EXPECT_FLOAT_EQ(path->GetPoint(at5)->GetX(), 30) << "the live path follows the editor";

        QTest::mouseClick(editor.dirButtons()->button(Spline3DEditor::kNorthSouthColumn), Qt::LeftButton);
        EXPECT_EQ(editor.currentAxis(), 1);
        EXPECT_FLOAT_EQ(editor.pegOffset(), 0);
        EXPECT_EQ(tab->currentAxis(), 1) << "the tab follows the editor's axis";
        EXPECT_TRUE(tab->dirButtons()->button(Spline3DTabView::kNorthSouthColumn)->isChecked());
        Enter(editor.frameField(), "13");
        ASSERT_EQ(editor.view()->pointNumber(), at12);
        Enter(editor.valueField(), "-25");
        EXPECT_FLOAT_EQ(path->GetPoint(at12)->GetY(), -25);
        EXPECT_FLOAT_EQ(path->GetPoint(at5)->GetX(), 30) << "the first axis's edit was kept";
        EXPECT_EQ(History().GetUndoCount(), undoBefore);

        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "PropertyBarScreenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(editor.grab().save(QString::fromStdString((dir / "PathCurveEditor.png").string())));
        QTest::mouseClick(editor.okButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(driven);

    path = peg->GetCommon()->GetPath();
    EXPECT_EQ(History().GetUndoCount(), undoBefore + 1);
    EXPECT_EQ(UndoTitle(), "ChangeMotionPathFunction");
    EXPECT_FLOAT_EQ(path->GetPoint(at5)->GetX(), 30);
    EXPECT_FLOAT_EQ(path->GetPoint(at12)->GetY(), -25);
    ASSERT_TRUE(History().Undo());
    path = peg->GetCommon()->GetPath();
    EXPECT_FLOAT_EQ(path->GetPoint(at12)->GetY(), y12);
    EXPECT_EQ(PathBytesOf(path), before);
}

// A key dragged with the mouse moves the live path, and the scene views
// hear of it when the button is released, not before. Cancel, closing the
// window or Escape then give the path back byte for byte, tell the views
// (the tab plots the unedited path again) and record nothing.
TEST_F(PropertyBarWindowTest, PathCurveEditorCancelAfterADragRestoresThePath)
{
    MakePath(peg);
    const struct Row {
        const char* name;
        std::function<void(Spline3DEditor&)> end;
    } rows[] = {
        {"Cancel", [](Spline3DEditor& e) { QTest::mouseClick(e.cancelButton(), Qt::LeftButton); }},
        {"window closed", [](Spline3DEditor& e) { e.close(); }},
        {"Escape", [](Spline3DEditor& e) { QTest::keyClick(e.frameField(), Qt::Key_Escape); }},
    };
    for (const Row& row : rows) {
        Select(peg);
        auto* tab = ShowCurveTab<Spline3DTabView>(5);
        ASSERT_NE(tab, nullptr) << row.name;
        CCatmullCurve* path = peg->GetCommon()->GetPath();
        const int at5 = path->FindPointAtTime(5);
        const std::vector<uint8_t> before = PathBytesOf(path);
        const float y5 = path->GetPoint(at5)->GetY();
        const double plotted = tab->plot()->worldPath().at(2 * at5).endPoint().y();
        const size_t undoBefore = History().GetUndoCount();
        PBWUpdateWatcher watcher(controller);
        set->GetDopeSheetNotifProxy()->AddObserver(&watcher);
        const bool driven = DrivePathEditor(tab, [&](Spline3DEditor& editor) {
            ASSERT_EQ(editor.currentAxis(), 1) << row.name;
            PressAndDragKey(editor, at5, 40);
            EXPECT_EQ(editor.view()->pointNumber(), at5) << row.name;
            EXPECT_LT(path->GetPoint(at5)->GetY(), y5 - 1e-3) << row.name << ": the drag moved nothing";
            EXPECT_TRUE(watcher.duringUpdate.empty()) << row.name << ": the views were told during the drag";
            QTest::mouseRelease(editor.view(), Qt::LeftButton, {}, KeyPointOf(editor, at5));
            EXPECT_FALSE(watcher.duringUpdate.empty()) << row.name << ": the views were not told at mouse-up";
            settle();
            EXPECT_NE(tab->plot()->worldPath().at(2 * at5).endPoint().y(), plotted) << row.name;
            row.end(editor);
        });
        set->GetDopeSheetNotifProxy()->RemoveObserver(&watcher);
        ASSERT_TRUE(driven) << row.name;
        controller->finishAnimation();
        settle();
        EXPECT_EQ(PathBytesOf(peg->GetCommon()->GetPath()), before) << row.name;
        EXPECT_EQ(History().GetUndoCount(), undoBefore) << row.name;
        EXPECT_DOUBLE_EQ(tab->plot()->worldPath().at(2 * at5).endPoint().y(), plotted)
            << row.name << ": the views show the edited path";
        Select(nullptr);
    }
}

// The motion path offers three axes and the lock box; the pivot path, which
// has no depth and no times of its own, two axes and no lock box.
TEST_F(PropertyBarWindowTest, PathCurveEditorAxesAndLockBoxByPath)
{
    MakePath(peg);
    const struct Row {
        int type;
        const char* titleKey;
        int buttons;
        bool lockBox;
    } rows[] = {
        {5, "FE_MotionPath", 3, true},
        {6, "FE_PivotPoint", 2, false},
    };
    for (const Row& row : rows) {
        Select(peg);
        auto* tab = ShowCurveTab<Spline3DTabView>(row.type);
        ASSERT_NE(tab, nullptr) << row.type;
        const bool driven = DrivePathEditor(tab, [&](Spline3DEditor& editor) {
            EXPECT_TRUE(editor.windowTitle().contains(" - " + PropertyBar_text(row.titleKey) + " (")) << row.type;
            int shown = 0;
            for (QAbstractButton* button : editor.dirButtons()->buttons())
                shown += button->isVisible();
            EXPECT_EQ(editor.dirButtons()->buttons().size(), row.buttons) << row.type;
            EXPECT_EQ(shown, row.buttons) << row.type;
            EXPECT_EQ(editor.dirButtons()->button(Spline3DEditor::kFrontBackColumn) != nullptr, row.buttons == 3)
                << row.type;
            EXPECT_EQ(editor.lockInTimeBox()->isVisible(), row.lockBox) << row.type;
            QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
        });
        ASSERT_TRUE(driven) << row.type;
        Select(nullptr);
    }
}

// An interior key not locked in time is drawn in the handle colour and its
// lock box is on offer; locking it moves it to a whole frame and draws it
// as a key. The first and last keys show the box checked and disabled.
TEST_F(PropertyBarWindowTest, PathCurveEditorLocksAKeyInTime)
{
    MakePath(peg);
    Select(peg);
    auto* tab = ShowCurveTab<Spline3DTabView>(5);
    ASSERT_NE(tab, nullptr);
    // East-west: the keys stand at different heights, away from key 0's level line.
    QTest::mouseClick(tab->dirButtons()->button(Spline3DTabView::kEastWestColumn), Qt::LeftButton);
    CCatmullCurve* path = peg->GetCommon()->GetPath();
    const int loose = 2;
    ASSERT_FALSE(path->GetPoint(loose)->IsLockedInTime());
    const QColor keyColour = OnlyView::viewColor("FCT_EDIT_KEYPOINT_COLOR");
    const QColor handleColour = OnlyView::viewColor("FCT_EDIT_CONTROL_POINT_COLOR");
    ASSERT_NE(keyColour, handleColour);
    const bool driven = DrivePathEditor(tab, [&](Spline3DEditor& editor) {
        auto drawnAs = [&](const QColor& colour) {
            Enter(editor.frameField(), "1");
            return DrawnNear(editor.view()->grab().toImage(), KeyPointOf(editor, loose), colour);
        };
        Enter(editor.frameField(), "1");
        EXPECT_EQ(editor.view()->pointNumber(), 0);
        EXPECT_TRUE(editor.lockInTimeBox()->isChecked());
        EXPECT_FALSE(editor.lockInTimeBox()->isEnabled());
        Enter(editor.frameField(), "20");
        EXPECT_EQ(editor.view()->pointNumber(), 4);
        EXPECT_TRUE(editor.lockInTimeBox()->isChecked());
        EXPECT_FALSE(editor.lockInTimeBox()->isEnabled());

        EXPECT_TRUE(editor.shouldEnforceControlPointColorForPoint(loose));
        EXPECT_TRUE(drawnAs(handleColour));
        EXPECT_FALSE(drawnAs(keyColour));
        const QPoint at = KeyPointOf(editor, loose);
        QTest::mouseClick(editor.view(), Qt::LeftButton, {}, at);
        ASSERT_EQ(editor.view()->pointNumber(), loose);
        EXPECT_TRUE(editor.lockInTimeBox()->isEnabled());
        EXPECT_FALSE(editor.lockInTimeBox()->isChecked());
        QTest::mouseClick(editor.lockInTimeBox(), Qt::LeftButton);
        EXPECT_TRUE(path->GetPoint(loose)->IsLockedInTime());
        EXPECT_EQ(path->GetPoint(loose)->GetTime(), std::floor(path->GetPoint(loose)->GetTime()));
        EXPECT_EQ(editor.view()->pointNumber(), loose);
        EXPECT_TRUE(editor.lockInTimeBox()->isChecked());
        EXPECT_FALSE(editor.shouldEnforceControlPointColorForPoint(loose));
        EXPECT_TRUE(drawnAs(keyColour));
        EXPECT_FALSE(drawnAs(handleColour));
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(driven);
    EXPECT_FALSE(peg->GetCommon()->GetPath()->GetPoint(loose)->IsLockedInTime());
}

// In fields each axis has its own unit: the factor, the value shown and
// the least range follow the axis chosen in the editor.
TEST_F(PropertyBarWindowTest, PathCurveEditorFieldUnitFollowsTheAxis)
{
    ScenePreferences().SetCoordinateUnit(3);
    MakePath(peg);
    peg->SetOffsetNS(30);
    Select(peg);
    auto* tab = ShowCurveTab<Spline3DTabView>(5);
    ASSERT_NE(tab, nullptr);
    const double fNS = UT_NumberConverter::convertionFromUnit(kUT_UnitWorld, kUT_UnitFieldsNS);
    const double fEW = UT_NumberConverter::convertionFromUnit(kUT_UnitWorld, kUT_UnitFieldsEW);
    ASSERT_NE(fNS, fEW);
    CCatmullCurve* path = peg->GetCommon()->GetPath();
    const int at5 = path->FindPointAtTime(5);
    const bool driven = DrivePathEditor(tab, [&](Spline3DEditor& editor) {
        EXPECT_EQ(editor.titleField()->text(), PropertyBar_text("FE_Fields"));
        EXPECT_FLOAT_EQ(editor.unitFactor(), float(fNS));
        EXPECT_FLOAT_EQ(editor.view()->unitFactor(), float(fNS));
        EXPECT_FLOAT_EQ(editor.view()->pegOffset(), float(30 * fNS));
        EXPECT_NEAR(editor.view()->worldBBox().height() * fNS, 4, 1e-3);
        Enter(editor.frameField(), "6");
        EXPECT_NEAR(editor.valueField()->text().toDouble(), (path->GetPoint(at5)->GetY() + 30) * fNS, 1e-3);
        QTest::mouseClick(editor.dirButtons()->button(Spline3DEditor::kEastWestColumn), Qt::LeftButton);
        EXPECT_FLOAT_EQ(editor.unitFactor(), float(fEW));
        EXPECT_FLOAT_EQ(editor.view()->unitFactor(), float(fEW));
        EXPECT_EQ(editor.view()->valueLabel(10), QString("10 E "));
        EXPECT_NEAR(editor.valueField()->text().toDouble(), path->GetPoint(at5)->GetX() * fEW, 1e-3);
        // Typing the value shown changes nothing.
        const std::vector<uint8_t> shown = PathBytesOf(path);
        const QString text = editor.valueField()->text();
        Enter(editor.valueField(), text.contains('.') ? text + "0" : text + ".0");
        EXPECT_EQ(editor.valueField()->text(), text);
        EXPECT_EQ(PathBytesOf(path), shown);
        QTest::mouseClick(editor.cancelButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(driven);
}
