// The timeline window of the program on a new project in scene planning:
// its life with the document and the modes, its commands and their
// validation, its panes, on a real X server.

#include "support/NewProjectFixture.h"

#include "TimeLine/TimelineController.h"
#include "TimeLine/TimelineSplitRules.h"
#include "TimeLine/TimelineWindow.h"

#include "Document/CCorvaneDocImp.h"
#include "Project/CAnimationSetObj.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Document/TL_LayerListCommandEntryPoints.h"
#include "Document/TL_LayerListEntryPoints.h"
#include "Timeline/TL_TimelineEntryPoints.h"

#include "ExtentedOutlineView.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "Shell/Preferences/SharedColorPanel.h"
#include "Shell/ZVApplication.h"
#include "Selection/SP_SelectionManager.h"
#include "String/UT_String.h"
#include "TL_DataSource.h"

#include <QColorDialog>
#include <QMainWindow>
#include <QSplitter>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A menu item that stores whatever state and title validation sets on it; they start at NSOffState
// and "-", so a test can read back what validation wrote.
class MenuItem : public NSValidatedUserInterfaceItem {
public:
    explicit MenuItem(std::string action) : m_action(std::move(action)) {}
    std::string action() const override { return m_action; }
    int tag() const override { return 0; }
    bool isMenuItem() const override { return true; }
    std::optional<int> state() const override { return m_state; }
    bool setState(int state) override
    {
        m_state = state;
        return true;
    }
    std::optional<std::string> title() const override { return m_title; }
    bool setTitle(const std::string& title) override
    {
        m_title = title;
        return true;
    }

private:
    std::string m_action;
    int m_state = NSOffState;
    std::string m_title = "-";
};

class TimelineWindowTest : public NewProjectFixture {
protected:
    void SetUp() override
    {
        // Registered before the base fixture builds the project, then looked up below by its
        // internal name "TimelineWindow".
        TimelineController_register();
        NewProjectFixture::SetUp();
        // When the base fixture ended its set-up early, the rest of this set-up is skipped.
        if (setUpEndedEarly())
            return;
        timeline = dynamic_cast<TimelineController*>(app->windowControllerWithInternalName("TimelineWindow"));
        ASSERT_NE(timeline, nullptr);
        app->activateModeNamed("ScenePlanningMode");
        settle();
        ASSERT_EQ(app->activeModeName(), "ScenePlanningMode");
        // Toggled only when hidden, since toggling a visible window would hide it.
        if (!timeline->isWindowVisible())
            timeline->toggleWindowState(nullptr);
        // Waits until the X server has exposed the window, so clicks and key events can reach it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(timeline->window()));
        ASSERT_NE(timeline->timelineImpl(), nullptr);
        ASSERT_EQ(timeline->document(), doc);
    }

    TL_PelmoLayerList* List() { return TL_Timeline_layerList(timeline->timelineImpl()); }
    int Layers() { return TL_LayerList_countLayers(List()); }
    // With no item given, a fresh item for the action is used; passing an item lets the caller
    // read back the title and state that validation set, and then the action string is not used.
    bool Validate(const char* action, MenuItem* item = nullptr)
    {
        MenuItem own(action);
        return timeline->validateUserInterfaceItem(item ? item : &own);
    }
    // Three drawing elements beside the scene's camera.
    void AddElements()
    {
        for (int i = 0; i < 3; ++i)
            timeline->performAction("onAddVectorElement:", nullptr);
        settle();
    }
    // The first bold row is the scene's current camera; -1 when no row is bold. ElementRow below
    // is the first non-bold row.
    int CameraRow()
    {
        for (int row = 0; row < TL_LayerList_countRows(List()); ++row)
            if (TL_LayerList_isRowBold(List(), row))
                return row;
        return -1;
    }
    int ElementRow()
    {
        for (int row = 0; row < TL_LayerList_countRows(List()); ++row)
            if (!TL_LayerList_isRowBold(List(), row))
                return row;
        return -1;
    }
    // A reversed range such as (1, 0) is how these tests select nothing (the table asserts a count
    // of 0 for it); the outline is synchronised so that the window's validation sees the same
    // selection.
    void Select(int first, int last)
    {
        TL_LayerList_selectRowRange(List(), first, last);
        timeline->synchronizeOutline();
    }
    // The undo count of the animation set's command history; comparing it before and after an
    // action shows whether a step was recorded.
    size_t UndoDepth() { return doc->docImp()->GetAnimationSet()->GetCommandHistory()->GetUndoCount(); }

    TimelineController* timeline = nullptr;
};

