/*
 * Drives a TL_PelmoLayerList over a real scene through its edit commands and checks each one
 * against the document's undo history. The fixture builds one scene of pegs, drawings and cameras
 * and connects the list to it with the shared selection manager and a settings object. It also
 * gives the list a scripted window, which hands out queued answers to dialogs and records what
 * they showed, and it captures message-panel alerts instead of showing them. Run takes a gesture
 * and requires exactly one new undo step under an expected title and a changed project. Undo and
 * redo must then give back the before and after bytes, and a final undo returns the scene for the
 * next gesture. Refused checks the opposite: no new undo step and unchanged saved bytes.
 */
#include "support/DrawingLevelTestSupport.h"
#include "support/SceneTestSupport.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Document/TL_LayerListCommandEntryPoints.h"
#include "Document/TL_PelmoLayerList.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Model/TL_Layer.h"
#include "Model/TL_PegLayer.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Settings/TL_UISettings.h"
#include "Text/LocalizedText.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Answers the list's questions from scripts and records what was shown.
class ScriptedTimelineWindow : public TimelineControllerInterface {
public:
    // Counts every question. With no queued name it answers false, as a cancel would. Otherwise it
    // hands out the front name and drops it, so a rename that asks again gets the next name in the
    // queue.
    bool askForNewLevelName(UT_String& newName, const UT_String&, const UT_String&) override
    {
        ++nameQuestions;
        if (names.empty())
            return false;
        newName = UT_String(std::string_view(names.front()));
        names.pop_front();
        return true;
    }
    // The shown value and bounds are recorded before the queue is looked at, so a dialog that is
    // then cancelled still leaves its record in shown. Answers are taken front first.
    bool askForInteger(int* value, const UT_String&, const UT_String&, int minValue, int maxValue) override
    {
        shown.push_back({*value, minValue, maxValue});
        if (integers.empty())
            return false;
        *value = integers.front();
        integers.pop_front();
        return true;
    }
    void update() override {}
    void updateTrackViews() override {}
    // The old exposure is recorded either way. A negative exposure, the default, answers as a
    // cancel.
    bool askForExposure(int* newExposure, int oldExposure) override
    {
        shownExposure = oldExposure;
        if (exposure < 0)
            return false;
        *newExposure = exposure;
        return true;
    }
    void updateWindowTitle(int) override {}
    void setupPlayBackRange() override {}

    // One record per integer dialog: the value it was opened with and its bounds. The loop and
    // start-frame checks read the last record.
    struct Shown {
        int value;
        int minimum;
        int maximum;
    };
    std::deque<std::string> names;
    std::deque<int> integers;
    std::vector<Shown> shown;
    // Reset by the rename gesture so that it can count exactly the questions it caused.
    int nameQuestions = 0;
    int exposure = -1;
    int shownExposure = -1;
};

// Keeps each selection-manager notification as a (reserved, kind) pair, so the solo test can check
// the first one that setting solo sends.
class SoloWatcher : public SP_SelectionMgrObserverInterface {
public:
    void SelectionUpdate(const SP_SelectionMgrObserverData& data) override { records.push_back({data.reserved, data.kind}); }
    std::vector<std::pair<int, int>> records;
};

