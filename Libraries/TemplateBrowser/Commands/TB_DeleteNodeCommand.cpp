#include "Commands/TB_DeleteNodeCommand.h"

#include "Commands/TB_NewNodeCommand.h"
#include "Nodes/TB_CatalogNode.h"

namespace {

UT_String ParentPathOf(const TB_Node& node)
{
    const TB_Node* parent = node.GetParent();
    return parent ? parent->GetPath() : UT_String();
}

} // namespace

TB_DeleteNodeCommand::TB_DeleteNodeCommand(const TB_Node& node, TB_Node* root, int32_t scenePlanning,
                                           int32_t sceneID)
    : TB_Command(ParentPathOf(node), root, scenePlanning, sceneID), m_nodePath(node.GetPath())
{
}

bool TB_DeleteNodeCommand::CanExecute()
{
    TB_Node* node = FindNode(m_nodePath);
    return node && dynamic_cast<TB_CatalogNode*>(node->GetParent());
}

std::unique_ptr<UT_Command> TB_DeleteNodeCommand::Execute()
{
    TB_Node* node = FindNode(m_nodePath);
    auto* parent = node ? dynamic_cast<TB_CatalogNode*>(node->GetParent()) : nullptr;
    if (!parent)
        return nullptr;
    // A catalog never opened is read first, down to its last catalog: the
    // commit then removes what the library lists in it, and the snapshot
    // brings all of it back.
    if (auto* catalog = dynamic_cast<TB_CatalogNode*>(node))
        catalog->ScanTree();
    // The snapshot is taken while the node is whole.
    auto inverse = std::make_unique<TB_NewNodeCommand>(*node, parent->GetPath(), GetRootNode(),
                                                       GetContext().IsScenePlanning(), GetContext().GetSceneID());
    parent->RemoveChild(node);
    RefreshBrowser(parent->GetDepth());
    return inverse;
}
