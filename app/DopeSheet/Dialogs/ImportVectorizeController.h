#pragma once

#include "Shell/DialogController.h"

#include "DopeSheet/Dialogs/DopeSheetNumberField.h"

#include <cstdint>
#include <memory>

class QButtonGroup;

// Asks how images are turned into drawings: the grey level (as a
// percentage) that separates ink from paper, and the filter applied first.
class ImportVectorizeController : public DialogController {
    Q_OBJECT
public:
    static constexpr DopeSheetIntegerLimits kThresholdLimits{0, 100};
    static constexpr int kDefaultThreshold = 50;

    static std::unique_ptr<ImportVectorizeController> create(QWidget* parent = nullptr);

    // The percentage as a grey level from 0 to 255.
    uint8_t threshold() const;
    // The filter of the chosen row: smooth 2, sharpen 4, soften 32, strong
    // sharpen 128, else none (1).
    unsigned options() const;

    DopeSheetNumberField* thresholdField() const { return m_threshold; }
    QButtonGroup* optionMatrix() const { return m_options; }

private:
    explicit ImportVectorizeController(QWidget* parent);

    DopeSheetNumberField* m_threshold = nullptr;
    QButtonGroup* m_options = nullptr;
};

// A percentage as a grey level: widened to double and scaled by 2.55, so
// that 100 gives 254 (2.55 is stored a little below itself); truncated,
// within 0..255.
uint8_t ImportVectorizeController_thresholdFromPercent(float percent);
// The filter code of an option row; -1 for none chosen.
unsigned ImportVectorizeController_optionForRow(int row);
