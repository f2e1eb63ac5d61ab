/*
 * Gives each catalog alias root a serial from a process-wide counter and records it in a map keyed
 * by the root's address. Destruction erases the entry, so FindLive can tell a live root from a
 * later one built at the same address. The archive form puts the folder path and the deferred flag
 * before the catalog's own data.
 */
#include "Nodes/TB_CatalogAliasNode.h"

#include "Archive/DB_Archive.h"

#include <map>

namespace {

std::map<const TB_Node*, uint64_t>& LiveRoots()
{
    static std::map<const TB_Node*, uint64_t> roots;
    return roots;
}

uint64_t NewSerial(const TB_Node* root)
{
    static uint64_t last = 0;
    // Overwrites any entry left at a reused address, so the serial stored for an address is always
    // the newest root's.
    LiveRoots()[root] = ++last;
    return last;
}

} // namespace

TB_CatalogAliasNode::TB_CatalogAliasNode() : m_serial(NewSerial(this)) {}

TB_CatalogAliasNode::TB_CatalogAliasNode(const UT_String& name, const UT_String& folderPath, bool deferred)
    : TB_CatalogNode(nullptr, name, TB_Date::Now(), false), m_folderPath(folderPath), m_deferred(deferred),
      m_serial(NewSerial(this))
{
}

TB_CatalogAliasNode::~TB_CatalogAliasNode() { LiveRoots().erase(this); }

TB_CatalogAliasNode* TB_CatalogAliasNode::FindLive(const TB_Node* root, uint64_t serial)
{
    const auto found = LiveRoots().find(root);
    if (found == LiveRoots().end() || found->second != serial)
        return nullptr;
    // Only roots are in the map.
    return static_cast<TB_CatalogAliasNode*>(const_cast<TB_Node*>(root));
}

void TB_CatalogAliasNode::Save(DB_Archive& archive) const
{
    archive << m_folderPath << m_deferred << uint8_t(0);
    TB_CatalogNode::Save(archive);
}

void TB_CatalogAliasNode::Load(DB_Archive& archive)
{
    UT_String folderPath;
    bool deferred = false;
    uint8_t ignored = 0;
    archive >> folderPath >> deferred >> ignored;
    TB_CatalogNode::Load(archive);
    // Assigned only after the catalog has loaded, so a load that throws leaves the path and the
    // flag unchanged.
    m_folderPath = folderPath;
    m_deferred = deferred;
}
