#pragma once

#include "Commands/UT_Command.h"
#include "String/UT_String.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UT_ComplexCommand;

// The undo and redo history of one document. It keeps the inverses of the
// edits with their titles (string-table keys of "UndoRedo" or plain English
// words), bounds them by count and by memory cost, can gather several edits
// into one step, and keeps a save mark from which the modified state follows.
// Every step it records or redoes counts as a change done for the current
// document, every step it undoes as a change undone.
class UT_UndoRedoManager {
public:
    static constexpr uint32_t kCountLimit = 200;
    static constexpr uint32_t kCostLimit = 20'000'000;

    UT_UndoRedoManager();
    ~UT_UndoRedoManager();
    UT_UndoRedoManager(const UT_UndoRedoManager&) = delete;
    UT_UndoRedoManager& operator=(const UT_UndoRedoManager&) = delete;

    // Executes the command (the caller keeps it) and records its inverse.
    // A command that leaves no inverse cannot be undone: the history then
    // forgets everything and answers false. A command that declines to run
    // (CanExecute) leaves the history as it was; the answer is false too.
    bool Execute(UT_Command& command, const char* title);
    // Records an inverse the caller obtained itself: into the open group, or
    // as a new step.
    void AddUndo(std::unique_ptr<UT_Command> inverse, const char* title);
    // Appends a new step, trimming the oldest ones when the history is full.
    void Record(std::unique_ptr<UT_Command> inverse, const char* title);

    // Groups do not nest: beginning one drops a group still open.
    void BeginGroup();
    // Records what the group collected as one step; an empty group records
    // nothing.
    void EndGroup(const char* title);
    // The edits stay made; their inverses are lost.
    void CancelGroup();
    bool IsGroupOpen() const { return m_group != nullptr; }

    // One step back or forth; false, with nothing changed or told, when there
    // is no step to take.
    bool Undo();
    bool Redo();

    bool IsUndoEmpty() const { return m_undo.empty(); }
    bool IsRedoEmpty() const { return m_redo.empty(); }
    size_t GetUndoCount() const { return m_undo.size(); }
    size_t GetRedoCount() const { return m_redo.size(); }
    // Titles of the next step to undo and to redo; empty when there is none.
    UT_String GetUndoTitle() const;
    UT_String GetRedoTitle() const;

    // Drops every undo step; the saved state can no longer be reached.
    void ClearUndo();
    void ClearRedo();
    // Drops the n oldest undo steps (n at most their number).
    void DropOldest(size_t n);

    // Sum of the costs the limit is checked against.
    uint64_t GetCostAccount() const { return m_costAccount; }

    bool IsModified() const;
    void MarkSaved();

    void BroadcastToCommands();

private:
    struct Entry {
        std::unique_ptr<UT_Command> command;
        UT_String title;
    };

    void Transfer(std::vector<Entry>& source, std::vector<Entry>& target);
    void DeleteRedoEntries();
    void RecomputeCostAccount();
    size_t CountOldestExceeding(uint64_t budget) const;

    uint32_t m_savedCount = 0;
    bool m_saveMarkValid = true;
    // 64 bits so that a sum of 32-bit costs cannot wrap below the limit.
    uint64_t m_costAccount = 0;
    std::vector<Entry> m_undo; // oldest first
    std::vector<Entry> m_redo; // next to redo last
    std::unique_ptr<UT_ComplexCommand> m_group;
};

// Entry points for the document; each accepts a null history.
bool UT_UndoRedoManager_undo(UT_UndoRedoManager* history);
bool UT_UndoRedoManager_redo(UT_UndoRedoManager* history);
bool UT_UndoRedoManager_isUndoEmpty(const UT_UndoRedoManager* history);
bool UT_UndoRedoManager_isRedoEmpty(const UT_UndoRedoManager* history);
void UT_UndoRedoManager_clearUndo(UT_UndoRedoManager* history);
void UT_UndoRedoManager_clearRedo(UT_UndoRedoManager* history);
// The newest title as stored (a key of "UndoRedo" or plain words); "" when
// there is none.
std::string UT_UndoRedoManager_copyUndoTitle(const UT_UndoRedoManager* history);
std::string UT_UndoRedoManager_copyRedoTitle(const UT_UndoRedoManager* history);
// The menu item's text: "Undo" or "Redo" from the "UndoRedo" table, then a
// blank and the newest title looked up in the same table; the word alone when
// there is nothing to undo or redo.
std::string UT_UndoRedoManager_undoMenuText(const UT_UndoRedoManager* history);
std::string UT_UndoRedoManager_redoMenuText(const UT_UndoRedoManager* history);