// After three elements are added there are at least four layers, and the model's root count
// matches the list's root layers.
TEST_F(TimelineWindowTest, TheOutlineListsTheScenesLayersInScenePlanning)
{
    AddElements();
    ASSERT_GE(Layers(), 4);
    TL_DataSource* model = timeline->dataSource();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->rowCount(), TL_LayerList_countRootLayers(List()));
    ASSERT_GE(CameraRow(), 0) << "the current camera is bold";
    const QModelIndex camera = model->indexForRow(CameraRow());
    EXPECT_EQ(camera.data(TL_DataSource::ImageNameRole).toString(), "camera_element");
    EXPECT_FALSE(camera.data(Qt::DecorationRole).value<QImage>().isNull()) << "the kind icons are resources";
    EXPECT_TRUE(timeline->window()->windowTitle().contains(QLatin1String("Frame 1")));
    EXPECT_FALSE(timeline->isExtraTracksShown()) << "a window starts with one tracks pane";
}

TEST_F(TimelineWindowTest, TheValidationTableForNoneOneAndTwoLayersAndWhileModal)
{
    AddElements();
    const int element = ElementRow();
    ASSERT_GE(element, 0);
    const struct Case {
        const char* action;
        bool none, one, two;
    } cases[] = {
        {"onDopeSheetRenameElement:", false, true, false}, {"onInsertLevelAnnotation:", false, true, false},
        {"onChangeBarColor:", false, true, false},         {"onChangeBackgroundColor:", false, true, false},
        {"onDefaultColors:", false, true, false},          {"onShowHide:", false, true, true},
        {"onSolo:", false, true, true},                    {"onShowAll:", true, true, true},
        {"onAddVectorElement:", true, true, true},         {"onChangeStartFrame:", false, false, false},
        {"onShowHideExtraTracks:", true, true, true},
    };
    // The three selections give 0, 1 and 2 selected layers, which the loop asserts before checking
    // each action against the matching column.
    const int selections[3][2] = {{1, 0}, {element, element}, {element, element + 1}};
    for (int s = 0; s < 3; ++s) {
        Select(selections[s][0], selections[s][1]);
        ASSERT_EQ(TL_LayerList_countSelected(List()), s);
        for (const Case& c : cases) {
            const bool expected = s == 0 ? c.none : s == 1 ? c.one : c.two;
            EXPECT_EQ(Validate(c.action), expected) << c.action << " with " << s << " selected";
        }
    }
    // Titles and check marks.
    Select(element, element);
    MenuItem note("onInsertLevelAnnotation:");
    // Insert Element Note validates true with one element selected and sets its title to "Insert
    // Element Note…".
    ASSERT_TRUE(Validate("", &note));
    EXPECT_EQ(note.title(), "Insert Element Note…");
    MenuItem hide("onShowHide:");
    ASSERT_TRUE(Validate("onShowHide:", &hide));
    EXPECT_EQ(hide.title(), "Hide Element");
    // Automatic fit and free range act as a radio pair: automatic starts on; after
    // onPlaybackRangeFree they swap, and onChangeStartFrame, false in every table row, then
    // validates true.
    MenuItem automatic("onPlaybackRangeAutomaticFit:");
    MenuItem free("onPlaybackRangeFree:");
    ASSERT_TRUE(Validate("", &automatic));
    ASSERT_TRUE(Validate("", &free));
    EXPECT_EQ(automatic.state(), NSOnState);
    EXPECT_EQ(free.state(), NSOffState);
    timeline->performAction("onPlaybackRangeFree:", nullptr);
    ASSERT_TRUE(Validate("", &automatic));
    ASSERT_TRUE(Validate("", &free));
    EXPECT_EQ(automatic.state(), NSOffState);
    EXPECT_EQ(free.state(), NSOnState);
    EXPECT_TRUE(Validate("onChangeStartFrame:"));

    // With no layer selected the solo command follows solo mode.
    timeline->performAction("onSolo:", nullptr);
    Select(1, 0);
    MenuItem solo("onSolo:");
    EXPECT_TRUE(Validate("", &solo));
    EXPECT_EQ(solo.state(), NSOnState);

    // A modal dialog up disables every item of the window.
    ZVApplication::shared()->simulateEnteringModalMode();
    for (const Case& c : cases)
        EXPECT_FALSE(Validate(c.action)) << c.action << " while modal";
    EXPECT_FALSE(Validate("undo:"));
    ZVApplication::shared()->simulateExitingModalMode();
}

