/*
 * Bridge functions for the template browser window. They create and delete frames, reach the
 * library roots and their children, supply column texts and icons, and ask the user to confirm
 * changes to read-only items. Rename, delete, new catalog and import each build a command. The
 * command's Execute, or DoRename for a rename, returns an inverse, which is recorded in the
 * current animation set's history under a title. Without a history, or without a catalog where one
 * is needed, these edits do nothing.
 */
#include "Window/TB_WindowOperations.h"

#include "Archive/DB_Exception.h"
#include "Bridges/TB_Bridges.h"
#include "Commands/TB_DeleteNodeCommand.h"
#include "Commands/TB_NewNodeCommand.h"
#include "Commands/TB_RenameNodeCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "FileUtils/UT_DragFileUtils.h"
#include "FileUtils/UT_FileUtils.h"
#include "Images/NSImages.h"
#include "Interface/MessagePanel.h"
#include "Manager/TB_Frame.h"
#include "Manager/TB_TemplateMgr.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_ImageFileNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "Shell/UT_ShellHooks.h"
#include "Text/ByteSizeText.h"
#include "Thumbnails/TB_ThumbnailComposer.h"

#include <memory>

namespace {

// Name and path limits are counted in bytes of the string's str(); the path check adds the parent
// path and the name without a separator.
constexpr size_t kMaxNameBytes = 255;
constexpr size_t kMaxPathBytes = 1024;
// Image files up to 1 MiB are loaded whole as their large icon; larger ones get a composed
// thumbnail instead.
constexpr uint32_t kMaxImageIconBytes = 1048576;

// The open project's history, and the mode and scene an edit is made in.
struct EditPlace {
    UT_UndoRedoManager* history = nullptr;
    int32_t scenePlanning = 1;
    int32_t sceneID = -1;
};

EditPlace CurrentPlace()
{
    EditPlace place;
    place.history = UT_AnimationSet_commandHistory(gCurrentAnimationSet);
    // The drawing mode counts as 0; every other mode counts as scene planning, 1.
    place.scenePlanning = UT_Shell_currentMode() == kUT_DrawingMode ? 0 : 1;
    place.sceneID = UT_AnimationSet_currentSceneID(gCurrentAnimationSet);
    return place;
}

void RefuseRename(const char* message, std::vector<FormatArgument> arguments = {})
{
    MessagePanel_runCriticalAlert("IDS_RENAME_ERROR", message, "OKButton", nullptr, nullptr, arguments);
}

const char* ImportTitle(int kind)
{
    // File kinds 1 to 4 are template, image, movie and sound; any other kind gets the generic
    // title.
    switch (kind) {
    case 1: return "ImportTemplate";
    case 2: return "ImportImage";
    case 3: return "ImportMovie";
    case 4: return "ImportSound";
    default: return "IDS_Import";
    }
}

// Runs the command and records its inverse; false when it left none.
bool ExecuteAndRecord(UT_Command& command, UT_UndoRedoManager& history, const char* title)
{
    std::unique_ptr<UT_Command> inverse = command.Execute();
    // A command that leaves no inverse cannot be undone, so nothing goes into the history.
    if (!inverse)
        return false;
    history.AddUndo(std::move(inverse), title);
    return true;
}

} // namespace

TB_Frame* TB_Frame_create(void* controller) { return new TB_Frame(controller); }

void TB_Frame_delete(TB_Frame* frame) { delete frame; }

TB_CatalogNode* TB_TemplateMgr_root(int index)
{
    TB_TemplateMgr& manager = TB_TemplateMgr::Instance();
    TB_CatalogNode* local = manager.GetLocalRoot();
    TB_CatalogNode* global = manager.GetGlobalRoot();
    switch (index) {
    // Each index prefers its own root and falls back to the other one. With only the global root,
    // the count is 1 and index 0 returns that global root.
    case 0: return local ? local : global;
    case 1: return global ? global : local;
    default: return nullptr;
    }
}

int TB_TemplateMgr_rootCount()
{
    TB_TemplateMgr& manager = TB_TemplateMgr::Instance();
    return (manager.GetLocalRoot() ? 1 : 0) + (manager.GetGlobalRoot() ? 1 : 0);
}

bool TB_Node_isCatalog(const TB_Node* node) { return dynamic_cast<const TB_CatalogNode*>(node) != nullptr; }

bool TB_Node_isTemplate(const TB_Node* node) { return dynamic_cast<const TB_ZarvonixTemplate*>(node) != nullptr; }

int32_t TB_Node_childCount(TB_Node* catalog)
{
    auto* folder = dynamic_cast<TB_CatalogNode*>(catalog);
    return folder ? folder->GetChildCount() : 0;
}

