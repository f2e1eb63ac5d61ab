#include "Nodes/TB_CatalogAliasNode.h"

#include "Archive/DB_Archive.h"

TB_CatalogAliasNode::TB_CatalogAliasNode(const UT_String& name, const UT_String& folderPath, bool deferred)
    : TB_CatalogNode(nullptr, name, TB_Date::Now(), false), m_folderPath(folderPath), m_deferred(deferred)
{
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
    m_folderPath = folderPath;
    m_deferred = deferred;
}
