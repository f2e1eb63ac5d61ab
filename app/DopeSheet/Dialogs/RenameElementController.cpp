/*
 * Builds the element-rename dialog with a single name field; the factory, not the constructor,
 * sets the caller's title and the current name, preselected and focused. onOK refuses an empty
 * name with the invalid-name alert, and a name that fails the element file-name check with the
 * invalid-character alert. It closes the dialog only when both checks pass.
 */
#include "DopeSheet/Dialogs/RenameElementController.h"

#include "DopeSheet/Dialogs/DopeSheetDialogParts.h"

#include "Interface/MessagePanel.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

RenameElementController::RenameElementController(QWidget* parent) : DialogController("DS_RenameElement", parent)
{
    m_newNameField = new QLineEdit(this);
    m_newNameField->setObjectName("newName");
    auto* form = new QFormLayout();
    form->addRow(tr("Name:"), m_newNameField);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    DopeSheetDialog_addButtons(this, layout);
}

std::unique_ptr<RenameElementController> RenameElementController::newWithName(const std::string& name,
                                                                             const std::string& title,
                                                                             QWidget* parent)
{
    std::unique_ptr<RenameElementController> dialog(new RenameElementController(parent));
    dialog->setWindowTitle(QString::fromStdString(title));
    dialog->m_newNameField->setText(QString::fromStdString(name));
    dialog->m_newNameField->selectAll();
    dialog->m_newNameField->setFocus();
    return dialog;
}

std::string RenameElementController::newName() const { return m_newNameField->text().toStdString(); }

void RenameElementController::onOK()
{
    // The name goes to the element check as a std::string, so a NUL typed into the field survives
    // for that check's NUL test.
    const std::string name = newName();
    if (name.empty()) {
        MessagePanel_runAlert("DS_InvalidNameAlertTitle", "DS_InvalidNameAlert", "OKButton");
        return;
    }
    if (DopeSheetDialog_checkElementName(name))
        DialogController::onOK();
}
