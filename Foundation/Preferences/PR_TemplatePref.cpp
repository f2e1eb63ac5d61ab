#include "Preferences/PR_TemplatePref.h"

#include "Preferences/FileURLText.h"
#include "Preferences/PR_DictionaryAccess.h"
#include "Preferences/PathWithoutTrailingSlash.h"

#include "Account/NSUserAccount.h"
#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "FileManager/NSUserDataDirectory.h"

namespace {

constexpr const char* kTemplatePrefDictionary = "Template";
constexpr const char* kFolderKey = "GlobalTemplateFolder";

} // namespace

std::string PR_DefaultUserName()
{
    std::string name = NSFullUserName();
    return name.empty() ? NSBundle_localizedString("No Name") : name;
}

std::string PR_DefaultGlobalTemplateFolder()
{
    const std::string folder = NSUserTemplatesDirectory();
    // With no user template folder the root is used, so the default is never empty.
    return folder.empty() ? std::string("/") : folder;
}

void PR_TemplatePref_RegisterDefaults()
{
    const std::optional<std::string> url = FileURLText_FromPath(PR_DefaultGlobalTemplateFolder());
    // A folder that cannot become file-URL text registers no default at all.
    if (!url)
        return;
    NSUserDefaultsRef::standardUserDefaults().registerDefaults(
        {{kTemplatePrefDictionary, PlistValue(PlistValue::Dictionary{{kFolderKey, *url}})}});
}

bool PR_TemplateBridge_Load(PR_TemplateRecord* record)
{
    const PlistValue::Dictionary all = NSUserDefaultsRef::standardUserDefaults().dictionaryRepresentation();
    if (const std::string* name = PR_TextEntry(all, "UserName"))
        record->userName = *name;
    if (const std::string* copyright = PR_TextEntry(all, "Copyright"))
        record->copyright = *copyright;
    if (const auto it = all.find(kTemplatePrefDictionary); it != all.end() && it->second.AsDictionary()) {
        if (const std::string* url = PR_TextEntry(*it->second.AsDictionary(), kFolderKey))
            record->globalTemplateFolder = PathWithoutTrailingSlash(FileURLText_Path(*url));
    }
    return true;
}

bool PR_TemplateBridge_Store(const PR_TemplateRecord& record)
{
    PlistValue::Dictionary folder;
    // When the path cannot become a URL, an empty "Template" dictionary is written, so the next
    // Load keeps the default folder.
    if (const std::optional<std::string> url = FileURLText_FromPath(record.globalTemplateFolder)) {
        // The root's URL keeps its slash: "file://" would name no folder.
        folder.emplace(kFolderKey, *url == "file:///" ? *url : PathWithoutTrailingSlash(*url));
    }
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    defaults.setObject(std::move(folder), kTemplatePrefDictionary);
    defaults.setObject(record.userName, "UserName");
    defaults.setObject(record.copyright, "Copyright");
    return defaults.synchronize();
}

PR_TemplatePref::PR_TemplatePref()
    : m_defaults{PR_DefaultUserName(), NSBundle_localizedString("No Copyright"), PR_DefaultGlobalTemplateFolder()}, m_current(m_defaults)
{
}

bool PR_TemplatePref::Load()
{
    PR_TemplateRecord record = m_defaults;
    PR_TemplateBridge_Load(&record);
    m_current = record;
    return true;
}

bool PR_TemplatePref::Store() { return PR_TemplateBridge_Store(m_current); }
