#include "Nodes/TB_CatalogNode.h"

#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_ClassIds.h"
#include "Archive/DB_Exception.h"
#include "Descriptors/DD_DragObject.h"
#include "Files/CFileException.h"
#include "Interface/MessagePanel.h"
#include "Bridges/TB_Bridges.h"
#include "FileManager/NSFileManagerRef.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Files/DD_FileDescriptorFactory.h"
#include "FileUtils/UT_FileUtils.h"
#include "Files/TB_FileCommit.h"
#include "Files/DD_DragFile.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_DragParts.h"
#include "Nodes/TB_ImageFileNode.h"
#include "Nodes/TB_MovieFileNode.h"
#include "Nodes/TB_SoundFileNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"
#include "Store/DD_DragDataStore.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>
#include <unordered_set>

namespace {

// Catalogs nest catalogs: a damaged snapshot must not recurse without end.
constexpr int kMaxStoredDepth = 256;
thread_local int storedDepth = 0;

struct DepthGuard {
    explicit DepthGuard(DB_Archive& archive)
    {
        if (++storedDepth > kMaxStoredDepth) {
            --storedDepth;
            archive.ThrowUnexpectedData();
        }
    }
    ~DepthGuard() { --storedDepth; }
};

// Only the library's own node classes may be created from a snapshot.
bool IsNodeClass(const CPersistentTypeBase* type)
{
    const uint16_t ids[] = {DB_ClassId<TB_CatalogNode>::value,   DB_ClassId<TB_CatalogAliasNode>::value,
                            DB_ClassId<TB_ZarvonixTemplate>::value, DB_ClassId<TB_ImageFileNode>::value,
                            DB_ClassId<TB_MovieFileNode>::value,  DB_ClassId<TB_SoundFileNode>::value};
    return type && std::any_of(std::begin(ids), std::end(ids),
                               [type](uint16_t id) { return CPersistentTypeBase::FindById(id) == type; });
}

// A listing of "/" or of a volume mounted under a system root holds the
// system's own folders, which are no templates.
bool HidesSystemNames(const UT_String& folder)
{
    if (folder == "/")
        return true;
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder.str(), error);
    if (error)
        return false;
    const std::string parent = resolved.parent_path().string();
    const char* roots[] = {"/", "/media", "/mnt", "/run/media", "/Volumes", "/Network/Servers"};
    return std::any_of(std::begin(roots), std::end(roots),
                       [&parent](const char* root) { return UT_String(parent).CompareNoCase(root) == 0; });
}

// Made with its missing parents (a project's "Templates" folder before the
// project folder is there, say); true when a folder stands there after.
bool MakeCatalogFolder(NSFileManagerRef manager, const UT_String& path)
{
    UT_CreateFolders(UT_AddTrailingSlash(path));
    return NSFileManagerRef_createDirectoryAtPath(manager, path.str());
}

bool IsPlainAscii(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string AsciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The names a catalog holds, letter case ignored as CompareNoCase ignores
// it. Names of plain ASCII, the usual case, are looked up without the
// Unicode folding, so a scan does not compare every entry with every name.
class HeldNames {
public:
    void Add(const UT_String& name)
    {
        if (IsPlainAscii(name.str()))
            m_ascii.insert(AsciiLower(name.str()));
        else
            m_other.push_back(name);
    }
    bool Holds(const UT_String& name) const
    {
        const bool ascii = IsPlainAscii(name.str());
        if (ascii && m_ascii.count(AsciiLower(name.str())))
            return true;
        for (const UT_String& other : m_other)
            if (other.CompareNoCase(name) == 0)
                return true;
        // Another script's letters may fold onto plain ones (the Kelvin sign).
        if (!ascii)
            for (const std::string& held : m_ascii)
                if (UT_String(held).CompareNoCase(name) == 0)
                    return true;
        return false;
    }

private:
    std::unordered_set<std::string> m_ascii;
    std::vector<UT_String> m_other;
};

constexpr uint32_t kReadBits = 0444;
constexpr uint32_t kWriteBits = 0222;

// The node for one file of the catalog's folder, or null (a kind the
// library does not show, a damaged template).
TB_Node* NewNodeForFile(TB_CatalogNode* catalog, const UT_String& name, const TB_Date& date, uint64_t size,
                        uint32_t permissions)
{
    const std::unique_ptr<DD_DragFileDescriptor> kind(DD_CreateFileDescriptor(name));
    const auto size32 = static_cast<uint32_t>(size);
    TB_Node* node = nullptr;
    if (dynamic_cast<DD_DragImageFileDescriptor*>(kind.get()))
        node = new TB_ImageFileNode(catalog, name, {}, {}, size32, date, TB_ImageFileNode::TypeText(), false);
    else if (dynamic_cast<DD_DragMovieFileDescriptor*>(kind.get()))
        node = new TB_MovieFileNode(catalog, name, {}, {}, size32, date, TB_MovieFileNode::TypeText(), false);
    else if (dynamic_cast<DD_DragSoundFileDescriptor*>(kind.get()))
        node = new TB_SoundFileNode(catalog, name, {}, {}, size32, date, TB_SoundFileNode::TypeText(), false);
    else if (dynamic_cast<DD_DragTemplateFileDescriptor*>(kind.get())) {
        const TB_ZarvonixTemplate::Info info =
            TB_ZarvonixTemplate::ReadTemplateInfo(TB_Node::JoinPath(catalog->GetDiskPath(), name));
        if (!info.valid)
            return nullptr;
        node = new TB_ZarvonixTemplate(catalog, name, info.artist, info.copyright, info.version, size32, date,
                                       false);
    }
    if (node)
        node->SetReadOnly((permissions & kWriteBits) == 0);
    return node;
}

} // namespace

