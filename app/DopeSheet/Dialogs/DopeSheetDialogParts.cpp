/*
 * Builds the OK and Cancel row shared by the exposure sheet's dialogs and holds the checks their
 * onOK overrides run. Each check shows its own alert and returns false, so the caller returns
 * without closing the dialog.
 */
#include "DopeSheet/Dialogs/DopeSheetDialogParts.h"

#include "Shell/DialogController.h"

#include "FileUtils/FileUtils.h"
#include "Interface/MessagePanel.h"
#include "Sheet/DS_DopeSheetViewImpl.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {

// The refusal shared by both name checks: the alert has no title, and returning false lets a
// caller write return RefuseName().
bool RefuseName()
{
    MessagePanel_runAlert(nullptr, "DS_InvalidCharacterAlert", "OKButton");
    return false;
}

} // namespace

void DopeSheetDialog_addButtons(DialogController* dialog, QBoxLayout* layout)
{
    auto* cancel = new QPushButton(QObject::tr("Cancel"), dialog);
    cancel->setObjectName("cancelButton");
    auto* ok = new QPushButton(QObject::tr("OK"), dialog);
    ok->setObjectName("okButton");
    // As the default button, OK also answers the Return key, so Return runs the dialog's
    // validating onOK.
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &DialogController::onOK);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &DialogController::onCancel);
}

bool DopeSheetDialog_checkRange(const DopeSheetNumberField& field, const char* titleKey, const char* messageKey)
{
    if (field.limits().contains(field.intValue()))
        return true;
    // The limits reach the alert as its two arguments, e.g. 1 and 16000 when a count of 0 is
    // refused.
    MessagePanel_runAlert(titleKey, messageKey, "OKButton", nullptr, nullptr,
                          {field.limits().minimum, field.limits().maximum});
    return false;
}

bool DopeSheetDialog_checkElementName(const std::string& name)
{
    // The shortest drawing name stands in for the drawings to come.
    if (name.find('\0') != std::string::npos || !FileUtils_IsValidFileName(name) ||
        !DS_DopeSheetViewImpl::IsValidDrawingName(UT_String(name), UT_String("1")))
        return RefuseName();
    return true;
}

bool DopeSheetDialog_checkDrawingName(const std::string& elementName, const std::string& name)
{
    if (!DS_DopeSheetViewImpl::IsValidDrawingName(UT_String(elementName), UT_String(name)))
        return RefuseName();
    return true;
}
