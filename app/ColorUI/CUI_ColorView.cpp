/*
 * Builds the palette page's pop-ups, swatch matrix, buttons and commands menu, and hands each user
 * action to a CUI_PaletteEditorImp engine. The engine fills the widgets back through the bridge
 * methods, such as AddPaletteName and SetSelection. Buttons and menu items do not call their
 * handlers directly. They send a command name through RoutedCommands, which is given validate as
 * its check and runs the handler that buildMenu registered under that name. The tint offset and
 * tint blend dialogs report their results as notifications, and the constructor observes these,
 * with the palette and parameters carried in the user info.
 */
#include "ColorUI/CUI_ColorView.h"

#include "ColorUI/CUI_ColorMatrix.h"
#include "ColorUI/CUI_ColorPanel.h"
#include "ColorUI/CUI_RenameController.h"
#include "ColorUI/CUI_TintOffsetController.h"
#include "ColorUI/RoutedCommands.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "ColorValues/CM_TintOffsetParam.h"
#include "Interface/MessagePanel.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "Palette/CUI_PaletteEditorImp.h"
#include "String/UT_String.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>
#include <functional>
#include <utility>

namespace {

// Looks the key up in the "ColorUI" localisation table and returns the result as a std::string.
std::string ColorText(const char* key)
{
    return UT_String::Localized(key, "ColorUI").str();
}

// Returns a pointer into the notification's user info, or null when the key is missing; the
// pointer is only valid while the notification is.
const PlistValue* NoteValue(const NSNotification& n, const char* key)
{
    auto it = n.userInfo.find(key);
    return it == n.userInfo.end() ? nullptr : &it->second;
}

// A key counts as set when it holds true or a non-zero integer; a missing key or any other value
// type gives false.
bool NoteFlag(const NSNotification& n, const char* key)
{
    const PlistValue* v = NoteValue(n, key);
    if (!v)
        return false;
    if (const bool* b = v->AsBoolean())
        return *b;
    const int64_t* i = v->AsInteger();
    return i && *i != 0;
}

// A missing key and a non-integer value both read as 0, which the observers then turn into a null
// pointer or a zero percent.
int64_t NoteInteger(const NSNotification& n, const char* key)
{
    const PlistValue* v = NoteValue(n, key);
    const int64_t* i = v ? v->AsInteger() : nullptr;
    return i ? *i : 0;
}

// The palette commands menu: object name (the action), the title's key.
struct MenuItem {
    const char* action;
    const char* titleKey;
};
// The array's order is the menu's order; each {nullptr, nullptr} row becomes a separator in
// buildMenu, and each action string is also the name under which buildMenu registers a handler.
constexpr MenuItem kMenuItems[] = {
    {"onAddPalette", "CUI_AddPaletteMenu"},       {"onCopyPalette", "CUI_CopyPaletteMenu"},
    {"onRenamePalette", "CUI_RenamePaletteMenu"}, {"onDeletePalette", "CUI_DeletePaletteMenu"},
    {nullptr, nullptr},
    {"onClonePalette", "CUI_ClonePaletteMenu"},   {"onRenameFlavour", "CUI_RenameFlavourMenu"},
    {"onDeleteClone", "CUI_DeleteCloneMenu"},     {nullptr, nullptr},
    {"onTintOffsetDlg", "CUI_TintOffsetMenu"},    {"onTintBlendDlg", "CUI_TintBlendMenu"},
    {nullptr, nullptr},
    {"onHideText", "CUI_ShowNameMenu"},           {"onAutomaticRecovery", "CUI_AutomaticRecoveryMenu"},
};

}

