#include "Shell/Preferences/TemplatePrefTabView.h"

#include "Shell/KivoHelpManager.h"

#include "Account/NSUserAccount.h"
#include "Bundle/NSBundleRef.h"
#include "Defaults/NSUserDefaultsRef.h"
#include "FilePanels/NSSavePanelRef.h"
#include "Preferences/FileURLText.h"
#include "Preferences/PR_TemplatePref.h"
#include "Preferences/PathWithoutTrailingSlash.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

// One presenter serves every page; it lives in a function-local static so it exists before any
// page does, and an empty one means the alert is shown.
std::function<void(const std::string&, const std::string&)>& TemplateWarningPresenter()
{
    static std::function<void(const std::string&, const std::string&)> presenter;
    return presenter;
}

QString TemplateLocalized(const char* key)
{
    return QString::fromStdString(NSBundle_localizedString(key));
}

} // namespace

std::string TemplatePrefTabView_stripTrailingSlash(const std::string& text)
{
    return PathWithoutTrailingSlash(text);
}

TemplatePrefTabView::TemplatePrefTabView(QWidget* parent) : PrefTabView(parent)
{
    setObjectName(QStringLiteral("TemplatePrefTabView"));
    ContextHelp_setTag(this, -70);
    m_userName = new QLineEdit(this);
    m_copyright = new QLineEdit(this);
    m_globalTemplateFolder = new QLineEdit(this);
    auto* choose = new QPushButton(TemplateLocalized("PR_SetFolder"), this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_globalTemplateFolder);
    folderRow->addWidget(choose);
    auto* layout = new QFormLayout(this);
    layout->addRow(TemplateLocalized("UserName"), m_userName);
    layout->addRow(TemplateLocalized("Copyright"), m_copyright);
    layout->addRow(TemplateLocalized("GlobalTemplateFolder"), folderRow);
    connect(choose, &QPushButton::clicked, this, &TemplatePrefTabView::onSetTemplateFolder);
    recordInitialSize();
}

void TemplatePrefTabView::loadPreferences(NSUserDefaultsRef& defaults)
{
    updateControlsToPreferences(defaults.dictionaryRepresentation());
}

void TemplatePrefTabView::updateControlsToPreferences(const PlistValue::Dictionary& all)
{
    const auto name = all.find("UserName");
    // A user name that is missing or not a string falls back to the account's full name, so
    // loading always sets this field.
    m_userName->setText(QString::fromStdString(name != all.end() && name->second.AsString() ? *name->second.AsString()
                                                                                             : NSFullUserName()));
    if (const auto copyright = all.find("Copyright"); copyright != all.end() && copyright->second.AsString())
        m_copyright->setText(QString::fromStdString(*copyright->second.AsString()));

    const auto group = all.find("Template");
    // The folder sits one level down, in the "Template" dictionary; a "Template" entry that is not
    // a dictionary counts as no folder.
    const PlistValue* folder =
        group != all.end() && group->second.AsDictionary() ? group->second.Find("GlobalTemplateFolder") : nullptr;
    if (folder && folder->AsString()) {
        // The stored text goes through FileURLText_Path and then loses a trailing slash, e.g.
        // "/a/T/" becomes "/a/T"; that same text becomes the folder the warning compares with.
        const std::string path = TemplatePrefTabView_stripTrailingSlash(FileURLText_Path(*folder->AsString()));
        m_globalTemplateFolder->setText(QString::fromStdString(path));
        m_oldTemplateFolder = path;
        return;
    }
    // With no folder stored the page offers the persistent default, so an
    // OK never stores a folder that is emptied at the next restart.
    m_globalTemplateFolder->setText(QString::fromStdString(PR_DefaultGlobalTemplateFolder()));
}

void TemplatePrefTabView::storePreferences(NSUserDefaultsRef&)
{
    // Every field is stored as typed, empty ones included; the defaults object is not used here,
    // the record goes to PR_TemplateBridge_Store instead.
    PR_TemplateRecord record;
    record.userName = m_userName->text().toStdString();
    record.copyright = m_copyright->text().toStdString();
    record.globalTemplateFolder = m_globalTemplateFolder->text().toStdString();
    PR_TemplateBridge_Store(record);
}

void TemplatePrefTabView::onSetTemplateFolder()
{
    setFolderToEditField(m_globalTemplateFolder);
}

void TemplatePrefTabView::setFolderToEditField(QLineEdit* field)
{
    // The shared open panel is switched to choose a single folder, then switched back to choosing
    // files before release, so it is left in its file-choosing state.
    NSSavePanelRef panel = NSSavePanel_sharedOpenPanel();
    NSSavePanel_setCanChooseDirectories(panel, true);
    NSSavePanel_setCanChooseFiles(panel, false);
    NSSavePanel_setAllowsMultipleSelection(panel, false);
    // A choice needs both an accepted panel and at least one filename; Cancel or an empty list
    // leaves the field untouched. The panel starts in the home folder.
    const bool chosen = NSSavePanel_runModal(panel, QDir::homePath().toStdString(), std::string(), std::nullopt) &&
                        !NSSavePanel_filenames(panel).empty();
    const std::string path = chosen ? NSSavePanel_filenames(panel).front() : std::string();
    NSSavePanel_setCanChooseDirectories(panel, false);
    NSSavePanel_setCanChooseFiles(panel, true);
    NSSavePanel_release(panel);
    if (!chosen || !field)
        return;
    // Only the global folder field leads to the warning; any other field passed in just takes the
    // path.
    field->setText(QString::fromStdString(TemplatePrefTabView_stripTrailingSlash(path)));
    if (field == m_globalTemplateFolder)
        templateFolderDidChange();
}

void TemplatePrefTabView::templateFolderDidChange()
{
    const std::string folder = m_globalTemplateFolder->text().toStdString();
    // With no stored folder loaded, m_oldTemplateFolder is empty, so the first choice always
    // warns, even for the default the field shows.
    if (m_oldTemplateFolder && *m_oldTemplateFolder == folder)
        return;
    m_oldTemplateFolder = folder;
    const std::string title = NSBundle_localizedString("PR_Warning");
    const std::string message = NSBundle_localizedString("PR_Warning_Restart");
    // A set presenter takes the warning instead of the alert, so tests see the title and message
    // without a window.
    if (TemplateWarningPresenter()) {
        TemplateWarningPresenter()(title, message);
        return;
    }
    // The alert is opened, not executed: it is window-modal on the preferences window and deletes
    // itself when closed, so this returns at once.
    auto* alert = new QMessageBox(QMessageBox::Critical, QString::fromStdString(title),
                                  QString::fromStdString(message), QMessageBox::Ok, window());
    alert->button(QMessageBox::Ok)->setText(TemplateLocalized("OKButton"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

void TemplatePrefTabView::setWarningPresenter(std::function<void(const std::string&, const std::string&)> presenter)
{
    TemplateWarningPresenter() = std::move(presenter);
}
