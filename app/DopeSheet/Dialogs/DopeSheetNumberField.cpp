/*
 * Builds a line edit with two stacked arrow buttons that move the value by one per click within
 * the limits. The text is never restricted: intValue parses it on each read and setIntValue writes
 * it back, so the text is the only state the field and the arrows share.
 */
#include "DopeSheet/Dialogs/DopeSheetNumberField.h"

#include "Shell/IntegerDialogController.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

DopeSheetNumberField::DopeSheetNumberField(DopeSheetIntegerLimits limits, int value, QWidget* parent)
    : QWidget(parent), m_limits(limits)
{
    m_field = new QLineEdit(this);
    m_field->setObjectName("field");
    m_up = new QToolButton(this);
    m_up->setObjectName("stepUp");
    m_up->setArrowType(Qt::UpArrow);
    // Auto-repeat keeps stepping while an arrow is held down.
    m_up->setAutoRepeat(true);
    m_down = new QToolButton(this);
    m_down->setObjectName("stepDown");
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAutoRepeat(true);

    auto* arrows = new QVBoxLayout();
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_field, 1);
    layout->addLayout(arrows);

    setIntValue(value);
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

int DopeSheetNumberField::intValue() const
{
    return IntegerDialogController_integerValue(m_field->text().toStdString());
}

void DopeSheetNumberField::setIntValue(int value) { m_field->setText(QString::number(value)); }

void DopeSheetNumberField::step(int by)
{
    // A value typed out of range steps back into it.
    const long long next = static_cast<long long>(intValue()) + by;
    // Widened to long long so that stepping up from INT_MAX cannot overflow. With limits 1..16000,
    // text "20000" steps up to 16000, and empty text (read as 0) steps up to 1.
    setIntValue(static_cast<int>(std::clamp<long long>(next, m_limits.minimum, m_limits.maximum)));
}