// The engine is created first in the initialiser list and receives this view, through which it
// fills the pop-ups and the matrix.
CUI_ColorView::CUI_ColorView(QWidget* parent) : QWidget(parent), m_imp(new CUI_PaletteEditorImp(this))
{
    // The routing layer checks each command with validate, after the name is converted to a
    // QString.
    m_commands = new RoutedCommands([this](const std::string& action) { return validate(QString::fromStdString(action)); });
    setObjectName("CUI_ColorView");
    m_paletteName = new QComboBox(this);
    m_paletteName->setObjectName("PaletteName");
    m_paletteStyleName = new QComboBox(this);
    m_paletteStyleName->setObjectName("PaletteStyleName");
    m_scrollView = new QScrollArea(this);
    // Made in the clip view, so that it follows the clip view's size.
    m_matrix = new CUI_ColorMatrix(this, m_scrollView->viewport());
    m_scrollView->setWidget(m_matrix);
    m_buttonAddColor = new QPushButton("+", this);
    m_buttonAddColor->setObjectName("AddColor");
    m_buttonRemoveColor = new QPushButton("-", this);
    m_buttonRemoveColor->setObjectName("RemoveColor");
    m_buttonShowColorPicker = new QPushButton(QString::fromUtf8("\u270E"), this);
    m_buttonShowColorPicker->setObjectName("ShowColorPicker");
    m_buttonShowHideText = new QPushButton("Aa", this);
    m_buttonShowHideText->setObjectName("ShowHideText");
    m_buttonShowHideText->setCheckable(true);
    m_buttonMenu = new QToolButton(this);
    m_buttonMenu->setText(QString::fromUtf8("\u2699"));
    m_buttonMenu->setPopupMode(QToolButton::InstantPopup);
    m_colorMenu = new QMenu(m_buttonMenu);
    buildMenu();
    m_buttonMenu->setMenu(m_colorMenu);

    auto* popups = new QHBoxLayout;
    popups->addWidget(m_paletteName, 1);
    popups->addWidget(m_paletteStyleName, 1);
    auto* buttons = new QHBoxLayout;
    for (QWidget* b : std::initializer_list<QWidget*>{m_buttonAddColor, m_buttonRemoveColor, m_buttonShowColorPicker,
                                                      m_buttonShowHideText})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_buttonMenu);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(popups);
    layout->addWidget(m_scrollView, 1);
    layout->addLayout(buttons);

    // activated fires only when the user picks an item, not on setCurrentIndex, so the engine's
    // own SelectPaletteItem and SelectFlavourItem calls do not loop back into the engine.
    connect(m_paletteName, &QComboBox::activated, this, [this] { onSelchangePaletteName(); });
    connect(m_paletteStyleName, &QComboBox::activated, this, [this] { onSelchangePaletteTypeName(); });
    // The buttons send command names so that they go through the same dispatch and validation as
    // the menu items.
    connect(m_buttonAddColor, &QPushButton::clicked, this, [this] { m_commands->send("onAddColor"); });
    connect(m_buttonRemoveColor, &QPushButton::clicked, this, [this] { m_commands->send("onRemoveColor"); });
    connect(m_buttonShowColorPicker, &QPushButton::clicked, this, [this] { m_commands->send("onShowPickerEdit"); });
    connect(m_buttonShowHideText, &QPushButton::clicked, this, [this] { m_commands->send("onHideText"); });
    m_matrix->setAction([this] { onSelChange(); });
    // A right-click in the swatch area pops up the same commands menu, with the click point mapped
    // to screen coordinates.
    m_scrollView->viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_scrollView->viewport(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_colorMenu->popup(m_scrollView->viewport()->mapToGlobal(at)); });

    auto& center = NSNotificationCenterRef::defaultCenter();
    m_offsetObserver = center.addObserver(
        this,
        [this](const NSNotification& n) {
            // The palette arrives as a pointer stored in an integer; a missing key gives a null
            // palette, which is passed on unchanged.
            const auto* palette = reinterpret_cast<const CM_Palette*>(intptr_t(NoteInteger(n, "originalpal")));
            const PlistValue* bytes = NoteValue(n, "tintoffsetparam");
            const PlistValue::Data* data = bytes ? bytes->AsData() : nullptr;
            CM_TintOffsetParam param;
            // Only a data blob of exactly the size of CM_TintOffsetParam is copied; a missing blob
            // or any other size drops the notification.
            if (!data || data->size() != sizeof param)
                return;
            std::memcpy(&param, data->data(), sizeof param);
            m_imp->OffsetFlavour(palette, param, NoteFlag(n, "applychange"));
        },
        tintOffsetNotificationName());
    m_blendObserver = center.addObserver(
        this,
        [this](const NSNotification& n) {
            const auto* palette = reinterpret_cast<const CM_Palette*>(intptr_t(NoteInteger(n, "originalpal")));
            const auto* rgba = reinterpret_cast<const CM_RGBA*>(intptr_t(NoteInteger(n, "rgba")));
            // Without an rgba pointer there is no colour to blend, so the notification is dropped;
            // a missing percent reads as 0.
            if (!rgba)
                return;
            m_imp->BlendFlavour(palette, *rgba, int(NoteInteger(n, "percent")), NoteFlag(n, "applychange"));
        },
        tintBlendNotificationName());
    // The page starts disabled until setWorkingDoc receives a document, and the show-names button
    // is synced as a non-button call, so its checked state is set too.
    enableControls(false);
    showHideButton(false);
}

