#include "Nodes/TB_CatalogNode.h"

#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_ClassIds.h"
#include "FileManager/NSFileManagerRef.h"
#include "Files/TB_FileCommit.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Nodes/TB_ImageFileNode.h"
#include "Nodes/TB_MovieFileNode.h"
#include "Nodes/TB_SoundFileNode.h"
#include "Nodes/TB_ZarvonixTemplate.h"

#include <algorithm>
#include <cerrno>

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

} // namespace

TB_CatalogNode::TB_CatalogNode(TB_Node* parent, const UT_String& name, const TB_Date& date, bool modified)
    : TB_Node(parent, name, date, UT_String::Localized("Catalog"), modified)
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

TB_Node* TB_CatalogNode::AddChild(TB_Node* node)
{
    m_children.emplace_back(node);
    node->SetParent(this);
    // An undone deletion: the file it names is the tree's again and must
    // not be deleted (then written back from a snapshot) by the commit.
    const UT_String diskPath = node->GetDiskPath();
    std::erase_if(m_pendingDeletions,
                  [&diskPath](const std::unique_ptr<TB_Node>& gone) { return gone->GetDiskPath() == diskPath; });
    SetModified(true);
    return node;
}

bool TB_CatalogNode::RemoveChild(TB_Node* node)
{
    const auto it = std::find_if(m_children.begin(), m_children.end(),
                                 [node](const std::unique_ptr<TB_Node>& child) { return child.get() == node; });
    if (it == m_children.end())
        return false;
    m_pendingDeletions.push_back(std::move(*it));
    m_children.erase(it);
    SetModified(true);
    return true;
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
                                   : NSFileManagerRef_createDirectoryAtPath(manager, target.str());
            if (!moved) {
                Alert("IDS_RENAME_ERROR", "IDS_NO_RENAME_CATALOG");
                return;
            }
            SetDiskName(GetName());
        } else if (!NSFileManagerRef_fileExistsAtPath(manager, diskPath.str())) {
            NSFileManagerRef_createDirectoryAtPath(manager, diskPath.str());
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
