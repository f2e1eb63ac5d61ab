#pragma once

#include "Preferences/PR_Base.h"

#include <string>

// Who signs new templates and where the shared templates live: the
// top-level user-defaults keys "UserName" and "Copyright" and the folder in
// the dictionary "Template".
struct PR_TemplateRecord {
    std::string userName;
    std::string copyright;
    std::string globalTemplateFolder;
};

// Fills `record` from the user defaults (values of the wrong kind are left);
// always true.
bool PR_TemplateBridge_Load(PR_TemplateRecord* record);
// Writes the three values and synchronizes the database.
bool PR_TemplateBridge_Store(const PR_TemplateRecord& record);

// The account's full name, else its login name, else the text of "No Name".
std::string PR_DefaultUserName();

// The global template folder of a fresh configuration: the user's
// persistent template folder ("/" only when none can be made), so templates
// saved there are still found after a restart.
std::string PR_DefaultGlobalTemplateFolder();
// Registers that folder as the default of "GlobalTemplateFolder" in
// "Template", so everything reading the user defaults sees it until the
// user stores another. Done at start-up.
void PR_TemplatePref_RegisterDefaults();

class PR_TemplatePref : public PR_Base {
public:
    PR_TemplatePref();

    UT_String GetTitle() override { return "Template"; }
    // Always true: there is nothing that could be missing.
    bool Load() override;
    bool Store() override;
    int32_t GetStatus() override { return 0; }
    void ResetStatus() override {}
    UT_String GetKey() override { return "PR_TemplatePref"; }

    UT_String GetUserName() const { return UT_String(m_current.userName); }
    void SetUserName(const UT_String& name) { m_current.userName = name.str(); }
    UT_String GetCopyright() const { return UT_String(m_current.copyright); }
    void SetCopyright(const UT_String& copyright) { m_current.copyright = copyright.str(); }
    UT_String GetGlobalTemplateFolder() const { return UT_String(m_current.globalTemplateFolder); }
    void SetGlobalTemplateFolder(const UT_String& folder) { m_current.globalTemplateFolder = folder.str(); }

    UT_String GetDefaultUserName() const { return UT_String(m_defaults.userName); }
    UT_String GetDefaultCopyright() const { return UT_String(m_defaults.copyright); }
    UT_String GetDefaultGlobalTemplateFolder() const { return UT_String(m_defaults.globalTemplateFolder); }

private:
    PR_TemplateRecord m_defaults;
    PR_TemplateRecord m_current;
};
