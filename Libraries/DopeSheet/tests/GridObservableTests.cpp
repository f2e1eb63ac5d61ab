// The grid's reports: one fresh record per report, told to the observers in
// the order they registered.

#include "Drop/DS_CellRange.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Grid/DS_PelmoGridObservableEntryPoints.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Keeps a copy of every record it is told and appends its name to a shared journal when given one,
// so tests can check both the contents and the broadcast order.
class Listener : public DS_PelmoGridObserverInterface {
public:
    Listener(std::string n, std::vector<std::string>* order) : name(std::move(n)), journal(order) {}
    void OnPelmoGridUpdate(const DS_PelmoGridUpdateData& data) override
    {
        // A copy, so checks made after the report returns do not depend on the record still
        // existing.
        records.push_back(data);
        addresses.push_back(&data);
        if (journal)
            journal->push_back(name);
    }
    std::string name;
    std::vector<std::string>* journal;
    std::vector<DS_PelmoGridUpdateData> records;
    std::vector<const void*> addresses;
};

TEST(GridObservableTests, BroadcastFollowsRegistrationAndRemovalKeepsTheOrder)
{
    std::vector<std::string> order;
    // Registered as c, a, d, b, out of name order, so the expected order can only come from
    // registration.
    Listener a("a", &order), b("b", &order), c("c", &order), d("d", &order);
    DS_PelmoGridObservable* grid = DS_PelmoGridObservable_create();
    // Nobody registered: nothing happens.
    DS_PelmoGridObservable_notifyColumnMoved(grid, 1, 2);
    for (Listener* l : {&c, &a, &d, &b})
        grid->AddObserver(l);
    DS_PelmoGridObservable_notifyElementShown(grid, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "a", "d", "b"}));

    order.clear();
    // Removing a leaves the others in their registered order.
    grid->RemoveObserver(&a);
    DS_PelmoGridObservable_notifyElementHidden(grid, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "d", "b"}));

    // The member form can leave one observer out.
    order.clear();
    // Passing d as the observer to skip leaves it out of this one broadcast.
    grid->NotifySelectionChanged(&d, false);
    EXPECT_EQ(order, (std::vector<std::string>{"c", "b"}));

    // Deleting the observable tells and deletes nobody.
    DS_PelmoGridObservable_delete(grid);
    DS_PelmoGridObservable_delete(nullptr);
    EXPECT_EQ(a.records.size(), 1u);
}

// The expected fields of one record kind, with the call that should produce it.
struct KindCase {
    const char* what;
    std::function<void(DS_PelmoGridObservable*)> notify;
    int32_t kind, flag, first, second;
    std::string text;
    void* view;
};

// Its address is passed as the view and drag pointers and is only compared by identity.
int tableTag;

