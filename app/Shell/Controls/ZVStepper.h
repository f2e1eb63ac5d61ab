#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;

// A stepper (up and down arrows) that steps the value of a text field.
// Before it steps it finishes the field's editing, so that the typed text
// becomes the field's value (its owner sets the stepper's value from it)
// and the step starts from what the user typed; the field keeps editing.
class ZVStepper : public QWidget {
    Q_OBJECT
public:
    explicit ZVStepper(QWidget* parent = nullptr);

    double doubleValue() const { return m_value; }
    void setDoubleValue(double value);
    void setRange(double minimum, double maximum);
    void setIncrement(double increment) { m_increment = increment; }
    // The field it steps (not owned).
    void setTarget(QLineEdit* field) { m_target = field; }
    QLineEdit* target() const { return m_target; }

    QSize sizeHint() const override;

signals:
    // After a step, with the new value (the stepper's action).
    void stepped(double value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void commitTargetEditing();

    QPointer<QLineEdit> m_target;
    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 59;
    double m_increment = 1;
};
