/*
 * Tests of the scene-planning tool manager over the ToolManagerScene fixture: the drag threshold,
 * temporary tools chosen by the space and command keys, which view becomes current when one
 * closes, tool commands with their effects and menu marks, tool cycles, flips and path-point
 * deletion with their undo steps, and the camera lists. Validation goes through a stub menu item
 * wrapped the way the responder wraps one, so the mark and enabled state a test reads are exactly
 * what the manager's update function set. Most tests walk a table of cases and reset, before each
 * case, whatever state that case reads, because the fixture lives for the whole test.
 */
#include "support/ToolManagerScene.h"

#include "Cursors/SP_Cursors.h"
#include "Interface/CCmdUI.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Responder/ExtendedValidatedUIItem.h"
#include "Tools/SP_ToolContext.h"

#include <functional>

namespace {

// Stub menu item that only keeps the mark validation gives it; m_state starts at -1, so an item
// that validation never marks reads back as -1.
class ScenePlanningToolManagerTestsItem : public NSValidatedUserInterfaceItem {
public:
    explicit ScenePlanningToolManagerTestsItem(int tag) : m_tag(tag) {}
    std::string action() const override { return "action:"; }
    int tag() const override { return m_tag; }
    std::optional<int> state() const override { return m_state; }
    // Accepts every mark and stores it, so the last mark set is the one the test reads.
    bool setState(int state) override
    {
        m_state = state;
        return true;
    }
    int m_tag;
    int m_state = -1;
};

// What validation makes of an item: its mark (-1 untouched) and whether it
// is enabled, through the plain entry the responder uses.
struct ScenePlanningToolManagerTestsValidation {
    int state;
    bool enabled;
};

// Builds a fresh item for each call, so no mark carries over between validations; update decides
// on the CCmdUI, and the result pairs the item's mark with the CCmdUI's enabled flag.
template <class Update>
ScenePlanningToolManagerTestsValidation ScenePlanningToolManagerTestsValidate(int tag, Update update)
{
    ScenePlanningToolManagerTestsItem item(tag);
    ExtendedValidatedUIItem wrapper(&item);
    CCmdUI cmdui(&wrapper);
    update(cmdui);
    return {item.m_state, cmdui.IsEnabled()};
}

} // namespace

class ScenePlanningToolManagerTests : public ToolManagerScene {
public:
    // Asks the manager's own update function about one command id, with no menu involved.
    ScenePlanningToolManagerTestsValidation Validate(int tag)
    {
        return ScenePlanningToolManagerTestsValidate(
            tag, [&](CCmdUI& item) { ScenePlanningToolManager_updateUIItem(manager, item); });
    }
    // Sends one event carrying a single point, hence the count 1, at full pressure and with no
    // modifier flags.
    void Mouse(int32_t kind, int32_t x, int32_t y)
    {
        const POINT point{x, y};
        const float pressure = 1.0f;
        manager->OnMouseEvent(kind, 0, &point, &pressure, 1, nullptr);
    }
    // The modifiers are set before the space event so that the manager sees the command state when
    // it handles the key; with space not held a key-up is still sent, which is how the cases
    // release it.
    void HoldKeys(bool space, bool command)
    {
        NSEventRef_setCurrentEventModifiers(command ? uint32_t(kNSHostCtrl) : 0u);
        if (space)
            manager->OnKeyDown(kDT_KeySpace, 1, 0);
        else
            manager->OnKeyUp(kDT_KeySpace, 1, 0);
    }
    UT_UndoRedoManager& History() { return *set.GetCommandHistory(); }
};

