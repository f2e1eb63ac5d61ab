// Playback inside the canvas views, driven through the notification queue:
// the timer's fires are sent by hand and the main loop is drained by hand,
// so nothing waits on the clock.
#include "CanvasViews/InteractivePlaybackResponder.h"

#include "Controls/CInteractivePlaybackControl.h"
#include "Controls/InteractivePlaybackResponderEntryPoints.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Project/CAnimationSetObj.h"
#include "Responder/NSValidatedUserInterfaceItem.h"
#include "Scene/CDopeSheetObj.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Shell/UT_ShellHooks.h"
#include "TestMainLoop.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Records what validation writes into it: state starts at -1 and the title at "untouched", so a
// test can tell whether validation set either. Tags cannot be set.
class CanvasViewPlaybackItem : public NSValidatedUserInterfaceItem {
public:
    CanvasViewPlaybackItem(std::string action, bool menu) : m_action(std::move(action)), m_menu(menu) {}
    std::string action() const override { return m_action; }
    int tag() const override { return 0; }
    bool isMenuItem() const override { return m_menu; }
    bool setTag(int) override { return false; }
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
    int m_state = -1;
    std::string m_title = "untouched";

private:
    std::string m_action;
    bool m_menu;
};

// Logs what the observers of the current cell and of the settings see:
// "show@f" for a shown frame, "step@f", "stop@f", "scene@f".
class CanvasViewPlaybackLog : public AS_CellIteratorObserverInterface, public SPO_SettingsObserverInterface {
public:
    // Kinds 2, 3 and 4 log as show, step and stop, and any other kind as other. The frame is read
    // from the current cell when the notification arrives, not from data.
    void OnCellIteratorUpdate(const AS_CellIteratorObserverData& data) override
    {
        const char* kind = data.kind == 2 ? "show" : data.kind == 3 ? "step" : data.kind == 4 ? "stop" : "other";
        Add(std::string(kind) + "@" + std::to_string(AS_GetCurrentCell().GetFrame()));
    }
    // Only changes of the scene's current frame are logged; reading the frame needs settings,
    // which the fixture sets before it adds the observer.
    void SettingsUpdate(const SPO_SettingsUpdateData& data) override
    {
        if (data.kind == SPO_SettingsUpdateData::kCurrentFrame)
            Add("scene@" + std::to_string(settings->GetCurrentFrame()));
    }
    // Entries are joined with single spaces.
    void Add(const std::string& entry) { text += (text.empty() ? "" : " ") + entry; }
    // Returns the log and empties it, so each check sees only what was logged since the previous
    // Take.
    std::string Take()
    {
        std::string out;
        out.swap(text);
        return out;
    }
    SPO_SettingsMgr* settings = nullptr;
    std::string text;
};

class CanvasViewPlaybackTests : public ::testing::Test {
protected:
    // The test loop and shell hooks go in before anything can post or ask for the mode; the
    // previous ones are kept so the destructor can put them back in reverse order.
    CanvasViewPlaybackTests()
    {
        m_previousLoop = MainLoop_current();
        MainLoop_install(&loop);
        UT_ShellHooks hooks;
        // The hook reads the fixture's mode field, so a test switches mode just by assigning it.
        hooks.currentMode = [this] { return mode; };
        m_previousHooks = UT_InstallShellHooks(hooks);
        m_previousFunctions = InteractivePlaybackResponder_installWindowSide();

        set.InitNewSet();
        CAnimationSetObj::SetCurrent(&set);
        scene = set.GetCurrentScene();
        AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel("A", scene->NewLevelId());
        scene->AddLevel(level);
        // Cells at frames 0 to 5 make the scene longer than the 1–4 range, which the first test
        // asserts.
        for (int32_t frame = 0; frame < 6; ++frame)
            level->SetCellDrawing(std::to_string(frame + 1).c_str(), frame);
        AS_GetCurrentCell().Reset(scene, scene->GetCompositionOrder());
        SetRange(1, 4, 1);

        // The scene range, 10 to 13, is the one played in scene planning mode.
        settings.SetStartFrame(10);
        settings.SetEndFrame(13);
        settings.SetCurrentFrame(10);
        log.settings = &settings;
        settings.AddObserver(&log);
        control = std::make_unique<CInteractivePlaybackControl>(&settings);
        AS_GetCurrentCell().AddObserver(&log);
        // The cast gives null if the control's responder is of another type; the first test
        // asserts it is not.
        responder = dynamic_cast<InteractivePlaybackResponder*>(control->GetResponder());

        NSNotificationCenterRef& center = NSNotificationCenterRef::defaultCenter();
        for (const char* name : {"InteractivePlaybackStartNotification", "InteractivePlaybackStopNotification",
                                 "IdleInteractivePlaybackTimerNotification"}) {
            // posts records the name of each of these three notifications in the order they are
            // posted.
            center.addObserver(this, [this](const NSNotification& n) { posts.push_back(n.name); }, name);
        }
    }
    ~CanvasViewPlaybackTests() override
    {
        NSNotificationCenterRef::defaultCenter().removeObserver(this);
        control.reset();
        // The program's notification queue waits for the flush it scheduled
        // on this loop before it schedules another; the flush must run
        // before the loop goes.
        loop.RunPending();
        AS_GetCurrentCell().RemoveObserver(&log);
        AS_GetCurrentCell().Reset(nullptr, nullptr);
        CAnimationSetObj::SetCurrent(nullptr);
        InteractivePlaybackResponder_install(m_previousFunctions);
        UT_InstallShellHooks(m_previousHooks);
        MainLoop_install(m_previousLoop);
    }

