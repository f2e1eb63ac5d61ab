/*
 * Lays out the shared tab form as a three-column grid of title label, control and optional
 * stepper, filled one row at a time by the add...Row helpers, which advance m_row so that a
 * stepper added next lands in the row just written. pair links a field with its stepper: the
 * stepper gets a symmetric range, targets the field and is recorded in m_steppers, both call the
 * same handler, and typing drives the stepper's value. shownNumber and setShownNumber read and
 * write a number in whatever form a control shows it, and the unit setters map the scene
 * preference codes onto the fields. finishRows comes after the last row, because it takes the
 * minimal size from the finished layout.
 */
#include "ColorUI/PropertyTabForm.h"

#include "Shell/Controls/UT_CoordinateTextField.h"
#include "Shell/Controls/ZVStepper.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <limits>

namespace {

// The unit converter's codes.
constexpr int kUnitEastWest = 3;
// Codes 3, 4 and 5 are used only when the preference is 3, to give each axis its own unit;
// preference codes 0 to 2 go to the fields unchanged.
constexpr int kUnitNorthSouth = 4;
constexpr int kUnitFrontBack = 5;

} // namespace

PropertyTabForm::PropertyTabForm(QWidget* parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(8, 8, 8, 8);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(4);
}

ZVStepper* PropertyTabForm::assosiatedStepperForControl(const QObject* control) const
{
    const auto found = m_steppers.find(control);
    return found == m_steppers.end() ? nullptr : found->second;
}

double PropertyTabForm::shownNumber(const QObject* control)
{
    // Unit fields are matched before the plain QLineEdit case, so they are read through their unit
    // and not as raw text; a null or unmatched control gives NaN.
    if (auto* coordinate = qobject_cast<const UT_CoordinateTextField*>(control))
        return coordinate->doubleValueWithUnit(coordinate->unit());
    if (auto* angle = qobject_cast<const UT_AngleTextField*>(control))
        return angle->doubleValueWithUnit(angle->unit());
    if (auto* stepper = qobject_cast<const ZVStepper*>(control))
        return stepper->doubleValue();
    if (auto* field = qobject_cast<const QLineEdit*>(control))
        return number(field);
    return std::numeric_limits<double>::quiet_NaN();
}

void PropertyTabForm::setShownNumber(QObject* control, double value)
{
    // The one UT_UnitTextField cast covers both coordinate and angle fields and writes in the
    // field's current unit; a control of no listed kind is left as it is.
    if (auto* unitField = qobject_cast<UT_UnitTextField*>(control))
        unitField->setDoubleValueWithUnit(value, unitField->unit());
    else if (auto* stepper = qobject_cast<ZVStepper*>(control))
        stepper->setDoubleValue(value);
    else if (auto* field = qobject_cast<QLineEdit*>(control))
        setNumber(field, value);
}