// Each action performed with nothing selected returns true yet changes no layer count, adds no
// history step and opens no colour panel.
TEST_F(TimelineWindowTest, CommandsCheckTheirOwnConditions)
{
    AddElements();
    const int layers = Layers();
    const size_t history = UndoDepth();
    // Nothing selected: a key binding or a stale menu reaches them all
    // the same.
    Select(1, 0);
    for (const char* action : {"onDelete:", "onDopeSheetDeleteElement:", "onDefaultColors:", "onDetach:",
                               "onMoveUp:", "onCloneColumn:", "onShowHide:", "onChangeBarColor:"})
        EXPECT_TRUE(timeline->performAction(action, nullptr)) << action;
    EXPECT_EQ(Layers(), layers);
    EXPECT_EQ(UndoDepth(), history);
    EXPECT_FALSE(SharedColorPanel_dialog()->isVisible()) << "no colour to edit";

    // The scene's current camera alone: the delete key keeps the guard.
    const int camera = CameraRow();
    Select(camera, camera);
    timeline->performAction("onDelete:", nullptr);
    EXPECT_EQ(Layers(), layers);
    EXPECT_GE(CameraRow(), 0);

    // An element alone goes, with one step.
    const int element = ElementRow();
    Select(element, element);
    timeline->performAction("onDelete:", nullptr);
    EXPECT_EQ(Layers(), layers - 1);
}

// The same rules hold through the focused outline's Delete key; settle after each key lets the
// deletion happen before the count is read.
TEST_F(TimelineWindowTest, TheDeleteKeyDeletesOnlyWhatItMay)
{
    AddElements();
    const int layers = Layers();
    QWidget* outline = timeline->layersOutline();
    timeline->window()->activateWindow();
    outline->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(timeline->window()));
    Select(1, 0);
    QTest::keyClick(outline, Qt::Key_Delete);
    settle();
    EXPECT_EQ(Layers(), layers) << "nothing selected";
    const int camera = CameraRow();
    Select(camera, camera);
    QTest::keyClick(outline, Qt::Key_Delete);
    settle();
    EXPECT_EQ(Layers(), layers) << "the scene's camera stays";
    const int element = ElementRow();
    Select(element, element);
    QTest::keyClick(outline, Qt::Key_Delete);
    settle();
    EXPECT_EQ(Layers(), layers - 1);
}

// The timeline's commands that the menus give keys answer those keys while
// the timeline is the active window: Select All and Deselect All.
TEST_F(TimelineWindowTest, TheMenusKeyEquivalentsReachTheTimelinesCommands)
{
    AddElements();
    const int layers = Layers();
    QWidget* outline = timeline->layersOutline();
    timeline->window()->activateWindow();
    outline->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(timeline->window()));
    auto* window = qobject_cast<QMainWindow*>(timeline->window());
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->menuWidget(), nullptr) << "the program's menu bar";
    Select(1, 0);
    ASSERT_EQ(TL_LayerList_countSelected(List()), 0);

    // Ctrl+A, which the menu bar holds, selects every layer when the timeline is the active
    // window; Ctrl+Shift+A empties the selection.
    QTest::keyClick(outline, Qt::Key_A, Qt::ControlModifier);
    settle();
    EXPECT_EQ(TL_LayerList_countSelected(List()), layers) << "Ctrl+A selects every layer";
    QTest::keyClick(outline, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_EQ(TL_LayerList_countSelected(List()), 0) << "Ctrl+Shift+A deselects them";
}

// With one element selected, setting the panel's colour recolours the bar at once, so (10, 200,
// 30) reads back from the list.
TEST_F(TimelineWindowTest, TheColourPanelRecoloursOneSelectedBarAndFollowsTheSelection)
{
    AddElements();
    const int element = ElementRow();
    Select(element, element);
    timeline->performAction("onChangeBarColor:", nullptr);
    QColorDialog* panel = SharedColorPanel_dialog();
    ASSERT_TRUE(panel->isVisible());
    panel->setCurrentColor(QColor(10, 200, 30));
    uint8_t r = 0, g = 0, b = 0;
    TL_LayerList_getBarColor(List(), &r, &g, &b);
    EXPECT_EQ(std::make_tuple(int(r), int(g), int(b)), std::make_tuple(10, 200, 30));

    // Two selected: the panel changes nothing.
    Select(element, element + 1);
    // With two layers selected, a colour change records no history step.
    const size_t history = UndoDepth();
    panel->setCurrentColor(QColor(90, 90, 90));
    EXPECT_EQ(UndoDepth(), history);

    // The document lets the window go: the panel goes out.
    app->activateModeNamed("DrawingMode");
    settle();
    app->activateModeNamed("ScenePlanningMode");
    settle();
    EXPECT_FALSE(panel->isVisible());
}

// In drawing mode the list reports 0 layers, yet the timeline object stays; back in scene planning
// the same count returns.
TEST_F(TimelineWindowTest, LeavingScenePlanningUnbindsTheTimelineAndComingBackBindsIt)
{
    AddElements();
    const int layers = Layers();
    app->activateModeNamed("DrawingMode");
    settle();
    EXPECT_EQ(Layers(), 0) << "the timeline let go of the document";
    ASSERT_NE(timeline->timelineImpl(), nullptr) << "the timeline object stays";
    app->activateModeNamed("ScenePlanningMode");
    settle();
    EXPECT_EQ(Layers(), layers);
}