CUI_ColorView::~CUI_ColorView()
{
    // Both observers are removed before the engine is deleted, so a notification that arrives
    // afterwards does not reach a deleted m_imp.
    NSNotificationCenterRef::defaultCenter().removeObserver(m_offsetObserver);
    NSNotificationCenterRef::defaultCenter().removeObserver(m_blendObserver);
    m_commands->release();
    delete m_imp;
}

void CUI_ColorView::buildMenu()
{
    // Each row with a null action becomes a separator; every other row becomes an action whose
    // object name is the command name.
    for (const MenuItem& item : kMenuItems) {
        if (!item.action) {
            m_colorMenu->addSeparator();
            continue;
        }
        QAction* action = m_colorMenu->addAction(QString::fromStdString(ColorText(item.titleKey)));
        action->setObjectName(item.action);
        const std::string name = item.action;
        // The name is captured by value, because item is only a loop reference.
        connect(action, &QAction::triggered, this, [this, name] { m_commands->send(name); });
    }
    // The menu's commands; the buttons send theirs the same way.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"onAddPalette", [this] { onPaletteChange(CUI_PaletteEditorImp::kAddPalette); }},
        {"onDeleteClone", [this] { onPaletteChange(CUI_PaletteEditorImp::kDeleteFlavour); }},
        {"onClonePalette", [this] { onPaletteChange(CUI_PaletteEditorImp::kDuplicateFlavour); }},
        {"onCopyPalette", [this] { onPaletteChange(CUI_PaletteEditorImp::kDuplicatePalette); }},
        {"onDeletePalette", [this] { onPaletteChange(CUI_PaletteEditorImp::kDeletePalette); }},
        {"onRenamePalette", [this] { onRenamePalette(); }},
        {"onRenameFlavour", [this] { onRenameFlavour(); }},
        {"onTintOffsetDlg", [this] { onTintOffsetDlg(); }},
        {"onTintBlendDlg", [this] { onTintBlendDlg(); }},
        {"onHideText", [this] { onHideText(); }},
        {"onAutomaticRecovery", [this] { onAutomaticRecovery(); }},
        {"onAddColor", [this] { onAddColor(); }},
        {"onRemoveColor", [this] { onRemoveColor(); }},
        {"onShowPickerEdit", [this] { onShowPickerEdit(m_matrix); }},
    };
    // These names are the menu's names plus onAddColor, onRemoveColor and onShowPickerEdit, which
    // only the buttons send.
    for (const auto& [name, run] : commands)
        m_commands->add(name, run);
    // The menu's state is worked out again each time it opens: every item is enabled by validate,
    // the show-names title follows the current setting, and automatic recovery gets a check mark
    // that matches the engine.
    connect(m_colorMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* action : m_colorMenu->actions()) {
            if (action->isSeparator())
                continue;
            action->setEnabled(m_commands->validate(action->objectName().toStdString()));
            if (action->objectName() == "onHideText")
                action->setText(QString::fromStdString(
                    ColorText(m_imp->GetShowNames() ? "CUI_HideNameMenu" : "CUI_ShowNameMenu")));
            if (action->objectName() == "onAutomaticRecovery") {
                action->setCheckable(true);
                action->setChecked(m_imp->GetAutomaticRecovery());
            }
        }
    });
}