TEST(GridObservableTests, EachKindFillsItsFieldsInAFreshRecord)
{
    // The cell tip's arguments land swapped: (3, 40) gives first 40 and second 3. Header tips put
    // -1 in first, shown and hidden copy the index into both fields, and any non-zero selection
    // count becomes flag 1.
    const KindCase cases[] = {
        {"column moved", [](auto g) { DS_PelmoGridObservable_notifyColumnMoved(g, 2, 5); }, 0, 0, 2, 5, "", nullptr},
        {"one cell", [](auto g) { DS_PelmoGridObservable_notifySelectionChanged(g, 0); }, 1, 0, 0, 0, "", nullptr},
        {"several cells, any non-zero", [](auto g) { DS_PelmoGridObservable_notifySelectionChanged(g, 0x100); }, 1, 1,
         0, 0, "", nullptr},
        {"text", [](auto g) { DS_PelmoGridObservable_notifyCellTextEdited(g, "B12"); }, 2, 0, 0, 0, "B12", nullptr},
        {"header tip", [](auto g) { DS_PelmoGridObservable_notifyHeaderToolTip(g, 3); }, 4, 0, -1, 3, "", nullptr},
        {"cell tip: row first", [](auto g) { DS_PelmoGridObservable_notifyCellToolTip(g, 3, 40); }, 5, 0, 40, 3, "",
         nullptr},
        {"shown", [](auto g) { DS_PelmoGridObservable_notifyElementShown(g, 6); }, 7, 0, 6, 6, "", nullptr},
        {"reordered", [](auto g) { DS_PelmoGridObservable_notifyElementReordered(g, 5, 2); }, 8, 0, 5, 2, "", nullptr},
        {"hidden", [](auto g) { DS_PelmoGridObservable_notifyElementHidden(g, 1); }, 9, 0, 1, 1, "", nullptr},
        {"drag started", [](auto g) { DS_PelmoGridObservable_notifyDragStarted(g, &tableTag); }, 11, 0, 0, 0, "",
         &tableTag},
        {"drag finished", [](auto g) { DS_PelmoGridObservable_notifyDragFinished(g, &tableTag); }, 12, 0, 0, 0, "",
         &tableTag},
    };
    DS_PelmoGridObservable grid;
    Listener listener("l", nullptr);
    grid.AddObserver(&listener);
    // A text report first: the records after it must not carry its text.
    DS_PelmoGridObservable_notifyCellTextEdited(&grid, "first");
    for (const KindCase& c : cases) {
        // Cleared for each case, so exactly one record must arrive per report.
        listener.records.clear();
        c.notify(&grid);
        ASSERT_EQ(listener.records.size(), 1u) << c.what;
        const DS_PelmoGridUpdateData& r = listener.records[0];
        EXPECT_EQ(r.kind, c.kind) << c.what;
        EXPECT_EQ(r.flag, c.flag) << c.what;
        EXPECT_EQ(r.first, c.first) << c.what;
        EXPECT_EQ(r.second, c.second) << c.what;
        EXPECT_EQ(r.text, c.text) << c.what;
        EXPECT_EQ(r.view, c.view) << c.what;
        // Non-drop kinds leave the drop result at its default.
        EXPECT_EQ(r.dropResult, DS_CellRange()) << c.what;
    }
}

TEST(GridObservableTests, TheEditedTextIsTheRecordsOwnCopy)
{
    DS_PelmoGridObservable grid;
    Listener listener("l", nullptr);
    grid.AddObserver(&listener);
    std::string typed = "walk";
    DS_PelmoGridObservable_notifyCellTextEdited(&grid, typed.c_str());
    // Changed after the report, so the record must still hold "walk". A null text then gives an
    // empty string.
    typed[0] = 'X';
    DS_PelmoGridObservable_notifyCellTextEdited(&grid, nullptr);
    ASSERT_EQ(listener.records.size(), 2u);
    EXPECT_EQ(listener.records[0].text, "walk");
    EXPECT_EQ(listener.records[1].text, "");
}

TEST(GridObservableTests, ADropReportCopiesTheResultAndCarriesTheDrop)
{
    DS_PelmoGridObservable grid;
    Listener listener("l", nullptr);
    grid.AddObserver(&listener);
    DS_CellRange result = DS_CellRange::MakeMove();
    // A move result with mode 2. Clearing move after the report checks that the record holds its
    // own copy.
    result.mode = 2;
    auto* dragged = reinterpret_cast<DD_DragObject*>(&tableTag);
    // The expectations map the arguments in order: insert column 1, shift key 1, drop column 4,
    // drop row 17, then the view.
    grid.NotifyCellsDropped(nullptr, dragged, &result, 1, 1, 4, 17, &tableTag);
    result.move = 0;
    ASSERT_EQ(listener.records.size(), 1u);
    const DS_PelmoGridUpdateData& r = listener.records[0];
    EXPECT_EQ(r.kind, 13);
    EXPECT_EQ(r.dragObject, dragged);
    EXPECT_EQ(r.dropResult.move, 1);
    EXPECT_EQ(r.dropResult.mode, 2);
    EXPECT_EQ(r.insertColumn, 1);
    EXPECT_EQ(r.shiftKey, 1);
    EXPECT_EQ(r.dropColumn, 4);
    EXPECT_EQ(r.dropRow, 17);
    EXPECT_EQ(r.view, &tableTag);
}

} // namespace
