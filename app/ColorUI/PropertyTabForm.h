#pragma once

#include "ColorUI/PropertyBarTabView.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <map>

class QGridLayout;
class QLabel;
class QLineEdit;
class UT_AngleTextField;
class UT_CoordinateTextField;
class UT_UnitTextField;
class ZVStepper;

// What the camera, drawing, peg and trajectory tabs share: rows of a label
// and a control, fields paired with their steppers (a field and its stepper
// send the same action, the stepper follows what is typed), and the minimal
// size, taken once the rows are laid out.
class PropertyTabForm : public QWidget, public PropertyBarTabView {
    Q_OBJECT
public:
    QSize minimalSize() const override { return m_minimalSize; }
    // The stepper paired with a field; null for any other control.
    ZVStepper* assosiatedStepperForControl(const QObject* control) const;

    // A control's number as it shows it: a unit field in its display unit,
    // a stepper its value, any other line edit its text read as a number
    // (NaN when it does not read).
    static double shownNumber(const QObject* control);
    static void setShownNumber(QObject* control, double value);
    // Plain number fields.
    static double number(const QLineEdit* field);
    static void setNumber(QLineEdit* field, double value);

protected:
    using Handler = std::function<void(QObject* sender)>;

    explicit PropertyTabForm(QWidget* parent);

    QLabel* addTextRow(const QString& title);
    UT_CoordinateTextField* addCoordinateRow(const QString& title, ZVStepper** stepper, double limit,
                                             double increment, const Handler& handler);
    UT_AngleTextField* addAngleRow(const QString& title, const Handler& handler);
    // A plain number field, with a stepper when `stepper` is given.
    QLineEdit* addNumberRow(const QString& title, ZVStepper** stepper, double limit, double increment,
                            const Handler& handler);
    void addWidgetRow(const QString& title, QWidget* widget);
    // Stores the laid-out size as the minimal size.
    void finishRows();

    // Ends the editing of a unit field whose text was typed but not yet
    // confirmed, as Return does: the field reads the text and, when it
    // changed, sends its action. The field need not have the focus (the
    // user may have gone on to another window).
    static void commitTyping(UT_UnitTextField* field);

    // Both controls take the sender's number.
    void setValueFromSender(QObject* sender, QLineEdit* field, ZVStepper* stepper);

    // The scene preference's coordinate unit to the fields of each axis:
    // 0, 1, 2 to all of them; 3 to each axis's own field unit; any other
    // code leaves them.
    static void setCoordinateUnit(int32_t unit, std::initializer_list<UT_CoordinateTextField*> northSouth,
                                  std::initializer_list<UT_CoordinateTextField*> eastWest,
                                  std::initializer_list<UT_CoordinateTextField*> frontBack);
    // 0 degrees, 1 radians; any other code leaves the field.
    static void setAngleUnit(int32_t unit, UT_AngleTextField* field);

private:
    void pair(QLineEdit* field, ZVStepper* stepper, double limit, double increment, const Handler& handler);

    QGridLayout* m_grid;
    int m_row = 0;
    QSize m_minimalSize;
    std::map<const QObject*, ZVStepper*> m_steppers;
};