// One scene, top to bottom: a peg "Cycle" (a 9-frame loop to frame 25), a
// peg "Peg" (25 frames) carrying "Walk" (1 1 2) and "Jump" (4 4), the
// drawings "Ink" (A A . A B) and "Late" (from frame 5), and the cameras
// "Wide" (frames 6-25) and "Camera" (frames 10-14, the scene's).
class TimelineEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawingFixtures();
        AnimationSet_RegisterPersistentTypes();
        // Every alert is answered 1 and its message kept in alerts. The presenter this replaces is
        // put back in TearDown.
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
        auto owned = NewScene(set.NewSceneId(), "Main");
        scene = owned.get();
        set.AddScene(owned.release(), -1);
        // A 5-frame camera from frame 10 covers frames 10 to 14. It becomes the scene's camera
        // below, which the delete checks refuse to remove.
        camera = AS_CameraLevelObj::Create("Camera", scene->NewLevelId(), 5, 640, 480);
        camera->SetStartFrame(10);
        scene->AddLevel(camera);
        wide = AS_CameraLevelObj::Create("Wide", scene->NewLevelId(), 20, 640, 480);
        wide->SetStartFrame(6);
        scene->AddLevel(wide);
        late = MakeLevel(". . . . . 7 7 7", "Late", scene->NewLevelId()).release();
        scene->AddLevel(late);
        ink = MakeLevel("A A . A B", "Ink", scene->NewLevelId()).release();
        scene->AddLevel(ink);
        peg = AS_PegLevelObj::Create("Peg", scene->NewLevelId(), 25);
        scene->AddLevel(peg);
        walk = MakeLevel("1 1 2", "Walk", scene->NewLevelId()).release();
        scene->AddLevel(walk);
        jump = MakeLevel("4 4", "Jump", scene->NewLevelId()).release();
        scene->AddLevel(jump);
        // A 9-frame peg repeated until frame 25. The loop-dialog and move gestures work from its
        // loop of 9 and exposed span of 25.
        cycle = AS_PegLevelObj::Create("Cycle", scene->NewLevelId(), 9);
        cycle->SetRepeat(1);
        cycle->SetRepeatMode(AS_PegLevelObj::kRepeatUntilFrame);
        cycle->SetRepeatValue(25);
        scene->AddLevel(cycle);
        order = scene->GetSPCompositionOrder();
        // Walk and Jump become children of Peg in the SP order, which gives the outline its -Walk
        // and -Jump rows.
        order->ReparentNode(order->FindNode(walk->GetLevelId()), order->FindNode(peg->GetLevelId()));
        order->ReparentNode(order->FindNode(jump->GetLevelId()), order->FindNode(peg->GetLevelId()));
        scene->SetCameraLevel(camera);
        set.SetCurrentScene(scene);
        // The list is attached last, after the scene is complete and current, so its first build
        // already sees the whole outline and the watcher gets its notifications.
        manager().SetScene(&set);
        manager().AddObserver(&watcher);
        list.SetDocument(&set, &manager(), &settings);
    }
    void TearDown() override
    {
        // Detaches in reverse order of SetUp and clears the selection of the shared manager, so
        // the next test starts from an empty selection.
        list.SetDocument(nullptr, nullptr, nullptr);
        manager().RemoveObserver(&watcher);
        manager().ClearSelection();
        MessagePanel_SetPresenter(previous);
    }

    // A single process-wide instance, shared by every test; this is why TearDown removes the
    // watcher and clears the selection.
    static SP_SelectionMgrObservable& manager() { return SP_SelectionMgrObservable::Instance(); }
    UT_UndoRedoManager& History() { return *set.GetCommandHistory(); }
    // Gives -1 once the level has no layer, as the delete gesture checks for Walk.
    int LayerOf(const AS_DopeSheetLevelObj* level) const { return list.FindLayerOfLevelId(level->GetLevelId()); }
    // The row is where the layer stands in the shown list, which can differ from its index in the
    // list's layers.
    int RowOf(const AS_DopeSheetLevelObj* level) const { return list.FindLayerRow(list.GetLayer(LayerOf(level))); }
    void ShowEverything()
    {
        // Flag 4 is what the visibility gestures set and clear (hide leaves 0, show leaves 1). The
        // rebuild makes the layers read it again.
        for (int node = 0; node < order->GetNodeCount(); ++node)
            order->SetNodeFlag4(node, 1);
        list.Rebuild();
    }
    void Select(std::initializer_list<const AS_DopeSheetLevelObj*> levels)
    {
        // Layers are added in the order given, and the anchor is the first level's layer.
        TL_Selection selection;
        for (const AS_DopeSheetLevelObj* level : levels)
            selection.Add(LayerOf(level));
        selection.SetAnchor(selection.GetAt(0));
        list.SetLayerSelection(selection);
    }
    std::vector<std::string> Outline() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < list.GetLayerCount(); ++i)
            names.push_back(std::string(size_t(list.GetLayer(i)->GetDepth() - 1), '-') + list.GetLayer(i)->GetName());
        return names;
    }

    // One gesture: one undo entry under its name, whose undo gives back the
    // project's saved bytes and whose redo gives back the edited ones. The
    // edit is undone again afterwards.
    struct Gesture {
        const char* what;
        // Runs before the before bytes are taken, so its own changes (selection, queued answers,
        // visibility flags) are not counted as the gesture's change.
        std::function<void()> prepare;
        std::function<void()> act;
        std::string title;
        // Runs between the act and the after bytes, while the edited state is still in place.
        std::function<void()> check;
        // A gesture that makes levels leaves the scene's level-id counter
        // advanced after its undo: both composition orders are compared
        // then instead of the whole project.
        bool makesLevels = false;
    };
    Bytes Orders() const
    {
        auto archive = NewArchive();
        // The SP order and then the DS order are saved into one archive. Because every call saves
        // them in the same order, the byte strings stay comparable.
        scene->GetSPCompositionOrder()->Save(*archive);
        scene->GetDSCompositionOrder()->Save(*archive);
        return WrittenBytes(*archive);
    }
    Bytes State(bool makesLevels) const { return makesLevels ? Orders() : SavedBytes(set); }
    void Run(const Gesture& g)
    {
        SCOPED_TRACE(g.what);
        // The rebuild drops any layer state left over from the previous gesture's undo before
        // prepare runs.
        list.Rebuild();
        if (g.prepare)
            g.prepare();
        const Bytes before = State(g.makesLevels);
        const size_t count = History().GetUndoCount();
        g.act();
        ASSERT_EQ(History().GetUndoCount(), count + 1);
        EXPECT_EQ(History().GetUndoTitle().str(), g.title);
        if (g.check)
            g.check();
        const Bytes after = State(g.makesLevels);
        // A gesture that left the bytes unchanged fails here, even though it added an undo step.
        EXPECT_NE(after, before);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(State(g.makesLevels), before);
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(State(g.makesLevels), after);
        // A second undo after the redo leaves the scene as it was before the gesture, so every
        // gesture of a test starts from the same outline and frames.
        ASSERT_TRUE(History().Undo());
        list.Rebuild();
    }
    // A refused gesture leaves the project and the history as they were.
    void Refused(const char* what, const std::function<void()>& act)
    {
        SCOPED_TRACE(what);
        const Bytes before = SavedBytes(set);
        const size_t count = History().GetUndoCount();
        // The act may call several commands; together they must add no step and leave the saved
        // bytes unchanged.
        act();
        EXPECT_EQ(History().GetUndoCount(), count);
        EXPECT_EQ(SavedBytes(set), before);
    }

    FixtureLevelServices services;
    MessagePanelPresenter previous;
    std::vector<std::string> alerts;
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    AS_SPCompositionOrder* order = nullptr;
    AS_CameraLevelObj* camera = nullptr;
    AS_CameraLevelObj* wide = nullptr;
    AS_VectorGraphicLevelObj* late = nullptr;
    AS_VectorGraphicLevelObj* ink = nullptr;
    AS_PegLevelObj* peg = nullptr;
    AS_VectorGraphicLevelObj* walk = nullptr;
    AS_VectorGraphicLevelObj* jump = nullptr;
    AS_PegLevelObj* cycle = nullptr;
    SoloWatcher watcher;
    SPO_SettingsMgr settings;
    ScriptedTimelineWindow window;
    // Declared after window and settings and destroyed before them, since members are destroyed in
    // reverse order. It is built with the scripted window as its controller.
    TL_PelmoLayerList list{&window};
};

