#pragma once

#include "Shell/DialogController.h"

#include "DopeSheet/Dialogs/DopeSheetNumberField.h"

#include <memory>

class QButtonGroup;
class QCheckBox;

// Asks how many cells to insert, at the current frame (mode 0) or after it
// (mode 1), in the current element or across every element of the row.
// The frame form ("DS_CreateFrame") inserts frames; the cell form
// ("DS_CreateCell") also offers named cells, unless the command that opens
// it makes only empty ones.
class CreateCellController : public DialogController {
    Q_OBJECT
public:
    // The longest scene the timeline keeps.
    static constexpr DopeSheetIntegerLimits kLimits{1, 16000};

    static std::unique_ptr<CreateCellController> newWithMode(int mode, unsigned numberToCreate, bool insertFrame,
                                                             bool forceUnNamed, QWidget* parent = nullptr);

    int numberToCreate() const;
    // The row of the chosen mode; rows are the modes.
    unsigned mode() const;
    bool entireRow() const;
    bool named() const;
    bool forceUnNamed() const { return m_forceUnNamed; }

    DopeSheetNumberField* numberField() const { return m_numberField; }
    QButtonGroup* modeMatrix() const { return m_modeMatrix; }
    QCheckBox* entireRowBox() const { return m_entireRow; }
    QCheckBox* namedBox() const { return m_named; }

public slots:
    void entireRowChanged();
    void onOK() override;

private:
    CreateCellController(int mode, unsigned numberToCreate, bool insertFrame, bool forceUnNamed, QWidget* parent);

    QButtonGroup* m_modeMatrix = nullptr;
    DopeSheetNumberField* m_numberField = nullptr;
    QCheckBox* m_entireRow = nullptr;
    QCheckBox* m_named = nullptr;
    bool m_forceUnNamed = false;
};
