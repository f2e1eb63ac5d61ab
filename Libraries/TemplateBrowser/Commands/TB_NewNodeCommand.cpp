/*
 * Adds a browser entry from a stored snapshot and returns a delete command as its undo. Each run
 * restores a fresh node from the snapshot, parents it to the catalog found at the stored catalog
 * path, and compares its path with the catalog's entries, ignoring case. CanExecute discards the
 * node it restored; Execute adds it. A catalog that the library only lists at that path is
 * forgotten first, so the restored catalog takes its place.
 */
#include "Commands/TB_NewNodeCommand.h"

#include "Commands/TB_DeleteNodeCommand.h"
#include "Files/CMemFile.h"
#include "Nodes/TB_CatalogNode.h"

namespace {

// A catalog brought back where the library now only lists the folder it
// left on disk (it held files the library never showed) takes that
// listing's place: it holds the entries the folder lost.
TB_CatalogNode* ListingGivingWay(TB_CatalogNode& catalog, const TB_Node& node)
{
    return dynamic_cast<const TB_CatalogNode*>(&node) ? catalog.FindListedCatalog(node.GetPath()) : nullptr;
}

// True when a child's path matches the node's, ignoring case: a snapshot "Walk.zvx" is refused
// beside an entry "walk.zvx". A listing that gives way does not count as a clash.
bool CatalogHoldsPath(TB_CatalogNode& catalog, const TB_Node& node)
{
    const int32_t count = catalog.GetChildCount();
    if (ListingGivingWay(catalog, node))
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (catalog.GetChildAt(i)->GetPath().CompareNoCase(node.GetPath()) == 0)
            return true;
    return false;
}

} // namespace

TB_NewNodeCommand::TB_NewNodeCommand(const TB_Node& node, const UT_String& catalogPath, TB_Node* root,
                                     int32_t scenePlanning, int32_t sceneID)
    : TB_StreamCommand(catalogPath, root, scenePlanning, sceneID)
{
    StoreObject(node);
}

TB_NewNodeCommand::TB_NewNodeCommand(DD_DragObject& dragObject, const UT_String& catalogPath,
                                     const UT_String& fileName, TB_Node* root, int32_t scenePlanning,
                                     int32_t sceneID)
    : TB_StreamCommand(catalogPath, root, scenePlanning, sceneID)
{
    TB_CatalogNode* catalog = FindCatalog(catalogPath);
    if (!catalog)
        return;
    std::unique_ptr<TB_Node> node;
    try {
        node.reset(TB_CatalogNode::MakeNodeFromDragObject(catalog, fileName, dragObject));
    } catch (...) {
        // A dropped file that cannot be read makes no entry.
        return;
    }
    // A null result, like a throw, leaves the snapshot empty, so HasSnapshot is false and both
    // CanExecute and Execute decline.
    if (node)
        StoreObject(*node);
}

bool TB_NewNodeCommand::HasSnapshot() const { return GetSnapshot().GetLength() > 0; }

bool TB_NewNodeCommand::CanExecute()
{
    if (!HasSnapshot())
        return false;
    TB_CatalogNode* catalog = FindCatalog(GetCatalogPath());
    if (!catalog)
        return false;
    std::unique_ptr<CPersistentObjBase> restored = RestoreNewObject();
    auto* node = dynamic_cast<TB_Node*>(restored.get());
    if (!node)
        return false;
    // The node is parented only so that its path is the one it would have in this catalog; it is
    // dropped with restored on return.
    node->SetParent(catalog);
    return !CatalogHoldsPath(*catalog, *node);
}

std::unique_ptr<UT_Command> TB_NewNodeCommand::Execute()
{
    if (!HasSnapshot())
        return nullptr;
    TB_CatalogNode* catalog = FindCatalog(GetCatalogPath());
    if (!catalog)
        return nullptr;
    std::unique_ptr<CPersistentObjBase> restored = RestoreNewObject();
    auto* node = dynamic_cast<TB_Node*>(restored.get());
    if (!node)
        return nullptr;
    node->SetParent(catalog);
    if (CatalogHoldsPath(*catalog, *node))
        return nullptr;
    if (TB_CatalogNode* listing = ListingGivingWay(*catalog, *node))
        catalog->ForgetListedCatalog(listing);
    // release keeps restored from deleting the node once AddChild has it; the undo is built from
    // the node AddChild returns, so it names the entry's place in the catalog.
    restored.release();
    TB_Node* added = catalog->AddChild(node);
    RefreshBrowser(catalog->GetDepth());
    return std::make_unique<TB_DeleteNodeCommand>(*added, GetRootNode(), GetContext().IsScenePlanning(),
                                                  GetContext().GetSceneID());
}

uint32_t TB_NewNodeCommand::GetMemoryCost() const
{
    // The catalog path's bytes are counted on top of the stream's own cost.
    return UT_StreamCommand::GetMemoryCost() + static_cast<uint32_t>(GetCatalogPath().str().size());
}