TEST_F(TimelineEditTest, TrackGesturesAreOneUndoStepEach)
{
    ASSERT_EQ(Outline(), (std::vector<std::string>{"Cycle", "Peg", "-Walk", "-Jump", "Ink", "Late", "Wide", "Camera"}));
    // For the first gesture, Late and Wide both shift by 5: Late from frame 5 to 0 (hence "7 7
    // 7"), Wide from 6 to 1. Start-edge moves keep each bar's end: the camera ends at 4 + 11 - 1 =
    // 14 and at 12 + 3 - 1 = 14. Wide keeps its end at 6 + 20 - 1 = 25, as 0 + 26 - 1, and the peg
    // keeps 24, as 14 + 11 - 1.
    const Gesture gestures[] = {
        {"two whole tracks from frame 5, grabbed 2 frames in, to frame 1", [&] { Select({late, wide}); },
         [&] { list.MoveTracks(2, 1, 0); }, "Change Start Frame",
         [&] {
             EXPECT_EQ(Picture(*late), "7 7 7") << "the selection starts at frame 0";
             EXPECT_EQ(wide->GetStartFrame(), 1);
         }},
        {"a 20-frame bar pushed past the last frame", [&] { Select({wide}); },
         [&] { list.MoveTracks(0, 15995, 0); }, "Change Start Frame",
         [&] {
             EXPECT_EQ(wide->GetStartFrame(), 15980);
             EXPECT_EQ(wide->GetStartFrame() + wide->GetCameraLength() - 1, 15999);
         }},
        {"a camera's start edge 10 frames out", [&] { Select({camera}); },
         [&] { list.MoveStartEdge(-10, 0); }, "Change Duration",
         [&] {
             EXPECT_EQ(camera->GetStartFrame(), 4);
             EXPECT_EQ(camera->GetCameraLength(), 11);
         }},
        {"a camera's start edge 1 frame out keeps 3 frames", [&] { Select({camera}); },
         [&] { list.MoveStartEdge(-1, 0); }, "Change Duration",
         [&] {
             EXPECT_EQ(camera->GetStartFrame(), 12);
             EXPECT_EQ(camera->GetCameraLength(), 3);
         }},
        {"two cameras of different ends by their start edges", [&] { Select({wide, camera}); },
         [&] { list.MoveStartEdge(-25, 0); }, "Change Duration",
         [&] {
             EXPECT_EQ(camera->GetStartFrame(), 0) << "stops at frame 0, its end kept";
             EXPECT_EQ(camera->GetCameraLength(), 15);
             EXPECT_EQ(wide->GetStartFrame(), 0);
             EXPECT_EQ(wide->GetCameraLength(), 26);
         }},
        {"a looping peg moved keeps its loop", [&] { Select({cycle}); }, [&] { list.MoveTracks(0, 5, 0); },
         "Change Start Frame",
         [&] {
             EXPECT_EQ(cycle->GetStartFrame(), 5);
             EXPECT_EQ(cycle->GetExposedSpan(), 25);
             EXPECT_EQ(cycle->GetPegLength(), 9);
         }},
        {"a peg's start edge to frame 14", [&] { Select({peg}); }, [&] { list.MoveStartEdge(-10, 0); },
         "Change Duration",
         [&] {
             EXPECT_EQ(peg->GetStartFrame(), 14);
             EXPECT_EQ(peg->GetExposedSpan(), 11);
             EXPECT_EQ(peg->GetPegLength(), 11) << "the loop that was the whole bar stays the whole bar";
         }},
        {"a peg's end edge down to frame 0", [&] { Select({peg}); }, [&] { list.MoveEndEdge(0, 0); },
         "Change Duration",
         [&] {
             EXPECT_EQ(peg->GetExposedSpan(), 3);
             EXPECT_EQ(peg->GetPegLength(), 3) << "the loop follows the end";
         }},
        {"a peg's end edge down to frame 0 with Command", [&] { Select({peg}); },
         [&] { list.MoveEndEdge(0, TL_kCommandModifier); }, "Change Duration",
         [&] {
             EXPECT_EQ(peg->GetExposedSpan(), 3);
             EXPECT_EQ(peg->GetPegLength(), 3);
         }},
        {"a peg's loop edge past its end", [&] { Select({peg}); }, [&] { list.MoveLoopEdge(30, 0); },
         "Change Duration",
         [&] {
             EXPECT_EQ(peg->GetPegLength(), 31);
             EXPECT_EQ(peg->GetExposedSpan(), 31);
         }},
        {"the loop dialog: 3 loops of 9 shown, 2 answered", [&] {
             Select({cycle});
             window.integers = {2};
         },
         [&] { list.AskLoopCount(&window); }, "Change Duration",
         [&] {
             ASSERT_FALSE(window.shown.empty());
             EXPECT_EQ(window.shown.back().value, 3);
             EXPECT_EQ(cycle->GetExposedSpan(), 17);
             EXPECT_EQ(cycle->GetPegLength(), 9);
         }},
        {"the loop dialog answered 0: one loop", [&] {
             Select({cycle});
             window.integers = {0};
         },
         [&] { list.AskLoopCount(&window); }, "Change Duration", [&] { EXPECT_EQ(cycle->GetExposedSpan(), 9); }},
        {"the start dialog", [&] {
             Select({camera});
             window.integers = {5};
         },
         [&] { list.AskStartFrame(&window); }, "Change Start Frame",
         [&] {
             // The camera starts at 10 and is shown as 11. The largest answer, 16000 - 5 + 1, lets
             // the 5-frame bar end on the last frame, 15999, and the answer 5 becomes frame 4.
             EXPECT_EQ(window.shown.back().value, 11) << "frames are shown from 1";
             EXPECT_EQ(window.shown.back().maximum, 16000 - 5 + 1);
             EXPECT_EQ(camera->GetStartFrame(), 4);
         }},
        {"the duration dialog on a peg whose loop is its length", [&] {
             Select({peg});
             window.integers = {30};
         },
         [&] { list.AskDuration(&window); }, "Change Duration",
         [&] {
             EXPECT_EQ(peg->GetExposedSpan(), 30);
             EXPECT_EQ(peg->GetPegLength(), 30);
         }},
        {"hide one", [&] { ShowEverything(); list.GetRowLayer(RowOf(ink))->SetVisible(false); },
         [&] { list.ApplyVisibility(RowOf(ink)); }, "Hide",
         [&] { EXPECT_EQ(order->GetNodeFlag4(LayerOf(ink)), 0); }},
        {"hide all", [&] { ShowEverything(); }, [&] { TL_LayerList_toggleAllVisible(&list); }, "Hide All",
         [&] { EXPECT_TRUE(list.GetLayer(LayerOf(camera))->IsVisible() == false); }},
        {"show all", [&] { ShowEverything(); order->SetNodeFlag4(LayerOf(late), 0); list.Rebuild(); },
         [&] { TL_LayerList_toggleAllVisible(&list); }, "Show All",
         [&] { EXPECT_EQ(order->GetNodeFlag4(LayerOf(late)), 1); }},
        {"hide all others", [&] { ShowEverything(); Select({ink}); }, [&] { list.HideAllOthers(); }, "Hide All Others",
         [&] {
             EXPECT_EQ(order->GetNodeFlag4(LayerOf(ink)), 1);
             EXPECT_EQ(order->GetNodeFlag4(LayerOf(late)), 0);
         }},
        {"show all others", [&] {
             ShowEverything();
             order->SetNodeFlag4(LayerOf(late), 0);
             list.Rebuild();
             Select({ink});
         },
         [&] { list.ShowAllOthers(true); }, "Show All Others",
         [&] { EXPECT_EQ(order->GetNodeFlag4(LayerOf(late)), 1); }},
        {"toggle two visible layers", [&] { ShowEverything(); Select({ink, late}); }, [&] { list.ToggleSelectedVisibility(); }, "Hide",
         [&] {
             EXPECT_EQ(order->GetNodeFlag4(LayerOf(ink)), 0);
             EXPECT_EQ(order->GetNodeFlag4(LayerOf(late)), 0);
         }},
        {"toggle with one hidden", [&] {
             ShowEverything();
             order->SetNodeFlag4(LayerOf(late), 0);
             list.Rebuild();
             Select({ink, late});
         },
         [&] { list.ToggleSelectedVisibility(); }, "Show",
         [&] { EXPECT_EQ(order->GetNodeFlag4(LayerOf(late)), 1); }},
    };
    for (const Gesture& g : gestures)
        Run(g);
}

