#pragma once

#include "Commands/UT_CommandContext.h"
#include "String/UT_String.h"

#include <cstdint>

class TB_CatalogNode;
class TB_Node;

// What every edit of the template catalogs keeps: where it works, named by
// path under a root (nodes come and go between an edit and its undo, paths
// stay), the browser to refresh, and the mode and scene it was made in.
class TB_BaseCommand {
public:
    // The template window's browser view while the window is open, else null.
    static void* GetCurrentBrowser();
    static void SetCurrentBrowser(void* browser);

protected:
    TB_BaseCommand(const UT_String& catalogPath, TB_Node* root, int32_t scenePlanning, int32_t sceneID);

    // The catalog at the path: the root itself or a catalog below it; null
    // when the path no longer names a catalog.
    TB_CatalogNode* FindCatalog(const UT_String& path) const;
    // The entry at the path below the root (never the root); null when gone.
    TB_Node* FindNode(const UT_String& path) const;
    // Rebuilds the browser's listing of the catalog at that depth, when the
    // command was made with a browser.
    void RefreshBrowser(int32_t depth) const;

    const UT_String& GetCatalogPath() const { return m_catalogPath; }
    void SetCatalogPath(const UT_String& path) { m_catalogPath = path; }
    // The root while it lives; null once it was replaced (a new global
    // folder) or deleted (the project closed).
    TB_Node* GetRootNode() const;
    const UT_CommandContext& GetContext() const { return m_context; }

private:
    UT_String m_catalogPath;
    TB_Node* m_root;
    uint64_t m_rootSerial;
    void* m_browser;
    UT_CommandContext m_context;
};
