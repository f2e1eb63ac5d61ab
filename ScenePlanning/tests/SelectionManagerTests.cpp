// The program-wide scene selection over a real project: a peg carrying a
// drawing, a camera, a sound and a media link in the scene-planning order,
// with change records going through the project's own notifier (where the
// selection is installed as the second observer).

#include "DrawingLevelTestSupport.h"
#include "SceneTestSupport.h"

#include "Broadcast/AS_ScenePlanningSelection.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Curves/CCatmullCurve.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Selection/SP_SelectionManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Appends the kind of each change record it receives, so a test can see whether, and with what,
// the selection told its observers.
class SelectionManagerTestsRecorder : public SP_SelectionMgrObserverInterface {
public:
    void SelectionUpdate(const SP_SelectionMgrObserverData& data) override { records.push_back(data.kind); }
    std::vector<int32_t> records;
};

class SelectionManagerTests : public ::testing::Test {
protected:
    // Builds scene One with a peg, a drawing, a camera, a sound and a media link, and scene Two
    // with a single drawing level, which the scene-switch cases move to.
    void SetUp() override
    {
        RegisterDrawingFixtures();
        auto owned = NewScene(set.NewSceneId(), "One");
        scene = owned.get();
        // The set takes the raw pointer, so the unique_ptr gives up ownership by release.
        set.AddScene(owned.release(), -1);
        auto second = NewScene(set.NewSceneId(), "Two");
        other = second.get();
        second->AddLevel(MakeLevel("1 2", "Chalk", second->NewLevelId()).release());
        set.AddScene(second.release(), -1);

        peg = AS_PegLevelObj::Create("Peg", scene->NewLevelId(), 20);
        scene->AddLevel(peg);
        int16_t index = -1;
        // Adds a point at (10, 20, 0) to the peg's path. TypedQueriesAndThePathPoint needs at
        // least two points and asserts that there are.
        peg->GetCommon()->GetPath()->AddPoint(C3DPoint(10, 20, 0), 6, index, true);
        drawing = MakeLevel("1 1 2", "Pencil", scene->NewLevelId()).release();
        scene->AddLevel(drawing);
        camera = AS_CameraLevelObj::Create("Camera", scene->NewLevelId(), 10, 640, 480);
        scene->AddLevel(camera);
        sound = new AS_SoundLevel(scene->NewLevelId(), new AS_CommonSoundLevel(UT_String("Voice")), 24);
        scene->AddLevel(sound);
        link = new AS_MediaLinkLevelObj(scene->NewLevelId(), new AS_CommonSoundLevel(UT_String("Clip")));
        scene->AddLevel(link);
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        // Reparents the drawing under the peg in the composition order. This is what makes the
        // drawing the peg's first child, and the peg its parent, in SelectionCases.
        order->ReparentNode(order->FindNode(drawing->GetLevelId()), order->FindNode(peg->GetLevelId()));

        // One becomes the current scene before the recorder starts observing.
        set.SetCurrentScene(scene);
        selection.AddObserver(&recorder);
    }
    // The selection is a singleton that outlives the fixture, so the recorder must leave its
    // observers before the recorder is destroyed.
    void TearDown() override { selection.RemoveObserver(&recorder); }

    // Sends the same sequence as a real removal. The will-be-removed notice carries the level
    // while it is still in the scene, then the level is removed, then the removed notice goes out
    // with no level.
    void Removing(AS_DopeSheetLevelObj* level)
    {
        AS_DopeSheetNotifProxy* notifier = set.GetDopeSheetNotifProxy();
        notifier->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelWillBeRemoved, level, 0);
        scene->RemoveLevel(level->GetLevelId(), 0);
        notifier->NotifyLevelsChanged(nullptr, AS_DopeSheetUpdateData::kLevelsRemoved, nullptr, 0);
    }

    // Declared first, so it is constructed before the set and destroyed after it.
    FixtureLevelServices services;
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    CDopeSheetObj* other = nullptr;
    AS_PegLevelObj* peg = nullptr;
    AS_DopeSheetLevelObj* drawing = nullptr;
    AS_CameraLevelObj* camera = nullptr;
    AS_SoundLevel* sound = nullptr;
    AS_MediaLinkLevelObj* link = nullptr;
    // This is the same object in every test, so its selection carries over unless a test changes
    // it.
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    SelectionManagerTestsRecorder recorder;
};

