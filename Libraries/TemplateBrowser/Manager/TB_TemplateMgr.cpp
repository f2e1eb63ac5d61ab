#include "Manager/TB_TemplateMgr.h"

#include "FileUtils/UT_FileUtils.h"
#include "Manager/TB_TemplateMgrListener.h"
#include "Nodes/TB_CatalogAliasNode.h"
#include "Paths/UT_URL.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_TemplatePref.h"

#include <vector>

TB_TemplateMgr& TB_TemplateMgr::Instance()
{
    static TB_TemplateMgr manager;
    return manager;
}

TB_TemplateMgr::TB_TemplateMgr() { ReloadFromPreferences(); }

TB_TemplateMgr::~TB_TemplateMgr() = default;

void TB_TemplateMgr::ReloadFromPreferences()
{
    const auto* group = dynamic_cast<PR_TemplatePref*>(PR_Preferences::Instance().Find("PR_TemplatePref"));
    SetGlobalFolder(group ? group->GetGlobalTemplateFolder() : UT_String(PR_DefaultGlobalTemplateFolder()));
    SetProjectFolder(UT_String());
}

void TB_TemplateMgr::SetGlobalFolder(const UT_String& folder)
{
    std::string path = folder.str();
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // A folder that cannot be made shows as an empty catalog.
    if (!UT_FileExists(UT_String(path)))
        UT_CreateFolders(UT_String(path + "/"));
    m_globalLocator = std::make_unique<UT_FileLocator>(path.c_str());
    m_globalRoot = std::make_unique<TB_CatalogAliasNode>(UT_String::Localized("Global"), UT_String(path), true);
    TellGlobalRootChanged(path.c_str());
}

void TB_TemplateMgr::SetProjectFolder(const UT_String& projectFolder)
{
    if (projectFolder.IsEmpty()) {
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
    TellLocalRootChanged(m_localRoot->GetPath().c_str());
}

void TB_TemplateMgr::CommitGlobal()
{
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
