/*
 * Builds the new-project dialog, with a name field, a folder label and choose, set-as-default, OK
 * and Cancel buttons, and runs it modally. OK reads the typed name with its surrogates kept as
 * typed and passes it through NewProjectRules for the extension. It then checks that name with the
 * folder and ends the modal loop only when no alert is due and any replacement was agreed to and
 * passed its own check. The folder is held as an expanded path in m_projectFolderPath, which the
 * label, the rules check, the folder chooser and the set-as-default button all use.
 */
#include "Shell/NewAnimationSetDialogController.h"

#include "Shell/KivoHelpManager.h"

#include "Bundle/NSBundleRef.h"
#include "Document/NewProjectRules.h"
#include "FilePanels/FileExchangeEnabler.h"
#include "FilePanels/NSSavePanelRef.h"
#include "Interface/MessagePanel.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString NewProjectText(const char* key) { return QString::fromStdString(NSBundle_localizedString(key)); }

// The typed text as UTF-8, except that a lone surrogate keeps its own
// (ill-formed) three bytes instead of becoming a replacement character, so
// that the file-system check sees the text the user gave.
std::string NewProjectTypedText(const QString& text)
{
    std::string bytes;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar unit = text.at(at);
        // A well-formed pair is converted together, so it becomes one four-byte sequence.
        if (unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
            bytes += text.mid(at, 2).toStdString();
            ++at;
        } else if (unit.isSurrogate()) {
            // A lone surrogate is written in the three-byte form, so 0xD800 gives the bytes 0xED
            // 0xA0 0x80.
            const char16_t code = unit.unicode();
            bytes += static_cast<char>(0xE0 | (code >> 12));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes += QString(unit).toStdString();
        }
    }
    return bytes;
}

} // namespace

NewAnimationSetDialogController::NewAnimationSetDialogController(QWidget* parent)
    : DialogController("NewProject", parent)
{
    setWindowTitle(NewProjectText("NewAnimationSet"));
    m_name = new QLineEdit(this);
    m_name->setObjectName("animationSetName");
    m_projectFolder = new QLabel(this);
    m_projectFolder->setObjectName("projectFolder");
    auto* choose = new QPushButton(NewProjectText("ChooseButton"), this);
    choose->setObjectName("chooseProjectFolderButton");
    auto* setAsDefault = new QPushButton(NewProjectText("SetAsDefaultButton"), this);
    setAsDefault->setObjectName("setAsDefault");
    m_ok = new QPushButton(NewProjectText("OKButton"), this);
    m_ok->setObjectName("okButton");
    m_ok->setDefault(true);
    m_cancel = new QPushButton(NewProjectText("CancelButton"), this);
    m_cancel->setObjectName("cancelButton");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(NewProjectText("NewProjectName"), this));
    layout->addWidget(m_name);
    layout->addWidget(new QLabel(NewProjectText("NewProjectLocation"), this));
    auto* location = new QHBoxLayout();
    location->addWidget(m_projectFolder, 1);
    location->addWidget(choose);
    location->addWidget(setAsDefault);
    layout->addLayout(location);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);

    // The dialog's page covers its buttons; the name and the place have their own.
    ContextHelp_setTag(this, -80);
    ContextHelp_setTag(m_name, -81);
    for (QWidget* place : {static_cast<QWidget*>(m_projectFolder), static_cast<QWidget*>(choose),
                           static_cast<QWidget*>(setAsDefault)})
        ContextHelp_setTag(place, -82);

    connect(m_ok, &QPushButton::clicked, this, &NewAnimationSetDialogController::onOK);
    connect(m_cancel, &QPushButton::clicked, this, &DialogController::onCancel);
    connect(choose, &QPushButton::clicked, this, &NewAnimationSetDialogController::onChoose);
    connect(setAsDefault, &QPushButton::clicked, this, &NewAnimationSetDialogController::onSetAsDefault);

    // Both values go through the setters, so the stored path, the label and the field start in
    // step.
    setProjectLocation(defaultProjectLocation());
    setAnimationSetName(NSBundle_localizedString("UntitledAnimationSet") + ".zvpd");
}

int NewAnimationSetDialogController::run()
{
    m_name->setFocus();
    m_name->selectAll();
    // Any result of runModal other than kOK, a cancel through onCancel included, counts as 0.
    return runModal() == kOK ? 1 : 0;
}

std::string NewAnimationSetDialogController::animationSetName() const
{
    // The typed text goes through NewProjectRules_nameWithExtension, so the returned name is the
    // one the rules check, not the raw field text.
    return NewProjectRules_nameWithExtension(NewProjectTypedText(m_name->text()));
}