TEST_F(TimelineWindowTest, OpeningAndClosingProjectsLeavesNoObserverBehind)
{
    // Counted at the same point of every round: a leak grows with them.
    size_t observers = 0;
    // Each round closes the project, checks that the timeline and data source are gone, then opens
    // a new project and shows the window again; the observer count taken after round 0 must be the
    // count after round 19.
    for (int project = 0; project < 20; ++project) {
        app->documentController()->closeCurrentDocument();
        settle();
        EXPECT_EQ(timeline->timelineImpl(), nullptr);
        EXPECT_EQ(timeline->dataSource(), nullptr);
        doc = app->documentController()->newDocument();
        ASSERT_NE(doc, nullptr);
        app->activateModeNamed("ScenePlanningMode");
        settle();
        if (!timeline->isWindowVisible())
            timeline->toggleWindowState(nullptr);
        settle();
        ASSERT_NE(timeline->timelineImpl(), nullptr);
        if (project == 0)
            observers = SP_SelectionMgrObservable::Instance().CountObservers();
    }
    EXPECT_EQ(SP_SelectionMgrObservable::Instance().CountObservers(), observers);
    EXPECT_EQ(timeline->document(), doc);
    EXPECT_GT(Layers(), 0) << "the last project's timeline is bound";
}

// The splitter starts with 2 panes. Showing the extra pane inserts it at index 1, before the last
// (main) pane; the first pane's width stays within 1, and the new pane and the last pane share
// their width equally. Hiding the pane restores the first pane's width.
TEST_F(TimelineWindowTest, TheExtraPaneComesAndGoesBeforeTheMainPane)
{
    QSplitter* split = timeline->splitView();
    ASSERT_EQ(split->count(), 2);
    timeline->window()->resize(1200, 400);
    settle();
    const QList<int> before = split->sizes();
    timeline->performAction("onShowHideExtraTracks:", nullptr);
    ASSERT_TRUE(timeline->isExtraTracksShown());
    EXPECT_EQ(split->indexOf(timeline->lastSplitterView()), 1);
    const QList<int> shown = split->sizes();
    EXPECT_NEAR(shown.value(0), before.value(0), 1);
    EXPECT_NEAR(shown.value(1), shown.value(2), 1);
    timeline->performAction("onShowHideExtraTracks:", nullptr);
    EXPECT_FALSE(timeline->isExtraTracksShown());
    EXPECT_NEAR(split->sizes().value(0), before.value(0), 1);
}

TEST(TimelineSplitRulesTest, PaneWidthsAsTheRulesGiveThem)
{
    using namespace TimelineSplitRules;
    // The total is kept: 300 + 1 + 500 = 801 becomes 300 + 1 + 249.5 + 1 + 249.5, the 500 less one
    // divider split in two.
    const Widths at500 = showExtra(300, 500, 1);
    EXPECT_DOUBLE_EQ(at500.extra, 249.5);
    EXPECT_DOUBLE_EQ(at500.last, 249.5);
    EXPECT_DOUBLE_EQ(at500.first, 300);
    // With only 300 to split, each new pane gets 200, so the first pane falls to 199: 199 + 1 +
    // 200 + 1 + 200 = 601, as before.
    const Widths at300 = showExtra(300, 300, 1);
    EXPECT_DOUBLE_EQ(at300.extra, 200);
    EXPECT_DOUBLE_EQ(at300.last, 200);
    EXPECT_DOUBLE_EQ(at300.first, 199) << "pane 0 gives up 101 points";
    // Hiding merges both panes and a divider back into the last pane: 249.5 + 249.5 + 1 = 500.
    const Widths hidden = hideExtra(300, 249.5, 249.5, 1);
    EXPECT_DOUBLE_EQ(hidden.last, 500);
    EXPECT_DOUBLE_EQ(constrainMinCoordinate(150, 0), 200);
    EXPECT_DOUBLE_EQ(constrainMinCoordinate(350, 100), 350);
    // The shrink comes from the last pane first, down to 200, then from the panes before it. For
    // example, 350 off {300, 500} takes 300 from the last pane and 50 from the first; a negative
    // shrink grows the last pane.
    const struct {
        std::vector<double> widths;
        double shrink;
        std::vector<double> expected;
    } cases[] = {
        {{300, 500}, 100, {300, 400}},
        {{300, 500}, 350, {250, 200}},
        {{300, 300, 300}, 250, {250, 200, 200}},
        {{300, 300}, -50, {300, 350}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resize(c.widths, c.shrink), c.expected) << c.shrink;
}

} // namespace
