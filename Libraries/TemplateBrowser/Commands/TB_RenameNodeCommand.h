#pragma once

#include "Commands/TB_Command.h"

// Gives an entry a new file name (name and extension); undone by renaming
// it back at its new path.
class TB_RenameNodeCommand : public TB_Command {
public:
    TB_RenameNodeCommand(TB_Node* root, const UT_String& nodePath, const UT_String& newName, int32_t scenePlanning,
                         int32_t sceneID);

    // The entry must still be at its path.
    bool CanExecute() override;
    std::unique_ptr<UT_Command> Execute() override { return DoRename(true); }
    // Null, with nothing changed, when the entry is gone or refuses the
    // name (it tells the user why).
    std::unique_ptr<UT_Command> DoRename(bool refresh);

private:
    UT_String m_newName;
    UT_String m_nodePath;
};
