/*
 * The six Element menu actions are bound by name in the constructor to private methods, and
 * validation tests the same conditions each action checks before it builds a command, so an
 * enabled item gets past its action's early return. The namespace helpers share that work:
 * drawingCell reads the current cell, selectedNode and siblingPeg find the selected level and a
 * peg in the scene-planning order, and run executes a command through the project's undo history.
 * showFrame then moves the shared current cell onto what the command made.
 */
#include "ElementCommandResponder.h"

#include "CellCommands/DC_CreateCellsCommand.h"
#include "Clipboard/DC_CellRangeIO.h"
#include "CopyPaste/DC_PasteCommand.h"
#include "DrawingCommands/DC_RemoveDrawingCommand.h"
#include "LevelCommands/DC_CreateLevelCommand.h"
#include "LevelCommands/DC_ReparentLevelCommand.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Files/CMemFile.h"
#include "Interface/CCmdUI.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Selection/SP_SelectionManager.h"

namespace ElementCommandResponderParts {

// The current cell, on a vector drawing level of the current scene, or
// nothing to act on.
bool drawingCell(AS_DopeSheetCellIterator& cells)
{
    // The caller's iterator is overwritten with a copy of the shared current cell, so whatever it
    // held before does not matter.
    cells = AS_DopeSheetCellIterator(static_cast<const AS_CellIterator&>(AS_GetCurrentCell()));
    const AS_DopeSheetLevelObj* level = cells.GetLevel();
    // False unless there is a scene, a level and a vector level; on false the iterator still holds
    // the current cell.
    return cells.GetScene() && level && level->GetKind() == kAS_VectorKind;
}

// Makes the frame of the current column the current cell, so that the
// drawing view shows what the command made.
void showFrame(CAnimationSetObj* set, int32_t frame)
{
    // Works on the shared current-cell observable, not on a copy, so every observer of it sees the
    // move.
    AS_CellIteratorObservable& current = AS_GetCurrentCell();
    // The whole scene, as the iterator holds it, grows with the new cell.
    if (current.IsDefaultRange())
        current.ClearRange();
    // Only the frame changes; the cell stays in the same level position.
    current.SetCell(frame, current.GetLevelPosition());
    current.Broadcast(AS_CellIteratorObserverData{AS_CellIteratorObserverData::kCellMoved, -1}, nullptr);
    if (AS_DopeSheetNotifProxy* notifier = set->GetDopeSheetNotifProxy())
        notifier->NotifyCurrentCellChanged();
}

// The selected level's node in the current scene's scene-planning order.
AS_SPCompositionOrder* selectedNode(CAnimationSetObj* set, int32_t& node)
{
    // A null set or a scene-less set gives a null order, which makes node -1 and the result null.
    CDopeSheetObj* scene = set ? set->GetCurrentScene() : nullptr;
    AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    const AS_DopeSheetLevelObj* level = SP_SelectionMgrObservable::Instance().GetSelectedLevel();
    // Callers may index the returned order with node, because the order is returned only when node
    // is at least 0.
    node = order && level ? order->FindNode(level->GetLevelId()) : -1;
    return node >= 0 ? order : nullptr;
}

// The peg the selected level hangs on when attached: the nearest peg among
// its siblings, the ones above it first. -1 when it has none.
int32_t siblingPeg(const AS_SPCompositionOrder& order, int32_t node)
{
    // Only nodes at the selected node's own depth can answer, and each scan stops at the first
    // shallower node, leaving the parent's subtree. Example: depths [0, 1 peg, 1 selected, 1 peg]
    // with node 2 gives 1. Depths [0 peg, 1 selected, 1] give -1, because the shallower peg is the
    // parent.
    const int32_t depth = order.GetNodeDepth(node);
    auto pegAt = [&](int32_t n) {
        const AS_DopeSheetLevelObj* level = order.GetNodeLevel(n);
        return order.GetNodeDepth(n) == depth && level && level->GetKind() == kAS_PegKind;
    };
    // The scan above runs first, so a peg above wins even when one below is nearer.
    for (int32_t n = node - 1; n >= 0 && order.GetNodeDepth(n) >= depth; --n)
        if (pegAt(n))
            return n;
    for (int32_t n = node + 1; n < order.GetNodeCount() && order.GetNodeDepth(n) >= depth; ++n)
        if (pegAt(n))
            return n;
    return -1;
}

// False with no set, no history or a failed Execute; callers move the current cell only on true.
// The title names the undo step.
bool run(CAnimationSetObj* set, UT_Command& command, const char* title)
{
    UT_UndoRedoManager* history = set ? set->GetCommandHistory() : nullptr;
    return history && history->Execute(command, title);
}

} // namespace ElementCommandResponderParts


