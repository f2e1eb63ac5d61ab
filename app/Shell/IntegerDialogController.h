#pragma once

#include "Shell/DialogController.h"

#include <cstdint>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;

// Asks for one whole number within bounds. The caller runs it with
// runModal() and takes integer() only on 1000; confirming the value the
// dialog opened with answers 1001, so the caller sees no change. A value
// outside the bounds (or a text that is not a number) is refused with an
// alert and the dialog stays open.
class IntegerDialogController : public DialogController {
    Q_OBJECT
public:
    static std::unique_ptr<IntegerDialogController> newWithTitle(const std::string& title, const std::string& caption,
                                                                 int32_t value, int32_t minValue, int32_t maxValue,
                                                                 QWidget* parent = nullptr);

    // The field's value as the platform reads a number: leading blanks, a
    // sign and digits; anything else ends it, no digits read as 0.
    int32_t integer() const;
    int32_t minValue() const { return m_minValue; }
    int32_t maxValue() const { return m_maxValue; }

    QLineEdit* integerField() const { return m_integer; }
    QLabel* captionField() const { return m_caption; }

public slots:
    void onOK() override;

private:
    explicit IntegerDialogController(QWidget* parent);

    QLineEdit* m_integer = nullptr;
    QLabel* m_caption = nullptr;
    int32_t m_minValue = 0;
    int32_t m_maxValue = 0;
    int32_t m_oldInteger = 0;
};

// The number a text begins with, as above; clamped to 32 bits.
int32_t IntegerDialogController_integerValue(const std::string& text);
