#pragma once

#include "Commands/TB_StreamCommand.h"

class DD_DragObject;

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
    // Makes the entry of a drop (TB_CatalogNode::MakeNodeFromDragObject)
    // under `fileName` in the catalog at the path, keeps its snapshot and
    // lets the node go: it enters the tree only when the command runs. With
    // no such catalog, or nothing the catalog can make of the drop (a
    // damaged template, an unreadable file), the command holds nothing and
    // declines to run.
    TB_NewNodeCommand(DD_DragObject& dragObject, const UT_String& catalogPath, const UT_String& fileName,
                      TB_Node* root, int32_t scenePlanning, int32_t sceneID);

    bool HasSnapshot() const;
    bool CanExecute() override;
    std::unique_ptr<UT_Command> Execute() override;
    uint32_t GetMemoryCost() const override;
};
