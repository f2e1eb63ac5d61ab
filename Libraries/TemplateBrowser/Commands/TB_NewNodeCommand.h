#pragma once

#include "Commands/TB_StreamCommand.h"

// Adds an entry to a catalog from a snapshot of its stored form; undone by
// deleting it again.
class TB_NewNodeCommand : public TB_StreamCommand {
public:
    // Keeps a snapshot of the node; the caller keeps the node.
    TB_NewNodeCommand(const TB_Node& node, const UT_String& catalogPath, TB_Node* root, int32_t scenePlanning,
                      int32_t sceneID);

    // The catalog must still be there and not yet hold an entry of the
    // snapshot's name: the inverse deletes what the command added, never
    // an entry that was there before.
    bool CanExecute() override;
    std::unique_ptr<UT_Command> Execute() override;
    uint32_t GetMemoryCost() const override;
};