TEST_F(TimelineEditTest, LoopDialogOnALoopTooShortToCount)
{
    for (int loop : {0, 1}) {
        SCOPED_TRACE(loop);
        // The document keeps a peg's cycle at 2 frames or more; the layer's
        // own loop is what the dialog divides by.
        list.Rebuild();
        // The check divides by the layer's own loop, so setting it on the layer alone is enough.
        // For a loop of 0 or 1 the dialog shows 0 with a maximum of 0, and the queued answer 3
        // changes nothing.
        static_cast<TL_PegLayer*>(list.GetLayer(LayerOf(cycle)))->SetLoopLength(loop);
        Select({cycle});
        window.integers = {3};
        window.shown.clear();
        Refused("loop dialog", [&] { list.AskLoopCount(&window); });
        ASSERT_EQ(window.shown.size(), 1u);
        EXPECT_EQ(window.shown[0].value, 0);
        EXPECT_EQ(window.shown[0].maximum, 0);
    }
}

TEST_F(TimelineEditTest, EdgesAndMovesNeverLeaveTheFrames)
{
    // A drawing's bar cannot start before frame 0 however far it is pulled.
    Select({late});
    // Late starts at frame 5, so a move of -40 stops at frame 0 and still counts as one step.
    list.MoveTracks(0, -40, 0);
    EXPECT_EQ(Picture(*late), "7 7 7");
    EXPECT_EQ(History().GetUndoCount(), 1u);
    // End edges stop at the last frame.
    Select({camera});
    // The camera starts at 10 and its end stops at 15999, however far the edge is pulled.
    list.MoveEndEdge(20000, 0);
    EXPECT_EQ(camera->GetStartFrame() + camera->GetCameraLength() - 1, 15999);
    // Nothing selected: no edit at all.
    list.SetLayerSelection(TL_Selection());
    // All six commands run with an empty selection inside one Refused check, so none of them may
    // add a step or change a byte.
    Refused("nothing selected", [&] {
        list.MoveTracks(0, 3, 0);
        list.MoveStartEdge(-3, 0);
        list.MoveEndEdge(3, 0);
        list.MoveLoopEdge(3, 0);
        list.ToggleSelectedVisibility();
        list.AskStartFrame(&window);
    });
}

