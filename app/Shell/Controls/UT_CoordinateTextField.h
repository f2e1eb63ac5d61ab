#pragma once

#include <QLineEdit>

#include <string>

class NSResponder;

// A text field that holds a length or position with its unit. The value is
// kept in the unit it was set or typed in and shown in the field's own unit
// (UT_NumberConverter's units: 0 cm, 1 in, 2 wu, 3 east-west, 4 north-south,
// 5 forward-backward). A bare number typed is read in the field's unit. The
// action goes out only when an edit really changed the text, so entering
// and leaving the field edits nothing.
class UT_CoordinateTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit UT_CoordinateTextField(QWidget* parent = nullptr);

    void setUnit(int unit) { m_defaultUnit = unit; }
    int unit() const { return m_defaultUnit; }
    int inputUnit() const { return m_inputUnit; }
    Q_INVOKABLE void setDoubleValue(double value);
    void setDoubleValueWithUnit(double value, int unit);
    // The value in `unit`; while the field is edited, that of the typed text
    // when it reads (nothing is stored).
    double doubleValueWithUnit(int unit) const;
    double doubleValue() const { return doubleValueWithUnit(m_defaultUnit); }
    QString stringValueWithUnit(int unit) const;
    void showUnit(bool flag);
    void setDigitsAfterPoint(unsigned digits) { m_digitsAfterPoint = digits; }

    void updateStringValue();
    bool isValueChanged() const { return text() != m_oldString; }

    // The action: a selector sent to the target (null: the responder chain)
    // through the application, and the signal actionSent.
    void setAction(std::string selector, NSResponder* target = nullptr);

signals:
    void actionSent();

protected:
    // Sends the action when the last end of editing changed the text.
    bool sendAction();

private:
    void textDidEndEditing();

    double m_value = 0;
    int m_inputUnit = 0;
    int m_defaultUnit = 0;
    unsigned m_digitsAfterPoint = 2;
    QString m_oldString;
    bool m_showUnit = true;
    bool m_valueChanged = false;
    std::string m_action;
    NSResponder* m_target = nullptr;
};

// The same for angles in degrees (0) or radians (1). Asked for its value
// while being edited, it answers the stored value, not the typed text.
class UT_AngleTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit UT_AngleTextField(QWidget* parent = nullptr);

    void setUnit(int unit) { m_defaultUnit = unit; }
    int unit() const { return m_defaultUnit; }
    int inputUnit() const { return m_inputUnit; }
    Q_INVOKABLE void setDoubleValue(double value) { setDoubleValueWithUnit(value, m_defaultUnit); }
    void setDoubleValueWithUnit(double value, int unit);
    double doubleValueWithUnit(int unit) const;
    void showUnit(bool flag);
    void setDigitsAfterPoint(unsigned digits) { m_digitsAfterPoint = digits; }

    void updateStringValue();
    // Until its first formatting any text counts as changed.
    bool isValueChanged() const { return m_oldString.isNull() || text() != m_oldString; }

    void setAction(std::string selector, NSResponder* target = nullptr);

signals:
    void actionSent();

protected:
    bool sendAction();

private:
    void textDidEndEditing();

    double m_value = 0;
    int m_inputUnit = 0;
    int m_defaultUnit = 0;
    unsigned m_digitsAfterPoint = 2;
    bool m_showUnit = true;
    QString m_oldString;
    bool m_valueChanged = false;
    std::string m_action;
    NSResponder* m_target = nullptr;
};
