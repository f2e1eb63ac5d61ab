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
