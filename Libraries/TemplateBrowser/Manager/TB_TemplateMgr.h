#pragma once

#include "String/UT_String.h"

// The process's template library. The open project's own templates sit in
// the "Templates" folder of its project folder.
class TB_TemplateMgr {
public:
    static TB_TemplateMgr& Instance();

    void SetProjectFolder(const UT_String& projectFolder);
    // Empty until a project folder is set.
    UT_String GetProjectTemplatesFolder() const { return m_projectTemplates; }

private:
    TB_TemplateMgr() = default;

    UT_String m_projectTemplates;
};