TEST_F(ScenePlanningToolManagerTests, DragsWithinThreePixelsNeverReachTheTool)
{
    struct Case {
        // The trailing comments on the cases give the squared distance from (50, 50): (53, 50) is
        // 3² = 9 and (52, 52) is 2² + 2² = 8, both held back, while (53, 51) is 9 + 1 = 10 and
        // (50, 46) is 16, both passed on.
        std::vector<POINT> drags; // from a button-down at (50, 50)
        int32_t reaching;
    };
    const Case cases[] = {
        {{{53, 50}}, 0},           // 9
        {{{52, 52}}, 0},           // 8
        {{{47, 50}, {50, 47}}, 0}, // 9 each way
        {{{53, 51}}, 1},           // 10
        {{{50, 46}}, 1},
        // Once started, a drag back near the start still reaches the tool.
        {{{51, 50}, {55, 50}, {51, 50}}, 2},
    };
    for (const Case& c : cases) {
        ToolManagerSceneTool& tool = *Tool(kSP_ToolSelect);
        // The select tool outlives the cases, so its counters are zeroed each time.
        tool.drags = tool.ups = 0;
        Mouse(SP_ScenePlanningToolManagerImp::kButtonDown, 50, 50);
        for (const POINT& p : c.drags)
            Mouse(SP_ScenePlanningToolManagerImp::kDrag, p.x, p.y);
        // The button-up reaches the tool in every case, whether or not a drag started.
        Mouse(SP_ScenePlanningToolManagerImp::kButtonUp, 50, 50);
        EXPECT_EQ(tool.drags, c.reaching) << c.drags.back().x << "," << c.drags.back().y;
        EXPECT_EQ(tool.ups, 1);
    }
}

TEST_F(ScenePlanningToolManagerTests, SpaceAndCommandChooseATemporaryTool)
{
    // Scale is the regular tool, which every temporary choice below must leave unchanged.
    manager->SetTool(kSP_ToolScale);
    struct Case {
        bool space, command;
        int32_t tool;
    };
    // Space alone gives the grabber, space with command the zoom, command alone select, and
    // neither returns to scale.
    const Case cases[] = {
        {true, false, kSP_ToolGrabber},
        {true, true, kSP_ToolZoom},
        {false, true, kSP_ToolSelect},
        {false, false, kSP_ToolScale},
    };
    for (const Case& c : cases) {
        HoldKeys(c.space, c.command);
        EXPECT_EQ(CurrentId(), c.tool) << c.space << c.command;
        EXPECT_EQ(manager->GetRegularToolId(), kSP_ToolScale);
        EXPECT_EQ(manager->IsTemporaryTool(), c.tool != kSP_ToolScale);
    }
    // Temporary tools are not activated.
    EXPECT_EQ(Tool(kSP_ToolGrabber)->activations, 0);
    EXPECT_EQ(Tool(kSP_ToolZoom)->activations, 0);

    // A gesture in progress keeps its tool whatever the keys do.
    Tool(kSP_ToolScale)->tracking = true;
    // While the scale tool tracks, holding both keys does not switch to the zoom.
    HoldKeys(true, true);
    EXPECT_EQ(CurrentId(), kSP_ToolScale);
    // Space held while a temporary tool tracks: released keys change
    // nothing until the gesture ends.
    Tool(kSP_ToolScale)->tracking = false;
    HoldKeys(true, false);
    EXPECT_EQ(CurrentId(), kSP_ToolGrabber);
    // Once the grabber tracks, releasing space leaves it current; the button-up after tracking
    // stops is what restores scale.
    Tool(kSP_ToolGrabber)->tracking = true;
    HoldKeys(false, false);
    EXPECT_EQ(CurrentId(), kSP_ToolGrabber);
    Tool(kSP_ToolGrabber)->tracking = false;
    Mouse(SP_ScenePlanningToolManagerImp::kButtonUp, 0, 0);
    EXPECT_EQ(CurrentId(), kSP_ToolScale);
}