    void SetRange(int32_t first, int32_t last, int32_t current)
    {
        AS_GetCurrentCell().SetRange({first, 0}, {last, 1});
        AS_GetCurrentCell().SetCell(current, 0);
    }
    // `fires` timer fires, then the main loop drained, `times` times.
    void Tick(int times, int fires = 1)
    {
        for (int i = 0; i < times; ++i) {
            for (int f = 0; f < fires; ++f)
                responder->onTimer();
            loop.RunPending();
        }
    }
    int Count(const std::string& name) const { return int(std::count(posts.begin(), posts.end(), name)); }
    // Returns the item after validation so its title and state can be checked; Enabled returns
    // validation's answer instead.
    CanvasViewPlaybackItem Validate(const std::string& action, bool menu = true)
    {
        CanvasViewPlaybackItem item(action, menu);
        responder->validateUserInterfaceItem(&item);
        return item;
    }
    bool Enabled(const std::string& action)
    {
        CanvasViewPlaybackItem item(action, true);
        return responder->validateUserInterfaceItem(&item);
    }
    // The ASSERT ends only Send, not the calling test, when the action is refused.
    void Send(const std::string& action)
    {
        CanvasViewPlaybackItem sender(action, true);
        ASSERT_TRUE(responder->performAction(action, &sender)) << action;
    }

    int mode = kUT_DrawingMode;
    TestMainLoop loop;
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    SPO_SettingsMgr settings;
    CanvasViewPlaybackLog log;
    std::unique_ptr<CInteractivePlaybackControl> control;
    InteractivePlaybackResponder* responder = nullptr;
    std::vector<std::string> posts;

private:
    MainLoop* m_previousLoop = nullptr;
    UT_ShellHooks m_previousHooks;
    InteractivePlaybackResponderFunctions m_previousFunctions;
};

struct CanvasViewPlaybackCase {
    const char* name;
    int mode;
    bool loop;
    int32_t current; // the cell's frame (range 1-4) or the scene frame (10-13)
    int ticks;
    const char* shown;
    bool playingAfter;
};

} // namespace

// Drawing cases log their starting frame twice before advancing; without the loop, playback stops
// at 4 and logs stop@4, and with it, 4 is followed by 1. Scene cases begin at 10 when the frame is
// before the start or on the end; eight ticks reach 13 and stop.
TEST_F(CanvasViewPlaybackTests, StartsTicksAndStopsFollowTheModeTheRangeAndTheLoop)
{
    ASSERT_NE(responder, nullptr);
    ASSERT_GT(AS_GetCurrentCell().GetSceneLength(), 4);
    const CanvasViewPlaybackCase cases[] = {
        {"drawing, on the last frame: begins at the first", kUT_DrawingMode, false, 4, 8,
         "show@1 show@1 show@2 show@3 show@4 stop@4", false},
        {"drawing, mid-range", kUT_DrawingMode, false, 2, 8, "show@2 show@2 show@3 show@4 stop@4", false},
        {"drawing, loop: the first frame follows the last", kUT_DrawingMode, true, 3, 4,
         "show@3 show@3 show@4 show@1 show@2", true},
        {"scene, before the start: begins at the start", kUT_ScenePlanningMode, false, 5, 8,
         "scene@10 scene@11 scene@12 scene@13", false},
        {"scene, on the end: begins at the start", kUT_ScenePlanningMode, false, 13, 2, "scene@10 scene@11", true},
        {"scene, loop", kUT_ScenePlanningMode, true, 12, 3, "scene@12 scene@13 scene@10", true},
    };
    for (const CanvasViewPlaybackCase& c : cases) {
        SCOPED_TRACE(c.name);
        mode = c.mode;
        // The loop setting persists across cases, so it is toggled only when it differs.
        if (control->IsLooping() != c.loop)
            control->ToggleLoop();
        SetRange(1, 4, c.current);
        settings.SetCurrentFrame(c.current);
        log.Take();
        Send("onPlay:");
        EXPECT_TRUE(control->IsPlaying());
        Tick(c.ticks);
        EXPECT_EQ(log.Take(), c.shown);
        EXPECT_EQ(control->IsPlaying(), c.playingAfter);
        // The timer exists exactly while playback runs.
        EXPECT_EQ(responder->timer() != nullptr, c.playingAfter);
        Send("onStop:");
        EXPECT_FALSE(control->IsPlaying());
        EXPECT_EQ(responder->timer(), nullptr);
    }
}

