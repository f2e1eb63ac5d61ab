/*
 * Builds the import-and-vectorize dialog: a threshold percentage field, and five filter radio
 * buttons registered under their row index. The accessors turn the dialog's state into the
 * caller's values: threshold() parses the text as a float and scales it to a grey level, and
 * options() maps the checked row to a filter code.
 */
#include "DopeSheet/Dialogs/ImportVectorizeController.h"

#include "DopeSheet/Dialogs/DopeSheetDialogParts.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

ImportVectorizeController::ImportVectorizeController(QWidget* parent) : DialogController("DS_ImportVectorize", parent)
{
    setWindowTitle(tr("Import and Vectorize"));
    m_threshold = new DopeSheetNumberField(kThresholdLimits, kDefaultThreshold, this);
    m_threshold->setObjectName("threshold");
    m_options = new QButtonGroup(this);
    auto* rows = new QVBoxLayout();
    const QString labels[] = {tr("Smooth"), tr("Sharpen"), tr("Soften"), tr("Strong sharpen"), tr("No filter")};
    for (int row = 0; row < 5; ++row) {
        auto* button = new QRadioButton(labels[row], this);
        button->setObjectName(QString("option%1").arg(row));
        m_options->addButton(button, row);
        rows->addWidget(button);
    }
    // Row 4 is the no-filter row, which optionForRow maps to 1.
    m_options->button(4)->setChecked(true);

    auto* form = new QFormLayout();
    form->addRow(tr("Threshold (%):"), m_threshold);
    form->addRow(tr("Filter:"), rows);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    DopeSheetDialog_addButtons(this, layout);
}

std::unique_ptr<ImportVectorizeController> ImportVectorizeController::create(QWidget* parent)
{
    return std::unique_ptr<ImportVectorizeController>(new ImportVectorizeController(parent));
}

uint8_t ImportVectorizeController::threshold() const
{
    // The field's number as the platform reads one: what it begins with.
    const std::string text = m_threshold->field()->text().toStdString();
    // strtof keeps any fraction typed into the field; text that begins with no number reads as 0.
    return ImportVectorizeController_thresholdFromPercent(std::strtof(text.c_str(), nullptr));
}

unsigned ImportVectorizeController::options() const
{
    return ImportVectorizeController_optionForRow(m_options->checkedId());
}

uint8_t ImportVectorizeController_thresholdFromPercent(float percent)
{
    const double level = static_cast<double>(percent) * 2.55;
    // Below zero (and a text that is no number) is no ink at all, rather
    // than a wrapped unsigned value.
    if (!(level > 0.0))
        return 0;
    // Only a percentage of about 100 or more reaches 255 here; 150, for example, gives 382.5.
    if (level >= 255.0)
        return 255;
    return static_cast<uint8_t>(std::trunc(level));
}

unsigned ImportVectorizeController_optionForRow(int row)
{
    switch (row) {
    case 0: return 2;
    case 1: return 4;
    case 2: return 32;
    case 3: return 128;
    default: return 1;
    }
}
