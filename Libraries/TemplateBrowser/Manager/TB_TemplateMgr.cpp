#include "Manager/TB_TemplateMgr.h"

TB_TemplateMgr& TB_TemplateMgr::Instance()
{
    static TB_TemplateMgr manager;
    return manager;
}

void TB_TemplateMgr::SetProjectFolder(const UT_String& projectFolder)
{
    UT_String folder = projectFolder;
    if (folder.str().empty() || folder.str().back() != '/')
        folder += '/';
    m_projectTemplates = folder + "Templates";
}

void TB_TemplateMgr::ResetFolders()
{
    m_projectTemplates = UT_String();
    m_localCatalogModified = false;
}

void TB_TemplateMgr::SetCatalogModified(bool local, bool modified)
{
    (local ? m_localCatalogModified : m_globalCatalogModified) = modified;
}

void TB_TemplateMgr::SaveModifiedCatalogs()
{
    // The catalogues have no stored form yet: saving them is marking them
    // clean.
    m_localCatalogModified = false;
    m_globalCatalogModified = false;
}
