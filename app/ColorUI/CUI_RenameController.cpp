/*
 * Checks the rename dialog's OK. The typed name is refused when it is empty. It is also refused
 * when the colour view already has a palette, or flavour, by that name, unless it equals the old
 * name exactly. Only a name that passes both checks reaches the base controller's OK. A refusal
 * shows a localized message and leaves the dialog open.
 */
#include "ColorUI/CUI_RenameController.h"

#include "ColorCommands/CUI_ColorViewImp.h"
#include "Interface/MessagePanel.h"
#include "String/UT_String.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows a message whose title and text are the ColorUI localizations of the two keys.
void CUI_RenameAlert(const char* titleKey, const char* messageKey)
{
    MessagePanelRequest request;
    request.title = UT_String::Localized(titleKey, "ColorUI").c_str();
    request.message = UT_String::Localized(messageKey, "ColorUI").c_str();
    MessagePanel_run(request);
}

} // namespace

CUI_RenameController::CUI_RenameController(const std::string& name, bool renamePalette,
                                           const CUI_ColorViewImp* colorViewImp, QWidget* parent)
    : DialogController("CUI_Rename", parent), m_newName(new QLineEdit(this)), m_oldName(name),
      m_colorViewImp(colorViewImp), m_renamePalette(renamePalette)
{
    m_newName->setObjectName("newName");
    m_newName->setText(QString::fromStdString(name));
    // The old name starts selected, so typing replaces it whole.
    m_newName->selectAll();
    auto* form = new QFormLayout;
    form->addRow(tr("Name:"), m_newName);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    ok->setObjectName("okButton");
    cancel->setObjectName("cancelButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CUI_RenameController::onOK);
    connect(cancel, &QPushButton::clicked, this, &CUI_RenameController::onCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

std::unique_ptr<CUI_RenameController> CUI_RenameController::newWithName(const std::string& name, bool renamePalette,
                                                                         const CUI_ColorViewImp* colorViewImp,
                                                                         QWidget* parent)
{
    // The constructor is private, so the factory calls new itself rather than std::make_unique.
    return std::unique_ptr<CUI_RenameController>(new CUI_RenameController(name, renamePalette, colorViewImp, parent));
}

std::string CUI_RenameController::newName() const { return m_newName->text().toStdString(); }

bool CUI_RenameController::nameInUse(const std::string& name) const
{
    // With no colour view to ask, no name counts as taken.
    if (!m_colorViewImp)
        return false;
    return m_renamePalette ? m_colorViewImp->PaletteNameExists(name.c_str())
                           : m_colorViewImp->FlavourNameExists(name.c_str());
}

void CUI_RenameController::onOK()
{
    const std::string name = newName();
    if (name.empty()) {
        CUI_RenameAlert("CUI_RenameEmptyAlertTitle", "CUI_RenameEmptyAlert");
        // An empty name puts the old name back in the field, so pressing OK again keeps the old
        // name.
        m_newName->setText(QString::fromStdString(m_oldName));
        return;
    }
    // Its own name (exactly: a change of case is a new name) is always
    // accepted.
    if (name != m_oldName && nameInUse(name)) {
        CUI_RenameAlert("CUI_RenameAlertTitle", "CUI_RenameAlert");
        return;
    }
    // Only a name that passed both checks gets here.
    DialogController::onOK();
}
