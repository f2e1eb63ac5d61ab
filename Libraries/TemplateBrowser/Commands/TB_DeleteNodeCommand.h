#pragma once

#include "Commands/TB_Command.h"

// Removes an entry from its catalog (from disk at once, or at the next
// commit of a deferred root); undone by adding its snapshot back.
class TB_DeleteNodeCommand : public TB_Command {
public:
    TB_DeleteNodeCommand(const TB_Node& node, TB_Node* root, int32_t scenePlanning, int32_t sceneID);

    // The entry must still be at its path.
    bool CanExecute() override;
    std::unique_ptr<UT_Command> Execute() override;

private:
    UT_String m_nodePath;
};