bool CUI_ColorView::validate(const QString& command) const
{
    const int palettes = m_imp->GetPaletteCount();
    // A swatch command needs a selection and more than one colour: with count 1 and selection 0
    // this is false, so remove and open-picker are disabled on a one-colour palette.
    const bool swatch = m_matrix->selection() >= 0 && m_matrix->count() > 1;
    if (command == "onHideText" || command == "onAddPalette" || command == "onAutomaticRecovery")
        return true;
    if (command == "onRemoveColor" || command == "onShowPickerEdit")
        return swatch;
    if (command == "onDeletePalette")
        return palettes > 1;
    if (command == "onDeleteClone")
        return m_imp->CanDeleteFlavour();
    // Every other command, including onAddColor, renaming, cloning and both tint dialogs, needs at
    // least one palette.
    return palettes > 0;
}

void CUI_ColorView::changeDocument(CAnimationSetObj* set)
{
    // This only hands the set to the engine and gives the matrix the undo manager it returns;
    // unlike setWorkingDoc it does not touch the controls or the name display.
    m_matrix->setUndoRedoManager(m_imp->ChangeDocument(set));
}

void CUI_ColorView::setWorkingDoc(CAnimationSetObj* set)
{
    // With a null set the controls are disabled, and the shared colour panel is hidden only when
    // one already exists.
    m_matrix->setUndoRedoManager(m_imp->SetDocument(set));
    m_matrix->showText(m_imp->GetShowNames());
    enableControls(set != nullptr);
    if (!set) {
        if (CUI_ColorPanel::isSharedColorPanelExist())
            CUI_ColorPanel::sharedColorPanel().hidePanel();
        return;
    }
    onUpdateButtonUI();
}

void CUI_ColorView::onSelchangePaletteName()
{
    // When the box has items but none is current, the last item is selected before the index goes
    // to the engine; an empty box passes -1.
    if (m_paletteName->currentIndex() < 0 && m_paletteName->count() > 0)
        m_paletteName->setCurrentIndex(m_paletteName->count() - 1);
    m_imp->SelectPaletteAt(m_paletteName->currentIndex());
    onUpdateButtonUI();
}

void CUI_ColorView::onSelchangePaletteTypeName()
{
    if (m_paletteStyleName->currentIndex() < 0 && m_paletteStyleName->count() > 0)
        m_paletteStyleName->setCurrentIndex(m_paletteStyleName->count() - 1);
    // Every swatch is redrawn after the style changes, and then the buttons are validated again.
    m_imp->ChangeFlavour(m_paletteStyleName->currentIndex());
    RedrawAllSwatches();
    onUpdateButtonUI();
}

void CUI_ColorView::onSelChange()
{
    // A selection of -1 is not passed to the engine, but the buttons are still validated again.
    if (m_matrix->selection() >= 0)
        m_imp->SelectColorAt(m_matrix->selection());
    onUpdateButtonUI();
}

void CUI_ColorView::onAddColor()
{
    m_imp->AddColor();
    onUpdateButtonUI();
}

void CUI_ColorView::onRemoveColor()
{
    // Nothing is removed without a selection; after a removal all swatches repaint, because the
    // remaining cells change.
    if (m_matrix->selection() >= 0) {
        m_imp->RemoveColorAt(m_matrix->selection());
        RedrawAllSwatches();
    }
    onUpdateButtonUI();
}

