/*
 * Binds a TL_PelmoLayerList to a two-scene set and to the shared scene-planning selection manager,
 * then checks the layers it builds from the scene's composition order: their kinds, names, depths,
 * tracks and flags, and how a rebuild reuses layers by level id. SetUp builds the scene, and each
 * test calls Bind (SetDocument) before it queries the list. TearDown unbinds the list before it
 * removes the watcher and clears the selection, because the manager is a process-wide instance
 * that outlives every test. SelectionWatcher and RecordingTimelineWindow record, in order, what
 * the list reports back to scene planning and what it asks of its window, so tests compare whole
 * sequences.
 */
#include "support/DrawingLevelTestSupport.h"
#include "support/SceneTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Document/TL_PelmoLayerList.h"
#include "Draw/TL_DrawingSymbol.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Model/TL_ElementLayer.h"
#include "Model/TL_Layer.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Selection/SP_SelectionManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Another observer of the scene-planning selection.
class SelectionWatcher : public SP_SelectionMgrObserverInterface {
public:
    // Each notification is kept as a pair of its reserved field and its kind, so a test can
    // compare the whole sequence or only its last entry.
    void SelectionUpdate(const SP_SelectionMgrObserverData& data) override { records.push_back({data.reserved, data.kind}); }
    std::vector<std::pair<int, int>> records;
};

// Records what the list asks of its window.
class RecordingTimelineWindow : public TimelineControllerInterface {
public:
    // Every question the list might ask is answered with false, as if the user cancelled, while
    // each window-update call leaves one journal entry.
    bool askForNewLevelName(UT_String&, const UT_String&, const UT_String&) override { return false; }
    bool askForInteger(int*, const UT_String&, const UT_String&, int, int) override { return false; }
    void update() override { journal.push_back("update"); }
    void updateTrackViews() override { journal.push_back("updateTrackViews"); }
    bool askForExposure(int*, int) override { return false; }
    // The position goes into the entry, so a test sees which scene index the title was updated
    // for.
    void updateWindowTitle(int position) override { journal.push_back("title " + std::to_string(position)); }
    void setupPlayBackRange() override { journal.push_back("range"); }
    std::vector<std::string> journal;
};