TEST_F(TimelineEditTest, SoloSwitchesNodesWithoutAnUndoEntry)
{
    Select({ink});
    watcher.records.clear();
    // Solo sets flag 5 only on the selected node's record and clears it on the others, and the
    // list rebuilds from that record. Turning solo off sets flag 5 on every node again, and
    // neither change enters the history.
    list.SetSolo(true);
    EXPECT_TRUE(list.IsSolo());
    for (int node = 0; node < order->GetNodeCount(); ++node)
        EXPECT_EQ(order->GetNodeFlag5(node), node == LayerOf(ink) ? 1 : 0) << node;
    ASSERT_FALSE(watcher.records.empty());
    EXPECT_EQ(watcher.records[0], std::make_pair(1, 0));
    EXPECT_TRUE(list.GetLayer(LayerOf(late))->IsExcluded()) << "the list rebuilt from the record";
    EXPECT_FALSE(list.GetLayer(LayerOf(ink))->IsExcluded());
    list.ToggleSolo();
    EXPECT_FALSE(list.IsSolo());
    for (int node = 0; node < order->GetNodeCount(); ++node)
        EXPECT_EQ(order->GetNodeFlag5(node), 1) << node;
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(TimelineEditTest, LayerCommandsAreOneUndoStepEach)
{
    // A move to its own place, in both directions.
    Select({ink});
    // Ink sits directly above Late, so a move onto the neighbour's row in one direction leaves the
    // order as it is and is refused. Only the direction that changes the order is allowed.
    EXPECT_FALSE(list.CanMoveLayers(RowOf(late), false, false));
    Select({late});
    EXPECT_FALSE(list.CanMoveLayers(RowOf(ink), false, true));
    EXPECT_TRUE(list.CanMoveLayers(RowOf(ink), false, false));
    Refused("a move to its own place", [&] { list.MoveLayers(RowOf(ink), false, true); });
    // A peg cannot go under its own child.
    Select({peg});
    // The first row under Peg is its own child, Walk.
    EXPECT_FALSE(list.CanMoveLayers(RowOf(walk), true, false));

    // Deleting every element, or the scene's camera, is refused.
    Select({peg, walk, jump, ink, late});
    EXPECT_FALSE(list.CanDeleteLayers());
    Refused("every element", [&] { list.DeleteLayers(); });
    Select({camera});
    EXPECT_FALSE(list.CanDeleteLayers());
    Refused("the camera", [&] { list.DeleteLayers(); });
    Select({wide});
    EXPECT_TRUE(list.CanDeleteLayers());

    // A rename to the same name in other letters, or cancelled: nothing.
    Select({ink});
    // INK differs from Ink only in letter case, so the first rename changes nothing. The second
    // rename finds the queue empty and answers as a cancel.
    window.names = {"INK"};
    Refused("same name", [&] { list.RenameLayer(&window); });
    Refused("cancelled", [&] { list.RenameLayer(&window); });

    const Gesture gestures[] = {
        {"reparent under a peg", [&] { Select({ink}); }, [&] { list.MoveLayers(RowOf(peg), true, false); }, "Move",
         [&] {
             EXPECT_EQ(Outline(), (std::vector<std::string>{"Cycle", "Peg", "-Walk", "-Jump", "-Ink", "Late", "Wide",
                                                            "Camera"}));
         }},
        {"detach", [&] { Select({walk}); }, [&] { TL_LayerList_detach(&list); }, "Detach",
         [&] {
             // A detached child becomes a root at the bottom of the outline, after Camera.
             EXPECT_EQ(Outline(), (std::vector<std::string>{"Cycle", "Peg", "-Jump", "Ink", "Late", "Wide", "Camera",
                                                            "Walk"}));
         }},
        {"up", [&] { Select({ink}); }, [&] { TL_LayerList_moveUp(&list); }, "Move",
         [&] {
             EXPECT_EQ(Outline(), (std::vector<std::string>{"Cycle", "Ink", "Peg", "-Walk", "-Jump", "Late", "Wide",
                                                            "Camera"}));
         }},
        {"down", [&] { Select({ink}); }, [&] { TL_LayerList_moveDown(&list); }, "Move",
         [&] {
             EXPECT_EQ(Outline(), (std::vector<std::string>{"Cycle", "Peg", "-Walk", "-Jump", "Late", "Ink", "Wide",
                                                            "Camera"}));
         }},
        {"to the front", [&] { Select({late}); }, [&] { TL_LayerList_bringToFront(&list); }, "Move",
         [&] {
             EXPECT_EQ(Outline(), (std::vector<std::string>{"Late", "Cycle", "Peg", "-Walk", "-Jump", "Ink", "Wide",
                                                            "Camera"}));
         }},
        {"to the back", [&] { Select({peg}); }, [&] { TL_LayerList_sendToBack(&list); }, "Move",
         [&] {
             EXPECT_EQ(Outline(), (std::vector<std::string>{"Cycle", "Ink", "Late", "Wide", "Camera", "Peg", "-Walk",
                                                            "-Jump"}));
         }},
        {"under the next object", [&] { Select({cycle}); }, [&] { TL_LayerList_moveUnderNextObject(&list); }, "Move",
         [&] {
             // Cycle moves under the next object, Peg, as its last child.
             EXPECT_EQ(Outline(), (std::vector<std::string>{"Peg", "-Walk", "-Jump", "-Cycle", "Ink", "Late", "Wide",
                                                            "Camera"}));
         }},
        {"clone", [&] { Select({ink}); }, [&] { TL_LayerList_cloneElement(&list); }, "Clone Element",
         [&] { EXPECT_EQ(list.GetLayerCount(), 9); }, true},
        {"duplicate", [&] { Select({peg}); }, [&] { TL_LayerList_duplicateElement(&list); }, "Duplicate Element",
         [&] { EXPECT_EQ(list.GetLayerCount(), 9); }, true},
        {"a single peg under a name of its own", nullptr, [&] { TL_LayerList_addPegElement(&list); },
         CString_localizedString("DS_ADD_ELEMENT").str(),
         [&] {
             ASSERT_EQ(list.GetLayerCount(), 9);
             const std::string name = CString_localizedString("IDS_PEG").str();
             EXPECT_EQ(scene->HasLevelNamed(UT_String(std::string_view(name))), 1);
         },
         true},
        {"rename to a taken name, then to a free one", [&] {
             Select({ink});
             // Late is taken, so the first answer brings one alert and a second question, and
             // Brush is then accepted: two questions and one alert in total.
             window.names = {"Late", "Brush"};
             window.nameQuestions = 0;
             alerts.clear();
         },
         [&] { TL_LayerList_renameElement(&list, &window); }, "Rename Drawing Element",
         [&] {
             EXPECT_EQ(ink->GetName().str(), "Brush");
             EXPECT_EQ(window.nameQuestions, 2);
             ASSERT_EQ(alerts.size(), 1u);
             EXPECT_EQ(alerts[0], CString_localizedString("DS_RENAME_ELEMENT_ERROR").str());
         }},
        {"a note", [&] { Select({ink}); }, [&] { TL_LayerList_setElementNote(&list, "inked"); },
         "Modify Element Note", [&] { EXPECT_EQ(ink->GetNote().str(), "inked"); }},
        // Last: the undo puts back copies of the deleted levels.
        {"delete a peg with its children", [&] { Select({peg}); }, [&] { TL_LayerList_deleteElements(&list); },
         "Delete Elements",
         [&] {
             EXPECT_EQ(list.GetLayerCount(), 5);
             EXPECT_EQ(LayerOf(walk), -1);
         }},
    };
    for (const Gesture& g : gestures)
        Run(g);

}

TEST_F(TimelineEditTest, CellEditsAtTheCurrentFrame)
{
    const std::string exposure = CString_localizedString("DS_CHANGE_EXPOSURE").str();
    struct Query {
        int frame;
        bool hasDrawing, canDecrease, canInsert, canRemoveBlank;
    };
    // Queries run against Ink, "A A . A B" from frame 0. Frame 5 lies past its last frame, 4.
    const Query queries[] = {
        {0, true, true, false, false}, // a run of two, at the bar's first frame
        {1, true, true, true, false},  // inside that run
        {2, false, false, true, true}, // an empty cell
        {4, true, false, true, false}, // a single frame
        {5, false, false, false, false}, // past the bar
    };
    Select({ink});
    for (const Query& q : queries) {
        SCOPED_TRACE(q.frame);
        settings.SetCurrentFrame(q.frame);
        EXPECT_EQ(TL_LayerList_canAddExposure(&list), q.hasDrawing);
        EXPECT_EQ(TL_LayerList_canSetExposure(&list), q.hasDrawing);
        EXPECT_EQ(TL_LayerList_canRemoveExposure(&list), q.canDecrease);
        EXPECT_EQ(TL_LayerList_canInsertBlankFrame(&list), q.canInsert);
        EXPECT_EQ(TL_LayerList_canRemoveBlankFrame(&list), q.canRemoveBlank);
    }
    Select({ink, late});
    settings.SetCurrentFrame(0);
    // The cell queries answer 0 unless exactly one layer is selected.
    EXPECT_EQ(TL_LayerList_canAddExposure(&list), 0) << "two layers selected";

    // Builds a prepare step that selects Ink and moves the current frame, so each cell gesture
    // acts on that frame's cell.
    auto at = [&](int frame) {
        return [this, frame] {
            Select({ink});
            settings.SetCurrentFrame(frame);
        };
    };
    // From "A A . A B": adding exposure at frame 0 lengthens the run of A to three, and removing
    // at frame 1 shortens it to one. Setting exposure shows the run's 2 and sets it to 4. A blank
    // inserted at frame 1 shifts the rest later by one, and removing the blank at frame 2 pulls
    // the rest earlier.
    const Gesture gestures[] = {
        {"exposure up", at(0), [&] { TL_LayerList_addExposure(&list); }, exposure,
         [&] { EXPECT_EQ(Picture(*ink), "A A A . A B"); }},
        {"exposure down", at(1), [&] { TL_LayerList_removeExposure(&list); }, exposure,
         [&] { EXPECT_EQ(Picture(*ink), "A . A B"); }},
        {"exposure set", [&] {
             at(0)();
             window.exposure = 4;
         },
         [&] { TL_LayerList_setExposure(&list); }, exposure,
         [&] {
             EXPECT_EQ(window.shownExposure, 2);
             EXPECT_EQ(Picture(*ink), "A A A A . A B");
         }},
        {"blank frame in", at(1), [&] { TL_LayerList_insertBlankFrame(&list); },
         CString_localizedString("DS_ADD_EMPTY_CELL").str(), [&] { EXPECT_EQ(Picture(*ink), "A . A . A B"); }},
        {"blank frame out", at(2), [&] { TL_LayerList_removeBlankFrame(&list); },
         CString_localizedString("DS_DELETE_CELL").str(), [&] { EXPECT_EQ(Picture(*ink), "A A A B"); }},
    };
    for (const Gesture& g : gestures)
        Run(g);
    settings.SetCurrentFrame(4);
    Select({ink});
    // Frame 4 holds the single B, which cannot get shorter.
    Refused("a single frame cannot get shorter", [&] { list.DecreaseExposure(); });
}

// Adding levels stops at 10,000 in a scene, also one already past it.
TEST(TimelineAddElementTest, AddingStopsAtTheLevelCap)
{
    RegisterDrawingFixtures();
    FixtureLevelServices services;
    for (int existing : {9999, 10000, 10001}) {
        SCOPED_TRACE(existing);
        CAnimationSetObj set;
        auto owned = NewScene(set.NewSceneId(), "Main");
        CDopeSheetObj* scene = owned.get();
        set.AddScene(owned.release(), -1);
        // Media-link levels only raise the scene's level count up to the case's size.
        for (int i = 0; i < existing; ++i)
            scene->AddLevel(AS_CreateMediaLinkLevel(("M" + std::to_string(i)).c_str(), scene->NewLevelId()));
        set.SetCurrentScene(scene);
        SP_SelectionMgrObservable::Instance().SetScene(&set);
        TL_PelmoLayerList list(nullptr);
        list.SetDocument(&set, &SP_SelectionMgrObservable::Instance(), nullptr);
        // Three levels are asked for. From 9999 only one fits, giving 10000 in one undo step. At
        // 10000 or 10001 nothing is added and nothing is recorded.
        list.AddElements(3, "Extra", 0, 10);
        EXPECT_EQ(scene->GetLevelCount(), std::max(existing, 10000));
        EXPECT_EQ(set.GetCommandHistory()->GetUndoCount(), existing < 10000 ? 1u : 0u);
        list.SetDocument(nullptr, nullptr, nullptr);
        SP_SelectionMgrObservable::Instance().ClearSelection();
    }
}

} // namespace

