#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The whole-number limits a dialog's field accepts; the stepper beside the
// field keeps within them too.
struct DopeSheetIntegerLimits {
    int minimum = 0;
    int maximum = 0;
    bool contains(int value) const { return value >= minimum && value <= maximum; }
};

// A number field with its stepper. The field takes any text, so that the
// dialog can refuse a value out of range with its own alert; the stepper's
// arrows move the value by one within the limits.
class DopeSheetNumberField : public QWidget {
    Q_OBJECT
public:
    DopeSheetNumberField(DopeSheetIntegerLimits limits, int value, QWidget* parent = nullptr);

    // The field's value as the platform reads a number: the leading digits,
    // 0 when there are none.
    int intValue() const;
    void setIntValue(int value);
    const DopeSheetIntegerLimits& limits() const { return m_limits; }

    QLineEdit* field() const { return m_field; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

private:
    void step(int by);

    DopeSheetIntegerLimits m_limits;
    QLineEdit* m_field = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};
