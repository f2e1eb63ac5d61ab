#pragma once

#include "Shell/Preferences/PrefTabView.h"

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

// Who signs new templates ("UserName", "Copyright" at the top level of the
// user defaults) and where the shared templates live ("GlobalTemplateFolder"
// in "Template"). Changing the folder warns that it takes effect after a
// restart, once per new folder.
class TemplatePrefTabView : public PrefTabView {
    Q_OBJECT
public:
    explicit TemplatePrefTabView(QWidget* parent = nullptr);

    void storePreferences(NSUserDefaultsRef& defaults) override;
    void loadPreferences(NSUserDefaultsRef& defaults) override;
    // The whole user-defaults dictionary.
    void updateControlsToPreferences(const PlistValue::Dictionary& all);

    void onSetTemplateFolder();
    // Lets the user choose a folder for the field.
    void setFolderToEditField(QLineEdit* field);
    // Warns when the global folder differs from the last one loaded or warned.
    void templateFolderDidChange();

    QLineEdit* userName() const { return m_userName; }
    QLineEdit* copyright() const { return m_copyright; }
    QLineEdit* globalTemplateFolder() const { return m_globalTemplateFolder; }

    // Where the warning goes (tests); an empty function shows an alert.
    static void setWarningPresenter(std::function<void(const std::string& title, const std::string& message)> presenter);

private:
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_copyright = nullptr;
    QLineEdit* m_globalTemplateFolder = nullptr;
    std::optional<std::string> m_oldTemplateFolder;
};

// The text without its last "/" when it is longer than one character and
// ends with one; "/" alone stays "/".
std::string TemplatePrefTabView_stripTrailingSlash(const std::string& text);