TB_Node* TB_Node_childAt(TB_Node* catalog, int32_t index)
{
    auto* folder = dynamic_cast<TB_CatalogNode*>(catalog);
    // Out-of-range indices and non-catalog nodes give null instead of failing.
    return folder && index >= 0 && index < folder->GetChildCount() ? folder->GetChildAt(index) : nullptr;
}

UT_String TB_Node_fileName(const TB_Node* node) { return node->GetName(); }

UT_String TB_Node_diskName(const TB_Node* node) { return node->GetDiskName(); }

UT_String TB_Node_path(const TB_Node* node) { return node->GetPath(); }

UT_String TB_Node_diskPath(const TB_Node* node) { return node->GetDiskPath(); }

TB_Date TB_Node_modificationDate(const TB_Node* node) { return node->GetDate(); }

std::optional<UT_String> TB_Node_columnText(const TB_Node* node, int index)
{
    switch (index) {
    case 0: return node->GetName();
    case 1: return node->GetTypeText();
    // Only templates have a version; every other node shows an empty cell.
    case 2: return TB_Node_isTemplate(node) ? node->GetVersion() : UT_String();
    case 3: return node->GetArtist();
    case 4: return node->GetCopyright();
    case 5: return TB_Bridges_formatDate(UT_String::Localized("DATE_FORMAT"), node->GetDate());
    case 6:
        // A catalog shows a fixed localized text instead of a byte size.
        if (TB_Node_isCatalog(node))
            return UT_String::Localized("CATALOG_SIZE_FORMAT");
        return CString_byteSizeString(node->GetSize(), kCString_StandardByteSizeOptions, true).value_or(UT_String());
    case 7: return node->GetExtension();
    // An index past the last column returns no value, which tells the caller that the columns have
    // ended.
    default: return std::nullopt;
    }
}

NSImageRef TB_Node_icon(TB_Node* node, bool small)
{
    if (small)
        return node->GetIcon();
    // An image file too large, or one that cannot be loaded, falls through to the composed
    // thumbnail.
    if (dynamic_cast<TB_ImageFileNode*>(node) && node->GetSize() <= kMaxImageIconBytes)
        if (NSImageRef image = NSImageRef_imageWithContentsOfFile(node->GetDiskPath().c_str()))
            return image;
    auto* templ = dynamic_cast<TB_ZarvonixTemplate*>(node);
    TB_ThumbnailComposer composer(node->GetDiskPath(), node);
    NSImageRef image = NSImageRef_imageWithSize(TB_ThumbnailComposer::kThumbnailSize,
                                                TB_ThumbnailComposer::kThumbnailSize);
    // The store is passed without detaching it, so a template not yet written is analysed from
    // memory. The caller receives the new image.
    composer.Compose(false, image, templ ? templ->GetDataStore(false) : nullptr);
    return image;
}

bool TB_Node_confirmChange(TB_Node* node, const char* messageKey)
{
    if (!node)
        return false;
    // A read-only node counts as access level 1 without asking the disk.
    const int access = node->IsReadOnly() ? 1 : UT_CheckFileAccess(node->GetPath(), node->IsDeferred());
    if (access == 0)
        return true;
    const std::vector<FormatArgument> name = {node->GetName().str()};
    // Level 1 asks the user, and the change goes ahead only when the panel returns 1. Any level
    // other than 0 or 1 is an error and refuses the change.
    if (access == 1)
        return MessagePanel_runInformationalAlert("IDS_Confirmation", messageKey, "OKButton", "CancelButton", nullptr,
                                                  name) == 1;
    MessagePanel_runCriticalAlert("IDS_ERROR", "IDS_OPERATION_ERROR", "OKButton", nullptr, nullptr, name);
    return false;
}

bool TB_Node_mayRename(TB_Node* node)
{
    return TB_Node_confirmChange(node, TB_Node_isCatalog(node) ? "IDS_RENAME_READ_ONLY_CATALOG"
                                                               : "IDS_RENAME_READ_ONLY_FILE");
}

UT_String TB_Node_nameKeepingExtension(const TB_Node* node, const UT_String& text)
{
    // Catalogs, empty text and nodes without an extension keep the text as typed.
    if (!node || TB_Node_isCatalog(node) || text.IsEmpty())
        return text;
    const UT_String own = node->GetExtension();
    if (own.IsEmpty())
        return text;
    const UT_String typed = TB_Node::ExtensionOf(text);
    // For a node with extension "zvx", typing "run" gives "run.zvx", while "run.ZVX" is kept as
    // typed because extensions compare without regard to case.
    const UT_String name = !typed.IsEmpty() && typed.CompareNoCase(own) == 0 ? text : text + "." + own;
    return name.CompareNoCase(node->GetName()) == 0 ? text : name;
}