TEST_F(SelectionManagerTests, TheNotifierTellsTheSelectionSecond)
{
    // The scene-planning selection slot holds this singleton as its observer.
    EXPECT_EQ(AS_GetScenePlanningSelection().observer, &selection);
}

TEST_F(SelectionManagerTests, SelectionCases)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        int32_t kind;
        AS_DopeSheetLevelObj* level;
        AS_DopeSheetLevelObj* peg;
        int32_t pathIndex;
        int32_t partIndex;
    };
    // The cases run in order on shared state, each starting from what the previous one left. The
    // parent case relies on the first-child case before it, and the removals rely on the camera
    // selected just before them.
    const Case cases[] = {
        {"a sound gives kind 4", [&] { selection.Select(sound); }, 4, sound, nullptr, -1, -1},
        {"a media link gives kind 5", [&] { selection.Select(link); }, 5, link, nullptr, -1, -1},
        {"a drawing gives kind 1", [&] { selection.Select(drawing); }, 1, drawing, nullptr, -1, -1},
        {"a path point on a camera clears", [&] { selection.SelectPathPoint(camera, 0); }, 0, nullptr, nullptr, -1,
         -1},
        {"kind 6 answers the peg and the index", [&] { selection.SelectPathPoint(peg, 1); }, 6, peg, peg, 1, -1},
        {"selecting another level drops the index", [&] { selection.Select(camera); }, 3, camera, nullptr, -1, -1},
        {"a peg part gives kind 7", [&] { selection.SelectPegPart(peg, 1); }, 7, peg, peg, -1, 1},
        {"the first child of the peg is its drawing", [&] { selection.SelectFirstChild(); }, 1, drawing, nullptr, -1,
         -1},
        {"the parent of the drawing is the peg", [&] { selection.SelectParent(); }, 2, peg, peg, -1, -1},
        {"a top-level peg has no parent", [&] { selection.SelectParent(); }, 2, peg, peg, -1, -1},
        {"a camera has no child", [&] { selection.Select(camera); selection.SelectFirstChild(); }, 3, camera, nullptr,
         -1, -1},
        {"removing another level keeps the selection on its level", [&] { Removing(sound); }, 3, camera, nullptr, -1,
         -1},
        {"removing the selected level clears", [&] { Removing(camera); }, 0, nullptr, nullptr, -1, -1},
        {"a scene switch leaves nothing selected",
         [&] {
             // A path point selected on the peg is dropped too when the scene switches.
             selection.SelectPathPoint(peg, 0);
             set.SetCurrentSceneById(other->GetSceneId());
         },
         0, nullptr, nullptr, -1, -1},
        {"a scene switch back selects nothing either", [&] { set.SetCurrentSceneById(scene->GetSceneId()); }, 0,
         nullptr, nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        // Labels any failure below with the case name.
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(selection.GetSelectionKind(), c.kind);
        EXPECT_EQ(selection.GetSelectedLevel(), c.level);
        // Cast to the base pointer type so it compares with the case's level pointer.
        EXPECT_EQ(static_cast<AS_DopeSheetLevelObj*>(selection.GetSelectedPeg()), c.peg);
        EXPECT_EQ(selection.GetSelectedPathPointIndex(), c.pathIndex);
        EXPECT_EQ(selection.GetSelectedPegPartIndex(), c.partIndex);
    }
    // None of the cases above, removals and scene switches included, reached the recorder.
    EXPECT_TRUE(recorder.records.empty()) << "no operation of the selection tells its observers";
}

