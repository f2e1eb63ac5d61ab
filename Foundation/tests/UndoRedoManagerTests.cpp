/*
 * Exercises UT_UndoRedoManager: executing and recording commands, the undo and redo lists, groups,
 * trimming by count and by cost, the saved-state mark, and the C-style entry points with their
 * menu texts. ScriptedCommand and FakeShell come from the test support header. The tests expect
 * commands to add lines such as "execute X", "delete X", "context X" and "broadcast X" to a shared
 * log, so order is checked by reading that log. The steps that undo an edit carry a trailing
 * apostrophe in their names, and FakeShell counts the changes the history reports to the document.
 */
#include "Bundle/NSBundleRef.h"
#include "Commands/UT_UndoRedoManager.h"
#include "support/FakeShell.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr uint32_t kMillion = 1'000'000;

// Members are destroyed in reverse order, so the history goes before log and shell, and the
// commands it deletes on the way out can still write to log.
class UndoRedoManagerTest : public ::testing::Test {
protected:
    // Executes a fresh command named `name` through the history.
    bool Edit(const std::string& name, uint32_t cost = 500, bool invertible = true)
    {
        // The command is a stack object passed by reference, and undo runs a separate command
        // named with an apostrophe, so nothing is left pointing at this one.
        ScriptedCommand command(&log, name, cost, invertible);
        // Returns false when the command declines to run or has no inverse, as the tests below
        // expect.
        return history.Execute(command, name.c_str());
    }
    void Record(const std::string& name, uint32_t cost = 500)
    {
        // Record stores a ready-made undo step without running anything, so the apostrophe is
        // added here to make its log lines read like those of an executed edit's inverse.
        history.Record(std::make_unique<ScriptedCommand>(&log, name + "'", cost), name.c_str());
    }
    // Keeps only the execute lines, so context and delete lines do not disturb order checks.
    std::vector<std::string> Executed() const { return LinesStartingWith(log, "execute"); }

    FakeShell shell;
    std::vector<std::string> log;
    UT_UndoRedoManager history;
};

// One trimming scenario: commands are recorded with these costs, then the undo count, the summed
// cost and the oldest surviving entry are checked.
struct TrimCase {
    const char* name;
    std::vector<uint32_t> costs; // one record per cost, oldest first
    size_t undoCount;
    // Sum of the costs of the entries still on the undo list.
    uint64_t costAccount;
    size_t oldestKept; // index into costs of the oldest entry still held
};

std::vector<uint32_t> Repeat(uint32_t cost, size_t n) { return std::vector<uint32_t>(n, cost); }