// A scene of every kind: a camera (the scene's), a drawing element with a
// note and its clone, an image element, a collapsed peg carrying two
// elements, two sounds and a media link.
class PelmoLayerListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDrawingFixtures();
        // Main is added first and Second after it, both at -1, which makes Main scene index 0 and
        // Second index 1, as FrameQueries and ScenesAndWindowRequests expect.
        auto owned = NewScene(set.NewSceneId(), "Main");
        scene = owned.get();
        // The set is handed the raw pointer through release, and the fixture keeps only a
        // non-owning pointer to the scene.
        set.AddScene(owned.release(), -1);
        set.AddScene(NewScene(set.NewSceneId(), "Second").release(), -1);
        camera = AS_CameraLevelObj::Create("Camera", scene->NewLevelId(), 10, 640, 480);
        scene->AddLevel(camera);
        // Five cells, where '.' is an empty cell that the layer's track shows with no symbol.
        ink = MakeLevel("A A . A B", "Ink", scene->NewLevelId()).release();
        ink->SetNote("inked");
        scene->AddLevel(ink);
        // The clone carries the note "inked" but has cells of its own, and because it is added
        // after the original it is listed above it as Ink(1), with the original as Ink(0).
        inkClone = static_cast<AS_DopeSheetLevelObj*>(ink->Clone(scene->NewLevelId(), true));
        scene->AddLevel(inkClone);
        scan = AS_CreateBitmapLevel("Scan", scene->NewLevelId());
        scene->AddLevel(scan);
        // The peg's 20 becomes the length of its track.
        peg = AS_PegLevelObj::Create("Peg", scene->NewLevelId(), 20);
        scene->AddLevel(peg);
        walk = MakeLevel("1 1 2", "Walk", scene->NewLevelId()).release();
        scene->AddLevel(walk);
        // Two empty cells come first, so Run's track starts at frame 2 and is 4 frames long.
        run = MakeLevel(". . 3 3 3 3", "Run", scene->NewLevelId()).release();
        scene->AddLevel(run);
        voice = AS_CreateSoundLevel("Voice", scene->NewLevelId(), 24);
        scene->AddLevel(voice);
        music = AS_CreateSoundLevel("Music", scene->NewLevelId(), 24);
        scene->AddLevel(music);
        clip = AS_CreateMediaLinkLevel("Clip", scene->NewLevelId());
        scene->AddLevel(clip);
        // New levels go on top of this order, so the layers run from Clip down to Camera, which is
        // the reverse of the order they were created in.
        order = scene->GetSPCompositionOrder();
        // Walk and then Run are moved under the peg, which gives them depth 2 and lists Walk above
        // Run.
        order->ReparentNode(order->FindNode(walk->GetLevelId()), order->FindNode(peg->GetLevelId()));
        order->ReparentNode(order->FindNode(run->GetLevelId()), order->FindNode(peg->GetLevelId()));
        // With flag 3 set on the peg node, the list shows the peg as collapsed: IsCollapsed is
        // true and its children get no rows. ExpandRow clears the flag again.
        order->SetNodeFlag3(order->FindNode(peg->GetLevelId()), 1);
        // The scene's camera is the one whose layer is shown bold.
        scene->SetCameraLevel(camera);
        set.SetCurrentScene(scene);
        // The shared manager is pointed at this set and the watcher is added. TearDown undoes
        // both.
        manager().SetScene(&set);
        manager().AddObserver(&watcher);
    }
    void TearDown() override
    {
        // The list is unbound first, so it stops reacting to the shared manager before the
        // fixture's members go away.
        list.SetDocument(nullptr, nullptr, nullptr);
        manager().RemoveObserver(&watcher);
        manager().ClearSelection();
    }

    // This is a process-wide instance, so state left in it carries into the next test, which is
    // why TearDown cleans it up.
    static SP_SelectionMgrObservable& manager() { return SP_SelectionMgrObservable::Instance(); }
    // Until this is called the list holds no layers.
    void Bind() { list.SetDocument(&set, &manager(), nullptr); }
    // Layer indices follow the whole composition order, while row indices count only the rows
    // shown. This helper maps a level to its layer index.
    int LayerOf(const AS_DopeSheetLevelObj* level) const { return list.FindLayerOfLevelId(level->GetLevelId()); }
    // Gives the names of the rows shown, so the children of a collapsed peg are left out.
    std::vector<std::string> RowNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < list.GetRowCount(); ++row)
            names.push_back(list.GetRowLayer(row)->GetName());
        return names;
    }
    // Gives layer indices in the order the selection holds them, which is not always sorted, as
    // the gap test shows.
    std::vector<int> SelectedLayers() const
    {
        TL_Selection selection = list.GetSelection();
        std::vector<int> layers;
        for (int i = 0; i < selection.GetCount(); ++i)
            layers.push_back(selection.GetAt(i));
        return layers;
    }

    // Declared first, so it is built before any level is made and destroyed after everything else.
    FixtureLevelServices services;
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    AS_SPCompositionOrder* order = nullptr;
    AS_CameraLevelObj* camera = nullptr;
    AS_VectorGraphicLevelObj* ink = nullptr;
    AS_DopeSheetLevelObj* inkClone = nullptr;
    AS_DopeSheetLevelObj* scan = nullptr;
    AS_PegLevelObj* peg = nullptr;
    AS_DopeSheetLevelObj* walk = nullptr;
    AS_DopeSheetLevelObj* run = nullptr;
    AS_DopeSheetLevelObj* voice = nullptr;
    AS_DopeSheetLevelObj* music = nullptr;
    AS_DopeSheetLevelObj* clip = nullptr;
    SelectionWatcher watcher;
    RecordingTimelineWindow window;
    // Declared after window, so the window already exists when the list is given its address.
    TL_PelmoLayerList list{&window};
};