TEST_F(ScenePlanningToolManagerTests, ClosingTheCurrentViewMakesCameraSideTopCurrent)
{
    struct Case {
        const char* name;
        bool camera, side, top;
        int32_t closedKind; // the current view, closed
        int32_t nextKind;   // 0: none
    };
    const Case cases[] = {
        {"camera goes, side follows", true, true, true, 1, 2},
        {"top goes, camera follows", true, true, true, 3, 1},
        {"side goes, camera follows", true, true, true, 2, 1},
        {"side goes without camera, top follows", false, true, true, 2, 3},
        {"the last view goes", false, false, true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from new view objects, so their removed and inserted counters begin at
        // zero.
        cameraView.reset();
        sideView.reset();
        topView.reset();
        // Indexed by view kind 1 to 3; slot 0 stays null, so the array can be read with a kind
        // directly.
        ToolManagerSceneView* byKind[4] = {nullptr, c.camera ? &CameraView() : nullptr, c.side ? &SideView() : nullptr,
                                           c.top ? &TopView() : nullptr};
        manager->SetCameraView(byKind[1]);
        manager->SetSideView(byKind[2]);
        manager->SetTopView(byKind[3]);
        manager->SetCurrentView(byKind[c.closedKind]);
        EXPECT_EQ(manager->GetCurrentViewKind(), c.closedKind);
        ToolManagerSceneView* closed = byKind[c.closedKind];
        // A view is closed by clearing the manager's slot of its kind.
        if (c.closedKind == 1)
            manager->SetCameraView(nullptr);
        else if (c.closedKind == 2)
            manager->SetSideView(nullptr);
        else
            manager->SetTopView(nullptr);
        EXPECT_EQ(closed->removed, 1);
        if (c.nextKind == 0) {
            EXPECT_EQ(manager->GetCurrentView(), nullptr);
            EXPECT_EQ(manager->GetContext()->GetViewModel(), nullptr);
        } else {
            EXPECT_EQ(manager->GetCurrentView(), byKind[c.nextKind]);
            EXPECT_EQ(manager->GetCurrentViewKind(), c.nextKind);
            EXPECT_EQ(manager->GetContext()->GetViewModel(), byKind[c.nextKind]->model.get());
            // The view that follows is inserted exactly once when it takes over.
            EXPECT_EQ(byKind[c.nextKind]->inserted, 1);
        }
        // Every slot is cleared so that the next case starts without views.
        manager->SetCameraView(nullptr);
        manager->SetSideView(nullptr);
        manager->SetTopView(nullptr);
        manager->SetCurrentView(nullptr);
    }
}

TEST_F(ScenePlanningToolManagerTests, WithoutAViewTheCursorIsTheArrow)
{
    Tool(kSP_ToolSelect)->tracking = false;
    EXPECT_EQ(manager->GetCursor(POINT{3, 3}), SP_GetArrowCursor());
}

TEST_F(ScenePlanningToolManagerTests, CommandsTheirEffectMarkAndEnabledState)
{
    manager->SetCameraView(&CameraView());
    manager->SetCurrentView(&CameraView());
    // A drawing is selected, so the tool commands below are enabled.
    selection.Select(a); // a drawing element: the transform tools are enabled
    struct Case {
        int32_t id;
        std::function<int32_t()> effect; // read after the command
        int32_t effectAfter;
        int state; // the item's mark after the command, -1 when none
    };
    ToolManagerSceneView& view = CameraView();
    // Ids 47054 to 47057, 47059 and 47062 make tools 1 to 6 regular and mark their item; 47050 to
    // 47053 switch a display option on; 47058, 47060, 47061 and 47063 act once and leave no mark
    // (-1).
    const Case cases[] = {
        {47050, [&] { return settings.GetShowPegs(); }, 1, 1},
        {47051, [&] { return settings.GetShowElementArms(); }, 1, 1},
        {47052, [&] { return settings.GetShowPivotPath(); }, 1, 1},
        {47053, [&] { return settings.GetShowPegGhosts(); }, 1, 1},
        {47054, [&] { return manager->GetRegularToolId(); }, 1, 1},
        {47055, [&] { return manager->GetRegularToolId(); }, 2, 1},
        {47056, [&] { return manager->GetRegularToolId(); }, 3, 1},
        {47057, [&] { return manager->GetRegularToolId(); }, 4, 1},
        {47058, [&] { return int32_t(selection.GetSelectedLevel() == camera); }, 1, -1},
        {47059, [&] { return manager->GetRegularToolId(); }, 5, 1},
        {47060, [&] { return view.switches; }, 1, -1},
        {47061, [&] { return view.centerings; }, 1, -1},
        {47062, [&] { return manager->GetRegularToolId(); }, 6, 1},
        {47063, [&] { return view.snaps; }, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The control-point tool is enabled only with a peg selected, so the selection changes
        // just before its command.
        if (c.id == 47057)
            selection.Select(peg); // the control-point tool wants a peg
        ScenePlanningToolManager_onToolCommand(manager, c.id);
        EXPECT_EQ(c.effect(), c.effectAfter);
        const ScenePlanningToolManagerTestsValidation v = Validate(c.id);
        EXPECT_EQ(v.state, c.state);
        EXPECT_TRUE(v.enabled);
    }
    // The view commands tell the other observers of the level display.
    int32_t displayRecords = 0;
    for (const ChangeRecorder::Record& r : changes.records)
        displayRecords += r.kind == AS_DopeSheetUpdateData::kLevelDisplay ? 1 : 0;
    // Counts the level-display records among everything the change recorder saw during the
    // commands above.
    EXPECT_EQ(displayRecords, 3);
    // A second toggle clears the option and its mark.
    ScenePlanningToolManager_onToolCommand(manager, 47050);
    EXPECT_EQ(settings.GetShowPegs(), 0);
    EXPECT_EQ(Validate(47050).state, 0);
    // The show-frames option starts on.
    EXPECT_EQ(Validate(kSP_CmdShowFrames).state, 1);
    ScenePlanningToolManager_toggleShowFrames(manager);
    EXPECT_EQ(Validate(kSP_CmdShowFrames).state, 0);
    // Ids outside the range change nothing.
    ScenePlanningToolManager_onToolCommand(manager, 47064);
    ScenePlanningToolManager_onToolCommand(manager, 47049);
    EXPECT_EQ(manager->GetRegularToolId(), 6);
}

TEST_F(ScenePlanningToolManagerTests, ToolItemsFollowTheSelection)
{
    struct Case {
        const char* name;
        AS_DopeSheetLevelObj* selected;
        bool rotate, scale, controlPoint;
    };
    const Case cases[] = {
        {"nothing", nullptr, false, false, false},
        {"a drawing", a, true, true, false},
        {"a peg", peg, true, true, true},
        {"the camera", camera, false, false, false},
    };
    // Select (47054) is enabled with any selection; rotate and scale need a drawing or a peg,
    // control-point needs a peg, and a selected camera enables none of the three.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.selected)
            selection.Select(c.selected);
        else
            selection.ClearSelection();
        EXPECT_TRUE(Validate(47054).enabled);
        EXPECT_EQ(Validate(47055).enabled, c.rotate);
        EXPECT_EQ(Validate(47056).enabled, c.scale);
        EXPECT_EQ(Validate(47057).enabled, c.controlPoint);
    }
}

TEST_F(ScenePlanningToolManagerTests, CyclesStepThroughTheirTools)
{
    struct Step {
        void (*cycle)(SP_ScenePlanningToolManagerImp*);
        int32_t tool;
    };
    // Rotate alternates between 2 and 3 and zoom between 6 and 5, while motion stays on 4 and
    // select on 1 when repeated.
    const Step steps[] = {
        {ScenePlanningToolManager_cycleRotate, 2}, {ScenePlanningToolManager_cycleRotate, 3},
        {ScenePlanningToolManager_cycleRotate, 2}, {ScenePlanningToolManager_cycleZoom, 6},
        {ScenePlanningToolManager_cycleZoom, 5},   {ScenePlanningToolManager_cycleZoom, 6},
        {ScenePlanningToolManager_cycleMotion, 4}, {ScenePlanningToolManager_cycleMotion, 4},
        {ScenePlanningToolManager_cycleSelect, 1}, {ScenePlanningToolManager_cycleSelect, 1},
    };
    // With a peg selected every transform tool is allowed, so no cycle falls back to select.
    selection.Select(peg);
    for (const Step& step : steps) {
        step.cycle(manager);
        EXPECT_EQ(manager->GetRegularToolId(), step.tool);
        EXPECT_EQ(CurrentId(), step.tool);
    }
}

TEST_F(ScenePlanningToolManagerTests, LosingWhatATransformToolNeedsGoesBackToSelect)
{
    selection.Select(peg);
    ScenePlanningToolManager_onToolCommand(manager, 47057);
    // The peg is still selected, so the broadcast keeps the control-point tool.
    manager->BroadcastSelection();
    EXPECT_EQ(manager->GetRegularToolId(), 4);
    ScenePlanningToolManager_onToolCommand(manager, 47055);
    selection.ClearSelection();
    // With nothing selected the rotate tool loses what it needs; the broadcast goes back to select
    // and deactivates rotate once.
    manager->BroadcastSelection();
    EXPECT_EQ(manager->GetRegularToolId(), 1);
    EXPECT_EQ(Tool(2)->deactivations, 1);
}

TEST_F(ScenePlanningToolManagerTests, FlippingTwiceRestoresTheScaleInTwoUndoSteps)
{
    // The fixture's a is cast through the level type to reach the element's scale getters.
    auto* element = dynamic_cast<AS_BaseLevelElement*>(static_cast<AS_DopeSheetLevelObj*>(a));
    ASSERT_NE(element, nullptr);
    selection.Select(peg);
    // Flips are refused with a peg selected and allowed with a drawing selected.
    EXPECT_FALSE(ScenePlanningToolManagerTestsValidate(0, [&](CCmdUI& i) { manager->UpdateFlipVertical(i); }).enabled);
    selection.Select(a);
    EXPECT_TRUE(ScenePlanningToolManagerTestsValidate(0, [&](CCmdUI& i) { manager->UpdateFlipHorizontal(i); }).enabled);

    struct Flip {
        void (*flip)(SP_ScenePlanningToolManagerImp*);
        // The scale getter for the axis each flip mirrors: vertical reads north-south, horizontal
        // east-west.
        double (AS_BaseLevelElement::*scale)() const;
        const char* title;
    };
    const Flip flips[] = {
        {ScenePlanningToolManager_flipVertical, &AS_BaseLevelElement::GetScaleNS, "Flip Vertical"},
        {ScenePlanningToolManager_flipHorizontal, &AS_BaseLevelElement::GetScaleEW, "Flip Horizontal"},
    };
    for (const Flip& f : flips) {
        SCOPED_TRACE(f.title);
        const size_t steps = History().GetUndoCount();
        EXPECT_DOUBLE_EQ((element->*f.scale)(), 1.0);
        f.flip(manager);
        EXPECT_DOUBLE_EQ((element->*f.scale)(), -1.0);
        f.flip(manager);
        EXPECT_DOUBLE_EQ((element->*f.scale)(), 1.0);
        // Two flips make two undo steps with the flip's title; undoing them goes back through -1
        // to 1.
        EXPECT_EQ(History().GetUndoCount(), steps + 2);
        EXPECT_EQ(History().GetUndoTitle().str(), f.title);
        ASSERT_TRUE(History().Undo());
        EXPECT_DOUBLE_EQ((element->*f.scale)(), -1.0);
        EXPECT_EQ(History().GetUndoTitle().str(), f.title);
        ASSERT_TRUE(History().Undo());
        EXPECT_DOUBLE_EQ((element->*f.scale)(), 1.0);
    }
}

TEST_F(ScenePlanningToolManagerTests, DeletingAnInnerPathPointSelectsTheNearerNeighbour)
{
    struct Case {
        const char* name;
        std::vector<double> times; // key frames of the path
        int32_t deleted;
        int32_t selected; // -1: refused
    };
    // Neighbours are compared by key time: in {0, 8, 10, 20}, deleting time 8 leaves 8 to the
    // previous key against 2 to the next, so the next key, which moves down to index 1, is
    // selected; with {0, 2, 10, 20} the gaps are 2 against 8, so index 0; with 5 against 5 the tie
    // gives 0.
    const Case cases[] = {
        {"the following point is nearer", {0, 8, 10, 20}, 1, 1},
        {"the previous point is nearer", {0, 2, 10, 20}, 1, 0},
        {"a tie goes to the previous point", {0, 5, 10, 20}, 1, 0},
        {"the first point stays", {0, 5, 10, 20}, 0, -1},
        {"the last point stays", {0, 5, 10, 20}, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new path has its first and last keys at the ends of the peg.
        AS_PegLevelObj* p = AS_PegLevelObj::Create("Path", scene->NewLevelId(), int32_t(c.times.back()) + 1);
        scene->AddLevel(p);
        // Shifting the start frame by 3 moves both neighbours alike, so the gaps and the choice
        // stay the same.
        p->SetStartFrame(3); // the frame offset counts on both sides alike
        CCatmullCurve& path = *p->GetCommon()->GetPath();
        // The peg already has keys at both ends, so only the inner times are added and the path
        // ends with times.size() points.
        for (size_t k = 1; k + 1 < c.times.size(); ++k) {
            int16_t index = -1;
            path.AddPoint(C3DPoint(c.times[k], 1, 0), c.times[k], index, true);
        }
        ASSERT_EQ(path.GetPoints().size(), c.times.size());
        selection.SelectPathPoint(p, c.deleted);
        const bool allowed = c.selected >= 0;
        EXPECT_EQ(ScenePlanningToolManagerTestsValidate(0, [&](CCmdUI& i) {
                      ScenePlanningToolManager_updateDeletePathPoint(manager, i);
                  }).enabled,
                  allowed);
        const size_t steps = History().GetUndoCount();
        ScenePlanningToolManager_deletePathPoint(manager);
        // A refused deletion changes neither the path nor the history, and the same point stays
        // selected.
        if (!allowed) {
            EXPECT_EQ(path.GetPoints().size(), c.times.size());
            EXPECT_EQ(History().GetUndoCount(), steps);
            EXPECT_EQ(selection.GetSelectedPathPointIndex(), c.deleted);
            continue;
        }
        EXPECT_EQ(path.GetPoints().size(), c.times.size() - 1);
        EXPECT_EQ(History().GetUndoTitle().str(), "Remove Point");
        EXPECT_EQ(selection.GetSelectionKind(), SP_SelectionManager::kPathPoint);
        EXPECT_EQ(selection.GetSelectedPathPointIndex(), c.selected);
    }
}

TEST_F(ScenePlanningToolManagerTests, CameraListsShowTheCamerasAndRecordAChoice)
{
    auto* second = AS_CameraLevelObj::Create("Second", scene->NewLevelId(), 10, 640, 480);
    scene->AddLevel(second);
    ToolManagerSceneList shown, other;
    CameraListImp shownImp(&shown), otherImp(&other);
    CameraList_RequestUpdate();
    // The scene-planning order of the scene puts the level added last first.
    EXPECT_EQ(shown.Names(), (std::vector<std::string>{"Second", "Camera"}));
    EXPECT_EQ(other.Names(), shown.Names());
    EXPECT_EQ(shown.selected, 1);
    EXPECT_EQ(shown.items[0].second, second);

    manager->SetCameraView(&CameraView());
    const size_t steps = History().GetUndoCount();
    // Choosing the entry that is already current records no undo step.
    shown.selected = 1;
    CameraListImp_SelectionChanged(&shownImp);
    EXPECT_EQ(History().GetUndoCount(), steps);

    // Choosing Second records one "Camera Change" step and updates the scene's camera, the other
    // list and the camera view's model.
    shown.selected = 0;
    CameraListImp_SelectionChanged(&shownImp);
    EXPECT_EQ(History().GetUndoCount(), steps + 1);
    EXPECT_EQ(History().GetUndoTitle().str(), "Camera Change");
    EXPECT_EQ(scene->GetCameraLevel(), second);
    EXPECT_EQ(other.selected, 0);
    EXPECT_EQ(CameraView().model->GetCamera(), second);

    // Undo puts the old camera back everywhere, both lists included.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(scene->GetCameraLevel(), camera);
    EXPECT_EQ(shown.selected, 1);
    EXPECT_EQ(other.selected, 1);
    EXPECT_EQ(CameraView().model->GetCamera(), camera);
    manager->SetCameraView(nullptr);
}

TEST_F(ScenePlanningToolManagerTests, CameraListsAreRefilledOnlyWhenTheCamerasChange)
{
    ToolManagerSceneList shown;
    CameraListImp shownImp(&shown);
    CameraList_RequestUpdate();
    // Baseline after the first fill; the playback ticks and the cell change below must not add to
    // it.
    const int32_t fills = manager->GetCameraListFillCount();
    // Playback: a settings record at every tick, and frame changes.
    for (int32_t frame = 1; frame <= 50; ++frame)
        settings.ChangeFrame(SPO_SettingsUpdateData::kCurrentFrame, frame);
    set.GetDopeSheetNotifProxy()->NotifyCurrentCellChanged();
    EXPECT_EQ(manager->GetCameraListFillCount(), fills);

    struct Change {
        const char* name;
        std::function<void()> act;
    };
    AS_CameraLevelObj* second = nullptr;
    const Change changes[] = {
        {"a camera is added",
         [&] {
             second = AS_CameraLevelObj::Create("Second", scene->NewLevelId(), 10, 640, 480);
             scene->AddLevel(second);
         }},
        {"a camera is renamed", [&] { scene->RenameLevel(second->GetLevelId(), "Renamed"); }},
        {"the current camera changes", [&] { scene->SetCameraLevel(second); }},
    };
    int32_t expected = fills;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.act();
        // Refreshing twice after one change still fills only once, since nothing changed between
        // the two refreshes.
        manager->RefreshCameraList();
        manager->RefreshCameraList();
        EXPECT_EQ(manager->GetCameraListFillCount(), ++expected);
    }
    EXPECT_EQ(shown.Names(), (std::vector<std::string>{"Renamed", "Camera"}));
    // Second, renamed, is now current and listed first, so index 0 is selected.
    EXPECT_EQ(shown.selected, 0);
}
