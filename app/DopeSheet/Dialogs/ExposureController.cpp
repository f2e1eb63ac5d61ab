/*
 * Builds the exposure dialog: one number field over the shared button row, preselected and focused
 * so that typing replaces the current exposure. OK closes the dialog only when the value lies
 * within kLimits; otherwise the range alert shows and the dialog stays open.
 */
#include "DopeSheet/Dialogs/ExposureController.h"

#include "DopeSheet/Dialogs/DopeSheetDialogParts.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

ExposureController::ExposureController(int exposure, QWidget* parent) : DialogController("DS_Exposure", parent)
{
    setWindowTitle(tr("Exposure"));
    m_exposure = new DopeSheetNumberField(kLimits, exposure, this);
    m_exposure->setObjectName("exposure");
    auto* form = new QFormLayout();
    form->addRow(tr("Frames per drawing:"), m_exposure);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    DopeSheetDialog_addButtons(this, layout);
    m_exposure->field()->selectAll();
    m_exposure->field()->setFocus();
}

std::unique_ptr<ExposureController> ExposureController::newWithExposure(int exposure, QWidget* parent)
{
    // The private constructor keeps creation behind this factory, which hands ownership to the
    // caller.
    return std::unique_ptr<ExposureController>(new ExposureController(exposure, parent));
}

int ExposureController::exposure() const { return m_exposure->intValue(); }

void ExposureController::onOK()
{
    if (DopeSheetDialog_checkRange(*m_exposure, "DS_IntegerRangeErrorTitle", "DS_IntegerRangeError"))
        DialogController::onOK();
}
