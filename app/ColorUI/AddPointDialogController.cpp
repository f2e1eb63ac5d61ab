/*
 * Builds the add-point dialog from a frame field and a point-type menu. On OK, it asks
 * AddPointDialog_addPoint to insert the point into the set for the selected peg. Success selects
 * the new path point, notifies the selection observers and ends the modal run with kOK. A refused
 * frame or an existing key shows a window-modal alert and leaves the dialog open with its typed
 * values.
 */
#include "ColorUI/AddPointDialogController.h"

#include "ColorUI/PropertyBarText.h"
#include "PropertyEditing/PropertyBarSelection.h"
#include "PropertyEditing/TrajectoryTabView.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Selection/SP_SelectionManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

AddPointDialogController::AddPointDialogController(int32_t startFrame, CAnimationSetObj* set, QWidget* parent)
    : DialogController("AddPoint", parent), m_frameField(new QLineEdit(this)), m_typeField(new QComboBox(this)),
      m_set(set)
{
    setObjectName("AddPoint");
    setWindowTitle(PropertyBar_text("SUI_ADD_POINT_TITLE"));
    auto* form = new QFormLayout(this);
    // The validator limits typing to numeric text; the document call still judges whether the
    // frame is usable.
    m_frameField->setValidator(new QDoubleValidator(m_frameField));
    m_frameField->setText(QString::number(startFrame));
    form->addRow(PropertyBar_text("SUI_ADD_POINT_FRAME"), m_frameField);
    // The item order sets the kind passed to the document: 0 for a control point, 1 for a key
    // point.
    m_typeField->addItem(PropertyBar_text("SUI_ADD_POINT_CONTROL"));
    m_typeField->addItem(PropertyBar_text("SUI_ADD_POINT_KEY"));
    form->addRow(PropertyBar_text("SUI_ADD_POINT_TYPE"), m_typeField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &AddPointDialogController::onOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &DialogController::onCancel);
    form->addRow(buttons);
}

void AddPointDialogController::onOK()
{
    // The field's refusal keeps the dialog open without a word.
    if (!endEditing())
        return;
    const int32_t kind = m_typeField->currentIndex();
    const double frame = m_frameField->text().toDouble();
    AS_PegLevelObj* peg = PropertyBar_selectedPeg();
    int16_t newIndex = -1;
    // The call fills newIndex with the new point's index, which is read only on success.
    const int32_t result = AddPointDialog_addPoint(peg, m_set, frame, kind, &newIndex);
    switch (result) {
    case kTrajectoryAdded: {
        SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
        selection.SelectPathPoint(peg, newIndex);
        // Observers are told after the path point is selected, so they see the new selection.
        selection.NotifyObservers(SP_SelectionMgrObserverData{0, selection.GetSelectionKind()});
        stopModal(kOK);
        break;
    }
    case kTrajectoryNotValidFrame: showAlert("SUI_Error_NotValidFrameTitle", "SUI_Error_NotValidFrame"); break;
    case kTrajectoryLockedKeyExists:
    // A locked key and an ordinary key at that frame give the same message.
    case kTrajectoryKeyExists: showAlert("SUI_Error_KeyPointExistTitle", "SUI_Error_KeyPointExist"); break;
    // Any other result only beeps, and the dialog stays open.
    default: QApplication::beep(); break;
    }
}

void AddPointDialogController::showAlert(const char* titleKey, const char* messageKey)
{
    // Only one alert shows at a time. The older one is closed, and because it deletes itself on
    // close, the QPointer turns null rather than dangling.
    if (m_alert)
        m_alert->close();
    m_alert = new QMessageBox(QMessageBox::Critical, PropertyBar_text(titleKey), PropertyBar_text(messageKey),
                              QMessageBox::NoButton, this);
    m_alert->addButton(PropertyBar_defaultText("OKButton"), QMessageBox::AcceptRole);
    m_alert->setAttribute(Qt::WA_DeleteOnClose);
    m_alert->setWindowModality(Qt::WindowModal);
    m_alert->setInformativeText(QString());
    // open shows the window-modal alert and returns at once, so onOK finishes while the alert is
    // still up.
    m_alert->open();
}
