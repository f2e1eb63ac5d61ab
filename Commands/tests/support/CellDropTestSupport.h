/*
 * Builds a one-scene project for drop tests, with a fixture that packs media-link level runs into
 * drag lists, drops them through the cell drag adapter and reads back which levels are left.
 * AddDragged appends one descriptor and one dragged level per call. Drop hands both lists to the
 * adapter and takes them back afterwards, so a test can add, drop and inspect again. CellDropRuns
 * turns a level's runs into tuples for comparison and yields none for a level that is not a
 * media-link level.
 */
#pragma once

// Media-link levels dragged and dropped in one scene of a project.

#include <gtest/gtest.h>

#include "SceneTestSupport.h"

#include "Commands/UT_UndoRedoManager.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Drop/DD_CellItrDragAdapter.h"
#include "Drop/DS_CellRange.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevel.h"
#include "Payload/DD_DragLevelList.h"
#include "Store/DD_DragDataStore.h"

#include "Archive/DB_Archive.h"
#include "Cells/AS_CellIterator.h"
#include "Composition/AS_CompositionOrder.h"
#include "Files/CMemFile.h"

#include <functional>
#include <tuple>
#include <vector>

using CellDropRun = std::tuple<uint32_t, uint32_t, uint32_t>; // first, end, offset

inline std::string CellDropFileName(const char* path)
{
    // Drops the first three characters of the path; a path shorter than three characters makes
    // substr throw std::out_of_range.
    return std::string(path).substr(3);
}

class CellDropMedia : public AS_MediaObj {
public:
    explicit CellDropMedia(const char* path) : AS_MediaObj(UT_String(path))
    {
        SetDescriptor(new DD_DragMovieFileDescriptor);
    }
    // Reports a fixed length of 100 whatever the path.
    int32_t GetLength() const override { return 100; }
};

inline std::vector<CellDropRun> CellDropRuns(const AS_DopeSheetLevelObj* level)
{
    std::vector<CellDropRun> runs;
    if (const auto* link = dynamic_cast<const AS_MediaLinkLevelObj*>(level))
        for (const DD_MediaLinkSegment& run : link->GetRuns())
            runs.emplace_back(run.first, run.end, run.offset);
    return runs;
}

// A removal command that only notes what it was asked.
struct CellDropCall {
    AS_CellPos start, end;
    DS_CellRange result;
};
class CellDropRemoval : public UT_Command {
public:
    // Returns a fresh CellDropRemoval on every call and changes nothing else.
    std::unique_ptr<UT_Command> Execute() override { return std::make_unique<CellDropRemoval>(); }
};

class CellDropTests : public ::testing::Test {
public:
    void SetUp() override
    {
        // Persistent types are registered before the scene is made, and the raw scene pointer is
        // taken before ownership passes to the set.
        DragDrop_RegisterPersistentTypes();
        auto owned = NewScene(set.NewSceneId(), "One");
        scene = owned.get();
        set.AddScene(owned.release(), -1);
        set.SetCurrentScene(scene);
        set.GetDopeSheetNotifProxy()->AddObserver(&observer);
        source.reset(AS_CreateMediaLinkLevel(UT_String("Walk"), 900));
    }
    void TearDown() override
    {
        set.GetDopeSheetNotifProxy()->RemoveObserver(&observer);
        // Resets the removal-command maker to an empty function, so one that a test installed does
        // not reach the next test.
        DD_SetRemoveCellsCommandMaker({});
    }

    // A dragged level of `level` over runs (first, length), as a drag out of
    // the exposure sheet makes it.
    void AddDragged(AS_MediaLinkLevelObj& level, const std::vector<std::pair<int32_t, int32_t>>& runs,
                    int32_t depth = 1)
    {
        auto* descriptor = new DD_DragMediaLinkLevelDescriptor(depth);
        auto* dragged = new DD_DragLevel();
        dragged->SetHead(level.CreateDragData(), true);
        int32_t previousEnd = 0;
        for (const auto& [first, length] : runs) {
            // Each run is stored as its gap from the previous run's end, plus its length: runs
            // (2,3),(8,1) give AddRun(2,3) and then AddRun(3,1). Runs given out of order give a
            // negative gap.
            descriptor->AddRun(first - previousEnd, length);
            previousEnd = first + length;
            dragged->Add(level.CopyCells(first, length), true);
        }
        descriptors->Add(descriptor, true);
        levels->Add(dragged, true);
    }

    bool Drop(bool newColumns, int column, int frame, int32_t mode = 1, CAnimationSetObj* project = nullptr,
              AS_CompositionOrder* order = nullptr)
    {
        DD_CellItrDragAdapter adapter(levels.release(), descriptors.release(), DD_OperationAll);
        DS_CellRange result(1, 0, 0);
        result.mode = mode;
        const bool done = adapter.Drop(project ? project : &set, scene, order ? order : scene->GetDSCompositionOrder(),
                                       nullptr, &result, newColumns, column, frame, false);
        // Taking the lists back leaves them owned by the fixture, so later AddDragged and Drop
        // calls reuse them.
        levels.reset(static_cast<DD_DragLevelList*>(adapter.DetachData()));
        descriptors.reset(static_cast<DD_DragLevelDescriptorList*>(adapter.DetachDescriptor()));
        return done;
    }

    std::vector<AS_DopeSheetLevelObj*> Live() const
    {
        std::vector<AS_DopeSheetLevelObj*> live;
        for (int32_t i = 0; i < scene->GetLevelCount(); ++i)
            if (!scene->IsLevelRemoved(i))
                live.push_back(scene->GetLevelAtEntry(i));
        return live;
    }

    // Declared before set, so it is built before the project and destroyed after it.
    FixtureLevelServices services;
    CAnimationSetObj set;
    CDopeSheetObj* scene = nullptr;
    RecordingObserver observer{"view", nullptr};
    std::unique_ptr<AS_MediaLinkLevelObj> source;
    std::unique_ptr<DD_DragLevelList> levels = std::make_unique<DD_DragLevelList>();
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors = std::make_unique<DD_DragLevelDescriptorList>();
};
