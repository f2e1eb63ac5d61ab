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
    // Back to the global folder alone: the project's folder is dropped (a
    // project closed).
    void ResetFolders();

    // Whether the project's or the global catalogue has unsaved changes.
    bool IsModified() const { return m_localCatalogModified || m_globalCatalogModified; }
    void SetCatalogModified(bool local, bool modified);
    // Writes the modified catalogues (after a project save).
    void SaveModifiedCatalogs();

private:
    TB_TemplateMgr() = default;

    UT_String m_projectTemplates;
    UT_String m_globalTemplates;
    bool m_localCatalogModified = false;
    bool m_globalCatalogModified = false;
};
