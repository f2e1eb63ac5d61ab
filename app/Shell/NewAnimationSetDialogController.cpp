#include "Shell/NewAnimationSetDialogController.h"

#include "Bundle/NSBundleRef.h"
#include "Document/NewProjectRules.h"
#include "FilePanels/FileExchangeEnabler.h"
#include "Interface/MessagePanel.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString NewProjectText(const char* key) { return QString::fromStdString(NSBundle_localizedString(key)); }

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

    connect(m_ok, &QPushButton::clicked, this, &NewAnimationSetDialogController::onOK);
    connect(m_cancel, &QPushButton::clicked, this, &DialogController::onCancel);
    connect(choose, &QPushButton::clicked, this, &NewAnimationSetDialogController::onChoose);
    connect(setAsDefault, &QPushButton::clicked, this, &NewAnimationSetDialogController::onSetAsDefault);

    setProjectLocation(defaultProjectLocation());
    setAnimationSetName(NSBundle_localizedString("UntitledAnimationSet") + ".zvpd");
}

int NewAnimationSetDialogController::run()
{
    m_name->setFocus();
    m_name->selectAll();
    return runModal() == kOK ? 1 : 0;
}

std::string NewAnimationSetDialogController::animationSetName() const
{
    return NewProjectRules_nameWithExtension(m_name->text().toStdString());
}

void NewAnimationSetDialogController::setAnimationSetName(const std::string& name)
{
    m_name->setText(QString::fromStdString(name));
}

void NewAnimationSetDialogController::setProjectLocation(const std::string& path)
{
    m_projectFolderPath = path;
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
    MessagePanel_runCriticalAlert("NewAnimationSet", messageKey.c_str(), "OKButton", nullptr, nullptr,
                                  argument.empty() ? std::vector<FormatArgument>{} : std::vector<FormatArgument>{argument});
}

void NewAnimationSetDialogController::onOK()
{
    const std::string name = animationSetName();
    const NewProjectVerdict verdict = NewProjectRules_check(m_projectFolderPath, name);
    if (!verdict.alertKey.empty()) {
        refuse(verdict.alertKey, verdict.argument);
        return;
    }
    if (verdict.askReplace) {
        const int answer = MessagePanel_runCriticalAlert("NewAnimationSet", "FileAlreadyExistsIn", "CancelButton",
                                                         "ReplaceButton", nullptr, {name, m_projectFolderPath});
        if (answer != 0)
            return;
        const NewProjectVerdict replace = NewProjectRules_checkReplace(m_projectFolderPath, name);
        if (!replace.alertKey.empty()) {
            refuse(replace.alertKey, replace.argument);
            return;
        }
    }
    stopModal(kOK);
}

void NewAnimationSetDialogController::onChoose()
{
    QFileDialog panel(this, NewProjectText("ChooseNewProjectLocation"), QString::fromStdString(m_projectFolderPath));
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, true);
    panel.setLabelText(QFileDialog::Accept, NewProjectText("ChoosePrompt"));
    if (panel.exec() == QDialog::Accepted && panel.selectedFiles().size() == 1)
        setProjectLocation(panel.selectedFiles().front().toStdString());
}

void NewAnimationSetDialogController::onSetAsDefault() { setDefaultProjectLocation(m_projectFolderPath); }
