/*
 * Builds the drawing-rename dialog with the current name preselected and focused, and keeps the
 * element's name for the file-name check. onOK refuses, each time with an alert and the dialog
 * left open, an empty name, text that holds a lone surrogate or a NUL, and a name the drawing
 * check rejects against that element name. Only a name that passes all three closes the dialog.
 */
#include "DopeSheet/Dialogs/RenameCellController.h"

#include "DopeSheet/Dialogs/DopeSheetDialogParts.h"

#include "Interface/MessagePanel.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

RenameCellController::RenameCellController(const std::string& name, const std::string& elementName, QWidget* parent)
    : DialogController("DS_RenameCell", parent), m_elementName(elementName)
{
    setWindowTitle(tr("Rename Drawing"));
    m_newNameField = new QLineEdit(QString::fromStdString(name), this);
    m_newNameField->setObjectName("newName");
    auto* form = new QFormLayout();
    form->addRow(tr("Name:"), m_newNameField);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    DopeSheetDialog_addButtons(this, layout);
    m_newNameField->selectAll();
    m_newNameField->setFocus();
}

std::unique_ptr<RenameCellController> RenameCellController::newWithName(const std::string& name,
                                                                       const std::string& elementName,
                                                                       QWidget* parent)
{
    return std::unique_ptr<RenameCellController>(new RenameCellController(name, elementName, parent));
}

std::string RenameCellController::newName() const { return m_newNameField->text().toStdString(); }

void RenameCellController::onOK()
{
    // The checks run on the QString before its conversion to UTF-8, so the surrogate and NUL tests
    // see the text as typed.
    const QString text = m_newNameField->text();
    if (text.isEmpty()) {
        MessagePanel_runAlert("DS_InvalidNameAlertTitle", "DS_InvalidNameAlert", "OKButton");
        return;
    }
    // A lone surrogate has no file-system form at all, and a NUL would end
    // the name short of what was typed.
    if (!text.isValidUtf16() || text.contains(QChar(0))) {
        MessagePanel_runAlert(nullptr, "DS_InvalidCharacterAlert", "OKButton");
        return;
    }
    if (DopeSheetDialog_checkDrawingName(m_elementName, text.toStdString()))
        DialogController::onOK();
}
