#pragma once

#include <QLineEdit>

#include <string>

class NSResponder;
class UT_String;

// What the coordinate and angle fields share: a value kept in the unit it
// was set or typed in, shown in the field's own unit, and an action that goes
// out only when an edit really changed the text, so entering and leaving the
// field edits nothing. The kinds differ in their converter.
class UT_UnitTextField : public QLineEdit {
    Q_OBJECT
public:
    void setUnit(int unit) { m_defaultUnit = unit; }
    int unit() const { return m_defaultUnit; }
    int inputUnit() const { return m_inputUnit; }
    Q_INVOKABLE void setDoubleValue(double value) { setDoubleValueWithUnit(value, m_defaultUnit); }
    void setDoubleValueWithUnit(double value, int unit);
    void showUnit(bool flag);
    void setDigitsAfterPoint(unsigned digits) { m_digitsAfterPoint = digits; }

    void updateStringValue();
    // Until its first formatting a field without a starting text counts any
    // text as changed.
    bool isValueChanged() const { return m_oldString.isNull() || text() != m_oldString; }

    // The action: a selector sent to the target (null: the responder chain)
    // through the application, and the signal actionSent.
    void setAction(std::string selector, NSResponder* target = nullptr);

signals:
    void actionSent();

protected:
    UT_UnitTextField(QWidget* parent, const QString& startingText);

    // Sends the action when the last end of editing changed the text.
    bool sendAction();

    // The converter of the kind: reads a typed text (a bare number in the
    // field's unit) and writes the stored value in a unit.
    virtual bool parseText(const UT_String& text, double* value, int* unit) const = 0;
    virtual UT_String formatValue(int unit) const = 0;

    double m_value = 0;
    int m_inputUnit = 0;
    int m_defaultUnit = 0;
    unsigned m_digitsAfterPoint = 2;
    bool m_showUnit = true;
    QString m_oldString;

private:
    void textDidEndEditing();

    bool m_valueChanged = false;
    std::string m_action;
    NSResponder* m_target = nullptr;
};

// A length or position with its unit (UT_NumberConverter's units: 0 cm,
// 1 in, 2 wu, 3 east-west, 4 north-south, 5 forward-backward).
class UT_CoordinateTextField : public UT_UnitTextField {
    Q_OBJECT
public:
    explicit UT_CoordinateTextField(QWidget* parent = nullptr);

    // The value in `unit`; while the field is edited, that of the typed text
    // when it reads (nothing is stored).
    double doubleValueWithUnit(int unit) const;
    double doubleValue() const { return doubleValueWithUnit(m_defaultUnit); }
    QString stringValueWithUnit(int unit) const;

protected:
    bool parseText(const UT_String& text, double* value, int* unit) const override;
    UT_String formatValue(int unit) const override;
};

// The same for angles in degrees (0) or radians (1). Asked for its value
// while being edited, it answers the stored value, not the typed text.
class UT_AngleTextField : public UT_UnitTextField {
    Q_OBJECT
public:
    explicit UT_AngleTextField(QWidget* parent = nullptr);

    double doubleValueWithUnit(int unit) const;
    // Showing the unit it already shows leaves the text as typed.
    void showUnit(bool flag);

protected:
    bool parseText(const UT_String& text, double* value, int* unit) const override;
    UT_String formatValue(int unit) const override;
};