// A camera whose lock word is set shows an empty track, on a new layer and
// on one that a rebuild keeps; unlocked it shows its frames again.
TEST_F(PelmoLayerListTest, ALockedCameraShowsAnEmptyTrack)
{
    // Each step sets the lock word and then either binds anew, which makes a new camera layer, or
    // rebuilds, which keeps the same layer. The track length is 0 while locked and the camera's 10
    // frames when unlocked.
    const struct Step {
        const char* what;
        int32_t lock;
        bool rebind;
        int length;
    } steps[] = {
        {"locked, a new layer", 1, true, 0},
        {"unlocked, the same layer", 0, false, 10},
        {"locked again, the same layer", 1, false, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        camera->SetLockFlag(step.lock);
        if (step.rebind)
            Bind();
        else
            list.Rebuild();
        const TL_Layer& layer = *list.GetLayer(LayerOf(camera));
        EXPECT_STREQ(layer.GetTypeName(), "camera_element");
        EXPECT_EQ(layer.GetTrack().GetLength(), step.length);
        EXPECT_TRUE(layer.IsBold()) << "still the scene's camera";
    }
}

TEST_F(PelmoLayerListTest, EveryNodeBecomesALayerOfItsKind)
{
    Bind();
    // A start of -1 skips the track check, so the sound layers' tracks are not compared.
    struct Row {
        const char* type;
        const char* name;
        int depth;
        int start;
        int length;
        const char* note;
        bool bold;
        bool collapsed;
    };
    // New levels go on top of the scene-planning order.
    const Row expected[] = {
        {"media_element", "Clip", 1, 0, 0, nullptr, false, false},
        {"sound_element", "Music", 1, -1, -1, nullptr, false, false},
        {"sound_element", "Voice", 1, -1, -1, nullptr, false, false},
        {"peg_element", "Peg", 1, 0, 20, nullptr, false, true},
        {"vector_element", "Walk", 2, 0, 3, nullptr, false, false},
        {"vector_element", "Run", 2, 2, 4, nullptr, false, false},
        {"image_element", "Scan", 1, 0, 0, nullptr, false, false},
        {"vector_element", "Ink(1)", 1, 0, 5, "inked", false, false},
        {"vector_element", "Ink(0)", 1, 0, 5, "inked", false, false},
        {"camera_element", "Camera", 1, 0, 10, nullptr, true, false},
    };
    // There are ten layers for ten levels: the collapsed peg's children are layers even though
    // they are not rows.
    ASSERT_EQ(list.GetLayerCount(), 10);
    for (int i = 0; i < 10; ++i) {
        const Row& row = expected[i];
        const TL_Layer& layer = *list.GetLayer(i);
        EXPECT_STREQ(layer.GetTypeName(), row.type) << i;
        EXPECT_EQ(layer.GetName(), row.name) << i;
        EXPECT_EQ(layer.GetDepth(), row.depth) << i;
        if (row.start != -1) {
            EXPECT_EQ(layer.GetTrack().GetStart(), row.start) << i;
            EXPECT_EQ(layer.GetTrack().GetLength(), row.length) << i;
        }
        if (row.note)
            ASSERT_NE(layer.GetNote(), nullptr) << i;
        // An absent note compares as an empty string, so a layer without a note cannot pass where
        // "inked" is expected.
        EXPECT_EQ(layer.GetNote() ? *layer.GetNote() : std::string(), row.note ? row.note : "") << i;
        EXPECT_EQ(layer.IsBold(), row.bold) << i;
        EXPECT_EQ(layer.IsCollapsed(), row.collapsed) << i;
        EXPECT_TRUE(layer.IsVisible()) << i;
        EXPECT_FALSE(layer.IsExcluded()) << i;
    }
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Clip", "Music", "Voice", "Peg", "Scan", "Ink(1)", "Ink(0)",
                                                    "Camera"}))
        << "the collapsed peg hides its children";

    // Drawings A, A, none, A, B.
    const TL_Track& track = list.GetLayer(LayerOf(ink))->GetTrack();
    // A key marks where a drawing starts, a hold marks where the same drawing continues, and null
    // marks the empty cell. B after A starts a new key.
    const std::vector<TL_FrameSymbol*> symbols = {TL_ElementLayer::GetKeySymbol(), TL_ElementLayer::GetHoldSymbol(),
                                                  nullptr, TL_ElementLayer::GetKeySymbol(),
                                                  TL_ElementLayer::GetKeySymbol()};
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(track.GetSymbol(f), symbols[static_cast<size_t>(f)]) << "frame " << f;
    // Run's track begins at frame 2, and symbol 0 is a key rather than an empty cell, so symbols
    // are counted from the layer's start: symbol 3 is the hold at frame 5.
    const TL_Track& runTrack = list.GetLayer(LayerOf(run))->GetTrack();
    EXPECT_EQ(runTrack.GetSymbol(0), TL_ElementLayer::GetKeySymbol());
    EXPECT_EQ(runTrack.GetSymbol(3), TL_ElementLayer::GetHoldSymbol());

    // One cell changes: A, A, A, A, B.
    ink->SetCellDrawing("A", 2);
    list.Rebuild();
    const TL_Track& changed = list.GetLayer(LayerOf(ink))->GetTrack();
    EXPECT_EQ(changed.GetSymbol(2), TL_ElementLayer::GetHoldSymbol());
    EXPECT_EQ(changed.GetSymbol(3), TL_ElementLayer::GetHoldSymbol());
    EXPECT_EQ(changed.GetSymbol(4), TL_ElementLayer::GetKeySymbol());
    EXPECT_EQ(list.GetLayer(LayerOf(inkClone))->GetTrack().GetSymbol(2), nullptr) << "the clone has cells of its own";
    // A second rebuild with nothing changed.
    list.Rebuild();
    EXPECT_EQ(list.GetLayer(LayerOf(ink))->GetTrack().GetSymbol(0), TL_ElementLayer::GetKeySymbol())
        << "an unchanged element keeps its symbols";
}