double PropertyTabForm::number(const QLineEdit* field)
{
    bool ok = false;
    // Surrounding spaces are trimmed, and text that does not parse, an empty field included, gives
    // NaN: " 2.5 " reads as 2.5 and "abc" as NaN.
    const double value = field->text().trimmed().toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

void PropertyTabForm::setNumber(QLineEdit* field, double value)
{
    // Up to ten significant digits in the shorter of fixed and exponent form, so 0.1 shows as 0.1
    // and 1e12 as 1e+12.
    field->setText(QString::number(value, 'g', 10));
}

QLabel* PropertyTabForm::addTextRow(const QString& title)
{
    auto* text = new QLabel(this);
    text->setMinimumWidth(140);
    addWidgetRow(title, text);
    return text;
}

UT_CoordinateTextField* PropertyTabForm::addCoordinateRow(const QString& title, ZVStepper** stepper, double limit,
                                                          double increment, const Handler& handler)
{
    auto* field = new UT_CoordinateTextField(this);
    addWidgetRow(title, field);
    *stepper = new ZVStepper(this);
    // addWidgetRow has already advanced m_row, so m_row - 1 is the row just added and the stepper
    // sits in column 2 beside its field.
    m_grid->addWidget(*stepper, m_row - 1, 2);
    pair(field, *stepper, limit, increment, handler);
    // Besides the stepper's stepped signal, which pair wires up, the field's own action calls the
    // same handler with the field as sender.
    connect(field, &UT_UnitTextField::actionSent, this, [handler, field] { handler(field); });
    return field;
}

UT_AngleTextField* PropertyTabForm::addAngleRow(const QString& title, const Handler& handler)
{
    auto* field = new UT_AngleTextField(this);
    addWidgetRow(title, field);
    connect(field, &UT_UnitTextField::actionSent, this, [handler, field] { handler(field); });
    return field;
}

QLineEdit* PropertyTabForm::addNumberRow(const QString& title, ZVStepper** stepper, double limit, double increment,
                                         const Handler& handler)
{
    auto* field = new QLineEdit(this);
    addWidgetRow(title, field);
    // Plain fields report on editingFinished, which comes on Return or loss of focus, where unit
    // fields use actionSent.
    connect(field, &QLineEdit::editingFinished, this, [handler, field] { handler(field); });
    if (stepper) {
        *stepper = new ZVStepper(this);
        m_grid->addWidget(*stepper, m_row - 1, 2);
        pair(field, *stepper, limit, increment, handler);
    }
    return field;
}

void PropertyTabForm::addWidgetRow(const QString& title, QWidget* widget)
{
    // An empty title leaves column 0 empty, but the control still takes a row of its own.
    if (!title.isEmpty())
        m_grid->addWidget(new QLabel(title, this), m_row, 0, Qt::AlignRight);
    m_grid->addWidget(widget, m_row, 1);
    ++m_row;
}

void PropertyTabForm::finishRows()
{
    // The stretch on the row after the last one keeps the rows at the top when the form is taller
    // than they need; the size after adjustSize becomes the minimal size, so rows added later do
    // not count toward it.
    m_grid->setRowStretch(m_row, 1);
    adjustSize();
    m_minimalSize = size();
}

void PropertyTabForm::pair(QLineEdit* field, ZVStepper* stepper, double limit, double increment,
                           const Handler& handler)
{
    // The range is symmetric: a limit of 1000 lets the stepper go from -1000 to 1000.
    stepper->setRange(-limit, limit);
    stepper->setIncrement(increment);
    stepper->setTarget(field);
    m_steppers[field] = stepper;
    connect(stepper, &ZVStepper::stepped, this, [handler, stepper] { handler(stepper); });
    // The stepper follows what is being typed.
    connect(field, &QLineEdit::textEdited, this, [field, stepper] {
        const double typed = shownNumber(field);
        // For a plain field, partial text such as "-" reads as NaN and leaves the stepper where it
        // was.
        if (std::isfinite(typed))
            stepper->setDoubleValue(typed);
    });
}

void PropertyTabForm::commitTyping(UT_UnitTextField* field)
{
    // Only a changed value raises editingFinished, so confirming an untouched field emits nothing.
    if (field->isValueChanged())
        emit field->editingFinished();
}

void PropertyTabForm::setValueFromSender(QObject* sender, QLineEdit* field, ZVStepper* stepper)
{
    // The sender is read in its own shown form and only the other controls are written, so the
    // sender itself is not rewritten; either control may be null.
    const double value = shownNumber(sender);
    if (field && field != sender)
        setShownNumber(field, value);
    if (stepper && stepper != sender)
        stepper->setDoubleValue(value);
}

void PropertyTabForm::setCoordinateUnit(int32_t unit, std::initializer_list<UT_CoordinateTextField*> northSouth,
                                        std::initializer_list<UT_CoordinateTextField*> eastWest,
                                        std::initializer_list<UT_CoordinateTextField*> frontBack)
{
    // Codes outside 0 to 3 return before any field is touched.
    if (unit < 0 || unit > 3)
        return;
    const auto apply = [](std::initializer_list<UT_CoordinateTextField*> fields, int code) {
        for (UT_CoordinateTextField* field : fields) {
            // A field already in the target unit is skipped and its text is not reformatted; a
            // changed unit is followed by updateStringValue.
            if (field->unit() != code) {
                field->setUnit(code);
                field->updateStringValue();
            }
        }
    };
    // Unit 3 gives the north-south fields code 4, east-west 3 and front-back 5; unit 1 gives all
    // three groups code 1.
    apply(northSouth, unit == 3 ? kUnitNorthSouth : unit);
    apply(eastWest, unit == 3 ? kUnitEastWest : unit);
    apply(frontBack, unit == 3 ? kUnitFrontBack : unit);
}

void PropertyTabForm::setAngleUnit(int32_t unit, UT_AngleTextField* field)
{
    // Only codes 0 and 1 are applied, and only when the field's unit differs from the code.
    if ((unit == 0 || unit == 1) && field->unit() != unit) {
        field->setUnit(unit);
        field->updateStringValue();
    }
}
