/*
 * Implements the template browser's drag-and-drop engine for both directions. As drop receiver it
 * decides the offered operation while the pointer moves, then adds the dropped object to the
 * catalog under the pointer through a TB_NewNodeCommand. As drag source, BeginDrag opens a group
 * in the open project's history and EndDrag closes it; a move also adds a TB_DeleteNodeCommand for
 * the original entry. The last-drop result, set by PerformDrop or reset on refusal, is what
 * EndDrag reads to tell a move from a copy. State from BeginDrag lives in the members until
 * EndDrag clears it.
 */
#include "Browser/TB_BrowserImpl.h"

#include "Bridges/TB_Bridges.h"
#include "Commands/TB_DeleteNodeCommand.h"
#include "Commands/TB_NewNodeCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Descriptors/DD_DragObject.h"
#include "Descriptors/DD_DragObjectDescriptorList.h"
#include "Drop/DD_DragMessage.h"
#include "Drop/DD_DragSource.h"
#include "Drop/DD_LastDropResult.h"
#include "FileUtils/UT_FileUtils.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Interface/MessagePanel.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Nodes/TB_CatalogNode.h"
#include "Nodes/TB_DragParts.h"
#include "Shell/UT_ShellHooks.h"

namespace {

// The open project's history; none when no project is open.
UT_UndoRedoManager* TB_OpenHistory()
{
    return gCurrentAnimationSet ? UT_AnimationSet_commandHistory(gCurrentAnimationSet) : nullptr;
}

// The mode and scene of the moment, for the commands made now.
struct TB_EditContext {
    int32_t scenePlanning;
    int32_t sceneID;
};

// Only reached after the history check, so a project is open: scenePlanning is 0 in drawing mode
// and 1 in any other mode.
TB_EditContext TB_CurrentContext()
{
    return {UT_Shell_currentMode() == kUT_DrawingMode ? 0 : 1, UT_AnimationSet_currentSceneID(gCurrentAnimationSet)};
}

bool TB_Refuse()
{
    // The drag's source must not take a refused drop for a move.
    DD_ResetLastDropResult();
    // Answers false so that callers can return the refusal directly.
    return false;
}

} // namespace

TB_BrowserImpl::TB_BrowserImpl(void* view, DD_ZarvonixDDSource* dragSource) : m_view(view), m_dragSource(dragSource)
{
    // The five level kinds, the level list and four file kinds; the base receiver's CanAccept
    // judges descriptors against these types.
    AddAcceptedType(&DD_DragVectorLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragBitmapLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragSoundLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragPegLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragCameraLevelDescriptor::GetClassType());
    AddAcceptedType(&DD_DragLevelDescriptorList::GetClassType());
    AddAcceptedType(&DD_DragTemplateFileDescriptor::GetClassType());
    AddAcceptedType(&DD_DragSoundFileDescriptor::GetClassType());
    AddAcceptedType(&DD_DragImageFileDescriptor::GetClassType());
    AddAcceptedType(&DD_DragMovieFileDescriptor::GetClassType());
}

TB_BrowserImpl::~TB_BrowserImpl()
{
    // A drag still running when the view goes records nothing half made.
    if (m_groupHistory && m_groupHistory == TB_OpenHistory())
        m_groupHistory->CancelGroup();
}

// Takes ownership and deletes any object held before; null just frees it.
void TB_BrowserImpl::SetDragObject(DD_DragObject* dragObject) { m_dragObject.reset(dragObject); }

int TB_BrowserImpl::CanAccept(const DD_DragObjectDescriptor* descriptor)
{
    if (!descriptor)
        return 0;
    const DD_DragObjectDescriptor* levels = nullptr;
    const DD_DragObjectDescriptor* file = nullptr;
    // A mixed list is judged by its first level list, else by its first file: [file, levels] is
    // judged by the levels.
    if (dynamic_cast<const DD_DragLevelDescriptorList*>(descriptor)) {
        levels = descriptor;
    } else if (const auto* list = dynamic_cast<const DD_DragObjectDescriptorList*>(descriptor)) {
        for (int32_t i = 0; i < list->GetCount(); ++i) {
            const DD_DragObjectDescriptor* element = list->GetAt(i);
            if (!levels && dynamic_cast<const DD_DragLevelDescriptorList*>(element))
                levels = element;
            else if (!file && dynamic_cast<const DD_DragFileDescriptor*>(element))
                file = element;
        }
    } else if (dynamic_cast<const DD_DragFileDescriptor*>(descriptor)) {
        file = descriptor;
    }
    const DD_DragObjectDescriptor* judged = levels ? levels : file ? file : descriptor;
    // Only an answer of exactly 1 from the base receiver counts as acceptance.
    return DD_DropReceiver::CanAccept(judged) == 1 ? 1 : 0;
}

DS_CellRange TB_BrowserImpl::DragEntered(const DD_DragMessage& message, DD_DragObjectDescriptor*)
{
    // On entry the pointer is taken as not being over a catalog, so the browser's own entries are
    // offered no move until the first update.
    return DropOperation(message, false);
}

