#include "Nodes/TB_CatalogNode.h"

#include "Archive/DB_Archive.h"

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
    NodeArray loaded;
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
        if (auto* node = dynamic_cast<TB_Node*>(object.get())) {
            object.release();
            loaded.emplace_back(node);
        }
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
    SetModified(true);
    return node;
}
