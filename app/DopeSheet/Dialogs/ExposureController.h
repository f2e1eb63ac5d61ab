/*
 * Declares the exposure dialog, which is created only through newWithExposure and read through
 * exposure() after OK; kLimits bounds both the stepper and the check in onOK.
 */
#pragma once

#include "Shell/DialogController.h"

#include "DopeSheet/Dialogs/DopeSheetNumberField.h"

#include <memory>

// Asks for how many frames each drawing is exposed.
class ExposureController : public DialogController {
    Q_OBJECT
public:
    static constexpr DopeSheetIntegerLimits kLimits{1, 16000};

    static std::unique_ptr<ExposureController> newWithExposure(int exposure, QWidget* parent = nullptr);

    int exposure() const;
    DopeSheetNumberField* exposureField() const { return m_exposure; }

public slots:
    void onOK() override;

private:
    ExposureController(int exposure, QWidget* parent);

    DopeSheetNumberField* m_exposure = nullptr;
};