TB_CatalogNode::TB_CatalogNode(TB_Node* parent, const UT_String& name, const TB_Date& date, bool modified)
    : TB_Node(parent, name, date, UT_String::Localized("Catalog"), modified), m_scanned(modified)
{
}

TB_CatalogNode::~TB_CatalogNode() = default;

void TB_CatalogNode::SaveArray(DB_Archive& archive, const NodeArray& nodes)
{
    archive << static_cast<uint32_t>(nodes.size());
    for (const auto& node : nodes)
        archive.WriteObject(node.get());
}

void TB_CatalogNode::LoadArray(DB_Archive& archive, NodeArray& nodes)
{
    uint32_t count = 0;
    archive >> count;
    // Each entry is at least its class tag.
    archive.CheckCount(count, 2);
    DepthGuard depth(archive);
    NodeArray loaded;
    for (uint32_t i = 0; i < count; ++i) {
        // The class is looked at before anything is created.
        const CPersistentTypeBase* type = archive.ReadClassTag();
        if (!IsNodeClass(type))
            archive.ThrowUnexpectedData();
        std::unique_ptr<TB_Node> node(static_cast<TB_Node*>(type->CreateObject()));
        node->Load(archive);
        loaded.push_back(std::move(node));
    }
    nodes = std::move(loaded);
}

void TB_CatalogNode::Save(DB_Archive& archive) const
{
    SaveArray(archive, m_children);
    SaveArray(archive, m_pendingDeletions);
    TB_Node::Save(archive);
}

void TB_CatalogNode::Load(DB_Archive& archive)
{
    NodeArray children, deletions;
    LoadArray(archive, children);
    LoadArray(archive, deletions);
    TB_Node::Load(archive);
    m_children = std::move(children);
    m_pendingDeletions = std::move(deletions);
}

bool TB_CatalogNode::HasPendingChanges() const
{
    if (TB_Node::HasPendingChanges() || !m_pendingDeletions.empty())
        return true;
    for (const auto& child : m_children)
        if (child->HasPendingChanges())
            return true;
    return false;
}

void TB_CatalogNode::SetParent(TB_Node* parent)
{
    for (const auto& child : m_children)
        child->SetParent(this);
    for (const auto& node : m_pendingDeletions)
        node->SetParent(this);
    TB_Node::SetParent(parent);
}

void TB_CatalogNode::TakeDiskFileOf(const TB_Node& withdrawn)
{
    const auto* other = dynamic_cast<const TB_CatalogNode*>(&withdrawn);
    if (!other)
        return;
    for (const auto& child : m_children)
        for (const auto& theirs : other->m_children)
            if (theirs->GetDiskName() == child->GetDiskName()) {
                child->TakeDiskFileOf(*theirs);
                break;
            }
}

