// Change broadcasts: registration order, the sender skipped, the records
// every broadcast builds, and the current cell's own channel.

#include "support/SceneTestSupport.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_ScenePlanningSelection.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The three observers write their names into the shared journal, so it records the order in which
// each broadcast reached them.
class BroadcastTests : public ::testing::Test {
protected:
    FixtureLevelServices services;
    AS_DopeSheetNotifProxy proxy;
    std::vector<std::string> journal;
    RecordingObserver a{"a", &journal};
    RecordingObserver b{"b", &journal};
    RecordingObserver c{"c", &journal};

    // Registration order a, b, c is the order in which broadcasts reach them.
    void SetUp() override
    {
        proxy.AddObserver(&a);
        proxy.AddObserver(&b);
        proxy.AddObserver(&c);
    }
};

TEST_F(BroadcastTests, TheSenderIsSkippedAndOrderKept)
{
    proxy.NotifyLevelDisplayChanged();
    // Passing b as the sender skips b, so only a and c are added to the journal.
    proxy.NotifyLevelsChanged(&b, AS_DopeSheetUpdateData::kLevelAdded, nullptr, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "a", "c"}));
    journal.clear();
    proxy.RemoveObserver(&b);
    proxy.RemoveObserver(&b); // not registered any more: nothing changes
    // A re-added observer goes to the end of the list, after c.
    proxy.AddObserver(&b);
    proxy.NotifySettingsChanged();
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(BroadcastTests, TheNotifierStartsWithTheCurrentCellAndTheScenePlanningSelection)
{
    RecordingObserver selection("selection", nullptr);
    AS_ScenePlanningSelection previous = AS_InstallScenePlanningSelection({&selection, nullptr});
    {
        AS_DopeSheetNotifProxy fresh;
        // A notifier takes its first two observers when it is built: the current cell, then
        // whatever selection is installed at that moment.
        ASSERT_EQ(fresh.GetObservers().size(), 2u);
        EXPECT_EQ(fresh.GetObservers()[0], static_cast<AS_DopeSheetObserverInterface*>(&AS_GetCurrentCell()));
        EXPECT_EQ(fresh.GetObservers()[1], &selection);
        // Clearing the installed selection after construction does not drop it from fresh, which
        // still sends it the next broadcast.
        AS_InstallScenePlanningSelection({});
        fresh.NotifyCurrentCellChanged();
        EXPECT_EQ(selection.records.size(), 1u);
    }
    // The selection that was installed before this test is put back.
    AS_InstallScenePlanningSelection(previous);
}

