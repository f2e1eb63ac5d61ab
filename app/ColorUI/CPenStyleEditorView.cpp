/*
 * Edits the pen-size presets: min size, max size and smoothing, each shown in a field and a
 * slider, above a scrollable PenSizeMatrix of presets, a preview, and add, remove and menu
 * buttons. The current values live in m_min, m_max and m_smooth. Typed values are clamped before
 * being committed through PenStyleEditorImp, and slider moves are committed as they are. updateUI
 * writes the values back into every widget while m_disableNotification is set, so the sliders'
 * valueChanged signals are ignored. The preset commands go through RoutedCommands, whose validator
 * calls canAddPen, canDeletePen and canRenamePen. onUpdatePenstyleEditor switches the whole panel
 * between edit and max-only modes.
 */
#include "ColorUI/CPenStyleEditorView.h"

#include "ColorUI/CUI_MaxSlider.h"
#include "ColorUI/PenSizeMatrix.h"
#include "ColorUI/RoutedCommands.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "Shell/ShellAssertion.h"
#include "Pen/CPenStyle.h"
#include "Pens/CPenStyleEditorViewImp.h"
#include "Pens/PenSizeMatrixImp.h"
#include "String/UT_String.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Selects which of the three values an edit or a slider changes.
enum Which { kMin, kMax, kSmooth };

// Size sliders start at 44 and the smoothing slider at 0. The tick interval is a tenth of the
// range but at least 1: a range of 1 to 100 gives 9, and 0 to 10 gives 1.
CUI_MaxSlider* MakeSlider(int minimum, int maximum, int tag, bool ticksOnly, QWidget* parent)
{
    auto* slider = new CUI_MaxSlider(Qt::Horizontal, parent);
    slider->setRange(minimum, maximum);
    slider->setValue(ticksOnly ? 0 : 44);
    slider->setTracking(true);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(std::max(1, (maximum - minimum) / 10));
    if (ticksOnly)
        slider->setPageStep(1);
    slider->setProperty("tag", tag);
    return slider;
}

QLineEdit* MakeField(int tag, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setProperty("tag", tag);
    // The validator only bounds what can be typed; typedSize applies the real clamp.
    field->setValidator(new QIntValidator(-9999, 9999, field));
    field->setMaximumWidth(48);
    return field;
}

QString PenText(const char* key)
{
    return QString::fromUtf8(UT_String::Localized(key, "ColorUI").c_str());
}

// These action names are the keys for both sending and validating a preset command.
constexpr const char* kNewPen = "onNewPen:";
constexpr const char* kDeletePen = "onDeletePen:";
constexpr const char* kRenamePen = "onRenamePen:";

} // namespace