// Each lambda ignores the menu item and captures this. A null set is allowed: no action reaches
// the history without one.
ElementCommandResponder::ElementCommandResponder(CAnimationSetObj* animationSet)
    : BaseResponder(true), m_animationSet(animationSet)
{
    addAction("onNewDrawing:", [this](NSValidatedUserInterfaceItem*) { newDrawing(); });
    addAction("onDuplicateDrawing:", [this](NSValidatedUserInterfaceItem*) { duplicateDrawing(); });
    addAction("onDeleteDrawing:", [this](NSValidatedUserInterfaceItem*) { deleteDrawing(); });
    addAction("onNewPeg:", [this](NSValidatedUserInterfaceItem*) { newPeg(); });
    addAction("onAttachToPeg:", [this](NSValidatedUserInterfaceItem*) { attachToPeg(); });
    addAction("onDetachFromPeg:", [this](NSValidatedUserInterfaceItem*) { detachFromPeg(); });
}

// Answers true for every action name, unknown ones included, and leaves those items untouched.
bool ElementCommandResponder::validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action)
{
    AS_DopeSheetCellIterator cells;
    int32_t node = -1;
    if (action == "onNewDrawing:") {
        cmdui->Enable(ElementCommandResponderParts::drawingCell(cells));
    } else if (action == "onDuplicateDrawing:" || action == "onDeleteDrawing:") {
        // Duplicate and delete need a drawing in the cell, not only a cell on a vector level.
        cmdui->Enable(ElementCommandResponderParts::drawingCell(cells) && cells.GetDrawing());
    } else if (action == "onNewPeg:") {
        cmdui->Enable(m_animationSet && m_animationSet->GetCurrentScene());
    } else if (action == "onAttachToPeg:") {
        const AS_SPCompositionOrder* order = ElementCommandResponderParts::selectedNode(m_animationSet, node);
        // Attach needs a peg sibling, and detach needs the selected node to have a parent.
        cmdui->Enable(order && ElementCommandResponderParts::siblingPeg(*order, node) >= 0);
    } else if (action == "onDetachFromPeg:") {
        const AS_SPCompositionOrder* order = ElementCommandResponderParts::selectedNode(m_animationSet, node);
        cmdui->Enable(order && order->GetParentNode(node) >= 0);
    }
    return true;
}

void ElementCommandResponder::newDrawing()
{
    AS_DopeSheetCellIterator cells;
    if (!ElementCommandResponderParts::drawingCell(cells))
        return;
    // After the drawing shown, or into the empty cell itself.
    const int32_t frame = cells.GetFrame() + (cells.GetDrawing() ? 1 : 0);
    cells.SetCell(frame, cells.GetLevelPosition());
    DC_CreateCellsCommand command(m_animationSet, 1, 1, 1, cells, DS_CellRange(), 0, cells.GetScene()->GetSceneId());
    // The current cell moves only after the command ran; the local iterator alone was moved
    // before.
    if (ElementCommandResponderParts::run(m_animationSet, command, "New Drawing"))
        ElementCommandResponderParts::showFrame(m_animationSet, frame);
}