DS_CellRange TB_BrowserImpl::DragUpdated(const DD_DragMessage& message, DD_DragObjectDescriptor*)
{
    // Always asked: it also selects the cell under the pointer and scrolls.
    const bool overCatalog = CatalogAtPoint(message.x, message.y) != nullptr;
    return DropOperation(message, overCatalog);
}

// Our own entries move onto a catalog and are copied with Alt; entries from
// elsewhere are copied, and moved with Alt. Nothing is offered without a
// project's history to record the edit in.
DS_CellRange TB_BrowserImpl::DropOperation(const DD_DragMessage& message, bool overCatalog) const
{
    DS_CellRange result;
    if (!TB_OpenHistory())
        return result;
    // Example: an own entry over a template, with no Alt, gets an empty result, so nothing is
    // offered.
    if (m_draggingFromHere) {
        if (message.altKey)
            result.copy = 1;
        else if (overCatalog)
            result.move = 1;
    } else if (message.altKey) {
        result.move = 1;
    } else {
        result.copy = 1;
    }
    return result;
}

TB_CatalogNode* TB_BrowserImpl::CatalogAtPoint(int x, int y)
{
    // Uses the drag-point lookup, which also selects and scrolls; null when the node there is not
    // a catalog.
    return dynamic_cast<TB_CatalogNode*>(TB_Browser_nodeAtDragPoint(m_view, x, y));
}

bool TB_BrowserImpl::PerformDrop(const DD_DragMessage& message, const DS_CellRange& result, DD_DragObject* dragObject)
{
    UT_UndoRedoManager* history = TB_OpenHistory();
    if (!history || !dragObject)
        return TB_Refuse();
    TB_Node* node = TB_Browser_nodeAtPoint(m_view, message.x, message.y);
    if (!node)
        return TB_Refuse();
    // Dropping onto an entry adds to the catalog holding it.
    auto* target = dynamic_cast<TB_CatalogNode*>(node);
    if (!target)
        target = dynamic_cast<TB_CatalogNode*>(node->GetParent());
    if (!target || (!result.copy && !result.move))
        return TB_Refuse();
    TB_Node* root = target->GetRoot();
    const UT_String catalogPath = target->GetPath();
    const bool move = result.move != 0;

    UT_String base;
    bool alreadyThere = false;
    // The extension is the answer, and the base name comes back through `base`.
    const UT_String extension = target->SuggestName(base, *dragObject, move, &alreadyThere);
    // Moving a file into the folder it is in, or nothing the library keeps.
    if (alreadyThere || base.IsEmpty())
        return TB_Refuse();
    const UT_String unique = target->MakeUniqueName(base, extension);
    // Only a move from within the browser asks first, since that drop replaces the original under
    // a different name; any answer other than 1 cancels it.
    if (m_draggingFromHere && move && unique != base) {
        const int answer = MessagePanel_runAlert(nullptr, "IDS_TEMPLATE_NAME_EXISTS", "OKButton", "CancelButton",
                                                 nullptr, {unique.str()});
        if (answer != 1)
            return TB_Refuse();
    }
    const UT_String fileName = unique + extension;

    // A deferred catalog is not looked at on disk; the scan's read-only mark
    // of its folder stands for it.
    const bool deferred = target->IsDeferred();
    const UT_String folder = target->GetDiskPath();
    // Any non-zero access answer refuses, as does a deferred catalog marked read-only.
    if (!UT_CanCreateInFolder(folder, deferred) || UT_CheckFileAccess(folder, deferred) != 0 ||
        (deferred && target->IsReadOnly())) {
        MessagePanel_runAlert("IDS_ERROR", "IDS_OPERATION_ERROR", "OKButton", nullptr, nullptr, {fileName.str()});
        return TB_Refuse();
    }

    const TB_EditContext context = TB_CurrentContext();
    // The command is built from the catalog's path and root, not from the node, and carries the
    // current mode and scene for its undo.
    TB_NewNodeCommand command(*dragObject, catalogPath, fileName, root, context.scenePlanning, context.sceneID);
    if (!command.HasSnapshot()) {
        // A dropped template that is damaged, or a file that cannot be read.
        const TB_DragParts parts = TB_DragParts::Find(*dragObject);
        const UT_String shown = parts.file ? parts.file->GetPath().GetLastPathComponent() : fileName;
        MessagePanel_runCriticalAlert("IDS_ERROR", "IDS_FILE_IS_CORRUPTED", "OKButton", nullptr, nullptr,
                                      {shown.str()});
        return TB_Refuse();
    }
    if (!command.CanExecute())
        return TB_Refuse();
    // Execution answers the inverse command; only that inverse goes into the history.
    std::unique_ptr<UT_Command> inverse = command.Execute();
    if (!inverse)
        return TB_Refuse();
    history->AddUndo(std::move(inverse), "Add to catalog");
    // A move within the browser is not selected; a copy or a foreign drop selects the new entry
    // and starts editing its name.
    if (!m_draggingFromHere || result.copy)
        TB_Browser_selectNodeNamed(m_view, fileName, true);
    // Recorded so that the drag source's EndDrag can see whether the drop was a move.
    DD_SetLastDropResult(result);
    return true;
}