TEST_F(BroadcastTests, EveryBroadcastBuildsItsRecord)
{
    auto scene = NewScene(4);
    int level = 0;
    // The iterator covers positions {1, 0} to {3, 0} of the new scene's sheet.
    const AS_CellIterator cells(scene.get(), scene->GetDSCompositionOrder(), {1, 0}, {3, 0});
    struct Expected {
        int32_t kind, reason;
        void* object;
        int32_t extra, key1, key2, key3, flag;
        CDopeSheetObj* scene;
        bool hasCells;
    };
    // Each case pairs a call with the record that observer a should get. The keys default to -1
    // and extra to 0. Broadcasts without arguments use reason 34, and only the calls that take
    // cells fill in the iterator.
    const std::vector<std::pair<std::function<void()>, Expected>> cases = {
        {[&] { proxy.NotifySceneChanged(nullptr, 3, scene.get()); }, {0, 3, nullptr, 0, -1, -1, -1, 0, scene.get(), false}},
        {[&] { proxy.NotifyLevelsChanged(nullptr, 8, &level, 1); }, {1, 8, &level, 0, -1, -1, -1, 1, nullptr, false}},
        {[&] { proxy.NotifyCellsChanged(nullptr, 12, 5, 6, 7, &level, 9, cells); },
         {2, 12, &level, 9, 5, 6, 7, 0, nullptr, true}},
        {[&] { proxy.NotifyCellRangeChanged(nullptr, 18, 5, -1, -1, &level, cells); },
         {2, 18, &level, 0, 5, -1, -1, 0, nullptr, true}},
        {[&] { proxy.NotifyLevelContentChanged(nullptr, 21, &level, 1, cells); },
         {3, 21, &level, 0, -1, -1, -1, 1, nullptr, true}},
        {[&] { proxy.NotifySettingsChanged(); }, {5, 34, nullptr, 0, -1, -1, -1, 0, nullptr, false}},
        {[&] { proxy.NotifyCurrentCellChanged(); }, {6, 34, nullptr, 0, -1, -1, -1, 0, nullptr, false}},
        {[&] { proxy.NotifyLevelDisplayChanged(); }, {7, 34, nullptr, 0, -1, -1, -1, 0, nullptr, false}},
    };
    // Each case adds exactly one record to a, so after case i a holds i + 1 records.
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].first();
        ASSERT_EQ(a.records.size(), i + 1);
        const AS_DopeSheetUpdateData& r = a.records.back();
        const Expected& e = cases[i].second;
        EXPECT_EQ(r.kind, e.kind) << i;
        EXPECT_EQ(r.reason, e.reason) << i;
        EXPECT_EQ(r.object, e.object) << i;
        EXPECT_EQ(r.extra, e.extra) << i;
        EXPECT_EQ(r.key1, e.key1) << i;
        EXPECT_EQ(r.key2, e.key2) << i;
        EXPECT_EQ(r.key3, e.key3) << i;
        EXPECT_EQ(r.flag, e.flag) << i;
        EXPECT_EQ(r.scene, e.scene) << i;
        EXPECT_EQ(r.cells.GetScene(), e.hasCells ? scene.get() : nullptr) << i;
        if (e.hasCells) {
            EXPECT_EQ(r.cells.GetRangeEnd(), (AS_CellPos{3, 0})) << i;
            // The record holds its own copy of the iterator, not a reference to cells.
            EXPECT_NE(&r.cells, &cells);
        }
    }
}

// This keeps every cell-iterator update it is sent, in arrival order.
class CellRecorder : public AS_CellIteratorObserverInterface {
public:
    void OnCellIteratorUpdate(const AS_CellIteratorObserverData& data) override { records.push_back(data); }
    std::vector<AS_CellIteratorObserverData> records;
};

TEST_F(BroadcastTests, HidingAColumnTellsTheCurrentCellsObserversButTheSender)
{
    auto scene = NewScene(1);
    scene->AddLevel(NewDrawing(scene->NewLevelId(), "A"));
    scene->AddLevel(NewDrawing(scene->NewLevelId(), "B"));
    AS_CellIteratorObservable& current = AS_GetCurrentCell();
    // The current cell is a global, so it is pointed at this scene here and reset to null at the
    // end.
    current.Reset(scene.get(), scene->GetDSCompositionOrder());
    current.SetCell(0, 1);
    CellRecorder view, sender;
    current.AddObserver(&view);
    current.AddObserver(&sender);

    // Hiding column 1 with sender as the origin reaches view only, with value 1. Because the
    // current cell sat in column 1, it is moved back to column 0.
    current.SetNodeShown(1, 0, 1, &sender);
    ASSERT_EQ(view.records.size(), 1u);
    EXPECT_EQ(view.records[0].kind, AS_CellIteratorObserverData::kLevelHidden);
    EXPECT_EQ(view.records[0].value, 1);
    EXPECT_TRUE(sender.records.empty());
    EXPECT_EQ(current.GetLevelPosition(), 0); // pulled back into the sheet
    // Showing the column again does not add another hidden record, and the sheet returns to two
    // columns.
    current.SetNodeShown(1, 1, 0, nullptr);
    EXPECT_EQ(view.records.size(), 1u);
    EXPECT_EQ(scene->GetDSCompositionOrder()->GetCount(), 2);

    current.RemoveObserver(&view);
    current.RemoveObserver(&sender);
    current.Reset(nullptr, nullptr);
}

} // namespace