TB_Node* TB_CatalogNode::AddChild(TB_Node* node)
{
    node->SetParent(this);
    const UT_String path = node->GetPath();
    for (const auto& child : m_children)
        if (child->GetPath().CompareNoCase(path) == 0) {
            // One node per name: the one the tree holds stays.
            delete node;
            return child.get();
        }
    m_children.emplace_back(node);
    // An undone deletion: the file it names is the tree's again and must
    // not be deleted (then written back from a snapshot) by the commit.
    const UT_String diskPath = node->GetDiskPath();
    std::erase_if(m_pendingDeletions, [node, &diskPath](const std::unique_ptr<TB_Node>& gone) {
        if (gone->GetDiskPath() != diskPath)
            return false;
        node->TakeDiskFileOf(*gone);
        return true;
    });
    SetModified(true);
    return node;
}

bool TB_CatalogNode::RemoveChild(TB_Node* node)
{
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [node](const std::unique_ptr<TB_Node>& child) { return child.get() == node; });
    if (it == m_children.end())
        return false;
    // What the library lists in a catalog never opened goes with it.
    if (auto* catalog = dynamic_cast<TB_CatalogNode*>(node))
        catalog->ScanTree();
    m_pendingDeletions.push_back(std::move(*it));
    m_children.erase(it);
    SetModified(true);
    return true;
}

TB_CatalogNode* TB_CatalogNode::FindListedCatalog(const UT_String& path) const
{
    for (const auto& child : m_children)
        if (auto* catalog = dynamic_cast<TB_CatalogNode*>(child.get()))
            if (catalog->GetPath().CompareNoCase(path) == 0 && !catalog->HasPendingChanges())
                return catalog;
    return nullptr;
}

void TB_CatalogNode::ForgetListedCatalog(TB_CatalogNode* catalog)
{
    std::erase_if(m_children, [catalog](const std::unique_ptr<TB_Node>& child) { return child.get() == catalog; });
}

void TB_CatalogNode::RemoveAllChildren()
{
    while (!m_children.empty())
        RemoveChild(m_children.front().get());
}

int32_t TB_CatalogNode::GetChildCount()
{
    // Files added or removed outside the program show at the next look: the
    // folder's date tells whether the listing is still the one read.
    Rescan(false);
    return GetLoadedChildCount();
}

void TB_CatalogNode::ScanOnce()
{
    if (!m_scanned)
        Rescan(true);
}

void TB_CatalogNode::ScanTree() { ScanTree(0); }

void TB_CatalogNode::ScanTree(int depth)
{
    ScanOnce();
    // A link's target is not the library's to list (nor to delete), and a
    // tree deeper than a snapshot may hold is not read further.
    if (depth >= kMaxStoredDepth - 1 || TB_IsSymbolicLink(GetDiskPath()))
        return;
    for (const auto& child : m_children)
        if (auto* catalog = dynamic_cast<TB_CatalogNode*>(child.get()))
            catalog->ScanTree(depth + 1);
}

TB_Node* TB_CatalogNode::FindNodeByPath(const UT_String& path)
{
    if (m_children.empty())
        Rescan(false);
    const std::string& wanted = path.str();
    for (const auto& child : m_children) {
        const UT_String childPath = child->GetPath();
        if (childPath.CompareNoCase(path) == 0)
            return child.get();
        // Below the child only when the child's path, in its own letter
        // case, is a whole leading part of the wanted one: a folder that
        // differs only in case is another folder, and so is a longer name.
        const std::string& prefix = childPath.str();
        const bool below = wanted.size() > prefix.size() && wanted[prefix.size()] == '/' &&
                           wanted.compare(0, prefix.size(), prefix) == 0;
        if (below)
            if (auto* catalog = dynamic_cast<TB_CatalogNode*>(child.get()))
                if (TB_Node* found = catalog->FindNodeByPath(path))
                    return found;
    }
    return nullptr;
}

bool TB_CatalogNode::Rename(const UT_String& newName)
{
    if (!IsAcceptableName(newName)) {
        Alert("IDS_RENAME_ERROR", "IDS_RENAME_BAD_NAME");
        return false;
    }
    if (newName.CompareNoCase(GetName()) == 0)
        return false;
    if (!IsDeferred()) {
        if (TB_MoveToFreeName(GetDiskPath(), JoinPath(GetDiskFolder(), newName)) != 0) {
            Alert("IDS_RENAME_ERROR", "IDS_NO_RENAME_CATALOG");
            return false;
        }
        SetDiskName(newName);
    }
    SetName(newName);
    SetModified(true);
    return true;
}

void TB_CatalogNode::CommitDeletions()
{
    // Each removal is built from the disk path, which still names the
    // catalog's old folder while its own rename waits.
    for (const auto& node : m_pendingDeletions)
        node->RemoveFromDisk();
    m_pendingDeletions.clear();
}

