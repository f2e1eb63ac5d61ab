/*
 * Line edits that hold a number with a unit; the subclass's converter reads the typed text and
 * writes the stored value. The base formats the value into the field's unit and remembers that
 * text. On each end of editing it compares the field's text with the remembered one, and only a
 * difference parses the text, reformats it and sends the action.
 */
#include "Shell/Controls/UT_CoordinateTextField.h"

#include "Shell/ZVApplication.h"

#include "Units/UT_AngleConverter.h"
#include "Units/UT_NumberConverter.h"

namespace {

QString UnitFieldText(const UT_String& text)
{
    return QString::fromUtf8(text.c_str());
}

} // namespace

UT_UnitTextField::UT_UnitTextField(QWidget* parent, const QString& startingText)
    : QLineEdit(parent), m_oldString(startingText)
{
    connect(this, &QLineEdit::editingFinished, this, [this] { textDidEndEditing(); });
}

void UT_UnitTextField::setAction(std::string selector, NSResponder* target)
{
    m_action = std::move(selector);
    m_target = target;
}

void UT_UnitTextField::setDoubleValueWithUnit(double value, int unit)
{
    m_value = value;
    m_inputUnit = unit;
    updateStringValue();
}

void UT_UnitTextField::showUnit(bool flag)
{
    m_showUnit = flag;
    updateStringValue();
}

void UT_UnitTextField::updateStringValue()
{
    // m_oldString is set to exactly what the field shows, which isValueChanged later compares
    // against.
    m_oldString = UnitFieldText(formatValue(m_defaultUnit));
    setText(m_oldString);
}

void UT_UnitTextField::textDidEndEditing()
{
    m_valueChanged = isValueChanged();
    if (m_valueChanged) {
        double value = 0;
        // The fallback unit for text that names none.
        int unit = m_defaultUnit;
        if (parseText(UT_String(text().toStdString()), &value, &unit)) {
            m_value = value;
            m_inputUnit = unit;
        }
        // A text that does not read shows the previous value again.
        updateStringValue();
    }
    // Called on every end of editing; sendAction itself drops it when nothing changed.
    sendAction();
}

bool UT_UnitTextField::sendAction()
{
    if (!m_valueChanged)
        return true;
    // Cleared before the signal, so a sendAction reached again from a connected slot returns at
    // once.
    m_valueChanged = false;
    emit actionSent();
    // Through the application: the chain when there is no target.
    if (!m_action.empty()) {
        if (ZVApplication* application = ZVApplication::shared())
            application->sendAction(m_action, m_target, nullptr);
    }
    return true;
}

// An empty but non-null starting text, so an untouched empty field does not count as changed,
// unlike the angle field's null one.
UT_CoordinateTextField::UT_CoordinateTextField(QWidget* parent) : UT_UnitTextField(parent, QLatin1String("")) {}

bool UT_CoordinateTextField::parseText(const UT_String& text, double* value, int* unit) const
{
    return UT_NumberConverter::parseString(text, value, unit);
}

UT_String UT_CoordinateTextField::formatValue(int unit) const
{
    return UT_NumberConverter::stringForValue(m_value, m_inputUnit, unit, m_showUnit,
                                              static_cast<int>(m_digitsAfterPoint));
}

double UT_CoordinateTextField::doubleValueWithUnit(int unit) const
{
    // Only while editing and after the text has left its formatted form; a text that does not read
    // falls through to the stored value.
    if (hasFocus() && text() != m_oldString) {
        double typed = 0;
        int typedUnit = m_defaultUnit;
        if (parseText(UT_String(text().toStdString()), &typed, &typedUnit))
            return UT_NumberConverter::doubleValue(typed, typedUnit, unit);
    }
    return UT_NumberConverter::doubleValue(m_value, m_inputUnit, unit);
}

QString UT_CoordinateTextField::stringValueWithUnit(int unit) const
{
    return UnitFieldText(formatValue(unit));
}

UT_AngleTextField::UT_AngleTextField(QWidget* parent) : UT_UnitTextField(parent, QString()) {}

bool UT_AngleTextField::parseText(const UT_String& text, double* value, int* unit) const
{
    return UT_AngleConverter::parseString(text, value, unit);
}

UT_String UT_AngleTextField::formatValue(int unit) const
{
    return UT_AngleConverter::stringForValue(m_value, m_inputUnit, unit, m_showUnit,
                                             static_cast<int>(m_digitsAfterPoint));
}

double UT_AngleTextField::doubleValueWithUnit(int unit) const
{
    return UT_AngleConverter::doubleValue(m_value, m_inputUnit, unit);
}

void UT_AngleTextField::showUnit(bool flag)
{
    // showUnit is not virtual, so this check holds only for calls made through a
    // UT_AngleTextField.
    if (flag == m_showUnit)
        return;
    UT_UnitTextField::showUnit(flag);
}