namespace {

TEST_F(TimelineEditTest, WindowValidationAnswers)
{
    struct Case {
        const char* what;
        std::vector<const AS_DopeSheetLevelObj*> selected;
        uint8_t (*query)(TL_PelmoLayerList*);
        uint8_t expected;
    };
    const Case cases[] = {
        {"the first child moves up", {walk}, TL_LayerList_canMoveUp, 0},
        {"a root after a peg with children moves up", {ink}, TL_LayerList_canMoveUp, 1},
        {"the first root to the front", {cycle}, TL_LayerList_canBringToFront, 0},
        {"the last child down", {jump}, TL_LayerList_canMoveDown, 0},
        {"the last root to the back", {camera}, TL_LayerList_canSendToBack, 0},
        {"a peg under the next object", {cycle}, TL_LayerList_canMoveUnderNextObject, 1},
        {"a drawing under a camera", {late}, TL_LayerList_canMoveUnderNextObject, 0},
        {"a child detached", {walk}, TL_LayerList_canDetach, 1},
        {"a root detached", {ink}, TL_LayerList_canDetach, 0},
        {"children of a peg", {peg}, TL_LayerList_canSelectChildren, 1},
        {"children of a drawing", {ink}, TL_LayerList_canSelectChildren, 0},
        {"a drawing's start", {ink}, TL_LayerList_canChangeBarStartFrame, 1},
        {"a drawing's duration", {ink}, TL_LayerList_canChangeBarDuration, 0},
        {"a camera's duration", {camera}, TL_LayerList_canChangeBarDuration, 1},
        {"a camera's loops", {camera}, TL_LayerList_canChangeNumberOfLoops, 0},
        {"a peg's loops", {peg}, TL_LayerList_canChangeNumberOfLoops, 1},
        {"two pegs' loops", {cycle, peg}, TL_LayerList_canChangeNumberOfLoops, 0},
        {"a camera cloned", {camera}, TL_LayerList_canClone, 0},
        {"a camera duplicated", {camera}, TL_LayerList_canDuplicate, 1},
        {"a drawing's sound edited", {ink}, TL_LayerList_canEditSound, 0},
        {"the scene's camera deleted", {camera}, TL_LayerList_canDelete, 0},
        {"another camera deleted", {wide}, TL_LayerList_canDelete, 1},
    };
    // The selection is rebuilt for each case, anchored at its first level. Each query takes the
    // list pointer and answers 0 or 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TL_Selection selection;
        for (const AS_DopeSheetLevelObj* level : c.selected)
            selection.Add(LayerOf(level));
        selection.SetAnchor(selection.GetAt(0));
        list.SetLayerSelection(selection);
        EXPECT_EQ(c.query(&list), c.expected);
    }
    list.SetLayerSelection(TL_Selection());
    EXPECT_EQ(TL_LayerList_canDetach(&list), 0);
    EXPECT_EQ(TL_LayerList_canDelete(&list), 0);
    // The query answers 0 for a null list as well.
    EXPECT_EQ(TL_LayerList_canMoveUp(nullptr), 0) << "no list";
}

