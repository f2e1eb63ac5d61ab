/*
 * Builds the body the curve editor dialogs share: a row of three tool buttons, the curve view in
 * its scroll view, a frame and a value field with Add and Remove buttons, a layout an editor fills
 * with its own controls, and a Cancel and OK row. The view calls back into this controller, and
 * the two fields reach the view through onEntry, which acts only when the user changed a field's
 * text. m_adapter and m_functionCopy hold the edited curve. Add and Remove change its keys, then
 * call updateFunction and then select again. The destructor cuts the view and the fields off from
 * this object before it deletes the curves.
 */
#include "ColorUI/SplineEditorController.h"

#include "ColorUI/EditorView.h"
#include "ColorUI/PropertyBarText.h"
#include "ColorUI/SplineScrollView.h"
#include "ColorUI/VerticalCaption.h"
#include "Curves/SplineEditor.h"
#include "Shell/ShellNamedImage.h"

#include <QButtonGroup>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Checkable so that the button group can keep one tool checked. NoFocus so that a click on a tool
// leaves the keyboard where it was.
QPushButton* EditorToolButton(const char* image, const char* tipKey, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    // With no image of that name the button has no icon, but it still gets its tooltip.
    if (std::optional<QImage> picture = ShellNamedImage(image))
        button->setIcon(QPixmap::fromImage(*picture));
    button->setToolTip(PropertyBar_text(tipKey));
    return button;
}

} // namespace

// Members are built in their declaration order, not in this list's order. m_view starts with no
// parent and belongs to the scroll view once setDocumentView hands it over.
SplineEditorController::SplineEditorController(const std::string& name, int32_t type, QWidget* parent)
    : DialogController(name, parent), m_view(new EditorView), m_funcX(new QLineEdit(this)),
      m_funcY(new QLineEdit(this)), m_addPoint(new QPushButton(PropertyBar_text("FE_AddPoint"), this)),
      m_removePoint(new QPushButton(PropertyBar_text("FE_RemovePoint"), this)), m_type(type),
      m_scrollView(new SplineScrollView(this)), m_tools(new QButtonGroup(this)), m_controls(new QVBoxLayout),
      m_ok(new QPushButton(PropertyBar_defaultText("OKButton"), this)),
      m_cancel(new QPushButton(PropertyBar_defaultText("CancelButton"), this))
{
    setObjectName(QString::fromStdString(name));
    // The value axis's turned caption becomes the title editors reach through titleField. The
    // frame axis's caption is set once, just below.
    m_title = m_scrollView->verticalTitle();
    m_scrollView->horizontalTitle()->setText(PropertyBar_text("FE_Frames"));

    auto* tools = new QHBoxLayout;
    const struct {
        EditorView::Tool tool;
        const char* image;
        const char* tip;
    } toolRows[] = {
        {EditorView::EditTool, "PaletteSceneControlPoint", "FE_EditTool"},
        {EditorView::ZoomTool, "PaletteSceneMagnifier", "FE_ZoomTool"},
        {EditorView::GrabTool, "PaletteSceneGrabber", "FE_GrabTool"},
    };
    // Each tool's enum value is its id in the group, so m_tools->button(EditorView::EditTool)
    // finds the Edit button below.
    for (const auto& row : toolRows) {
        QPushButton* button = EditorToolButton(row.image, row.tip, this);
        m_tools->addButton(button, row.tool);
        tools->addWidget(button);
    }
    // The Edit tool starts checked. A QButtonGroup is exclusive by default, so checking another
    // tool unchecks it.
    m_tools->button(EditorView::EditTool)->setChecked(true);
    tools->addStretch();

    m_scrollView->setDocumentView(m_view);
    m_scrollView->setMinimumSize(420, 300);
    m_view->setController(this);
    m_view->setTools(m_tools);

    // Each validator is parented to its field and dies with it. The C locale makes '.' the decimal
    // point whatever the user's locale, which matches the QLocale::c() parsing in onSetSelection
    // and onMoveKeyPoint and the text fieldNumber writes.
    auto* frameValidator = new QIntValidator(m_funcX);
    frameValidator->setLocale(QLocale::c());
    m_funcX->setValidator(frameValidator);
    auto* valueValidator = new QDoubleValidator(m_funcY);
    valueValidator->setLocale(QLocale::c());
    // Exponent forms such as "1e5" are rejected, which is why fieldNumber writes fixed notation
    // only.
    valueValidator->setNotation(QDoubleValidator::StandardNotation);
    m_funcY->setValidator(valueValidator);
    onEntry(m_funcX, &SplineEditorController::onSetSelection);
    onEntry(m_funcY, &SplineEditorController::onMoveKeyPoint);
    // The view is passed as the sender to fit the controller interface's signature.
    connect(m_addPoint, &QPushButton::clicked, this, [this] { onAddPoint(m_view); });
    connect(m_removePoint, &QPushButton::clicked, this, [this] { onRemovePoint(m_view); });

    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(PropertyBar_text("FE_Frame"), this));
    fields->addWidget(m_funcX);
    fields->addWidget(new QLabel(PropertyBar_text("FE_Value"), this));
    fields->addWidget(m_funcY);
    fields->addWidget(m_addPoint);
    fields->addWidget(m_removePoint);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &SplineEditorController::onOK);
    connect(m_cancel, &QPushButton::clicked, this, &SplineEditorController::onCancel);

    // Top to bottom: tools, the curve (stretch 1, so it takes any extra height), the fields, the
    // editor's own controls, then the OK row.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_scrollView, 1);
    layout->addLayout(fields);
    layout->addLayout(m_controls);
    layout->addLayout(buttons);
    resize(640, 560);
}