CPenStyleEditorView::CPenStyleEditorView(QWidget* parent) : QWidget(parent)
{
    // The preset commands go through the routing layer like every other one.
    m_commands = new RoutedCommands([this](const std::string& action) {
        return action == kNewPen      ? canAddPen()
               : action == kDeletePen ? canDeletePen()
                                      : action == kRenamePen && canRenamePen();
    });
    m_commands->add(kNewPen, [this] { addPenSize(); });
    m_commands->add(kDeletePen, [this] { removePenSize(); });
    m_commands->add(kRenamePen, [this] { onRenamePen(); });
    setObjectName("CPenStyleEditorView");
    m_imp = PenStyleEditorImp_create(this);
    // The shown values start from the implementation's current ones, so the first updateUI shows
    // them.
    m_min = PenStyleEditorImp_getMin(m_imp);
    m_max = PenStyleEditorImp_getMax(m_imp);
    m_smooth = PenStyleEditorImp_getSmooth(m_imp);

    // Each field shares its tag with the slider for the same value.
    m_editMin = MakeField(-1008, this);
    m_editMax = MakeField(-1009, this);
    m_editSmooth = MakeField(-1001, this);
    m_sliderMin = MakeSlider(1, 100, -1008, false, this);
    m_sliderMax = MakeSlider(1, 100, -1009, false, this);
    m_sliderSmooth = MakeSlider(0, 10, -1001, true, this);

    m_scrollView = new QScrollArea(this);
    m_matrix = new PenSizeMatrix;
    m_scrollView->setWidget(m_matrix);
    m_scrollView->setWidgetResizable(false);
    // The list shows at least five preset rows, plus four pixels.
    m_scrollView->setMinimumHeight(5 * PenSizeMatrix::kCellHeight + 4);
    m_preview = new PenStyleView(m_matrix, this);
    m_preview->setFixedSize(48, 48);
    m_sizeReference = new QLabel(this);
    m_sizeReference->setObjectName("SizeReference");

    m_buttonAdd = new QPushButton("+", this);
    m_buttonAdd->setObjectName("AddPenSize");
    m_buttonRemove = new QPushButton("-", this);
    m_buttonRemove->setObjectName("RemovePenSize");
    m_buttonMenu = new QToolButton(this);
    m_buttonMenu->setText(QString::fromUtf8("\u2699"));
    m_buttonMenu->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_buttonMenu);
    m_menu->addAction(PenText("CUI_NewPenMenu"), this, [this] { send(kNewPen); })->setObjectName("NewPen");
    m_menu->addAction(PenText("CUI_DeletePenMenu"), this, [this] { send(kDeletePen); })->setObjectName("DeletePen");
    m_menu->addAction(PenText("CUI_RenamePenMenu"), this, [this] { send(kRenamePen); })->setObjectName("RenamePen");
    m_buttonMenu->setMenu(m_menu);
    // A right-click in the preset list pops up the same menu as the gear button, at the click
    // point.
    m_scrollView->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The items are revalidated each time the menu opens, whether from the button or the list.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { validateMenu(); });
    connect(m_scrollView->viewport(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_scrollView->viewport()->mapToGlobal(at)); });

    auto* grid = new QGridLayout;
    const char* labels[] = {"CUI_MinSize", "CUI_MaxSize", "CUI_Smoothing"};
    QLineEdit* fields[] = {m_editMin, m_editMax, m_editSmooth};
    CUI_MaxSlider* sliders[] = {m_sliderMin, m_sliderMax, m_sliderSmooth};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(PenText(labels[i]), this), i, 0);
        grid->addWidget(fields[i], i, 1);
        grid->addWidget(sliders[i], i, 2);
    }
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(m_preview);
    previewColumn->addWidget(m_sizeReference);
    previewColumn->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(previewColumn);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_buttonAdd);
    buttons->addWidget(m_buttonRemove);
    buttons->addStretch();
    buttons->addWidget(m_buttonMenu);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_scrollView, 1);
    layout->addLayout(buttons);

    // The text goes through toInt, so empty or invalid text arrives as 0 and is then clamped.
    connect(m_editMin, &QLineEdit::editingFinished, this, [this] { minEditChanged(m_editMin->text().toInt()); });
    connect(m_editMax, &QLineEdit::editingFinished, this, [this] { maxEditChanged(m_editMax->text().toInt()); });
    connect(m_editSmooth, &QLineEdit::editingFinished, this,
            [this] { smoothEditChanged(m_editSmooth->text().toInt()); });
    // These signals also fire when updateUI sets the slider values; slidSize ignores them while
    // m_disableNotification is set.
    connect(m_sliderMin, &QSlider::valueChanged, this, [this](int v) { minSliderChanged(v); });
    connect(m_sliderMax, &QSlider::valueChanged, this, [this](int v) { maxSliderChanged(v); });
    connect(m_sliderSmooth, &QSlider::valueChanged, this, [this](int v) { smoothSliderChanged(v); });
    connect(m_buttonAdd, &QPushButton::clicked, this, [this] { send(kNewPen); });
    connect(m_buttonRemove, &QPushButton::clicked, this, [this] { send(kDeletePen); });
    m_matrix->action = [this] { penSelChanged(); };
    // Sizes edited inside the matrix take the same path as typed ones; any attribute other than
    // kMin or kMax counts as smoothing.
    m_matrix->sizeEdited = [this](int attribute, int value) {
        if (attribute == PenSizeMatrix::kMin)
            minEditChanged(value);
        else if (attribute == PenSizeMatrix::kMax)
            maxEditChanged(value);
        else
            smoothEditChanged(value);
    };
    // The preset list follows the size of the page.
    m_scrollView->viewport()->installEventFilter(this);
    // When CUI_MaxSliderCell posts its notification, the implementation releases its capture with
    // the current max value.
    m_releaseObserver = NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification&) { PenStyleEditorImp_releaseCapture(m_imp, m_max); },
        CUI_MaxSliderCell::notificationName());
    updateUI(true);
}

CPenStyleEditorView::~CPenStyleEditorView()
{
    // The observer is removed before m_imp is deleted, so the callback cannot reach a deleted
    // implementation.
    NSNotificationCenterRef::defaultCenter().removeObserver(m_releaseObserver);
    PenStyleEditorImp_delete(m_imp);
    m_commands->release();
}

bool CPenStyleEditorView::send(const char* action)
{
    return m_commands->send(action);
}

bool CPenStyleEditorView::validate(const char* action)
{
    return m_commands->validate(action);
}

