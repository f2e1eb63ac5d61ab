/*
 * Builds the insert-cells or insert-frames dialog; insertFrame picks its form name and title. The
 * mode radio buttons join the group under their row index, so the mode passed in selects a button
 * by id and mode() returns the checked id. The named-cells box is shown, and checked, only in the
 * cell form outside the empty-cell command. onOK closes the dialog only when the count lies within
 * kLimits.
 */
#include "DopeSheet/Dialogs/CreateCellController.h"

#include "DopeSheet/Dialogs/DopeSheetDialogParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

CreateCellController::CreateCellController(int mode, unsigned numberToCreate, bool insertFrame, bool forceUnNamed,
                                           QWidget* parent)
    : DialogController(insertFrame ? "DS_CreateFrame" : "DS_CreateCell", parent), m_forceUnNamed(forceUnNamed)
{
    setWindowTitle(insertFrame ? tr("Insert Frames") : tr("Insert Cells"));
    m_modeMatrix = new QButtonGroup(this);
    auto* modes = new QVBoxLayout();
    const QString labels[] = {tr("At the current frame"), tr("After the current frame")};
    for (int row = 0; row < 2; ++row) {
        auto* button = new QRadioButton(labels[row], this);
        button->setObjectName(QString("mode%1").arg(row));
        // The mode is given by tag and read back by row: the two agree.
        m_modeMatrix->addButton(button, row);
        modes->addWidget(button);
    }
    // Clamps the unsigned request to INT_MAX before the cast, so 4000000000 shows as 2147483647
    // rather than as a negative number; onOK's range alert then refuses any count over 16000.
    m_numberField = new DopeSheetNumberField(kLimits, static_cast<int>(std::min<unsigned>(numberToCreate, INT_MAX)),
                                             this);
    m_numberField->setObjectName("numberToCreate");
    m_entireRow = new QCheckBox(tr("Across every element"), this);
    m_entireRow->setObjectName("entireRow");
    m_named = new QCheckBox(tr("Named cells"), this);
    m_named->setObjectName("named");
    // Frames, and the cells of the empty-cell command, are always empty.
    const bool offerNamed = !insertFrame && !forceUnNamed;
    // A hidden box is also left unchecked, so named() reads false for frames and for the
    // empty-cell command.
    m_named->setChecked(offerNamed);
    m_named->setVisible(offerNamed);

    auto* form = new QFormLayout();
    form->addRow(tr("Insert:"), modes);
    form->addRow(tr("Number of cells:"), m_numberField);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_entireRow);
    layout->addWidget(m_named);
    DopeSheetDialog_addButtons(this, layout);

    // A mode other than 0 or 1 has no button, so no row starts checked.
    if (QAbstractButton* chosen = m_modeMatrix->button(mode))
        chosen->setChecked(true);
    connect(m_entireRow, &QCheckBox::toggled, this, &CreateCellController::entireRowChanged);
    // The count is preselected and focused so that typing replaces it.
    m_numberField->field()->selectAll();
    m_numberField->field()->setFocus();
}

std::unique_ptr<CreateCellController> CreateCellController::newWithMode(int mode, unsigned numberToCreate,
                                                                       bool insertFrame, bool forceUnNamed,
                                                                       QWidget* parent)
{
    return std::unique_ptr<CreateCellController>(
        new CreateCellController(mode, numberToCreate, insertFrame, forceUnNamed, parent));
}

int CreateCellController::numberToCreate() const { return m_numberField->intValue(); }

unsigned CreateCellController::mode() const
{
    // No row chosen reads as the platform's -1.
    return static_cast<unsigned>(m_modeMatrix->checkedId());
}

bool CreateCellController::entireRow() const { return m_entireRow->isChecked(); }

bool CreateCellController::named() const { return m_named->isChecked(); }

void CreateCellController::entireRowChanged() {}

void CreateCellController::onOK()
{
    if (DopeSheetDialog_checkRange(*m_numberField, "DS_IntegerRangeErrorTitle", "DS_IntegerRangeError"))
        DialogController::onOK();
}
