/*
 * Tests dropping dragged media-link levels onto a scene through the support's Drop helper, into
 * new columns or over existing ones. Each test links a CellDropMedia to a level, describes the
 * dragged runs with AddDragged as first-frame and length pairs, drops, and checks the live levels,
 * their runs, the undo history and the observer's notifications. CellDropRuns reports each run as
 * start, exclusive end and first media frame. The cases cover undo and redo, clones, a failure
 * partway through, the order of the view dropped on, a drop without a project, and a selection
 * carried through archive bytes.
 */
#include "support/CellDropTestSupport.h"

#include <algorithm>

namespace {

TEST_F(CellDropTests, NewColumnsKeepTheGapsBetweenRunsAndUndoAsOneEntry)
{
    ASSERT_EQ(source->LinkMediaObject(new CellDropMedia("/m/walk.mov"), 0, 40), 40);
    // Runs of 2 from media frames 4 and 9, dropped at 20: the first covers 20 to 22 and shows
    // frame 4. The gap of 3 frames between 6 and 9 is kept, so the second starts at 25.
    AddDragged(*source, {{4, 2}, {9, 2}});
    ASSERT_TRUE(Drop(true, 0, 20));
    const auto live = Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_STREQ(live[0]->GetName().c_str(), "Walk");
    EXPECT_EQ(CellDropRuns(live[0]), (std::vector<CellDropRun>{{20, 22, 4}, {25, 27, 9}}));
    EXPECT_STREQ(set.GetCommandHistory()->GetUndoTitle().c_str(), "Drop Elements");
    ASSERT_FALSE(observer.records.empty());
    // The last notification of a drop reports kLevelSwitched.
    EXPECT_EQ(observer.records.back().reason, AS_DopeSheetUpdateData::kLevelSwitched);

    // One undo removes the whole drop and one redo brings it back, so the drop is a single history
    // entry.
    ASSERT_TRUE(set.GetCommandHistory()->Undo());
    EXPECT_TRUE(Live().empty());
    ASSERT_TRUE(set.GetCommandHistory()->Redo());
    EXPECT_EQ(Live().size(), 1u);
}

TEST_F(CellDropTests, ClonesOfOneLevelComeBackAsALevelAndItsClone)
{
    ASSERT_EQ(source->LinkMediaObject(new CellDropMedia("/m/walk.mov"), 0, 10), 10);
    // The clone is owned here and only serves as a drag source; it is never added to the scene.
    std::unique_ptr<AS_MediaLinkLevelObj> clone(static_cast<AS_MediaLinkLevelObj*>(source->Clone(901, true)));
    // A level of the same name already in the scene: the new one is renamed,
    // the clone still finds it by the name it came with.
    scene->AddLevel(AS_CreateMediaLinkLevel(UT_String("Walk"), scene->NewLevelId()));
    AddDragged(*source, {{0, 3}});
    AddDragged(*clone, {{5, 2}});
    ASSERT_TRUE(Drop(true, 0, 0));
    const auto live = Live();
    // The pre-existing Walk plus the two dropped levels.
    ASSERT_EQ(live.size(), 3u);
    // The dropped source level was renamed to avoid the existing Walk, and the clone took the same
    // new name and is linked to it as a sibling.
    EXPECT_STREQ(live[1]->GetName().c_str(), live[2]->GetName().c_str());
    EXPECT_STRNE(live[1]->GetName().c_str(), "Walk");
    EXPECT_EQ(scene->FindCloneSibling(live[2]->GetLevelId()), live[1]->GetLevelId());
}

TEST_F(CellDropTests, ALevelFailingMidDropLeavesWhatWasPlacedUndoable)
{
    ASSERT_EQ(source->LinkMediaObject(new CellDropMedia("/m/walk.mov"), 0, 10), 10);
    AddDragged(*source, {{0, 3}});
    AddDragged(*source, {{0, 3}});
    // The second head does not read as a level.
    auto* broken = new DD_DragDataStore();
    // Only the first level is placed. The failure still returns false, but that placement is
    // recorded under the usual title and undoes as one entry.
    broken->GetArchive() << int32_t(5) << uint32_t(0x7FFFFFFF);
    levels->GetAt(1)->SetHead(broken, true);
    EXPECT_FALSE(Drop(true, 0, 0));
    ASSERT_EQ(Live().size(), 1u);
    EXPECT_STREQ(set.GetCommandHistory()->GetUndoTitle().c_str(), "Drop Elements");
    ASSERT_FALSE(observer.records.empty());
    ASSERT_TRUE(set.GetCommandHistory()->Undo());
    EXPECT_TRUE(Live().empty());
}

TEST_F(CellDropTests, ExistingColumnsBlankBeforeOverwritingAndRecordTheDroppedCells)
{
    ASSERT_EQ(source->LinkMediaObject(new CellDropMedia("/m/walk.mov"), 0, 40), 40);
    std::vector<CellDropCall> calls;
    // The maker records each removal request and returns a stub, so the test sees what would be
    // blanked without running a real removal.
    DD_SetRemoveCellsCommandMaker([&calls](CAnimationSetObj*, int32_t, const AS_CellIterator& cells,
                                           const DS_CellRange& result, int32_t, int32_t) {
        calls.push_back({cells.GetRangeStart(), cells.GetRangeEnd(), result});
        return std::make_unique<CellDropRemoval>();
    });
    struct Case {
        int32_t mode;
        size_t calls;
        int32_t recordedRemoval;
    } cases[] = {{2, 3, 1}, {1, 1, 0}};
    for (const Case& c : cases) {
        calls.clear();
        auto* target = AS_CreateMediaLinkLevel(UT_String("Target"), scene->NewLevelId());
        scene->AddLevel(target);
        const int32_t column = scene->GetDSCompositionOrder()->FindPosition(target->GetLevelId());
        levels = std::make_unique<DD_DragLevelList>();
        descriptors = std::make_unique<DD_DragLevelDescriptorList>();
        AddDragged(*source, {{4, 2}, {9, 2}});
        ASSERT_TRUE(Drop(false, column, 20, c.mode)) << c.mode;
        EXPECT_EQ(CellDropRuns(target), (std::vector<CellDropRun>{{20, 22, 4}, {25, 27, 9}})) << c.mode;
        ASSERT_EQ(calls.size(), c.calls) << c.mode;
        // In mode 2 each run is blanked first. Removal ranges are inclusive, so the run of 2 at 20
        // blanks 20 to 21, and the second run starts at 25.
        if (c.mode == 2) {
            EXPECT_EQ(calls[0].start, (AS_CellPos{20, column}));
            EXPECT_EQ(calls[0].end, (AS_CellPos{21, column}));
            EXPECT_EQ(calls[1].start, (AS_CellPos{25, column}));
        }
        // In both modes the final call spans the whole drop, from 20 to 26, the last frame of the
        // second run.
        EXPECT_EQ(calls.back().start, (AS_CellPos{20, column})) << c.mode;
        EXPECT_EQ(calls.back().end, (AS_CellPos{26, column})) << c.mode;
        EXPECT_EQ(calls.back().result.removal, c.recordedRemoval) << c.mode;
        EXPECT_STREQ(set.GetCommandHistory()->GetUndoTitle().c_str(), "Drop Elements");
    }
}

// Two dragged elements (a template's two, as the template library drops
// them) onto existing columns land by one rule: in the exposure sheet's
// order, whose drags list the last column first, the first element goes to
// the column beside the one dropped on and the second to that column; in
// the scene-planning order (the timeline) the first goes to the row dropped
// on and the second under it.
TEST_F(CellDropTests, TwoElementsOnExistingColumnsFollowTheOrderOfTheViewDroppedOn)
{
    std::unique_ptr<AS_MediaLinkLevelObj> shadow(AS_CreateMediaLinkLevel(UT_String("Shadow"), 901));
    ASSERT_EQ(source->LinkMediaObject(new CellDropMedia("/m/walk.mov"), 0, 4), 4);
    ASSERT_EQ(shadow->LinkMediaObject(new CellDropMedia("/m/shadow.mov"), 0, 2), 2);
    struct Case {
        const char* view;
        bool scenePlanning;
        // Offset from the dropped column; walk and shadow swap between the two views.
        int walk;  // the column, from the one dropped on, where the first element lands
        int shadow;
    };
    for (const Case& c : {Case{"the exposure sheet", false, 1, 0}, Case{"the timeline", true, 0, 1}}) {
        SCOPED_TRACE(c.view);
        levels = std::make_unique<DD_DragLevelList>();
        descriptors = std::make_unique<DD_DragLevelDescriptorList>();
        AddDragged(*source, {{0, 4}});
        AddDragged(*shadow, {{0, 2}});
        std::vector<AS_MediaLinkLevelObj*> targets;
        for (const char* name : {"T1", "T2", "T3"}) {
            targets.push_back(AS_CreateMediaLinkLevel(UT_String(name), scene->NewLevelId()));
            scene->AddLevel(targets.back());
        }
        AS_CompositionOrder* order = c.scenePlanning
                                         ? static_cast<AS_CompositionOrder*>(scene->GetSPCompositionOrder())
                                         : static_cast<AS_CompositionOrder*>(scene->GetDSCompositionOrder());
        // The three stand side by side; the drop goes to the first of them.
        int32_t column = order->FindPosition(targets[0]->GetLevelId());
        // The drop column is the leftmost position of the three targets in this order, whichever
        // order the test is using.
        for (AS_MediaLinkLevelObj* target : targets)
            column = std::min(column, order->FindPosition(target->GetLevelId()));
        std::vector<AS_MediaLinkLevelObj*> at;
        for (int i = 0; i < 3; ++i)
            at.push_back(dynamic_cast<AS_MediaLinkLevelObj*>(order->GetLevelAt(column + i)));
        // Dropped at frame 5 in mode 2 into the chosen view's order.
        ASSERT_TRUE(Drop(false, column, 5, 2, nullptr, order));
        ASSERT_TRUE(at[c.walk] && at[c.shadow]);
        ASSERT_EQ(at[c.walk]->GetRuns().size(), 1u);
        EXPECT_STREQ(at[c.walk]->GetRuns()[0].media->GetFileName().c_str(), "walk.mov");
        // Walk's 4 linked frames start at the drop frame 5, so the run is 5 to 9 from media frame
        // 0.
        EXPECT_EQ(CellDropRuns(at[c.walk]), (std::vector<CellDropRun>{{5, 9, 0}})) << "from the frame dropped on";
        ASSERT_EQ(at[c.shadow]->GetRuns().size(), 1u);
        EXPECT_STREQ(at[c.shadow]->GetRuns()[0].media->GetFileName().c_str(), "shadow.mov");
        // The targets are removed so that the next case adds fresh ones at new positions.
        for (AS_MediaLinkLevelObj* target : targets)
            scene->RemoveLevel(target->GetLevelId(), 1);
    }
}

TEST_F(CellDropTests, WithoutAProjectNothingIsRecordedOrTold)
{
    ASSERT_EQ(source->LinkMediaObject(new CellDropMedia("/m/walk.mov"), 0, 10), 10);
    AddDragged(*source, {{0, 3}});
    // The adapter takes ownership of the released lists.
    DD_CellItrDragAdapter adapter(levels.release(), descriptors.release(), DD_OperationAll);
    DS_CellRange result;
    // A null project still places the level, but nothing goes into the history and no observer is
    // told.
    ASSERT_TRUE(adapter.Drop(nullptr, scene, scene->GetDSCompositionOrder(), nullptr, &result, true, 0, 0, false));
    EXPECT_EQ(Live().size(), 1u);
    EXPECT_TRUE(set.GetCommandHistory()->IsUndoEmpty());
    EXPECT_TRUE(observer.records.empty());
}

TEST_F(CellDropTests, ASelectionTravelsAsBytesAndLandsInTheSameOrder)
{
    // Three levels side by side, each showing its own media.
    const char* paths[] = {"/m/a.mov", "/m/b.mov", "/m/c.mov"};
    std::vector<int32_t> sources;
    for (const char* path : paths) {
        auto* level = AS_CreateMediaLinkLevel(UT_String(CellDropFileName(path)), scene->NewLevelId());
        scene->AddLevel(level);
        ASSERT_EQ(level->LinkMediaObject(new CellDropMedia(path), 0, 10), 10);
        sources.push_back(level->GetLevelId());
    }
    AS_DSCompositionOrder* sheet = scene->GetDSCompositionOrder();
    const int32_t left = sheet->FindPosition(sources[0]);
    ASSERT_EQ(sheet->FindPosition(sources[2]), left + 2);
    // Rows 2 to 4 across the three columns, so each descriptor holds one run starting at 2 with
    // length 3.
    AS_CellIterator selection(scene, sheet, {2, left}, {4, left + 2});
    selection.SetCell(2, left);
    DD_CellItrDragAdapter drag(selection);
    EXPECT_EQ(drag.GetOperationMask(), DD_OperationAll);
    auto* dragDescriptors = dynamic_cast<DD_DragLevelDescriptorList*>(drag.GetDescriptor());
    ASSERT_TRUE(dragDescriptors);
    ASSERT_EQ(dragDescriptors->GetCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        auto* descriptor = static_cast<DD_DragLevelDescriptor*>(dragDescriptors->GetAt(i));
        ASSERT_EQ(descriptor->GetRunCount(), 1);
        int32_t first = 0, length = 0;
        descriptor->GetRun(0, first, length);
        EXPECT_EQ(std::make_pair(first, length), std::make_pair(2, 3));
    }

    // Through the bytes the pasteboard carries.
    auto archive = std::make_unique<DB_Archive>(new CMemFile(), DB_Archive::kModeTransfer);
    archive->WriteObject(drag.GetDescriptor());
    archive->WriteObject(drag.GetData());
    archive->Rewind();
    descriptors.reset(dynamic_cast<DD_DragLevelDescriptorList*>(archive->ReadNewObject()));
    levels.reset(dynamic_cast<DD_DragLevelList*>(archive->ReadNewObject()));
    ASSERT_TRUE(descriptors && levels);

    // Three target columns to the right; the first descriptor (the last
    // column of the selection) lands in the last of them.
    std::vector<AS_MediaLinkLevelObj*> targets;
    for (const char* name : {"T1", "T2", "T3"}) {
        targets.push_back(AS_CreateMediaLinkLevel(UT_String(name), scene->NewLevelId()));
        scene->AddLevel(targets.back());
    }
    const int32_t column = sheet->FindPosition(targets[0]->GetLevelId());
    ASSERT_EQ(sheet->FindPosition(targets[2]->GetLevelId()), column + 2);
    // Mode 2 onto the leftmost target at frame 20.
    ASSERT_TRUE(Drop(false, column, 20, 2));
    for (size_t i = 0; i < 3; ++i) {
        // Each target gets the run from the source column in the same position. A run of 3 from
        // frame 2 lands at 20 to 23 with its media unchanged.
        ASSERT_EQ(CellDropRuns(targets[i]), (std::vector<CellDropRun>{{20, 23, 2}})) << i;
        EXPECT_STREQ(targets[i]->GetRuns()[0].media->GetFileName().c_str(), CellDropFileName(paths[i]).c_str()) << i;
    }
}

} // namespace