bool TB_Node_rename(TB_Node* node, const UT_String& name, bool refresh)
{
    const EditPlace place = CurrentPlace();
    auto* parent = node ? dynamic_cast<TB_CatalogNode*>(node->GetParent()) : nullptr;
    // A root node has no parent catalog and cannot be renamed. A name equal to the current one
    // apart from case is refused silently.
    if (!parent || !place.history || name.CompareNoCase(node->GetName()) == 0)
        return false;
    if (name.IsEmpty()) {
        RefuseRename("IDS_NEED_FILENAME");
        return false;
    }
    if (name.str().size() > kMaxNameBytes) {
        RefuseRename("IDS_FILENAME_TOO_LONG", {static_cast<int>(kMaxNameBytes)});
        return false;
    }
    if (parent->GetPath().str().size() + name.str().size() > kMaxPathBytes) {
        RefuseRename("IDS_PATH_TOO_LONG", {static_cast<int>(kMaxPathBytes)});
        return false;
    }
    // Before the disk is asked about it: ".." or "a/b" name another place.
    if (!TB_Node::IsAcceptableName(name)) {
        RefuseRename("IDS_RENAME_BAD_NAME", {name.str()});
        return false;
    }
    if (parent->IsNameTaken(name, UT_String())) {
        RefuseRename("IDS_NAME_ALREADY_IN_USE", {name.str()});
        return false;
    }
    // The command finds the node through its root and its path, not through the pointer.
    TB_RenameNodeCommand command(node->GetRoot(), node->GetPath(), name, place.scenePlanning, place.sceneID);
    std::unique_ptr<UT_Command> inverse = command.DoRename(refresh);
    if (!inverse)
        return false;
    place.history->AddUndo(std::move(inverse), "Rename");
    return true;
}

void TB_Node_delete(TB_Node* node)
{
    const EditPlace place = CurrentPlace();
    // A root node cannot be deleted.
    if (!node || !place.history || !node->GetParent())
        return;
    if (!TB_Node_confirmChange(node, TB_Node_isCatalog(node) ? "IDS_DELETE_READ_ONLY_CATALOG"
                                                             : "IDS_DELETE_READ_ONLY_FILE"))
        return;
    TB_DeleteNodeCommand command(*node, node->GetRoot(), place.scenePlanning, place.sceneID);
    ExecuteAndRecord(command, *place.history, "Delete");
}

std::optional<UT_String> TB_Node_newCatalog(TB_Node* catalog)
{
    const EditPlace place = CurrentPlace();
    auto* folder = dynamic_cast<TB_CatalogNode*>(catalog);
    if (!folder || !place.history || !TB_Node_confirmChange(folder, "IDS_CREATE_READ_ONLY_CATALOG"))
        return std::nullopt;
    // The returned name lets the caller find the new catalog.
    const UT_String name = folder->MakeUniqueName(UT_String::Localized("New_Catalog"), UT_String());
    const TB_CatalogNode made(folder, name, TB_Date::Now(), true);
    TB_NewNodeCommand command(made, folder->GetPath(), folder->GetRoot(), place.scenePlanning, place.sceneID);
    if (!ExecuteAndRecord(command, *place.history, "NewCatalog"))
        return std::nullopt;
    return name;
}

void TB_Node_importFile(TB_Node* target, const UT_String& filePath)
{
    const EditPlace place = CurrentPlace();
    auto* folder = dynamic_cast<TB_CatalogNode*>(target);
    if (!folder || !place.history)
        return;
    // The kind is judged from the file name alone. It chooses the importer and the undo title.
    const int kind = UT_GetFileKind(filePath.GetLastPathComponent());
    std::unique_ptr<TB_Node> node;
    try {
        // The imported node is freed at the end of this function. The command gets it only by
        // reference.
        node.reset(folder->ImportFile(filePath, kind));
    } catch (const DB_Exception& error) {
        // Told here, so that the window goes on with its next file.
        MessagePanel_runCriticalAlertWithMessage(UT_String::Localized("IDS_IMPORT_ERROR").str(),
                                                 error.GetMessage().str(), "OKButton");
        return;
    }
    if (!node)
        return;
    TB_NewNodeCommand command(*node, folder->GetPath(), folder->GetRoot(), place.scenePlanning, place.sceneID);
    ExecuteAndRecord(command, *place.history, ImportTitle(kind));
}