// The matrix argument is not used; the panel opens with this view as its client, so edits come
// back through onColorChange.
void CUI_ColorView::onShowPickerEdit(CUI_ColorMatrix*)
{
    // Only a colour the current palette holds is opened: the registry's
    // stand-in for an unknown colour is shared by every unknown id.
    if (CM_BaseColorObj* color = m_imp->GetEditableColor())
        CUI_ColorPanel::sharedColorPanel().showWithColor(color, this);
}

void CUI_ColorView::showHideButton(bool fromButton)
{
    // The tooltip and the tag follow the new state; when the toggle came from the button, Qt has
    // already flipped its checked state, so it is set only for calls that did not come from the
    // button.
    const bool shown = m_imp->GetShowNames();
    m_buttonShowHideText->setToolTip(QString::fromStdString(ColorText(shown ? "CUI_HideColorName" : "CUI_ShowColorName")));
    m_buttonShowHideText->setProperty("tag", shown ? -1014 : -1023);
    if (!fromButton)
        m_buttonShowHideText->setChecked(shown);
}

void CUI_ColorView::onHideText()
{
    // Whether the call came from the show-names button is decided by comparing sender() with that
    // button.
    const bool fromButton = sender() == m_buttonShowHideText;
    // The setting is toggled and then read back, so the matrix and the button follow the value the
    // engine stores.
    m_imp->SetShowNames(!m_imp->GetShowNames());
    m_matrix->showText(m_imp->GetShowNames());
    showHideButton(fromButton);
    onUpdateButtonUI();
}

void CUI_ColorView::onPaletteChange(int kind)
{
    m_imp->OnPaletteChange(kind);
    onUpdateButtonUI();
}

void CUI_ColorView::onRenamePalette()
{
    // The dialog starts with the current name; only a runModal result of 1000 applies the new
    // name, and any other result leaves the name unchanged.
    auto dialog = CUI_RenameController::newWithName(m_imp->GetPaletteName(), true, m_imp, this);
    if (dialog->runModal() == 1000)
        m_imp->RenamePalette(dialog->newName().c_str());
}

void CUI_ColorView::onRenameFlavour()
{
    auto dialog = CUI_RenameController::newWithName(m_imp->GetFlavourName(), false, m_imp, this);
    if (dialog->runModal() == 1000)
        m_imp->RenameFlavour(dialog->newName().c_str());
}

void CUI_ColorView::onTintOffsetDlg()
{
    // One controller serves both tint dialogs: the notification name (with mode 0 here and 1 for
    // blend) decides which constructor observer receives the result.
    auto dialog = CUI_TintOffsetController::newWithNotificationName(tintOffsetNotificationName(), 0,
                                                                    m_imp->GetCurrentPalette(), this);
    dialog->resetContent();
    dialog->runModal();
}

void CUI_ColorView::onTintBlendDlg()
{
    auto dialog = CUI_TintOffsetController::newWithNotificationName(tintBlendNotificationName(), 1,
                                                                    m_imp->GetCurrentPalette(), this);
    dialog->resetContent();
    dialog->runModal();
}

void CUI_ColorView::onAutomaticRecovery()
{
    m_imp->ToggleAutomaticRecovery();
}

void CUI_ColorView::enableControls(bool flag)
{
    // The menu button is included, so without a document no palette command can be reached at all.
    for (QWidget* w : std::initializer_list<QWidget*>{m_paletteName, m_paletteStyleName, m_buttonAddColor,
                                                      m_buttonRemoveColor, m_buttonShowColorPicker,
                                                      m_buttonShowHideText, m_buttonMenu})
        w->setEnabled(flag);
}

void CUI_ColorView::onUpdateButtonUI()
{
    // Only the add and remove buttons are validated again here; the others keep the state that
    // enableControls gave them.
    m_buttonAddColor->setEnabled(m_commands->validate("onAddColor"));
    m_buttonRemoveColor->setEnabled(m_commands->validate("onRemoveColor"));
}

CUI_ColorViewImp* CUI_ColorView::impRef() const
{
    return m_imp;
}

void CUI_ColorView::onColorChange(CM_BaseColorObj* color, const char* name)
{
    m_imp->OnColorChange(color, name);
}

