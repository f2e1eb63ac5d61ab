/*
 * Builds a one-scene animation document for timeline tests and records what the engine asks of the
 * timeline window. SetUp registers types and answers every message panel request with 1. It
 * creates a set with scene Main, adds the levels Ink, Paint, Peg, Voice and Camera, makes Camera
 * the scene camera and the scene current, and points the shared selection manager at the set.
 * TearDown clears that shared selection and restores the saved presenter, so one test's state does
 * not reach the next. RecordingTimelineController stands in for the window, keeping a journal and
 * a queue of integer answers.
 */
#pragma once

#include "support/DrawingLevelTestSupport.h"
#include "support/SceneTestSupport.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Document/TL_PelmoLayerList.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_SoundLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Selection/SP_SelectionManager.h"
#include "Window/TimelineControllerRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Records what the engine asks of the timeline window; integers are
// answered from a queue (Cancel when empty).
class RecordingTimelineController : public TimelineControllerInterface {
public:
    bool askForNewLevelName(UT_String&, const UT_String&, const UT_String&) override { return false; }
    // Journals the proposed value and its allowed range, as "ask value min..max", before
    // answering. Answers are taken front first; when none remain the call returns false and *value
    // is unchanged.
    bool askForInteger(int* value, const UT_String&, const UT_String&, int minValue, int maxValue) override
    {
        journal.push_back("ask " + std::to_string(*value) + " " + std::to_string(minValue) + ".." +
                          std::to_string(maxValue));
        if (answers.empty())
            return false;
        *value = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    void update() override { journal.push_back("update"); }
    void updateTrackViews() override { journal.push_back("updateTrackViews"); }
    bool askForExposure(int*, int) override { return false; }
    void updateWindowTitle(int position) override { journal.push_back("title " + std::to_string(position)); }
    void setupPlayBackRange() override { journal.push_back("range"); }
    // Calls in order: prompts, "update", "updateTrackViews", "title N" and "range".
    std::vector<std::string> journal;
    std::vector<int> answers;
};

// One scene of top-level rows; scene planning shows the latest element
// first: rows 0 the scene's camera, 1 a sound, 2 a peg of 20 frames, 3 the
// drawing element Paint (1 1 2), 4 Ink (A A . A B).
class TimelineDocumentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Types are registered before any document object is created.
        RegisterDrawingFixtures();
        AnimationSet_RegisterPersistentTypes();
        // The previous presenter is kept so TearDown can put it back.
        previousPresenter = MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; });
        set = std::make_unique<CAnimationSetObj>();
        // The scene stays in a unique_ptr until its pointer is kept, then is released and handed
        // to AddScene.
        auto owned = NewScene(set->NewSceneId(), "Main");
        scene = owned.get();
        set->AddScene(owned.release(), -1);
        // Levels are added from Ink to Camera; since the latest element shows first, Camera
        // becomes row 0 and Ink row 4.
        ink = MakeLevel("A A . A B", "Ink", scene->NewLevelId()).release();
        scene->AddLevel(ink);
        paint = MakeLevel("1 1 2", "Paint", scene->NewLevelId()).release();
        scene->AddLevel(paint);
        peg = AS_PegLevelObj::Create("Peg", scene->NewLevelId(), 20);
        scene->AddLevel(peg);
        voice = AS_CreateSoundLevel(UT_String("Voice"), scene->NewLevelId(), 24);
        scene->AddLevel(voice);
        // The project's camera size, which a stored project gives its cameras.
        camera = AS_CameraLevelObj::Create("Camera", scene->NewLevelId(), 10, 500, 375);
        scene->AddLevel(camera);
        scene->SetCameraLevel(camera);
        set->SetCurrentScene(scene);
        // Done last, once the scene is current in the set.
        manager().SetScene(set.get());
    }
    void TearDown() override
    {
        manager().ClearSelection();
        MessagePanel_SetPresenter(previousPresenter);
    }

    static SP_SelectionMgrObservable& manager() { return SP_SelectionMgrObservable::Instance(); }
    // The set's undo history; valid only after SetUp.
    UT_UndoRedoManager& History() { return *set->GetCommandHistory(); }
    // Whole layers of these rows, the first as anchor.
    static void SelectRows(TL_PelmoLayerList& list, std::initializer_list<int> rows)
    {
        // Rows are added in the order given, so the first becomes the anchor; the list is told of
        // the change only after the selection is set.
        TL_Selection selection;
        for (int row : rows)
            selection.Add(row);
        list.SetRowSelection(selection);
        list.SelectionChanged();
    }
    // Both drawing levels' pictures, Ink then Paint, joined by " | ".
    std::string Pictures() const { return Picture(*ink) + " | " + Picture(*paint); }

    FixtureLevelServices services;
    MessagePanelPresenter previousPresenter;
    std::unique_ptr<CAnimationSetObj> set;
    CDopeSheetObj* scene = nullptr;
    AS_VectorGraphicLevelObj* ink = nullptr;
    AS_VectorGraphicLevelObj* paint = nullptr;
    AS_PegLevelObj* peg = nullptr;
    AS_SoundLevel* voice = nullptr;
    AS_CameraLevelObj* camera = nullptr;
    // The window handed to the code under test; its journal starts empty in each test.
    RecordingTimelineController window;
};