TEST_F(PelmoLayerListTest, ExcludedFlagAndHiddenLayers)
{
    // Both flags are cleared before Bind so the first build sees them: clearing flag 5 makes Scan
    // excluded, and clearing flag 4 hides Music, which is what HasHiddenLayer reports.
    order->SetNodeFlag5(order->FindNode(scan->GetLevelId()), 0);
    order->SetNodeFlag4(order->FindNode(music->GetLevelId()), 0);
    Bind();
    EXPECT_TRUE(list.GetLayer(LayerOf(scan))->IsExcluded());
    EXPECT_FALSE(list.GetLayer(LayerOf(music))->IsVisible());
    EXPECT_TRUE(list.HasHiddenLayer());
}

TEST_F(PelmoLayerListTest, RebuildReusesLayersByLevelId)
{
    Bind();
    TL_Layer* inkLayer = list.GetLayer(LayerOf(ink));
    TL_Layer* clipLayer = list.GetLayer(LayerOf(clip));
    // A mark on this layer object lets the test tell whether the same object survives the rebuild.
    inkLayer->SetRangeMark(2, 3);
    // At this point Scan is layer 6 and the clone is layer 7, hence {6, 7}.
    TL_Selection selection(LayerOf(scan), TL_CellsSelection(0, 0));
    selection.AddWithCells(LayerOf(inkClone), TL_CellsSelection(1, 2));
    selection.SetAnchor(LayerOf(scan));
    list.SetLayerSelection(selection);
    EXPECT_EQ(SelectedLayers(), (std::vector<int>{6, 7}));

    // The clone goes, a sound comes, the peg opens.
    scene->RemoveLevel(inkClone->GetLevelId(), 0);
    AS_DopeSheetLevelObj* extra = AS_CreateSoundLevel("Extra", scene->NewLevelId(), 24);
    scene->AddLevel(extra);
    list.Rebuild();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Extra", "Clip", "Music", "Voice", "Peg", "Scan", "Ink(0)",
                                                    "Camera"}));
    // With Extra above it, the peg is now row 4. Expanding it clears its flag 3 in the composition
    // order and gives Walk and Run rows.
    list.ExpandRow(4);
    EXPECT_EQ(order->GetNodeFlag3(order->FindNode(peg->GetLevelId())), 0);
    // Removing the clone and adding Extra leaves ten layers.
    ASSERT_EQ(list.GetLayerCount(), 10);
    EXPECT_EQ(list.GetLayer(LayerOf(ink)), inkLayer) << "the same object";
    EXPECT_EQ(inkLayer->GetMarkCount(), 3) << "keeps its mark";
    EXPECT_EQ(list.GetLayer(LayerOf(clip)), clipLayer);
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Extra", "Clip", "Music", "Voice", "Peg", "Walk", "Run", "Scan",
                                                    "Ink(0)", "Camera"}));
    // Only Scan is left: the clone's entry went with its level, and Scan's index moved with the
    // rebuild.
    EXPECT_EQ(SelectedLayers(), std::vector<int>{LayerOf(scan)}) << "the selection follows its level";
    EXPECT_EQ(list.GetSelection().GetAnchor(), LayerOf(scan));
}