bool CPenStyleEditorView::eventFilter(QObject* watched, QEvent* event)
{
    // When the list's page is resized, the matrix recomputes its size; the event still goes on to
    // the viewport.
    if (watched == m_scrollView->viewport() && event->type() == QEvent::Resize)
        m_matrix->setCustomSize();
    return QWidget::eventFilter(watched, event);
}

PenSizeMatrixImp* CPenStyleEditorView::GetMatrixImp()
{
    return m_matrix->impRef();
}

int CPenStyleEditorView::GetSelection()
{
    return m_matrix->selection();
}

void CPenStyleEditorView::setWorkingDoc(CAnimationSetObj* set)
{
    // With a document and an enabled panel, the first preset is selected and its values loaded.
    // Without a document, an enabled panel turns its widgets off. A disabled panel keeps its
    // widgets as they are.
    m_hasDocument = set != nullptr;
    PenStyleEditorImp_setDocument(m_imp, set);
    m_matrix->setWorkingDoc(set);
    m_matrix->setCustomSize();
    if (set) {
        if (m_enabled) {
            m_matrix->setSelection(0);
            penSelChanged();
            enableEdition(true);
        }
    } else if (m_enabled) {
        enableEdition(false);
    }
    updateUI(true);
    update();
}

void CPenStyleEditorView::updateUI(bool full)
{
    if (full) {
        m_preview->update();
        const int multiplier = PenStyleEditorImp_getSizeMultiplier(m_imp);
        // For example, a multiplier of 3 shows "3x"; a multiplier of 1 or less leaves the label
        // empty.
        m_sizeReference->setText(multiplier > 1 ? QString::asprintf("%dx", multiplier) : QString());
    }
    // The flag stays set while the fields and sliders are refilled, so their change signals commit
    // nothing.
    m_disableNotification = true;
    m_editMin->setText(QString::number(m_min));
    m_editMax->setText(QString::number(m_max));
    m_editSmooth->setText(QString::number(m_smooth));
    m_sliderMin->setValue(m_min);
    m_sliderMax->setValue(m_max);
    m_sliderSmooth->setValue(m_smooth);
    const bool full_mode = m_enabled && m_hasDocument;
    // Add and remove also need their command to validate, while the menu button only needs an
    // enabled panel with a document.
    m_buttonAdd->setEnabled(full_mode && validate(kNewPen));
    m_buttonMenu->setEnabled(full_mode);
    m_buttonRemove->setEnabled(full_mode && validate(kDeletePen));
    m_disableNotification = false;
    m_matrix->update();
}

void CPenStyleEditorView::enableEdition(bool enable)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_editMin, m_editMax, m_editSmooth, m_sliderMin, m_sliderMax,
                                                      m_sliderSmooth, m_matrix, m_preview, m_buttonAdd,
                                                      m_buttonRemove, m_buttonMenu})
        w->setEnabled(enable);
}

void CPenStyleEditorView::selectionChange(bool notify)
{
    m_curSel = m_matrix->selection();
    // With no selection, the current values stay as they are and nothing is passed on.
    if (m_curSel >= 0) {
        m_min = m_matrix->impRef()->GetMin(m_curSel);
        m_max = m_matrix->impRef()->GetMax(m_curSel);
        m_smooth = m_matrix->impRef()->GetSmooth(m_curSel);
        PenStyleEditorImp_setCurrentValues(m_imp, m_max, m_min, m_smooth, notify);
    }
    // This turns back on the size widgets that max-only mode disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{m_editMin, m_editMax, m_editSmooth, m_sliderMin, m_sliderMax,
                                                      m_sliderSmooth})
        if (!w->isEnabled())
            w->setEnabled(true);
    updateUI(true);
}

void CPenStyleEditorView::penSelChanged()
{
    selectionChange(true);
}

void CPenStyleEditorView::typedSize(int which, int value)
{
    if (m_disableNotification)
        return;
    // The field is rewritten with the clamped value even when nothing else changes. For example,
    // if the clamp maps a typed value to one already shown, only the field text changes.
    value = which == kSmooth ? CPenStyleEditorViewImp::ClampSmooth(value) : CPenStyleEditorViewImp::ClampSize(value);
    QLineEdit* field = which == kMin ? m_editMin : which == kMax ? m_editMax : m_editSmooth;
    field->setText(QString::number(value));
    int& shown = which == kMin ? m_min : which == kMax ? m_max : m_smooth;
    if (value == shown)
        return;
    shown = value;
    // A smoothing change always opens a new undo step and is committed at once.
    if (which == kSmooth) {
        PenStyleEditorImp_setNewUndoStep(m_imp, true);
        updateEditsSliders(false, false);
        return;
    }
    // A changed size moves the other size if needed to keep min at most max; the bool says which
    // one was changed. The undo step follows m_enabled, and a disabled panel commits as a single
    // shot.
    CPenStyleEditorViewImp::KeepMinAtMostMax(m_min, m_max, which == kMin);
    PenStyleEditorImp_setNewUndoStep(m_imp, m_enabled);
    updateEditsSliders(false, !m_enabled);
}