int TB_BrowserImpl::BeginDrag(TB_Node* node)
{
    // State of any earlier drag is cleared before anything can fail.
    m_dragFailed = 0;
    DD_ResetLastDropResult();
    if (!node)
        return 0;
    // Catalogs are let through without a group or a drag object, so EndDrag finds no history and
    // records nothing.
    if (dynamic_cast<TB_CatalogNode*>(node))
        return 1;
    UT_UndoRedoManager* history = TB_OpenHistory();
    if (!history)
        return 0;
    // Kept before the drag starts: the tree may change under a drop, and EndDrag finds the entry
    // again by root and path.
    m_draggedRoot = node->GetRoot();
    m_draggedPath = node->GetPath();
    m_draggedName = node->GetName();
    // The group is opened before the drag object is made, so that everything the drop records
    // joins the same history entry.
    history->BeginGroup();
    m_groupHistory = history;

    DD_DragObject* dragObject = nullptr;
    try {
        dragObject = node->MakeDragObject();
    } catch (...) {
        // A file that is no longer a valid template, or cannot be read.
        dragObject = nullptr;
    }
    SetDragObject(dragObject);
    if (!m_dragObject) {
        m_dragFailed = 1;
    } else {
        m_draggingFromHere = 1;
        if (m_dragSource)
            DD_DragSource().StartDrag(m_dragSource, DS_CellRange(1, 1, 0), m_dragObject.get(), true);
    }
    if (m_dragFailed) {
        // No drag runs: the group goes now, not only when the view ends it.
        m_groupHistory->CancelGroup();
        m_groupHistory = nullptr;
        MessagePanel_runCriticalAlert("IDS_ERROR", "IDS_FILE_IS_CORRUPTED", "OKButton", nullptr, nullptr,
                                      {m_draggedName.str()});
        return 0;
    }
    return 1;
}

void TB_BrowserImpl::EndDrag()
{
    // Reset by a refused drop, so a failed drop never deletes the original.
    DS_CellRange result = DD_GetLastDropResult();
    // Only the history whose group this drag opened, and only while that
    // project is still the open one.
    UT_UndoRedoManager* history = m_groupHistory && m_groupHistory == TB_OpenHistory() ? m_groupHistory : nullptr;
    auto* root = dynamic_cast<TB_CatalogNode*>(m_draggedRoot);
    if (!m_dragFailed && result.move && history && root) {
        if (TB_Node* node = root->FindNodeByPath(m_draggedPath)) {
            const int access = UT_CheckFileAccess(node->GetDiskPath(), node->IsDeferred());
            // An access answer of 1 or a read-only entry keeps the original, and the operation is
            // reported as a copy.
            if (access == 1 || node->IsReadOnly()) {
                MessagePanel_runAlert("IDS_ERROR", "IDS_CANT_MOVE_FILE", "OKButton", nullptr, nullptr,
                                      {node->GetName().str()});
                result.copy = 1;
                result.move = 0;
            }
            if (result.move) {
                const TB_EditContext context = TB_CurrentContext();
                TB_DeleteNodeCommand command(*node, root, context.scenePlanning, context.sceneID);
                if (command.CanExecute())
                    if (std::unique_ptr<UT_Command> inverse = command.Execute())
                        history->AddUndo(std::move(inverse), "DeleteTemplate");
            }
        }
    }
    if (history) {
        // Copy takes precedence, so a move that was turned into a copy above is named "Copy"; no
        // operation cancels the group.
        if (result.copy)
            history->EndGroup("Copy");
        else if (result.move)
            history->EndGroup("Move");
        else if (result.link)
            history->EndGroup("Link");
        else
            history->CancelGroup();
    }
    // Every drag member is reset, and the drag object is freed, so the next BeginDrag starts
    // clean.
    m_groupHistory = nullptr;
    m_draggedRoot = nullptr;
    m_draggedPath = UT_String();
    m_draggedName = UT_String();
    m_draggingFromHere = 0;
    SetDragObject(nullptr);
}

TB_BrowserImpl* TB_BrowserImpl_create(void* view, DD_ZarvonixDDSource* dragSource)
{
    return new TB_BrowserImpl(view, dragSource);
}

void TB_BrowserImpl_delete(TB_BrowserImpl* engine) { delete engine; }

// A null engine refuses the drag; endDrag below ignores one.
int TB_BrowserImpl_beginDrag(TB_BrowserImpl* engine, TB_Node* node) { return engine ? engine->BeginDrag(node) : 0; }

void TB_BrowserImpl_endDrag(TB_BrowserImpl* engine)
{
    if (engine)
        engine->EndDrag();
}