void TB_CatalogNode::Commit()
{
    CommitDeletions();
    if (HasPendingChanges()) {
        NSFileManagerRef manager = NSFileManagerRef_defaultManager();
        const UT_String diskPath = GetDiskPath();
        if (IsRenamePending()) {
            const UT_String target = JoinPath(GetDiskFolder(), GetName());
            const bool moved = NSFileManagerRef_fileExistsAtPath(manager, diskPath.str())
                                   ? TB_MoveToFreeName(diskPath, target) == 0
                                   : MakeCatalogFolder(manager, target);
            if (!moved) {
                Alert("IDS_RENAME_ERROR", "IDS_NO_RENAME_CATALOG");
                return;
            }
            SetDiskName(GetName());
        } else if (!NSFileManagerRef_fileExistsAtPath(manager, diskPath.str())) {
            MakeCatalogFolder(manager, diskPath);
        }
    }
    for (const auto& child : m_children)
        child->Commit();
    SetModified(false);
}

void TB_CatalogNode::RemoveFromDisk()
{
    if (!IsDeferred())
        return;
    const UT_String diskPath = GetDiskPath();
    // A link goes as a link: what it points at is not the library's.
    if (!TB_IsSymbolicLink(diskPath)) {
        CommitDeletions();
        for (const auto& child : m_children)
            child->RemoveFromDisk();
    }
    const int error = TB_RemoveEmptyFolder(diskPath);
    if (error == ENOTEMPTY)
        Alert("IDS_DELETE_ERROR", "IDS_CATALOG_KEPT_UNLISTED");
    else if (error)
        Alert("IDS_DELETE_ERROR", "IDS_NO_DELETE_CATALOG");
}

bool TB_CatalogNode::HoldsName(const UT_String& name) const
{
    // The disk name too: a folder renamed in the library is still on disk
    // under its old name until the commit.
    auto holds = [&name](const std::unique_ptr<TB_Node>& node) {
        return node->GetName().CompareNoCase(name) == 0 || node->GetDiskName().CompareNoCase(name) == 0;
    };
    return std::any_of(m_children.begin(), m_children.end(), holds) ||
           std::any_of(m_pendingDeletions.begin(), m_pendingDeletions.end(), holds);
}

bool TB_CatalogNode::IsPendingDeletion(const UT_String& diskPath) const
{
    return std::any_of(m_pendingDeletions.begin(), m_pendingDeletions.end(),
                       [&diskPath](const std::unique_ptr<TB_Node>& node) {
                           return node->GetDiskPath().CompareNoCase(diskPath) == 0;
                       });
}

void TB_CatalogNode::Rescan(bool force)
{
    m_scanned = true;
    const UT_String folder = GetDiskPath();
    TB_FolderEnumeratorRef listing = TB_Bridges_enumerateFolder(folder);
    if (!listing)
        return;
    TB_Date folderDate;
    if (TB_Bridges_folderDate(listing.get(), &folderDate)) {
        if (folderDate != GetDate())
            SetDate(folderDate);
        else if (!m_children.empty() && !force)
            return;
    }
    if (!IsDeferred())
        m_children.clear();
    // The disk names too: a folder renamed in the library is still on disk
    // under its old name until the commit.
    HeldNames held;
    for (const NodeArray* nodes : {&m_children, &m_pendingDeletions})
        for (const auto& node : *nodes) {
            held.Add(node->GetName());
            held.Add(node->GetDiskName());
        }
    const bool hideSystemNames = HidesSystemNames(folder);
    for (;;) {
        TB_Date date;
        bool isFolder = false;
        uint64_t size = 0;
        uint32_t permissions = 0;
        const UT_String name =
            TB_Bridges_nextFolderEntry(listing.get(), &date, &isFolder, &size, &permissions, hideSystemNames);
        if (name.IsEmpty())
            break;
        if ((permissions & kReadBits) == 0 || name.str().front() == '.')
            continue;
        if (IsDeferred() && IsPendingDeletion(JoinPath(folder, name)))
            continue;
        if (held.Holds(name))
            continue;
        if (isFolder) {
            auto* catalog = new TB_CatalogNode(this, name, date, false);
            catalog->SetReadOnly((permissions & kWriteBits) == 0);
            m_children.emplace_back(catalog);
            held.Add(name);
        } else if (TB_Node* node = NewNodeForFile(this, name, date, size, permissions)) {
            m_children.emplace_back(node);
            held.Add(name);
        }
    }
}