TEST_F(CanvasViewPlaybackTests, StepCommandsStopAtTheEndsOrWrapWithTheLoop)
{
    struct Step {
        int mode;
        bool loop;
        int32_t current;
        const char* action;
        const char* seen;
    };
    // In scene mode, stepping stops at the ends even with the loop on; in drawing mode the loop
    // wraps 4 to 1 and 1 to 4.
    const Step steps[] = {
        {kUT_ScenePlanningMode, false, 13, "onNextFrame:", "scene@13"},
        {kUT_ScenePlanningMode, true, 13, "onNextFrame:", "scene@13"},
        {kUT_ScenePlanningMode, true, 10, "onPrevFrame:", "scene@10"},
        {kUT_ScenePlanningMode, false, 11, "onGoToEnd:", "scene@13"},
        {kUT_DrawingMode, false, 4, "onNextFrame:", "step@4"},
        {kUT_DrawingMode, true, 4, "onNextFrame:", "step@1"},
        {kUT_DrawingMode, true, 1, "onPrevFrame:", "step@4"},
        {kUT_DrawingMode, false, 1, "onPrevFrame:", "step@1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.action) + " from " + std::to_string(s.current) + (s.loop ? " loop" : ""));
        mode = s.mode;
        if (control->IsLooping() != s.loop)
            control->ToggleLoop();
        SetRange(1, 4, s.current);
        settings.SetCurrentFrame(s.current);
        log.Take();
        Send(s.action);
        EXPECT_EQ(log.Take(), s.seen);
    }
    // Over the whole scene, stepping back from the first frame with the loop
    // on goes to the scene's end.
    mode = kUT_DrawingMode;
    control->ToggleLoop();
    ASSERT_TRUE(control->IsLooping());
    // With no range set, the whole scene is stepped, so going back from frame 0 reaches the scene
    // length, which is more than 4.
    AS_GetCurrentCell().ClearRange();
    AS_GetCurrentCell().SetCell(0, 0);
    Send("onPrevFrame:");
    EXPECT_EQ(log.Take(), "step@" + std::to_string(AS_GetCurrentCell().GetSceneLength()));
    EXPECT_GT(AS_GetCurrentCell().GetFrame(), 4);
}

TEST_F(CanvasViewPlaybackTests, FiresWhileTheLoopIsBusyGiveOneTick)
{
    SetRange(1, 4, 1);
    control->Start(); // its own first fire is queued
    posts.clear();
    log.Take();
    // Four fires before one drain give a single idle notification and a single shown frame, after
    // which the cell is on 2.
    Tick(1, 4);
    EXPECT_EQ(Count("IdleInteractivePlaybackTimerNotification"), 1);
    EXPECT_EQ(log.Take(), "show@1");
    EXPECT_EQ(AS_GetCurrentCell().GetFrame(), 2);
}

TEST_F(CanvasViewPlaybackTests, ARateChangeWhilePlayingRestartsTheTimerAtOnce)
{
    control->Start();
    loop.RunPending();
    ASSERT_NE(responder->timer(), nullptr);
    // The interval is in milliseconds: 1000 / 24 ≈ 41.7 rounds to 42, and 1000 / 12 ≈ 83.3 to 83.
    EXPECT_EQ(responder->timer()->interval(), 42); // 24 frames per second
    posts.clear();
    Send("on12FPS:");
    ASSERT_NE(responder->timer(), nullptr);
    EXPECT_EQ(responder->timer()->interval(), 83);
    EXPECT_TRUE(responder->timer()->isActive());
    // A rate change while playing posts stop and then start at once, before any drain.
    EXPECT_EQ(posts, (std::vector<std::string>{"InteractivePlaybackStopNotification",
                                               "InteractivePlaybackStartNotification"}));
    loop.RunPending();
    EXPECT_EQ(Count("IdleInteractivePlaybackTimerNotification"), 1);
    EXPECT_TRUE(control->IsPlaying());
    // While stopped a rate is only recorded.
    Send("onStop:");
    posts.clear();
    Send("on2FPS:");
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(control->GetFramesPerSecond(), 2);
}

TEST_F(CanvasViewPlaybackTests, AModeSwitchStopsPlaybackAndDropsTheQueuedTick)
{
    control->Start();
    responder->onTimer();
    posts.clear();
    log.Take();
    // The notification stops playback immediately; the tick queued by the fire above is then
    // dropped when the loop drains, and only stop@1 is logged.
    NSNotificationCenterRef::defaultCenter().postNotificationName("KivoModeWillSetNotification");
    EXPECT_FALSE(control->IsPlaying());
    EXPECT_EQ(responder->timer(), nullptr);
    loop.RunPending();
    EXPECT_EQ(Count("IdleInteractivePlaybackTimerNotification"), 0);
    EXPECT_EQ(log.Take(), "stop@1");
}

TEST_F(CanvasViewPlaybackTests, AnotherMoveOfTheCurrentCellStopsDrawingPlayback)
{
    control->Start();
    posts.clear();
    // A step broadcast from elsewhere, not from the playback, stops drawing playback; only the
    // stop notification follows.
    AS_GetCurrentCell().Broadcast(AS_CellIteratorObserverData{3, -1}, nullptr);
    EXPECT_FALSE(control->IsPlaying());
    EXPECT_EQ(responder->timer(), nullptr);
    loop.RunPending();
    EXPECT_EQ(posts, (std::vector<std::string>{"InteractivePlaybackStopNotification"}));
}

TEST_F(CanvasViewPlaybackTests, ItemsShowTheStateTitlesAndMarks)
{
    // A new control: 24 frames per second, loop off. The play item's titles
    // are the texts of the bundle's string table, not its keys.
    EXPECT_EQ(Validate("onPlay:").m_title, "Play");
    EXPECT_TRUE(Enabled("onPlay:"));
    EXPECT_FALSE(Enabled("onStop:"));
    EXPECT_EQ(Validate("onLoop:").m_state, 0);
    const std::vector<std::pair<std::string, int>> rates = {
        {"on1FPS:", 1}, {"on2FPS:", 2}, {"on12FPS:", 12}, {"on24FPS:", 24}, {"on30FPS:", 30}};
    auto marks = [&] {
        std::string out;
        for (const auto& [action, rate] : rates)
            out += Validate(action).m_state == 1 ? "1" : "0";
        return out + (Validate("onCurrentFPS:").m_state == 1 ? "P" : "-");
    };
    // The five rates are marked in order, then P if the current-rate item is marked: 24 is marked
    // at first, then 12 together with the current rate.
    EXPECT_EQ(marks(), "00010-");
    Send("on12FPS:"); // the project's own rate
    EXPECT_EQ(marks(), "00100P");
    Send("on30FPS:");
    // Sent after a change of rate, onCurrentFPS: sets the rate back to the project's 12.
    Send("onCurrentFPS:");
    EXPECT_EQ(control->GetFramesPerSecond(), 12);
    Send("onLoop:");
    EXPECT_EQ(Validate("onLoop:").m_state, 1);

    Send("onPlay:");
    EXPECT_EQ(Validate("onPlay:").m_title, "Stop");
    EXPECT_TRUE(Enabled("onPlay:"));
    // Only menu items get their title changed; the title of an item that is not a menu item stays
    // "untouched".
    EXPECT_FALSE(Validate("onPlay:", false).m_title != "untouched");
    EXPECT_FALSE(Enabled("onNextFrame:"));
    EXPECT_TRUE(Enabled("onStop:"));
    // While playing, the toggle item reads Stop with state 0; once stopped, it reads Play with
    // state 1.
    const CanvasViewPlaybackItem toggle = Validate("onPlayStop:");
    EXPECT_EQ(toggle.m_title, "Stop");
    EXPECT_EQ(toggle.m_state, 0);
    Send("onPlayStop:");
    EXPECT_FALSE(control->IsPlaying());
    EXPECT_EQ(Validate("onPlayStop:").m_state, 1);
    EXPECT_EQ(Validate("onPlayStop:").m_title, "Play");

    // A range of a single frame cannot be played.
    AS_GetCurrentCell().SetRange({2, 0}, {2, 1});
    EXPECT_FALSE(Enabled("onPlay:"));
    EXPECT_FALSE(Enabled("onPlayStop:"));
}