TEST_F(SelectionManagerTests, TypedQueriesAndThePathPoint)
{
    // With a sound selected, only the sound query answers; element, peg and path point are null.
    selection.Select(sound);
    EXPECT_EQ(selection.GetSelectedSound(), sound);
    EXPECT_EQ(selection.GetSelectedElement(), nullptr);
    EXPECT_EQ(selection.GetSelectedPeg(), nullptr);
    EXPECT_EQ(selection.GetSelectedPathPoint(), nullptr);

    CCatmullCurve* path = peg->GetCommon()->GetPath();
    ASSERT_GE(path->GetPoints().size(), 2u);
    selection.SelectPathPoint(peg, 1);
    EXPECT_EQ(selection.GetSelectedPathPoint(), path->GetPoint(1));
    // An index past the path's points gives null.
    selection.SelectPathPoint(peg, 99);
    EXPECT_EQ(selection.GetSelectedPathPoint(), nullptr);
    selection.SelectPegPart(peg, 1);
    // Selecting a peg part drops the path point.
    EXPECT_EQ(selection.GetSelectedPathPoint(), nullptr);
    EXPECT_EQ(selection.GetCompositionOrder(), scene->GetSPCompositionOrder());

    // Only an explicit NotifyObservers reaches the recorder, and it carries the kind 7 that
    // SelectPegPart left.
    selection.NotifyObservers(SP_SelectionMgrObserverData{0, selection.GetSelectionKind()});
    EXPECT_EQ(recorder.records, (std::vector<int32_t>{7}));
}

TEST_F(SelectionManagerTests, NextLevelWalksTheOrderAndStopsAtTheLast)
{
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    const int32_t count = order->GetCount();
    // The order must hold at least two levels for count - 2 to name one.
    selection.Select(order->GetLevelAt(count - 2));
    selection.SelectNextLevel();
    EXPECT_EQ(selection.GetSelectedLevel(), order->GetLevelAt(count - 1));
    selection.SelectNextLevel();
    // At the last level, the walk stays put.
    EXPECT_EQ(selection.GetSelectedLevel(), order->GetLevelAt(count - 1));
    selection.ClearSelection();
    selection.SelectNextLevel();
    // With nothing selected there is no place to step from, so the kind stays 0.
    EXPECT_EQ(selection.GetSelectionKind(), 0);
}

// The selection outlives every project; a closed project must not leave it
// on a destroyed scene, where pegs would take their placement from.
TEST_F(SelectionManagerTests, AClosedProjectTakesTheSelectionWithIt)
{
    // A second project with its own scene and peg, separate from the fixture's set.
    auto closing = std::make_unique<CAnimationSetObj>();
    auto owned = NewScene(closing->NewSceneId(), "Closing");
    CDopeSheetObj* closingScene = owned.get();
    closing->AddScene(owned.release(), -1);
    AS_PegLevelObj* closingPeg = AS_PegLevelObj::Create("Peg", closingScene->NewLevelId(), 20);
    closingScene->AddLevel(closingPeg);
    closing->SetCurrentScene(closingScene);
    selection.Select(closingPeg);
    ASSERT_EQ(selection.GetCellIterator().GetScene(), closingScene);

    // Destroying that project clears the selection: it has no scene, kind 0 and no composition
    // order afterwards.
    closing.reset();
    EXPECT_EQ(selection.GetCellIterator().GetScene(), nullptr);
    EXPECT_EQ(selection.GetSelectionKind(), 0);
    EXPECT_EQ(selection.GetCompositionOrder(), nullptr);
    // The selection of a project still open stays where it is.
    set.SetCurrentScene(scene);
    selection.Select(peg);
    // Creating and destroying an unrelated empty project leaves the selected peg in place.
    std::make_unique<CAnimationSetObj>().reset();
    EXPECT_EQ(selection.GetSelectedLevel(), peg);
}

} // namespace