void ElementCommandResponder::duplicateDrawing()
{
    AS_DopeSheetCellIterator cells;
    if (!ElementCommandResponderParts::drawingCell(cells) || !cells.GetDrawing())
        return;
    // The copy is narrowed to the one current cell before it is written to memory; a null result
    // stops with no history step.
    AS_DopeSheetCellIterator source = cells;
    source.SetRange(source.GetCell(), source.GetCell());
    const std::unique_ptr<CMemFile> copied = DC_WriteCellRange(source);
    if (!copied)
        return;
    // Pasted into its own level, the copy takes a drawing name of its own.
    const int32_t frame = cells.GetFrame() + 1;
    cells.SetCell(frame, cells.GetLevelPosition());
    DS_CellRange insert;
    insert.mode = 1;
    DC_PasteCommand command(m_animationSet, 1, DC_MemFileBytes(*copied), cells, 0, insert, 0,
                            cells.GetScene()->GetSceneId());
    if (ElementCommandResponderParts::run(m_animationSet, command, "Duplicate Drawing"))
        ElementCommandResponderParts::showFrame(m_animationSet, frame);
}

void ElementCommandResponder::deleteDrawing()
{
    AS_DopeSheetCellIterator cells;
    if (!ElementCommandResponderParts::drawingCell(cells) || !cells.GetDrawing())
        return;
    // The current cell is left where it was, because no showFrame follows.
    DC_RemoveDrawingCommand command(m_animationSet, 1, cells, 0, cells.GetScene()->GetSceneId());
    ElementCommandResponderParts::run(m_animationSet, command, "Delete Drawing");
}

void ElementCommandResponder::newPeg()
{
    CDopeSheetObj* scene = m_animationSet ? m_animationSet->GetCurrentScene() : nullptr;
    if (!scene)
        return;
    // The peg spans the scene, and an empty scene still gets one frame.
    const int32_t length = std::max(AS_GetCurrentCell().GetSceneLength(), int32_t(1));
    DC_CreateLevelCommand command(m_animationSet, 1, 1, UT_String("Peg"), kAS_PegKind, 0, length, 1,
                                  scene->GetSceneId());
    if (!ElementCommandResponderParts::run(m_animationSet, command, "New Peg"))
        return;
    // Ids are read from the command after it ran. The first one found is selected and observers
    // are told; with none, the selection is kept.
    std::vector<int32_t> ids;
    command.AppendCreatedLevelIds(ids);
    if (AS_DopeSheetLevelObj* peg = ids.empty() ? nullptr : scene->FindLevel(ids.front())) {
        SP_SelectionMgrObservable::Instance().Select(peg);
        SP_SelectionMgrObservable::Instance().NotifyObservers({});
    }
}

void ElementCommandResponder::attachToPeg()
{
    int32_t node = -1;
    AS_SPCompositionOrder* order = ElementCommandResponderParts::selectedNode(m_animationSet, node);
    // With no order there is no peg, so the early return covers both cases.
    const int32_t peg = order ? ElementCommandResponderParts::siblingPeg(*order, node) : -1;
    if (peg < 0)
        return;
    // The set and its current scene are non-null here, because selectedNode returned an order only
    // through them.
    DC_ReparentLevelCommand command(m_animationSet, 1, order->GetNodeKey(node), order->GetNodeKey(peg),
                                    m_animationSet->GetCurrentScene()->GetSceneId());
    ElementCommandResponderParts::run(m_animationSet, command, "Attach to Peg");
}

void ElementCommandResponder::detachFromPeg()
{
    int32_t node = -1;
    AS_SPCompositionOrder* order = ElementCommandResponderParts::selectedNode(m_animationSet, node);
    const int32_t parent = order ? order->GetParentNode(node) : -1;
    if (parent < 0)
        return;
    // The node moves up one level. Example: a node under a top-level peg has grandparent -1 and is
    // given parent key -1.
    const int32_t grandparent = order->GetParentNode(parent);
    DC_ReparentLevelCommand command(m_animationSet, 1, order->GetNodeKey(node),
                                    grandparent < 0 ? -1 : order->GetNodeKey(grandparent),
                                    m_animationSet->GetCurrentScene()->GetSceneId());
    ElementCommandResponderParts::run(m_animationSet, command, "Detach from Peg");
}
