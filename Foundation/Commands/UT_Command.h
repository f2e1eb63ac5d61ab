#pragma once

#include <cstdint>
#include <memory>

// One undoable edit. Executing it performs the edit and hands back the
// command that undoes it; the history keeps those inverses, and executing an
// inverse hands back the command that redoes the edit.
class UT_Command {
public:
    virtual ~UT_Command();

    // Performs the edit. Returns the inverse, owned by the caller, or null when
    // the edit leaves nothing to undo. Executing does not consume the command.
    virtual std::unique_ptr<UT_Command> Execute() = 0;

    // Asked by the history before Execute. A command that declines (a rename
    // to a name already taken, say) has told the user why; the history then
    // runs nothing and keeps every step it holds.
    virtual bool CanExecute() { return true; }

    // Bytes the command keeps alive while it sits in the history; the history
    // bounds its total.
    virtual uint32_t GetMemoryCost() const;

    // Restores the mode and scene the command has to run in; the history calls
    // it right before Execute on undo and redo.
    virtual void ActivateContext();

    // Called by UT_UndoRedoManager::BroadcastToCommands on every command held.
    virtual void OnHistoryBroadcast();

    static constexpr uint32_t kDefaultMemoryCost = 500;
};