TEST_F(TimelineEditTest, ColoursAreStoredWithoutAnUndoEntry)
{
    Select({ink});
    // Both colours go to the set's timeline UI settings, keyed by scene, level id and kind, and
    // stay outside the undo history.
    TL_LayerList_setBarColor(&list, 10, 20, 30, 255);
    TL_LayerList_setBackgroundColor(&list, 40, 50, 60, 255);
    uint8_t r = 0, g = 0, b = 0;
    TL_LayerList_getBarColor(&list, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 20, 30}));
    TL_LayerList_getBackgroundColor(&list, &r, &g, &b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{40, 50, 60}));
    TL_UISettings* stored = set.GetTimelineUISettings();
    EXPECT_EQ(stored->GetLevelColor(scene->GetSceneId(), ink->GetLevelId(), ink->GetKind()),
              (TL_UISettings::Color{10, 20, 30}));
    list.Rebuild();
    EXPECT_EQ(list.GetLayer(LayerOf(ink))->GetTrack().GetBarColor().GetGreen(), 20) << "kept by a rebuild";
    EXPECT_TRUE(History().IsUndoEmpty());

    // Resetting puts both the level's bar colour and the row colour back to their defaults, still
    // without an undo entry.
    TL_LayerList_defaultColors(&list);
    EXPECT_EQ(stored->GetLevelColor(scene->GetSceneId(), ink->GetLevelId(), ink->GetKind()),
              TL_UISettings::DefaultLevelColor(ink->GetKind()));
    EXPECT_EQ(list.GetLayer(LayerOf(ink))->GetTrack().GetRowColor().GetRed(),
              TL_UISettings::DefaultBackgroundColor().red);
    EXPECT_TRUE(History().IsUndoEmpty());
}

} // namespace