// What the engine object asks

void CUI_ColorView::ClearPaletteMenu()
{
    m_paletteName->clear();
}

int CUI_ColorView::AddPaletteName(const char* name)
{
    // Items are added by position: equal names stay distinct items.
    m_paletteName->addItem(QString());
    // addItem appends, so the new item's index is count - 1, and that index is returned.
    const int index = m_paletteName->count() - 1;
    m_paletteName->setItemText(index, QString::fromUtf8(name));
    return index;
}

void CUI_ColorView::SelectPaletteItem(int index)
{
    m_paletteName->setCurrentIndex(index);
}

void CUI_ColorView::ClearFlavourMenu()
{
    m_paletteStyleName->clear();
}

int CUI_ColorView::AddFlavourName(const char* name)
{
    m_paletteStyleName->addItem(QString());
    const int index = m_paletteStyleName->count() - 1;
    m_paletteStyleName->setItemText(index, QString::fromUtf8(name));
    return index;
}

void CUI_ColorView::SelectFlavourItem(int index)
{
    m_paletteStyleName->setCurrentIndex(index);
}

// Returns -1 when no style item is current.
int CUI_ColorView::GetFlavourSelection()
{
    return m_paletteStyleName->currentIndex();
}

void CUI_ColorView::SetColorListPalette(int64_t paletteId)
{
    m_matrix->setPalette(m_imp->GetPaletteList(), paletteId);
}

void CUI_ColorView::UnloadColor()
{
    m_matrix->unloadColor();
}

void CUI_ColorView::SetSelection(int index)
{
    m_matrix->setSelection(index);
}

int CUI_ColorView::GetSelection()
{
    return m_matrix->selection();
}

void CUI_ColorView::ResetContent()
{
    m_matrix->resetContent();
}

void CUI_ColorView::AddColor(CM_BaseColorObj* color)
{
    m_matrix->add(color);
}

void CUI_ColorView::DeleteString(int index)
{
    m_matrix->deleteString(index);
}

void CUI_ColorView::RedrawAllSwatches()
{
    // The matrix and every widget below it are updated, so each swatch cell repaints on the next
    // paint pass.
    m_matrix->update();
    for (QWidget* child : m_matrix->findChildren<QWidget*>())
        child->update();
}

void CUI_ColorView::RedrawSwatch(int index)
{
    // An out-of-range index, including -1, falls back to the current selection; if that is also
    // -1, nothing repaints.
    if (index < 0 || index >= m_matrix->count())
        index = m_matrix->selection();
    // Cells run down the columns: index 7 with 3 rows is row 1, column 2. The row count is held at
    // a minimum of 1, so a matrix that reports 0 rows causes no division by zero.
    const int rows = std::max(1, m_matrix->numberOfRows());
    if (QWidget* cell = index >= 0 ? m_matrix->cellAt(index % rows, index / rows) : nullptr)
        cell->update();
}

void CUI_ColorView::NotifyPicker(CM_BaseColorObj* color, bool changeOldColor)
{
    // The picker hears about the change only if the shared panel already exists.
    if (CUI_ColorPanel::isSharedColorPanelExist())
        CUI_ColorPanel::sharedColorPanel().onChangeCurrentColor(color, changeOldColor);
}

void CUI_ColorView::SetActivatePage()
{
    // The view sits in a tab's stack: the tab widget is two levels up.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            tabs->setCurrentIndex(1);
            return;
        }
}

bool CUI_ColorView::ConfirmDeletePalette()
{
    MessagePanelRequest request;
    request.style = kMessagePanelCritical;
    request.title = ColorText("CUI_DeletePaletteAlertTitle");
    request.message = ColorText("CUI_DeletePaletteAlert");
    request.defaultButton = ColorText("CUI_DeleteButton");
    request.alternateButton = ColorText("CUI_CancelButton");
    // Only a result of 1 from the message panel counts as confirming the deletion.
    return MessagePanel_run(request) == 1;
}