TB_Node* TB_CatalogNode::MakeChildForFile(const UT_String& name, const TB_Date& date, uint64_t size,
                                          uint32_t permissions)
{
    if (HoldsName(name))
        return nullptr;
    return NewNodeForFile(this, name, date, size, permissions);
}

UT_String TB_CatalogNode::IncrementName(const UT_String& name)
{
    const std::string& text = name.str();
    const size_t open = text.rfind('(');
    int number = 0;
    int digits = 0;
    if (open != std::string::npos)
        while (open + 1 + digits < text.size() && std::isdigit(static_cast<unsigned char>(text[open + 1 + digits])) &&
               digits < 9)
            number = number * 10 + (text[open + 1 + digits++] - '0');
    if (digits == 0)
        return UT_String(text + " (2)");
    // The character before the parenthesis is the space the numbered form
    // puts there.
    const std::string stem = text.substr(0, open == 0 ? 0 : open - 1);
    return UT_String(stem + " (" + std::to_string(number + 1) + ")");
}

bool TB_CatalogNode::IsNameTakenOnDisk(const UT_String& name) const
{
    const UT_String path = JoinPath(GetDiskPath(), name);
    if (!NSFileManagerRef_fileExistsAtPath(NSFileManagerRef_defaultManager(), path.str()) &&
        !TB_IsSymbolicLink(path))
        return false;
    return std::none_of(m_children.begin(), m_children.end(), [&name](const std::unique_ptr<TB_Node>& child) {
        return child->IsRenamePending() && child->GetDiskName().CompareNoCase(name) == 0;
    });
}

bool TB_CatalogNode::IsNameTaken(const UT_String& base, const UT_String& extension) const
{
    std::string full = base.str();
    const std::string& ext = extension.str();
    const bool endsWithExtension =
        full.size() >= ext.size() && UT_String(full.substr(full.size() - ext.size())).CompareNoCase(extension) == 0;
    if (!ext.empty() && !endsWithExtension)
        full += (ext.front() == '.' ? "" : ".") + ext;
    const UT_String name(full);
    if (std::any_of(m_children.begin(), m_children.end(),
                    [&name](const std::unique_ptr<TB_Node>& child) { return child->GetName().CompareNoCase(name) == 0; }))
        return true;
    // A name waiting for deletion is still the old file's on disk until the
    // commit; a new node of that name could not be written beside it, and
    // an undo of the deletion must find it free: it counts as taken.
    return IsNameTakenOnDisk(name);
}

UT_String TB_CatalogNode::MakeUniqueName(const UT_String& base, const UT_String& extension) const
{
    UT_String candidate = base;
    while (IsNameTaken(candidate, extension))
        candidate = IncrementName(candidate);
    return candidate;
}

TB_Node* TB_CatalogNode::ImportFile(const UT_String& sourcePath, int kind)
{
    struct stat info {};
    if (::stat(sourcePath.c_str(), &info) != 0)
        return nullptr;
    const UT_String fileName = sourcePath.GetLastPathComponent();
    const UT_String extension = ExtensionOf(fileName);
    const std::string& whole = fileName.str();
    const UT_String base(extension.IsEmpty() ? whole : whole.substr(0, whole.size() - extension.str().size() - 1));
    // The whole name must be free: the base alone may already end with the
    // extension's text ("zvx.zvx").
    const auto withExtension = [&extension](const UT_String& stem) {
        return extension.IsEmpty() ? stem : UT_String(stem.str() + "." + extension.str());
    };
    UT_String stem = base;
    while (IsNameTaken(withExtension(stem), UT_String()))
        stem = IncrementName(stem);
    const UT_String name = withExtension(stem);
    const auto refuse = [&name]() -> TB_Node* {
        MessagePanel_runCriticalAlert("IDS_IMPORT_ERROR", "IDS_UNABLE_TO_IMPORT_FILE", "OKButton", nullptr, nullptr,
                                      {name.str()});
        return nullptr;
    };
    // Kept whole in memory until the commit, and sized in 32 bits.
    if (kind < 1 || kind > 4 || !S_ISREG(info.st_mode) || static_cast<uint64_t>(info.st_size) > UINT32_MAX ||
        !IsAcceptableName(name))
        return refuse();
    const TB_Date date(static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec * 1e-9 - TB_Date::kUnixOffset);
    const auto size = static_cast<uint32_t>(info.st_size);
    try {
        switch (kind) {
        case 2:
            return new TB_ImageFileNode(this, name, {}, {}, size, date, TB_ImageFileNode::TypeText(), sourcePath, true);
        case 3:
            return new TB_MovieFileNode(this, name, {}, {}, size, date, TB_MovieFileNode::TypeText(), sourcePath, true);
        case 4:
            return new TB_SoundFileNode(this, name, {}, {}, size, date, TB_SoundFileNode::TypeText(), sourcePath, true);
        default:
            break;
        }
        std::unique_ptr<DD_DragObject> dragObject;
        try {
            dragObject.reset(TB_ZarvonixTemplate::ReadTemplateFile(sourcePath));
        } catch (const DB_Exception&) {
            // Whatever part of the file failed, the user learns it is no
            // template.
            throw DB_Exception(UT_String::LocalizedFormatted("IDS_INVALID_TEMPLATE_FILE", sourcePath.c_str()));
        }
        return new TB_ZarvonixTemplate(this, name, *dragObject, true);
    } catch (const CFileException&) {
        return refuse();
    }
}

