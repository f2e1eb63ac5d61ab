#pragma once

#include "String/UT_String.h"

#include <memory>
#include <cstdint>
#include <set>

class TB_CatalogAliasNode;
class TB_TemplateMgrListener;
class UT_FileLocator;

// The process's template library: the global root (the folder of the
// template preferences, shared by all projects) and, while a project is
// open, the local root (the "Templates" folder of its project folder).
// Changes to either stay in memory until the project is saved.
class TB_TemplateMgr {
public:
    static TB_TemplateMgr& Instance();

    ~TB_TemplateMgr();
    TB_TemplateMgr(const TB_TemplateMgr&) = delete;
    TB_TemplateMgr& operator=(const TB_TemplateMgr&) = delete;

    // The global root anew from the template preferences; the local root
    // goes (a project closed). Uncommitted changes of both are dropped.
    void ReloadFromPreferences();
    // Makes the folder if nothing is there; the old global tree goes with
    // whatever it had not committed.
    void SetGlobalFolder(const UT_String& folder);
    // The global root follows the preferences (at their window's OK, which
    // the manager hears as the preferences-changed notification). Another
    // folder than the root's: the old tree's pending changes are committed
    // first, as a save would; when some stay uncommitted, the old root
    // stays, the user is told, and the answer is false.
    bool FollowGlobalPreference();
    // An empty folder removes the local root. Otherwise an existing local
    // root moves with its pending changes (a project saved elsewhere).
    void SetProjectFolder(const UT_String& projectFolder);

    void CommitAll();
    void CommitLocal();
    void CommitGlobal();
    bool HasPendingChanges() const;

    // The document's names for the three above.
    void SaveModifiedCatalogs() { CommitAll(); }
    void ResetFolders() { ReloadFromPreferences(); }
    bool IsModified() const { return HasPendingChanges(); }

    // Each listener is held once; none is owned.
    void AddListener(TB_TemplateMgrListener* listener) { m_listeners.insert(listener); }
    void RemoveListener(TB_TemplateMgrListener* listener) { m_listeners.erase(listener); }

    TB_CatalogAliasNode* GetGlobalRoot() const { return m_globalRoot.get(); }
    // Null without a project.
    TB_CatalogAliasNode* GetLocalRoot() const { return m_localRoot.get(); }
    const UT_FileLocator* GetGlobalLocator() const { return m_globalLocator.get(); }
    const UT_FileLocator* GetLocalLocator() const { return m_localLocator.get(); }
    // The folder of a root: 0 global, 1 local (empty without a project).
    UT_String GetRootFolder(int root) const;

private:
    TB_TemplateMgr();

    void TellGlobalRootChanged(const char* folder);
    void TellLocalRootChanged(const char* folder);

    std::unique_ptr<UT_FileLocator> m_globalLocator;
    std::unique_ptr<UT_FileLocator> m_localLocator;
    std::unique_ptr<TB_CatalogAliasNode> m_globalRoot;
    std::unique_ptr<TB_CatalogAliasNode> m_localRoot;
    std::set<TB_TemplateMgrListener*> m_listeners;
    uint64_t m_preferencesObserver = 0;
};
