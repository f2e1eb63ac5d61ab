/*
 * A modal dialog that asks for a whole number. The private constructor lays out the widgets,
 * newWithTitle fills the caption, field and bounds, onOK checks the field against the bounds
 * before closing, and IntegerDialogController_integerValue turns the field's text into the number.
 * The value shown at opening is kept so that confirming it unchanged closes as a cancel.
 */
#include "Shell/IntegerDialogController.h"

#include "Shell/KivoHelpManager.h"

#include "Interface/MessagePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cctype>
#include <limits>

IntegerDialogController::IntegerDialogController(QWidget* parent)
    : DialogController("IntegerDialog", parent)
{
    m_caption = new QLabel(this);
    m_caption->setObjectName("caption");
    m_integer = new QLineEdit(this);
    m_integer->setObjectName("integer");
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("okButton");
    // Return in the field presses OK, which runs the bounds check.
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("cancelButton");

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_integer);
    layout->addLayout(buttons);

    // The help tag -87 is below -1, so a click in context-help mode on any of the dialog's widgets
    // without a tag of its own finds this page through the parent search.
    ContextHelp_setTag(this, -87);

    connect(ok, &QPushButton::clicked, this, &IntegerDialogController::onOK);
    // Cancel goes straight to the base class; only OK is checked.
    connect(cancel, &QPushButton::clicked, this, &DialogController::onCancel);
}

std::unique_ptr<IntegerDialogController> IntegerDialogController::newWithTitle(const std::string& title,
                                                                               const std::string& caption,
                                                                               int32_t value, int32_t minValue,
                                                                               int32_t maxValue, QWidget* parent)
{
    std::unique_ptr<IntegerDialogController> dialog(new IntegerDialogController(parent));
    dialog->setWindowTitle(QString::fromStdString(title));
    dialog->m_caption->setText(QString::fromStdString(caption));
    dialog->m_integer->setText(QString::number(value));
    // Selected so that typing replaces the starting value.
    dialog->m_integer->selectAll();
    dialog->m_oldInteger = value;
    dialog->m_minValue = minValue;
    dialog->m_maxValue = maxValue;
    return dialog;
}

int32_t IntegerDialogController::integer() const
{
    // Parsed afresh on each call; no value is cached.
    return IntegerDialogController_integerValue(m_integer->text().toStdString());
}

void IntegerDialogController::onOK()
{
    const int32_t value = integer();
    // A text that is not a number reads as 0, so 0 counts only when typed.
    const bool refused = value < m_minValue || value > m_maxValue || (value == 0 && m_integer->text() != "0");
    if (refused) {
        // The bounds are passed to the alert text, lower first.
        MessagePanel_runAlert("DS_IntegerRangeErrorTitle", "DS_IntegerRangeError", nullptr, nullptr, nullptr,
                              {m_minValue, m_maxValue});
        return;
    }
    if (value == m_oldInteger) {
        // Closes with the cancel code, so the caller sees no change.
        stopModal(kCancel);
        return;
    }
    DialogController::onOK();
}

int32_t IntegerDialogController_integerValue(const std::string& text)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    // A sign with no digits after it reads as 0.
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    // Accumulated as a negative number so that the lowest value fits.
    int64_t value = 0;
    // One past the largest positive value, which is the magnitude of the lowest one: "-2147483648"
    // reaches exactly this and negates to the lowest 32-bit value.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + (text[at] - '0');
        // Clamping at each step keeps the product from overflowing 64 bits however many digits
        // follow; "99999999999" stays at the limit and then returns the largest 32-bit value.
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        return static_cast<int32_t>(-value);
    return static_cast<int32_t>(value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                                             : value);
}
