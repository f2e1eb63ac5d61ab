/*
 * Renames an entry found by path and returns the rename back as its undo. The inverse looks the
 * entry up at the path it has after the rename, and gives it back the name read before the rename.
 */
#include "Commands/TB_RenameNodeCommand.h"

#include "Nodes/TB_Node.h"

TB_RenameNodeCommand::TB_RenameNodeCommand(TB_Node* root, const UT_String& nodePath, const UT_String& newName,
                                           int32_t scenePlanning, int32_t sceneID)
    : TB_Command(UT_String(), root, scenePlanning, sceneID), m_newName(newName), m_nodePath(nodePath)
{
    // The catalog path stays empty when the entry or its parent is not found at construction.
    if (TB_Node* node = FindNode(nodePath))
        if (TB_Node* parent = node->GetParent())
            SetCatalogPath(parent->GetPath());
}

bool TB_RenameNodeCommand::CanExecute() { return FindNode(m_nodePath) != nullptr; }

std::unique_ptr<UT_Command> TB_RenameNodeCommand::DoRename(bool refresh)
{
    TB_Node* node = FindNode(m_nodePath);
    if (!node)
        return nullptr;
    const UT_String oldName = node->GetName();
    if (!node->Rename(m_newName))
        return nullptr;
    // With refresh false, a caller renames without redrawing the browser.
    if (refresh)
        if (TB_Node* parent = node->GetParent())
            RefreshBrowser(parent->GetDepth());
    return std::make_unique<TB_RenameNodeCommand>(GetRootNode(), node->GetPath(), oldName,
                                                  GetContext().IsScenePlanning(), GetContext().GetSceneID());
}