void NewAnimationSetDialogController::setAnimationSetName(const std::string& name)
{
    m_name->setText(QString::fromStdString(name));
}

void NewAnimationSetDialogController::setProjectLocation(const std::string& path)
{
    m_projectFolderPath = path;
    // A leading tilde is replaced by the home folder, so "~/Projects" becomes the home path
    // followed by "/Projects"; any other path is kept as given.
    if (!path.empty() && path[0] == '~')
        m_projectFolderPath = QDir::homePath().toStdString() + path.substr(1);
    m_projectFolder->setText(QString::fromStdString(m_projectFolderPath));
}

std::string NewAnimationSetDialogController::defaultProjectLocation()
{
    return FileExchangeEnabler::defaultDirectoryForKind(FileExchangeEnabler::kProjectLocation);
}

void NewAnimationSetDialogController::setDefaultProjectLocation(const std::string& path)
{
    FileExchangeEnabler::setDefaultDirectoryForKind(path, FileExchangeEnabler::kProjectLocation);
}

void NewAnimationSetDialogController::refuse(const std::string& messageKey, const std::string& argument)
{
    // An empty argument passes no format arguments rather than one empty string.
    MessagePanel_runCriticalAlert("NewAnimationSet", messageKey.c_str(), "OKButton", nullptr, nullptr,
                                  argument.empty() ? std::vector<FormatArgument>{} : std::vector<FormatArgument>{argument});
}

void NewAnimationSetDialogController::onOK()
{
    const std::string name = animationSetName();
    const NewProjectVerdict verdict = NewProjectRules_check(m_projectFolderPath, name);
    // An alert key from the rules refuses the name and leaves the dialog open for another try.
    if (!verdict.alertKey.empty()) {
        refuse(verdict.alertKey, verdict.argument);
        return;
    }
    if (verdict.askReplace) {
        const int answer = MessagePanel_runCriticalAlert("NewAnimationSet", "FileAlreadyExistsIn", "CancelButton",
                                                         "ReplaceButton", nullptr, {name, m_projectFolderPath});
        // Only an answer of 0 goes on; any other answer leaves the dialog open with the name
        // unchanged.
        if (answer != 0)
            return;
        // Agreeing is not enough: the existing project must also pass the replace check before the
        // dialog closes.
        const NewProjectVerdict replace = NewProjectRules_checkReplace(m_projectFolderPath, name);
        if (!replace.alertKey.empty()) {
            refuse(replace.alertKey, replace.argument);
            return;
        }
    }
    // Ending with kOK makes run() return 1; nothing is created on disk in this method.
    stopModal(kOK);
}

void NewAnimationSetDialogController::onChoose()
{
    // Folders only, and a project is a file here: it can be neither entered
    // nor chosen as the place of another project.
    NSSavePanelRef panel = NSSavePanel_sharedOpenPanel();
    NSSavePanel_setAllowsMultipleSelection(panel, false);
    NSSavePanel_setCanChooseDirectories(panel, true);
    NSSavePanel_setCanChooseFiles(panel, false);
    NSSavePanel_setTreatsFilePackagesAsDirectories(panel, false);
    NSSavePanel_setTitle(panel, NSBundle_localizedString("ChooseNewProjectLocation"));
    NSSavePanel_setPrompt(panel, NSBundle_localizedString("ChoosePrompt"));
    // The panel opens at the current folder, and a result counts only when exactly one folder was
    // chosen.
    const bool chosen = NSSavePanel_runModal(panel, m_projectFolderPath, std::string(), std::nullopt) &&
                        NSSavePanel_filenames(panel).size() == 1;
    const std::string path = chosen ? NSSavePanel_filenames(panel).front() : std::string();
    // The panel is shared, so after the run it is set back to choosing files, with no title or
    // prompt, before it is released.
    NSSavePanel_setTitle(panel, std::string());
    NSSavePanel_setPrompt(panel, std::string());
    NSSavePanel_setCanChooseDirectories(panel, false);
    NSSavePanel_setCanChooseFiles(panel, true);
    NSSavePanel_release(panel);
    if (chosen)
        setProjectLocation(path);
}

bool NewAnimationSetDialogController::event(QEvent* event)
{
    // Focus goes to the name each time the window is activated, before the base class handles the
    // event.
    if (event->type() == QEvent::WindowActivate)
        m_name->setFocus(Qt::ActiveWindowFocusReason);
    return DialogController::event(event);
}

// Stores the folder as shown, already expanded, as the default for new projects.
void NewAnimationSetDialogController::onSetAsDefault() { setDefaultProjectLocation(m_projectFolderPath); }
