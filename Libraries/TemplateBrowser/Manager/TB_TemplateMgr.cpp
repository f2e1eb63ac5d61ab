/*
 * Keeps the process's one template library: a global root read from the template preferences and,
 * while a project is open, a local root under the project's folder, each paired with a file
 * locator built on the same path. Changing the preferences, opening or closing a project, and
 * committing all end with a root being rebuilt, moved or committed. Except after a global commit,
 * every registered listener is then told the root's folder. The constructor loads from the
 * preferences before it observes the preferences-changed notification, so the first follow always
 * compares against an existing global root.
 */
#include "Manager/TB_TemplateMgr.h"

#include "FileUtils/UT_FileUtils.h"
#include "Interface/MessagePanel.h"
#include "Manager/TB_TemplateMgrListener.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Paths/UT_URL.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_TemplatePref.h"

#include <vector>

TB_TemplateMgr& TB_TemplateMgr::Instance()
{
    // Built on the first call, which reads the preferences and starts observing; destroyed at
    // program exit.
    static TB_TemplateMgr manager;
    return manager;
}

namespace {

UT_String PreferredGlobalFolder()
{
    const auto* group = dynamic_cast<PR_TemplatePref*>(PR_Preferences::Instance().Find("PR_TemplatePref"));
    // When no group of that name is registered, or the group has another class, the default folder
    // is used.
    return group ? group->GetGlobalTemplateFolder() : UT_String(PR_DefaultGlobalTemplateFolder());
}

std::string WithoutTrailingSlash(const UT_String& folder)
{
    std::string path = folder.str();
    // One trailing slash goes and a lone "/" stays: "/t/" becomes "/t", the form the root stores
    // and compares.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

TB_TemplateMgr::TB_TemplateMgr()
{
    ReloadFromPreferences();
    // Posted after the preferences window's OK has stored and reloaded them.
    m_preferencesObserver = NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification&) { FollowGlobalPreference(); }, kPreferencesChangedNotification);
}

TB_TemplateMgr::~TB_TemplateMgr() { NSNotificationCenterRef::defaultCenter().removeObserver(m_preferencesObserver); }

void TB_TemplateMgr::ReloadFromPreferences()
{
    SetGlobalFolder(PreferredGlobalFolder());
    SetProjectFolder(UT_String());
}

bool TB_TemplateMgr::FollowGlobalPreference()
{
    const std::string folder = WithoutTrailingSlash(PreferredGlobalFolder());
    // A preference of "/t/" against a root of "/t" is the same folder, so the tree stays with its
    // pending changes.
    if (m_globalRoot && m_globalRoot->GetPath().str() == folder)
        return true;
    if (m_globalRoot && m_globalRoot->HasPendingChanges()) {
        CommitGlobal();
        // Changes still pending after the commit could not be written, and replacing the root
        // would drop them.
        if (m_globalRoot->HasPendingChanges()) {
            MessagePanel_runCriticalAlert("IDS_ERROR", "IDS_GLOBAL_FOLDER_KEPT", "OKButton", nullptr, nullptr,
                                          {m_globalRoot->GetPath().str()});
            return false;
        }
    }
    SetGlobalFolder(UT_String(folder));
    return true;
}

void TB_TemplateMgr::SetGlobalFolder(const UT_String& folder)
{
    const std::string path = WithoutTrailingSlash(folder);
    // A folder that cannot be made shows as an empty catalog.
    if (!UT_FileExists(UT_String(path)))
        UT_CreateFolders(UT_String(path + "/"));
    // Listeners are told only after the locator and the root are both new, so a listener that asks
    // the manager sees the new ones.
    m_globalLocator = std::make_unique<UT_FileLocator>(path.c_str());
    m_globalRoot = std::make_unique<TB_CatalogAliasNode>(UT_String::Localized("Global"), UT_String(path), true);
    TellGlobalRootChanged(path.c_str());
}

void TB_TemplateMgr::SetProjectFolder(const UT_String& projectFolder)
{
    if (projectFolder.IsEmpty()) {
        // With no project and no root, listeners hear nothing.
        if (!m_localRoot)
            return;
        // The window's browser holds nodes of this tree: it lets go of them
        // before they are deleted.
        TellLocalRootChanged(nullptr);
        m_localRoot.reset();
        m_localLocator.reset();
        return;
    }
    std::string path = projectFolder.str();
    // A project at "/p" or at "/p/" both give "/p/Templates".
    if (path.back() != '/')
        path += '/';
    path += "Templates";
    if (m_localRoot)
        m_localRoot->SetFolderPath(UT_String(path));
    else
        m_localRoot = std::make_unique<TB_CatalogAliasNode>(UT_String::Localized("Local"), UT_String(path), true);
    m_localLocator = std::make_unique<UT_FileLocator>(path.c_str());
    TellLocalRootChanged(path.c_str());
}

void TB_TemplateMgr::CommitAll()
{
    CommitLocal();
    CommitGlobal();
}

void TB_TemplateMgr::CommitLocal()
{
    if (!m_localRoot)
        return;
    if (m_localRoot->IsDeferred())
        m_localRoot->Commit();
    // Listeners hear the local folder after every local commit, deferred or not, so the browser
    // reloads what was written.
    TellLocalRootChanged(m_localRoot->GetPath().c_str());
}

void TB_TemplateMgr::CommitGlobal()
{
    // Unlike the local commit, this tells no listener.
    if (m_globalRoot && m_globalRoot->IsDeferred())
        m_globalRoot->Commit();
}

bool TB_TemplateMgr::HasPendingChanges() const
{
    if (m_localRoot && m_localRoot->HasPendingChanges())
        return true;
    return m_globalRoot && m_globalRoot->HasPendingChanges();
}

UT_String TB_TemplateMgr::GetRootFolder(int root) const
{
    // Any value other than 1 answers the global root's folder.
    const TB_CatalogAliasNode* node = root == 1 ? m_localRoot.get() : m_globalRoot.get();
    return node ? node->GetPath() : UT_String();
}

// A listener may add or remove listeners (itself too) while it is told:
// the set is walked from a copy, and one removed meanwhile is not told.
void TB_TemplateMgr::TellGlobalRootChanged(const char* folder)
{
    const std::vector<TB_TemplateMgrListener*> listeners(m_listeners.begin(), m_listeners.end());
    for (TB_TemplateMgrListener* listener : listeners)
        if (m_listeners.contains(listener))
            listener->GlobalRootChanged(folder);
}

void TB_TemplateMgr::TellLocalRootChanged(const char* folder)
{
    const std::vector<TB_TemplateMgrListener*> listeners(m_listeners.begin(), m_listeners.end());
    for (TB_TemplateMgrListener* listener : listeners)
        if (m_listeners.contains(listener))
            listener->LocalRootChanged(folder);
}