// a is taken by value so the copy can be extended and returned.
std::vector<uint32_t> Join(std::vector<uint32_t> a, const std::vector<uint32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(UndoRedoManagerTest, TrimsByCountAndByCost)
{
    // Worked trace of the last case: 3,000,000 + 1,000,001 + 500 + 16 million is 20,000,501 when
    // the final record arrives, which is over 20,000,000. Dropping 3,000,000 leaves the dropped
    // sum at 3,000,000, not yet past 4,000,000. Dropping 1,000,001 brings it to 4,000,001, and the
    // walk stops there. The entries that remain are 500 and sixteen of 1,000,000: seventeen
    // entries, the oldest being index 2.
    const TrimCase cases[] = {
        {"201 commands stay", Repeat(500, 201), 201, 201 * 500, 0},
        // Past 200 held, the 40 oldest go before the new one joins.
        {"202nd drops the oldest 40", Repeat(500, 202), 162, 162 * 500, 40},
        {"241st stays under the count", Repeat(500, 241), 201, 201 * 500, 40},
        {"20,000,000 exactly is kept", Repeat(kMillion, 20), 20, 20ull * kMillion, 0},
        // The oldest five are the first whose sum passes 4,000,000; the new
        // entry's cost stays on the account.
        {"21st million drops five", Repeat(kMillion, 21), 16, 16ull * kMillion, 5},
        // Counting the new entry keeps the account honest: the 26th record
        // would otherwise find 20,000,000 and hold 21 million-cost entries.
        {"26th million trims again", Repeat(kMillion, 26), 16, 16ull * kMillion, 10},
        {"oversized entry is kept, older ones go while they sum to no more than the budget",
         Join(Repeat(kMillion, 3), {25 * kMillion}), 1, 25ull * kMillion, 3},
        {"oversized entry goes at the next record", Join(Repeat(kMillion, 3), {25 * kMillion, 500}), 1, 500, 4},
        {"walk stops right after the sum passes the budget", Join({3 * kMillion, 1'000'001, 500}, Repeat(kMillion, 16)),
         17, 500 + 16ull * kMillion, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own history, so the fixture's history stays untouched, but the
        // commands still write to the fixture's log.
        UT_UndoRedoManager h;
        for (size_t i = 0; i < c.costs.size(); ++i)
            h.Record(std::make_unique<ScriptedCommand>(&log, std::to_string(i), c.costs[i]), std::to_string(i).c_str());
        EXPECT_EQ(h.GetUndoCount(), c.undoCount);
        EXPECT_EQ(h.GetCostAccount(), c.costAccount);
        // Titles are record indices, so the top title is always the last index: trimming never
        // drops the newest entry.
        EXPECT_STREQ(h.GetUndoTitle().c_str(), std::to_string(c.costs.size() - 1).c_str());
        // Undo everything; the last step undone is the oldest held.
        while (h.Undo()) {
        }
        // After every undo the top redo step is the oldest entry held, and its index equals the
        // number of entries trimmed because they go oldest first.
        EXPECT_STREQ(h.GetRedoTitle().c_str(), std::to_string(c.oldestKept).c_str());
    }
}

TEST_F(UndoRedoManagerTest, TrimmedCommandsAreDeleted)
{
    for (int i = 0; i < 202; ++i)
        Record(std::to_string(i));
    // Trimmed entries are destroyed rather than kept, and the first deletion is record 0, the
    // oldest.
    EXPECT_EQ(LinesStartingWith(log, "delete").size(), 40u);
    EXPECT_EQ(log.front(), "delete 0'");
}

TEST_F(UndoRedoManagerTest, SaveMarkFollowsTrims)
{
    struct Case {
        const char* name;
        int savedAt;
        bool reachable;
    };
    // The mark is the undo count at save time, and a count trim of 40 shifts it down by 40: 50
    // becomes 10, 40 becomes 0 (the empty list), and 30 falls off the front and can never be
    // reached.
    const Case cases[] = {
        {"mark at 50 moves to 10", 50, true},
        {"mark at 40 moves to 0", 40, true},
        {"mark at 30 is dropped", 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UT_UndoRedoManager h;
        for (int i = 0; i < 201; ++i) {
            // Marking before the i-th record puts the mark at undo count i.
            if (i == c.savedAt)
                h.MarkSaved();
            h.Record(std::make_unique<ScriptedCommand>(&log, "x"), "x");
        }
        EXPECT_TRUE(h.IsModified());
        h.Record(std::make_unique<ScriptedCommand>(&log, "x"), "x"); // count trim of 40
        ASSERT_EQ(h.GetUndoCount(), 162u);
        bool seenClean = false;
        while (!h.IsUndoEmpty()) {
            // Walking down the list, the document may read as unmodified only at the shifted mark.
            if (!h.IsModified()) {
                seenClean = true;
                EXPECT_EQ(h.GetUndoCount(), static_cast<size_t>(c.savedAt - 40));
            }
            h.Undo();
        }
        // The loop exits once the list is empty, so a mark at count 0 is only seen here.
        seenClean = seenClean || !h.IsModified();
        EXPECT_EQ(seenClean, c.reachable);
    }
}

TEST_F(UndoRedoManagerTest, SaveMarkFollowsACostTrim)
{
    for (int i = 0; i < 20; ++i) {
        if (i == 6)
            history.MarkSaved();
        Record("m", kMillion);
    }
    Record("m", kMillion); // drops five: the mark moves from 6 to 1
    ASSERT_EQ(history.GetUndoCount(), 16u);
    // Every count above the shifted mark of 1 reads as modified.
    while (history.GetUndoCount() > 1) {
        EXPECT_TRUE(history.IsModified());
        history.Undo();
    }
    EXPECT_FALSE(history.IsModified());
    // Undoing below the mark reads as modified again.
    history.Undo();
    EXPECT_TRUE(history.IsModified());
}

TEST_F(UndoRedoManagerTest, ModifiedStateFollowsTheSaveMark)
{
    EXPECT_FALSE(history.IsModified());
    Edit("A");
    Edit("B");
    Edit("C");
    EXPECT_TRUE(history.IsModified());
    history.MarkSaved();
    EXPECT_FALSE(history.IsModified());
    history.Undo();
    EXPECT_TRUE(history.IsModified());
    history.Redo();
    EXPECT_FALSE(history.IsModified());

    // Clearing the undo list loses the saved state, so the document reads as modified until it is
    // marked again.
    history.ClearUndo();
    EXPECT_TRUE(history.IsModified());
    history.MarkSaved();
    EXPECT_FALSE(history.IsModified());
}

// Undoing past the save mark and then editing leaves a document that differs
// from the saved one although the undo list is as long as it was at the save.
TEST_F(UndoRedoManagerTest, NewEditAfterUndoingPastTheSaveStaysModified)
{
    Edit("A");
    Edit("B");
    Edit("C");
    history.MarkSaved();
    history.Undo();
    // D replaces the redo step C that held the saved state, so the count of 3 equals the mark yet
    // the content differs.
    Edit("D");
    EXPECT_EQ(history.GetUndoCount(), 3u);
    EXPECT_TRUE(history.IsModified());
    history.Undo();
    history.Undo();
    EXPECT_TRUE(history.IsModified());

    // Clearing redo explicitly behaves the same: the saved state lived on the redo list, so
    // recording y cannot bring it back.
    UT_UndoRedoManager h;
    h.Record(std::make_unique<ScriptedCommand>(&log, "x"), "x");
    h.MarkSaved();
    h.Undo();
    h.ClearRedo();
    h.Record(std::make_unique<ScriptedCommand>(&log, "y"), "y");
    EXPECT_TRUE(h.IsModified());

    // Clearing redo steps that do not hold the saved state leaves it alone.
    UT_UndoRedoManager g;
    g.Record(std::make_unique<ScriptedCommand>(&log, "x"), "x");
    g.Record(std::make_unique<ScriptedCommand>(&log, "y"), "y");
    g.Undo();
    g.MarkSaved();
    g.ClearRedo();
    EXPECT_FALSE(g.IsModified());
}

TEST_F(UndoRedoManagerTest, GroupIsOneStep)
{
    // While a group is open, edits collect in it: the undo list stays empty and the shell hears of
    // no change until EndGroup.
    history.BeginGroup();
    Edit("A");
    Edit("B");
    Edit("C");
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_EQ(shell.changesDone, 0);
    history.EndGroup("Move Camera");
    EXPECT_FALSE(history.IsGroupOpen());
    EXPECT_EQ(history.GetUndoCount(), 1u);
    // The group's cost is the sum of its three 500-cost steps.
    EXPECT_EQ(history.GetCostAccount(), 1500u);
    EXPECT_EQ(shell.changesDone, 1);
    EXPECT_STREQ(history.GetUndoTitle().c_str(), "Move Camera");

    log.clear();
    EXPECT_TRUE(history.Undo());
    // Undoing a group runs its inverses newest first, and redo replays them in the original order.
    EXPECT_THAT(Executed(), ElementsAre("execute C'", "execute B'", "execute A'"));
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_EQ(history.GetRedoCount(), 1u);
    EXPECT_STREQ(history.GetRedoTitle().c_str(), "Move Camera");

    log.clear();
    EXPECT_TRUE(history.Redo());
    EXPECT_THAT(Executed(), ElementsAre("execute A", "execute B", "execute C"));
    EXPECT_EQ(history.GetUndoCount(), 1u);
}

TEST_F(UndoRedoManagerTest, EmptyCancelledAndReplacedGroupsRecordNothing)
{
    Edit("A");
    history.Undo();
    ASSERT_EQ(history.GetRedoCount(), 1u);
    const int told = shell.changesDone;

    history.BeginGroup();
    // An empty group records no step and, unlike a new edit, leaves the redo list alone.
    history.EndGroup("Nothing");
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_EQ(history.GetRedoCount(), 1u);

    history.BeginGroup();
    Edit("B");
    // Cancelling destroys the collected step, records nothing and keeps the redo list.
    history.CancelGroup();
    EXPECT_FALSE(history.IsGroupOpen());
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_EQ(history.GetRedoCount(), 1u);
    EXPECT_THAT(LinesStartingWith(log, "delete B'"), ElementsAre("delete B'"));

    history.BeginGroup();
    Edit("C");
    history.BeginGroup(); // drops C' with the first group
    Edit("D");
    history.EndGroup("D only");
    // Only the second group reached the shell, as one change.
    EXPECT_EQ(shell.changesDone, told + 1);
    log.clear();
    history.Undo();
    EXPECT_THAT(Executed(), ElementsAre("execute D'"));

    // EndGroup with no group open changes nothing: the redo step left by the undo stays.
    history.EndGroup("no group open");
    EXPECT_EQ(history.GetRedoCount(), 1u);
}

TEST_F(UndoRedoManagerTest, UndoAndRedoOnAnEmptyHistoryChangeAndTellNothing)
{
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_STREQ(history.GetUndoTitle().c_str(), "");
    EXPECT_STREQ(history.GetRedoTitle().c_str(), "");
    // On an empty history both calls return false and nothing reaches the shell.
    EXPECT_FALSE(history.Undo());
    EXPECT_FALSE(history.Redo());
    EXPECT_FALSE(history.IsModified());
    EXPECT_EQ(shell.changesDone, 0);
    EXPECT_EQ(shell.changesUndone, 0);

    // One edit, then one step too many each way: the document's change count
    // must stay in step with the history.
    Edit("A", 700);
    history.MarkSaved();
    EXPECT_TRUE(history.Undo());
    EXPECT_FALSE(history.Undo());
    // A failing Undo or Redo reports nothing, so the count is 0 here and 1 after the redo.
    EXPECT_EQ(shell.ChangeCount(), 0);
    EXPECT_TRUE(history.Redo());
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(shell.ChangeCount(), 1);
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_EQ(history.GetCostAccount(), 700u);
    EXPECT_FALSE(history.IsModified());
    // The failing calls ran nothing: one execute, one inverse and one replay.
    EXPECT_THAT(Executed(), ElementsAre("execute A", "execute A'", "execute A"));
}

TEST_F(UndoRedoManagerTest, DocumentIsToldOfEveryStep)
{
    Edit("A");
    Edit("B");
    EXPECT_EQ(shell.changesDone, 2);
    history.Undo();
    EXPECT_EQ(shell.changesUndone, 1);
    history.Redo();
    EXPECT_EQ(shell.changesDone, 3);

    shell.documentOpen = false; // nothing to tell, and nothing breaks
    Edit("C");
    history.Undo();
    // The counts are the same as before the shell was closed.
    EXPECT_EQ(shell.changesDone, 3);
    EXPECT_EQ(shell.changesUndone, 1);
}

TEST_F(UndoRedoManagerTest, UndoRestoresTheContextBeforeExecuting)
{
    Edit("A");
    log.clear();
    history.Undo();
    // Undo restores the step's context, runs it, then destroys it; running A' yields the redo step
    // named A.
    EXPECT_THAT(log, ElementsAre("context A'", "execute A'", "delete A'"));
    log.clear();
    history.Redo();
    EXPECT_THAT(log, ElementsAre("context A", "execute A", "delete A"));
}

TEST_F(UndoRedoManagerTest, UndoThenRedoKeepsTheTitleAndNewEditDropsRedo)
{
    Edit("Cut Object");
    history.Undo();
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_STREQ(history.GetRedoTitle().c_str(), "Cut Object");
    history.Redo();
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_STREQ(history.GetUndoTitle().c_str(), "Cut Object");

    history.Undo();
    Edit("Create Drawing");
    // The new edit drops Cut Object's redo step.
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_STREQ(history.GetUndoTitle().c_str(), "Create Drawing");
}

TEST_F(UndoRedoManagerTest, EditWithoutInverseForgetsEverything)
{
    Edit("A");
    Edit("B");
    history.Undo();
    history.MarkSaved();
    // A command with no inverse clears both lists and the cost account, and the document reads as
    // modified because the saved state is now out of reach.
    EXPECT_FALSE(Edit("Irreversible", 500, false));
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_EQ(history.GetCostAccount(), 0u);
    EXPECT_TRUE(history.IsModified());

    // Inside a group the lists go too, and the group carries on.
    Edit("C");
    history.BeginGroup();
    Edit("D");
    // Only the lists are cleared: D, held in the open group, survives and is undone later.
    EXPECT_FALSE(Edit("Irreversible", 500, false));
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_TRUE(history.IsGroupOpen());
    history.EndGroup("D");
    log.clear();
    history.Undo();
    EXPECT_THAT(Executed(), ElementsAre("execute D'"));
}

// A command that declines to run (a rename to a taken name) is not run and
// leaves both lists and the save state as they were.
TEST_F(UndoRedoManagerTest, DeclinedEditKeepsTheHistory)
{
    struct Declining : ScriptedCommand {
        using ScriptedCommand::ScriptedCommand;
        // CanExecute is asked before anything runs, so a false answer means no execute line at
        // all.
        bool CanExecute() override { return false; }
    };
    Edit("A");
    Edit("B");
    history.Undo();
    history.MarkSaved();
    log.clear();
    Declining command(&log, "Declined", 500, true);
    EXPECT_FALSE(history.Execute(command, "Declined"));
    EXPECT_THAT(Executed(), IsEmpty());
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetRedoCount(), 1u);
    // Neither list changed, so the mark still matches.
    EXPECT_FALSE(history.IsModified());
}

TEST_F(UndoRedoManagerTest, UndoWithoutInverseClearsRedo)
{
    history.Record(std::make_unique<ScriptedCommand>(&log, "A", 300), "A");
    history.Record(std::make_unique<ScriptedCommand>(&log, "B", 500), "B");
    history.Undo();
    ASSERT_EQ(history.GetRedoCount(), 1u);
    // Recording C drops B's redo step, and undoing C gives nothing to redo because C has no
    // inverse, leaving only A's 300 on the account.
    history.Record(std::make_unique<ScriptedCommand>(&log, "C", 700, false), "C");
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_TRUE(history.Undo()); // C cannot be redone
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_EQ(history.GetUndoCount(), 1u);
    EXPECT_EQ(history.GetCostAccount(), 300u);
    EXPECT_THAT(Executed(), ElementsAre("execute B", "execute C"));
}

// A redo step whose edit cannot be undone again empties the undo list; the
// saved state can then no longer be told from the list's length.
TEST_F(UndoRedoManagerTest, RedoWithoutInverseLeavesTheDocumentModified)
{
    // Undo runs this step, and what it returns, Irreversible, becomes the redo step; Redo then
    // runs Irreversible, which returns null, so no undo step results.
    struct OneWayRedo : UT_Command {
        std::unique_ptr<UT_Command> Execute() override
        {
            struct Irreversible : UT_Command {
                std::unique_ptr<UT_Command> Execute() override { return nullptr; }
            };
            return std::make_unique<Irreversible>();
        }
    };
    history.Record(std::make_unique<OneWayRedo>(), "edit");
    history.Undo();
    history.MarkSaved(); // saved with no undo step
    EXPECT_TRUE(history.Redo());
    EXPECT_TRUE(history.IsUndoEmpty());
    EXPECT_TRUE(history.IsRedoEmpty());
    EXPECT_EQ(history.GetCostAccount(), 0u);
    EXPECT_TRUE(history.IsModified());
}

TEST_F(UndoRedoManagerTest, BroadcastReachesUndoThenRedoOldestFirst)
{
    Record("A");
    Record("B");
    Record("C");
    history.Undo();
    log.clear();
    history.BroadcastToCommands();
    // Undo steps come first from the oldest, then redo steps; undoing C' produced the redo step
    // named C, without an apostrophe.
    EXPECT_THAT(log, ElementsAre("broadcast A'", "broadcast B'", "broadcast C"));
}

TEST_F(UndoRedoManagerTest, DestructionDeletesGroupThenRedoThenUndo)
{
    {
        UT_UndoRedoManager h;
        h.Record(std::make_unique<ScriptedCommand>(&log, "U1"), "U1");
        h.Record(std::make_unique<ScriptedCommand>(&log, "U2"), "U2");
        h.Record(std::make_unique<ScriptedCommand>(&log, "R"), "R");
        h.Undo();
        h.BeginGroup();
        // AddUndo while a group is open adds to the group, not to the undo list.
        h.AddUndo(std::make_unique<ScriptedCommand>(&log, "G"), "ignored");
        log.clear();
    }
    // The destructor deletes the open group's steps first, then redo, then undo from the oldest.
    EXPECT_THAT(log, ElementsAre("delete G", "delete R'", "delete U1", "delete U2"));
}

TEST(UndoRedoEntryPoints, NullHistory)
{
    // Each entry point accepts a null history and gives the empty answer.
    EXPECT_FALSE(UT_UndoRedoManager_undo(nullptr));
    EXPECT_FALSE(UT_UndoRedoManager_redo(nullptr));
    EXPECT_TRUE(UT_UndoRedoManager_isUndoEmpty(nullptr));
    EXPECT_TRUE(UT_UndoRedoManager_isRedoEmpty(nullptr));
    UT_UndoRedoManager_clearUndo(nullptr);
    UT_UndoRedoManager_clearRedo(nullptr);
    EXPECT_EQ(UT_UndoRedoManager_copyUndoTitle(nullptr), "");
    EXPECT_EQ(UT_UndoRedoManager_copyRedoTitle(nullptr), "");
}

TEST(UndoRedoEntryPoints, TitlesAndMenuTexts)
{
    FakeShell shell;
    std::vector<std::string> log;
    UT_UndoRedoManager history;
    // With nothing to undo or redo, the menu texts are the bare verbs.
    EXPECT_EQ(UT_UndoRedoManager_undoMenuText(&history), "Undo");
    EXPECT_EQ(UT_UndoRedoManager_redoMenuText(&history), "Redo");

    history.Record(std::make_unique<ScriptedCommand>(&log, "x"), "Cut Object");
    history.Record(std::make_unique<ScriptedCommand>(&log, "y"), "Move Camera");
    EXPECT_TRUE(UT_UndoRedoManager_undo(&history));
    EXPECT_EQ(UT_UndoRedoManager_copyUndoTitle(&history), "Cut Object");
    EXPECT_EQ(UT_UndoRedoManager_copyRedoTitle(&history), "Move Camera");
    // Otherwise the verb and the title are joined with a space.
    EXPECT_EQ(UT_UndoRedoManager_undoMenuText(&history), "Undo Cut Object");
    EXPECT_EQ(UT_UndoRedoManager_redoMenuText(&history), "Redo Move Camera");
    EXPECT_FALSE(UT_UndoRedoManager_isRedoEmpty(&history));
    UT_UndoRedoManager_clearRedo(&history);
    EXPECT_TRUE(UT_UndoRedoManager_isRedoEmpty(&history));
    EXPECT_TRUE(UT_UndoRedoManager_redo(&history) == false);
    UT_UndoRedoManager_clearUndo(&history);
    EXPECT_TRUE(UT_UndoRedoManager_isUndoEmpty(&history));
}

// Menu texts come from the "UndoRedo" table, the title looked up as a key.
TEST(UndoRedoEntryPoints, MenuTextsComeFromTheStringTable)
{
    // mkdtemp replaces the trailing X's in place with a unique suffix.
    char folder[] = "/tmp/quenlo-undo-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path resources(folder);
    std::filesystem::create_directories(resources / "Strings");
    std::ofstream(resources / "Info.plist") << "<plist version=\"1.0\"><dict/></plist>\n";
    // The table maps the title key CutObject to Cut and the verb Undo to Take Back, so the
    // expected text shows both lookups and the join.
    std::ofstream(resources / "Strings" / "UndoRedo.plist")
        << "<plist version=\"1.0\"><dict><key>CutObject</key><string>Cut</string>"
           "<key>Undo</key><string>Take Back</string></dict></plist>\n";
    NSBundle_setResourcesPath(resources);

    FakeShell shell;
    std::vector<std::string> log;
    UT_UndoRedoManager history;
    history.Record(std::make_unique<ScriptedCommand>(&log, "x"), "CutObject");
    const std::string text = UT_UndoRedoManager_undoMenuText(&history);
    // The resource path is reset and the folder removed before the check, so a failed expectation
    // leaves nothing behind.
    NSBundle_setResourcesPath({});
    std::filesystem::remove_all(resources);
    EXPECT_EQ(text, "Take Back Cut");
}

} // namespace