void CPenStyleEditorView::slidSize(int which, int value)
{
    // Slider values are not clamped here and open no undo step; only the max slider marks its
    // commit as coming from the max slider.
    if (m_disableNotification)
        return;
    int& shown = which == kMin ? m_min : which == kMax ? m_max : m_smooth;
    if (value == shown)
        return;
    shown = value;
    if (which != kSmooth)
        CPenStyleEditorViewImp::KeepMinAtMostMax(m_min, m_max, which == kMin);
    updateEditsSliders(which == kMax, false);
}

void CPenStyleEditorView::minEditChanged(int value) { typedSize(kMin, value); }
void CPenStyleEditorView::maxEditChanged(int value) { typedSize(kMax, value); }
void CPenStyleEditorView::smoothEditChanged(int value) { typedSize(kSmooth, value); }
void CPenStyleEditorView::minSliderChanged(int value) { slidSize(kMin, value); }
void CPenStyleEditorView::maxSliderChanged(int value) { slidSize(kMax, value); }
void CPenStyleEditorView::smoothSliderChanged(int value) { slidSize(kSmooth, value); }

void CPenStyleEditorView::updateEditsSliders(bool fromMaxSlider, bool oneShot)
{
    // The implementation takes the values in the order max, min, smooth.
    PenStyleEditorImp_commit(m_imp, m_max, m_min, m_smooth, fromMaxSlider, oneShot);
}

void CPenStyleEditorView::addPenSize()
{
    if (canAddPen())
        PenStyleEditorImp_newPen(m_imp);
}

void CPenStyleEditorView::removePenSize()
{
    m_curSel = m_matrix->selection();
    // The menu and the button are off without a selection: a call that still
    // comes is the caller's mistake, and removes nothing.
    ShellAssertParameter(m_curSel >= 0, "_curSel >= 0");
    // The last preset is never removed.
    if (m_matrix->count() <= 1)
        return;
    PenStyleEditorImp_deletePen(m_imp, m_matrix->impRef()->GetPen(m_curSel));
}

void CPenStyleEditorView::onRenamePen()
{
    m_matrix->startCurrentEdit();
}

bool CPenStyleEditorView::canAddPen() const
{
    // Every preset command needs an enabled matrix and a working document.
    return m_matrix->isEnabled() && m_hasDocument;
}

bool CPenStyleEditorView::canDeletePen() const
{
    return canAddPen() && m_matrix->count() > 1 && m_matrix->selection() >= 0;
}

bool CPenStyleEditorView::canRenamePen() const
{
    return canAddPen() && m_matrix->selection() >= 0;
}

void CPenStyleEditorView::validateMenu()
{
    const auto actions = m_menu->actions();
    // The actions are indexed in the order they were added: new, delete, rename.
    actions[0]->setEnabled(validate(kNewPen));
    actions[1]->setEnabled(validate(kDeletePen));
    actions[2]->setEnabled(validate(kRenamePen));
}

void CPenStyleEditorView::onUpdatePenstyleEditor(int mode, int minSize, int maxSize, int smooth)
{
    switch (mode) {
    // Mode 0 turns the panel on. It restores the remembered selection, or 0 if there is none, and
    // loads that selection's values without notifying the implementation.
    case 0:
        if (m_curSel < 0)
            m_curSel = 0;
        m_enabled = true;
        m_matrix->setEnabled(true);
        m_matrix->setSelection(m_curSel);
        selectionChange(false);
        updateUI(true);
        break;
    // Mode 1 clears the selection and disables the matrix and every size widget except the max
    // field and slider.
    case 1:
        // The current selection is remembered only when it is above 0.
        if (m_matrix->selection() > 0)
            m_curSel = m_matrix->selection();
        m_enabled = false;
        m_matrix->setEnabled(false);
        m_matrix->setSelection(-1);
        for (QWidget* w : std::initializer_list<QWidget*>{m_editMin, m_editSmooth, m_sliderMin, m_sliderSmooth})
            w->setEnabled(false);
        m_editMax->setEnabled(true);
        m_sliderMax->setEnabled(true);
        updateUI(true);
        break;
    // Mode 2 only stores the values; the widgets show them at the next updateUI.
    case 2:
        m_min = minSize;
        m_max = maxSize;
        m_smooth = smooth;
        break;
    // Any other mode is ignored.
    default: break;
    }
}
