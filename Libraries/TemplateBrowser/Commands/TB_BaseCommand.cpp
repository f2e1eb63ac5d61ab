/*
 * Each command captures the current browser, stored in one process-wide slot, at construction, and
 * records its root both as a pointer and as an alias serial. Before any lookup, GetRootNode checks
 * through TB_CatalogAliasNode::FindLive that the root still lives. Catalogs and entries are then
 * found again by path under that root.
 */
#include "Commands/TB_BaseCommand.h"

#include "Bridges/TB_Bridges.h"
#include "Nodes/TB_CatalogAliasNode.h"

namespace {

// One function-local slot shared by every command; changing it never affects commands already
// made.
void*& CurrentBrowser()
{
    static void* browser = nullptr;
    return browser;
}

} // namespace

void* TB_BaseCommand::GetCurrentBrowser() { return CurrentBrowser(); }

void TB_BaseCommand::SetCurrentBrowser(void* browser) { CurrentBrowser() = browser; }

TB_BaseCommand::TB_BaseCommand(const UT_String& catalogPath, TB_Node* root, int32_t scenePlanning, int32_t sceneID)
    : m_catalogPath(catalogPath), m_root(root), m_browser(CurrentBrowser()), m_context(scenePlanning, sceneID)
{
    const auto* alias = dynamic_cast<const TB_CatalogAliasNode*>(root);
    // Roots that are not aliases keep serial 0.
    m_rootSerial = alias ? alias->GetSerial() : 0;
}

TB_Node* TB_BaseCommand::GetRootNode() const { return TB_CatalogAliasNode::FindLive(m_root, m_rootSerial); }

TB_CatalogNode* TB_BaseCommand::FindCatalog(const UT_String& path) const
{
    auto* root = dynamic_cast<TB_CatalogNode*>(GetRootNode());
    if (!root)
        return nullptr;
    // The root is matched by its own path, ignoring case; anything else is searched below it.
    if (root->GetPath().CompareNoCase(path) == 0)
        return root;
    return dynamic_cast<TB_CatalogNode*>(root->FindNodeByPath(path));
}

TB_Node* TB_BaseCommand::FindNode(const UT_String& path) const
{
    auto* root = dynamic_cast<TB_CatalogNode*>(GetRootNode());
    return root ? root->FindNodeByPath(path) : nullptr;
}

void TB_BaseCommand::RefreshBrowser(int32_t depth) const
{
    // A command made while no browser was current refreshes nothing.
    if (m_browser)
        TB_Browser_refreshColumn(m_browser, depth);
}
