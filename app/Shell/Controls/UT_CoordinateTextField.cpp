#include "Shell/Controls/UT_CoordinateTextField.h"

#include "Shell/ZVApplication.h"

#include "Units/UT_AngleConverter.h"
#include "Units/UT_NumberConverter.h"

namespace {

QString UnitFieldText(const UT_String& text)
{
    return QString::fromUtf8(text.c_str());
}

// The field's action through the application (the chain when no target).
void UnitFieldSend(const std::string& selector, NSResponder* target)
{
    if (selector.empty())
        return;
    if (ZVApplication* application = ZVApplication::shared())
        application->sendAction(selector, target, nullptr);
}

} // namespace

UT_CoordinateTextField::UT_CoordinateTextField(QWidget* parent) : QLineEdit(parent), m_oldString(QLatin1String(""))
{
    connect(this, &QLineEdit::editingFinished, this, [this] { textDidEndEditing(); });
}

void UT_CoordinateTextField::setAction(std::string selector, NSResponder* target)
{
    m_action = std::move(selector);
    m_target = target;
}

void UT_CoordinateTextField::setDoubleValue(double value)
{
    setDoubleValueWithUnit(value, m_defaultUnit);
}

void UT_CoordinateTextField::setDoubleValueWithUnit(double value, int unit)
{
    m_value = value;
    m_inputUnit = unit;
    updateStringValue();
}

double UT_CoordinateTextField::doubleValueWithUnit(int unit) const
{
    if (hasFocus() && text() != m_oldString) {
        double typed = 0;
        int typedUnit = m_defaultUnit;
        if (UT_NumberConverter::parseString(UT_String(text().toStdString()), &typed, &typedUnit))
            return UT_NumberConverter::doubleValue(typed, typedUnit, unit);
    }
    return UT_NumberConverter::doubleValue(m_value, m_inputUnit, unit);
}

QString UT_CoordinateTextField::stringValueWithUnit(int unit) const
{
    return UnitFieldText(
        UT_NumberConverter::stringForValue(m_value, m_inputUnit, unit, m_showUnit, static_cast<int>(m_digitsAfterPoint)));
}

void UT_CoordinateTextField::showUnit(bool flag)
{
    m_showUnit = flag;
    updateStringValue();
}

void UT_CoordinateTextField::updateStringValue()
{
    m_oldString = stringValueWithUnit(m_defaultUnit);
    setText(m_oldString);
}

void UT_CoordinateTextField::textDidEndEditing()
{
    m_valueChanged = text() != m_oldString;
    if (m_valueChanged) {
        double value = 0;
        int unit = m_defaultUnit;
        if (UT_NumberConverter::parseString(UT_String(text().toStdString()), &value, &unit)) {
            m_value = value;
            m_inputUnit = unit;
        }
        // A text that does not read shows the previous value again.
        updateStringValue();
    }
    sendAction();
}

bool UT_CoordinateTextField::sendAction()
{
    if (!m_valueChanged)
        return true;
    m_valueChanged = false;
    emit actionSent();
    UnitFieldSend(m_action, m_target);
    return true;
}

UT_AngleTextField::UT_AngleTextField(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, [this] { textDidEndEditing(); });
}

void UT_AngleTextField::setAction(std::string selector, NSResponder* target)
{
    m_action = std::move(selector);
    m_target = target;
}

void UT_AngleTextField::setDoubleValueWithUnit(double value, int unit)
{
    m_value = value;
    m_inputUnit = unit;
    updateStringValue();
}

double UT_AngleTextField::doubleValueWithUnit(int unit) const
{
    return UT_AngleConverter::doubleValue(m_value, m_inputUnit, unit);
}

void UT_AngleTextField::showUnit(bool flag)
{
    if (flag == m_showUnit)
        return;
    m_showUnit = flag;
    updateStringValue();
}

void UT_AngleTextField::updateStringValue()
{
    m_oldString = UnitFieldText(UT_AngleConverter::stringForValue(m_value, m_inputUnit, m_defaultUnit, m_showUnit,
                                                                  static_cast<int>(m_digitsAfterPoint)));
    setText(m_oldString);
}

void UT_AngleTextField::textDidEndEditing()
{
    m_valueChanged = isValueChanged();
    if (m_valueChanged) {
        double value = 0;
        int unit = m_defaultUnit;
        if (UT_AngleConverter::parseString(UT_String(text().toStdString()), &value, &unit)) {
            m_value = value;
            m_inputUnit = unit;
        }
        updateStringValue();
    }
    sendAction();
}

bool UT_AngleTextField::sendAction()
{
    if (!m_valueChanged)
        return true;
    m_valueChanged = false;
    emit actionSent();
    UnitFieldSend(m_action, m_target);
    return true;
}