UT_String TB_CatalogNode::SuggestName(UT_String& base, DD_DragObject& dragObject, bool move,
                                      bool* alreadyThere) const
{
    const TB_DragParts parts = TB_DragParts::Find(dragObject);
    if (!parts.fileDescriptor) {
        if (parts.levels && parts.levelDescriptors) {
            base = UT_String::Localized("New_Template");
            return UT_String(".zvx");
        }
        base = UT_String();
        return UT_String();
    }
    if (!parts.file) {
        base = UT_String();
        return UT_String();
    }
    const UT_String path = parts.file->GetPath();
    const UT_String fileExtension = ExtensionOf(path.GetLastPathComponent());
    const UT_String extension = fileExtension.IsEmpty() ? UT_String() : UT_String(".") + fileExtension;
    if (move) {
        // The folder as the tree names it, and where it is on disk now: a
        // file from either is already in this catalog.
        const UT_String folder = path.GetParentPath();
        if (alreadyThere && (folder == GetPath() || folder == GetDiskPath()))
            *alreadyThere = true;
        base = path.GetLastPathComponent().DeletingPathExtension();
        return extension;
    }
    const DD_DragFileDescriptor* kind = parts.fileDescriptor;
    if (dynamic_cast<const DD_DragMovieFileDescriptor*>(kind))
        base = UT_String::Localized("New_Movie");
    else if (dynamic_cast<const DD_DragSoundFileDescriptor*>(kind))
        base = UT_String::Localized("New_Sound");
    else if (dynamic_cast<const DD_DragImageFileDescriptor*>(kind))
        base = UT_String::Localized("New_Image");
    else if (dynamic_cast<const DD_DragTemplateFileDescriptor*>(kind))
        base = UT_String::Localized("New_Template");
    return extension;
}

TB_Node* TB_CatalogNode::MakeNodeFromDragObject(TB_CatalogNode* catalog, const UT_String& name,
                                                DD_DragObject& dragObject)
{
    const TB_DragParts parts = TB_DragParts::Find(dragObject);
    const auto makeTemplate = [&]() -> TB_Node* {
        auto node = std::make_unique<TB_ZarvonixTemplate>(catalog, name, dragObject, false);
        // A damaged template file gives an empty template: no entry.
        DD_DragDataStore* store = node->GetDataStore(false);
        if (!store || store->GetSize() == 0 || node->GetSize() == 0)
            return nullptr;
        return node.release();
    };
    if (!parts.fileDescriptor)
        return parts.levels && parts.levelDescriptors ? makeTemplate() : nullptr;
    if (!parts.file)
        return nullptr;
    const DD_DragFileDescriptor* kind = parts.fileDescriptor;
    if (dynamic_cast<const DD_DragMovieFileDescriptor*>(kind))
        return new TB_MovieFileNode(catalog, name, TB_MovieFileNode::TypeText(), *parts.file, false);
    if (dynamic_cast<const DD_DragSoundFileDescriptor*>(kind))
        return new TB_SoundFileNode(catalog, name, TB_SoundFileNode::TypeText(), *parts.file, false);
    if (dynamic_cast<const DD_DragImageFileDescriptor*>(kind))
        return new TB_ImageFileNode(catalog, name, TB_ImageFileNode::TypeText(), *parts.file, false);
    if (dynamic_cast<const DD_DragTemplateFileDescriptor*>(kind))
        return makeTemplate();
    return nullptr;
}