SplineEditorController::~SplineEditorController()
{
    // The view and the fields outlive this part of the dialog while Qt
    // deletes the children; nothing they report may reach it then.
    m_view->setController(nullptr);
    // findChildren searches recursively, so this also reaches any line edit an editor added as a
    // child under controlsLayout.
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->disconnect(this);
    // A dialog dropped before OK or Cancel still owns its curves.
    releaseFunctions();
}

void SplineEditorController::releaseFunctions()
{
    // When the adapter is the copy itself, it is deleted once, below, and not twice.
    if (m_adapter && m_adapter != m_functionCopy)
        SplineEditor_deleteFunction(m_adapter);
    m_adapter = nullptr;
    if (m_functionCopy)
        SplineEditor_deleteFunction(m_functionCopy);
    // Both pointers end null, so a later call, such as the destructor's, deletes nothing.
    m_functionCopy = nullptr;
}

void SplineEditorController::onEntry(QLineEdit* field, void (SplineEditorController::*action)())
{
    // Leaving a field the user did not touch changes nothing: the shown text
    // is rounded, and reading it back would move the key.
    connect(field, &QLineEdit::editingFinished, this, [this, field, action] {
        // isModified is set by user typing and not by setText, so a field filled by code does
        // nothing when it loses focus.
        if (!field->isModified())
            return;
        // Cleared before the action runs, so Return followed by focus loss, which emits
        // editingFinished twice, runs the action once.
        field->setModified(false);
        (this->*action)();
    });
}

void SplineEditorController::setControl(QWidget* control, bool enabled)
{
    // A null control is ignored.
    if (!control)
        return;
    // A line edit is also made read-only, which endEditing checks.
    if (auto* field = qobject_cast<QLineEdit*>(control))
        field->setReadOnly(!enabled);
    control->setEnabled(enabled);
    // Each enabled control hands Tab on to the view, so Tab from any of them goes back to the
    // curve.
    if (enabled)
        QWidget::setTabOrder(control, m_view);
}

void SplineEditorController::keyPressEvent(QKeyEvent* event)
{
    // The focused field sees the key first and emits editingFinished. The event then reaches the
    // dialog and is swallowed here, so the base's key handling never sees Return.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    // Every other key, Escape among them, goes to the base.
    DialogController::keyPressEvent(event);
}

bool SplineEditorController::endEditing()
{
    // Focus leaves the fields, which commits what was typed in them.
    setFocus();
    // A field that is disabled or read-only never blocks, even if its text would fail its
    // validator. An enabled field left holding only "-" fails the value validator, so this returns
    // false.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        if (field->isEnabled() && !field->isReadOnly() && !field->hasAcceptableInput())
            return false;
    }
    return true;
}

void SplineEditorController::onSetSelection()
{
    bool ok = false;
    // Text that is not a whole number does nothing.
    const int frame = QLocale::c().toInt(m_funcX->text(), &ok);
    if (!ok)
        return;
    // The field is 1-based and the view's selection is not: typing 12 selects 11.0.
    m_view->setSelection(float(frame - 1));
    // Names QWidget's update explicitly, so no update member that EditorView declares is called
    // instead.
    m_view->QWidget::update();
}

void SplineEditorController::onMoveKeyPoint()
{
    bool ok = false;
    const double value = QLocale::c().toDouble(m_funcY->text(), &ok);
    // Unreadable text, or a unit factor of zero, which would divide by zero, does nothing.
    if (!ok || m_unitFactor == 0)
        return;
    // Display units are divided back into curve units: with a factor of 100, typing 50 moves the
    // key to 0.5.
    moveKeyPointTo(float(value / m_unitFactor));
}

void SplineEditorController::onAddPoint(EditorView*)
{
    if (!m_adapter)
        return;
    // The key goes where the selection is. addKey gets x's address and may change it before it is
    // used to select again.
    float x = float(m_view->selection().x());
    SplineEditor_addKey(m_adapter, &x);
    // The path is rebuilt before the selection is set, so the view selects on the curve that holds
    // the new key.
    updateFunction();
    m_view->setSelection(x + float(m_startFrame));
}

void SplineEditorController::onRemovePoint(EditorView*)
{
    // A curve keeps its first and last keys.
    const int key = m_view->pointNumber();
    // With 4 keys only keys 1 and 2 can be removed. 0, 3 and any negative number do nothing, as
    // does a missing adapter.
    if (!m_adapter || key <= 0 || key >= SplineEditor_getKeyCount(m_adapter) - 1)
        return;
    // The selection is read before the key goes, so the same frame is selected afterwards.
    const float x = float(m_view->selection().x());
    SplineEditor_removeKey(m_adapter, key);
    updateFunction();
    m_view->setSelection(x + float(m_startFrame));
}

void SplineEditorController::setEditorTitle(const char* editorKey, const QString& title, const QString& levelName)
{
    // Editor text "Rotation", title "Arm" and name "Peg-1" give "Rotation - Arm (Peg-1)".
    setWindowTitle(QStringLiteral("%1 - %2 (%3)").arg(PropertyBar_text(editorKey), title, levelName));
}

void SplineEditorController::showFromStart()
{
    m_view->setStartFrame(float(m_startFrame));
    m_view->setSelection(float(m_startFrame));
    // Tab from the frame field goes to the view, and the keyboard starts in the view.
    QWidget::setTabOrder(m_funcX, m_view);
    m_view->setFocus();
}

QString SplineEditorController::fieldNumber(double value)
{
    // Fixed notation with four decimals. Trailing zeros and a bare point are then cut: 2.5 gives
    // "2.5000" and then "2.5", and 3.0 gives "3".
    QString text = QLocale::c().toString(value, 'f', 4);
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is cut to "-0", which is shown as
    // "0".
    return text == "-0" ? QStringLiteral("0") : text;
}