TEST_F(PelmoLayerListTest, DeletingTheAnchorEmptiesTheSelection)
{
    Bind();
    // The anchor sits on the clone. Deleting the clone's level clears the whole selection, not
    // just that entry, as the count of zero shows.
    TL_Selection selection(LayerOf(scan));
    selection.Add(LayerOf(inkClone));
    selection.SetAnchor(LayerOf(inkClone));
    list.SetLayerSelection(selection);
    scene->RemoveLevel(inkClone->GetLevelId(), 0);
    list.Rebuild();
    EXPECT_EQ(list.GetSelection().GetCount(), 0);
}

TEST_F(PelmoLayerListTest, SelectingAPegInScenePlanningSelectsItsLayer)
{
    Bind();
    // Cleared so that only what the notification causes is recorded.
    window.journal.clear();
    manager().Select(peg);
    // For a peg notification the list selects that peg's layer, anchors there and asks the window
    // for exactly one update.
    manager().NotifyObservers(SP_SelectionMgrObserverData{0, SP_SelectionManager::kPeg});
    EXPECT_EQ(SelectedLayers(), std::vector<int>{LayerOf(peg)});
    EXPECT_EQ(list.GetSelection().GetAnchor(), LayerOf(peg));
    EXPECT_EQ(window.journal, std::vector<std::string>{"update"});

    // A path-point selection leaves the list with nothing selected.
    manager().SelectPathPoint(peg, 0);
    manager().NotifyObservers(SP_SelectionMgrObserverData{0, SP_SelectionManager::kPathPoint});
    EXPECT_EQ(list.GetSelection().GetCount(), 0) << "a path point is no layer";
}

TEST_F(PelmoLayerListTest, SelectingALayerTellsScenePlanning)
{
    Bind();
    watcher.records.clear();
    // The rows are Clip, Music, Voice and then Peg, so the peg is row 3.
    const int pegRow = list.FindLayerRow(list.GetLayer(LayerOf(peg)));
    ASSERT_EQ(pegRow, 3);
    // SelectionChanged sends the row selection out to scene planning, and the watcher sees one
    // record with reserved 0 and kind kPeg.
    list.SetRowSelection(TL_Selection(pegRow));
    list.SelectionChanged();
    EXPECT_EQ(watcher.records, (std::vector<std::pair<int, int>>{{0, SP_SelectionManager::kPeg}}));
    EXPECT_EQ(manager().GetSelectionKind(), SP_SelectionManager::kPeg);
    EXPECT_EQ(manager().GetCellIterator().GetLevel(), peg) << "the scene-planning iterator moved onto the peg";
    EXPECT_EQ(SelectedLayers(), std::vector<int>{LayerOf(peg)}) << "the list ignores its own record";

    // Clearing the list clears scene planning too, and the last record has both reserved and kind
    // at 0.
    list.SelectNone();
    EXPECT_EQ(manager().GetSelectionKind(), SP_SelectionManager::kNothing);
    EXPECT_EQ(watcher.records.back(), (std::pair<int, int>{0, 0}));
}

TEST_F(PelmoLayerListTest, RowSelectionFillsGapsAndLeavesHiddenLayersOut)
{
    Bind();
    // With the peg expanded, rows 2, 3 and 4 are Voice, Peg and Walk. Nothing above them is
    // hidden, so here rows and layer indices are equal.
    list.ExpandRow(3);
    TL_Selection rows(2);
    rows.Add(4);
    // Rows 2 and 4 select layers 2 and 4, and the peg at layer 3 between them is added after them,
    // giving {2, 4, 3}. The anchor stays on the first row given.
    list.SetRowSelection(rows);
    EXPECT_EQ(SelectedLayers(), (std::vector<int>{2, 4, 3})) << "the gap is filled";
    EXPECT_EQ(list.GetSelection().GetAnchor(), 2);
    // Collapsing takes the rows away from Walk and Run, so the row view of the same selection
    // keeps only rows 2 and 3.
    list.CollapseRow(3);
    TL_Selection shown = list.GetRowSelection();
    std::vector<int> shownRows;
    // First and then Next walk the entries until they return -1.
    for (int r = shown.First(); r != -1; r = shown.Next())
        shownRows.push_back(r);
    EXPECT_EQ(shownRows, (std::vector<int>{2, 3})) << "the peg's children have no rows";

    TL_Selection children(LayerOf(peg));
    // The peg's two children join the peg, three entries in all.
    list.AddChildren(children);
    EXPECT_EQ(children.GetCount(), 3);
}

