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
    // The template folder of the template preferences.
    void SetGlobalFolder(const UT_String& folder) { m_globalTemplates = folder; }
    // The folder of a catalog root: 0 "Global", 1 "Local" (the project's).
    UT_String GetRootFolder(int root) const { return root == 1 ? m_projectTemplates : m_globalTemplates; }

private:
    TB_TemplateMgr() = default;

    UT_String m_projectTemplates;
    UT_String m_globalTemplates;
};