TEST_F(PelmoLayerListTest, FrameQueries)
{
    Bind();
    // Expanded so that Walk and Run have rows.
    list.ExpandRow(3);
    EXPECT_EQ(list.GetFirstShownFrame(), 0);
    EXPECT_EQ(list.GetChildrenFirstFrame(3), 0);
    EXPECT_EQ(list.GetChildrenLastFrame(3), 19);
    EXPECT_EQ(list.FindNextSibling(LayerOf(walk)), LayerOf(run));
    EXPECT_EQ(list.FindNextSibling(LayerOf(run)), -1);
    EXPECT_EQ(list.FindPreviousSibling(LayerOf(scan)), LayerOf(peg)) << "over the peg's children";
    TL_Selection selection(LayerOf(run), TL_CellsSelection(1, 2));
    selection.AddWithCells(LayerOf(walk), TL_CellsSelection(0, 0));
    list.SetLayerSelection(selection);
    // The frame count runs from the earliest selected frame to the latest, 0 through 4 here, so it
    // is 5.
    EXPECT_EQ(list.GetSelectionStartFrame(), 0);
    EXPECT_EQ(list.GetSelectionFrameCount(), 5) << "walk 0..2, run's cells 3..4";
    EXPECT_EQ(list.GetSceneCount(), 2);
    EXPECT_EQ(list.GetSceneName(1), "Second");
    EXPECT_EQ(list.GetCurrentSceneIndex(), 0);
    // Two element layers cannot be cloned, while a peg selected alone can.
    EXPECT_FALSE(list.CanClone());
    list.SetLayerSelection(TL_Selection(LayerOf(peg)));
    EXPECT_TRUE(list.CanClone());
    EXPECT_TRUE(list.IsPegOrCameraSelected());
}

TEST_F(PelmoLayerListTest, ScenesAndWindowRequests)
{
    Bind();
    // The observer is attached only around SetCurrentScene, so the single record it holds comes
    // from the scene switch.
    RecordingObserver changes("changes", nullptr);
    set.GetDopeSheetNotifProxy()->AddObserver(&changes);
    list.SetCurrentScene(1);
    set.GetDopeSheetNotifProxy()->RemoveObserver(&changes);
    EXPECT_EQ(set.GetCurrentScene(), set.GetSceneAt(1));
    ASSERT_EQ(changes.records.size(), 1u);
    EXPECT_EQ(changes.records[0].reason, 5);
    EXPECT_EQ(list.GetCurrentSceneIndex(), 1);

    window.journal.clear();
    // UpdateViews(true) asks for an update and then a title for the current scene, which is now
    // index 1. UpdateTrackViews adds an entry of its own.
    list.UpdateViews(true);
    list.UpdateTrackViews();
    EXPECT_EQ(window.journal, (std::vector<std::string>{"update", "title 1", "updateTrackViews"}));
}

TEST_F(PelmoLayerListTest, ChangeReportsRebuild)
{
    Bind();
    // Added after Bind, so the list knows nothing of this level until a notification arrives.
    scene->AddLevel(AS_CreateSoundLevel("Late", scene->NewLevelId(), 24));
    window.journal.clear();
    // A notification with reserved 3 makes the list rebuild: the new sound brings the count to 11
    // layers, and the window is asked to reset its playback range and then to update, in that
    // order.
    manager().NotifyObservers(SP_SelectionMgrObserverData{3, 0});
    EXPECT_EQ(list.GetLayerCount(), 11);
    EXPECT_EQ(window.journal, (std::vector<std::string>{"range", "update"}));

    // The current level name comes back as the level's note, "inked", not as its name "Ink".
    manager().Select(ink);
    EXPECT_EQ(list.GetCurrentLevelName(), "inked");
}

} // namespace
