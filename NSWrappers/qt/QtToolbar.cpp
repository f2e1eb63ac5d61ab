/*
 * Provides a configurable toolbar on `QToolBar`, with each item a `QWidgetAction` created from a
 * string identifier, either built in or supplied by the delegate. The toolbar keeps `m_items` in
 * the same order as its actions, and every insert or removal keeps both in step. The configuration
 * of identifiers, display mode and shown flag is written to the user defaults under a key built
 * from the toolbar identifier, but only while autosaving is on, a window is attached and
 * `m_loading` is clear; `m_loading` suppresses saves during bulk changes. An item with a view is
 * shown through a wrapper widget holding the view, a label and a label button, whose visibility
 * follows the display mode. The customisation palette edits a copy of the identifier list and
 * applies it only when the dialog is accepted.
 */
#include "QtToolbar.h"

#include "QtCommandRouting.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// Built-in identifiers that `makeItem` recognises; palette labels also fall back on these strings.
const char* const QtToolbarSeparatorItemIdentifier = "NSToolbarSeparatorItem";
const char* const QtToolbarSpaceItemIdentifier = "NSToolbarSpaceItem";
const char* const QtToolbarFlexibleSpaceItemIdentifier = "NSToolbarFlexibleSpaceItem";
const char* const QtToolbarShowColorsItemIdentifier = "NSToolbarShowColorsItem";
const char* const QtToolbarShowFontsItemIdentifier = "NSToolbarShowFontsItem";
const char* const QtToolbarCustomizeToolbarItemIdentifier = "NSToolbarCustomizeToolbarItem";
const char* const QtToolbarPrintItemIdentifier = "NSToolbarPrintItem";

namespace {

// Keys inside the saved configuration dictionary.
const char* const kQtToolbarItemsKey = "TB Item Identifiers";
const char* const kQtToolbarDisplayModeKey = "TB Display Mode";
const char* const kQtToolbarIsShownKey = "TB Is Shown";

// What a view item shows in its toolbar: the view, its label under it, or
// (labels only) a button with the label that stands for its menu form.
struct QtToolbarItemShown : QWidget {
    // The label appears in the default and icon-and-label modes; the label button appears only in
    // label-only mode.
    QLabel* label = nullptr;
    QToolButton* labelButton = nullptr;
};

} // namespace

// Items

QtToolbarItem::QtToolbarItem(std::string identifier) : QWidgetAction(nullptr), m_identifier(std::move(identifier)) {}

// The item deletes its view and its menu form, which it owns.
QtToolbarItem::~QtToolbarItem()
{
    delete m_view.data();
    delete m_menuForm;
}

void QtToolbarItem::setLabel(const QString& label)
{
    m_label = label;
    // The label is also set as the action's text and icon text, so items without a view show it on
    // the toolbar's own buttons.
    setText(label);
    setIconText(label);
    refreshShown();
}

void QtToolbarItem::setItemToolTip(const QString& tip)
{
    setToolTip(tip);
    if (m_view)
        m_view->setToolTip(tip);
}

void QtToolbarItem::setItemAction(const std::string& selector)
{
    QtAction_setSelector(this, selector);
}

std::string QtToolbarItem::itemAction() const
{
    return QtAction_selector(this);
}

// A new view deletes the previous one, and both size bounds reset to the new view's current size.
void QtToolbarItem::setView(QWidget* view)
{
    if (view == m_view)
        return;
    delete m_view.data();
    m_view = view;
    if (view) {
        view->setToolTip(toolTip());
        m_minSize = m_maxSize = view->size();
    }
}

void QtToolbarItem::setMinSize(QSizeF size)
{
    m_minSize = size;
    applySizes();
}

void QtToolbarItem::setMaxSize(QSizeF size)
{
    m_maxSize = size;
    applySizes();
}

// For example, a min and max width of 8 with a visible label whose size hint is 50 wide gives a
// label width of 54, so the wrapper may be 8 to 54 wide.
void QtToolbarItem::applySizes()
{
    // The item's widths bound the room the toolbar gives the view, which
    // keeps its own size, centred in it.
    // A label wider than the view widens the item.
    const int minWidth = static_cast<int>(m_minSize.width());
    // The maximum is never allowed below the minimum.
    const int maxWidth = std::max(minWidth, static_cast<int>(m_maxSize.width()));
    for (const auto& pointer : m_shown) {
        auto* shown = static_cast<QtToolbarItemShown*>(pointer.data());
        if (!shown)
            continue;
        int labelWidth = 0;
        // Only label widgets that are not hidden count, so in icon-only mode the label cannot
        // widen the item.
        for (QWidget* text : {static_cast<QWidget*>(shown->label), static_cast<QWidget*>(shown->labelButton)}) {
            if (!text->isHidden())
                labelWidth = std::max(labelWidth, text->sizeHint().width() + 4);
        }
        shown->setMinimumWidth(minWidth);
        shown->setMaximumWidth(std::max(maxWidth, labelWidth));
    }
}

// Takes ownership of the menu form and deletes any previous one.
void QtToolbarItem::setMenuFormRepresentation(QAction* item)
{
    if (item == m_menuForm)
        return;
    delete m_menuForm;
    m_menuForm = item;
    refreshShown();
}

// Items with a view are not validated through their action.
void QtToolbarItem::validate()
{
    if (!m_view)
        QtAction_validate(this);
}

// Returning null makes `QToolBar` show its own tool button for the action. The view is reparented
// into each new wrapper, so it lives in the newest one only.
QWidget* QtToolbarItem::createWidget(QWidget* parent)
{
    if (!m_view)
        return nullptr;
    auto* shown = new QtToolbarItemShown;
    shown->setParent(parent);
    auto* layout = new QVBoxLayout(shown);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    // A flexible space stretches through the widget that shows it.
    shown->setSizePolicy(m_view->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    m_view->setParent(shown);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);
    shown->label = new QLabel(shown);
    shown->label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(shown->label);
    shown->labelButton = new QToolButton(shown);
    shown->labelButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The label button fires the menu form only when it has no submenu; with a submenu, the
    // instant popup shows the submenu instead.
    QObject::connect(shown->labelButton, &QToolButton::clicked, this, [this] {
        if (m_menuForm && !m_menuForm->menu())
            m_menuForm->trigger();
    });
    layout->addWidget(shown->labelButton);
    m_shown.emplace_back(shown);
    applySizes();
    refreshShown();
    return shown;
}

// The view is detached before the base class deletes the wrapper, so a later `createWidget` can
// reuse it.
void QtToolbarItem::deleteWidget(QWidget* widget)
{
    // The view outlives the toolbar's widget for it.
    if (m_view && m_view->parentWidget() == widget) {
        m_view->hide();
        m_view->setParent(nullptr);
    }
    // The wrapper is dropped from `m_shown`, so later refreshes skip it.
    m_shown.erase(std::remove(m_shown.begin(), m_shown.end(), widget), m_shown.end());
    QWidgetAction::deleteWidget(widget);
}

void QtToolbarItem::refreshShown()
{
    // An item not yet in a toolbar is shown in the default mode.
    const int mode = m_toolbar ? m_toolbar->displayMode() : QtToolbar::DisplayModeDefault;
    for (const auto& pointer : m_shown) {
        auto* shown = static_cast<QtToolbarItemShown*>(pointer.data());
        if (!shown)
            continue;
        const bool labelOnly = mode == QtToolbar::DisplayModeLabelOnly;
        // The view is only touched when it sits in this wrapper; an older wrapper has lost it to a
        // newer one.
        if (m_view && m_view->parentWidget() == shown)
            m_view->setVisible(!labelOnly);
        shown->label->setText(m_label);
        shown->label->setVisible(!m_label.isEmpty() &&
                                 (mode == QtToolbar::DisplayModeDefault || mode == QtToolbar::DisplayModeIconAndLabel));
        shown->labelButton->setText(m_label);
        // Spaces have no label and show nothing then.
        shown->labelButton->setVisible(labelOnly && !m_label.isEmpty());
        // The label button is enabled unless a menu form exists and is disabled.
        shown->labelButton->setEnabled(!m_menuForm || m_menuForm->isEnabled());
        shown->labelButton->setMenu(m_menuForm ? m_menuForm->menu() : nullptr);
        shown->labelButton->setPopupMode(QToolButton::InstantPopup);
    }
    applySizes();
}

// The toolbar

QtToolbar::QtToolbar(std::string identifier) : m_identifier(std::move(identifier))
{
    // The object name is the identifier, kept in step by `initWithIdentifier`.
    setObjectName(QString::fromStdString(m_identifier));
    setMovable(false);
    // Only the program or the customisation palette show and hide it.
    toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // With customisation off, the right-click shows no menu at all.
        if (!m_allowsUserCustomization)
            return;
        QMenu menu;
        menu.addAction(QObject::tr("Customize Toolbar\u2026"), this, [this] { runCustomizationPalette(); });
        menu.exec(mapToGlobal(at));
    });
    refreshDisplayMode();
}

void QtToolbar::initWithIdentifier(std::string identifier)
{
    m_identifier = std::move(identifier);
    setObjectName(QString::fromStdString(m_identifier));
}

QtToolbar::~QtToolbar()
{
    // The items go before the widgets that show them.
    for (QtToolbarItem* item : m_items) {
        // Removing the action first makes the toolbar drop each item's widget while the item still
        // exists.
        removeAction(item);
        delete item;
    }
}

std::string QtToolbar::defaultsKeyForIdentifier(const std::string& identifier)
{
    return "NSToolbar Configuration " + identifier;
}

// Turning autosave on while attached loads the saved configuration at once; before attaching,
// `attachToWindow` does the loading.
void QtToolbar::setAutosavesConfiguration(bool flag)
{
    const bool was = m_autosaves;
    m_autosaves = flag;
    if (flag && !was && m_window) {
        const auto saved = NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(
            defaultsKeyForIdentifier(m_identifier));
        if (saved)
            setConfigurationFromDictionary(*saved);
    }
}

void QtToolbar::setDisplayMode(int mode)
{
    // Any mode outside the known range falls back to the default.
    if (mode < DisplayModeDefault || mode > DisplayModeLabelOnly)
        mode = DisplayModeDefault;
    m_displayMode = mode;
    refreshDisplayMode();
    saveConfiguration();
}

void QtToolbar::refreshDisplayMode()
{
    // The default and icon-and-label modes both show text under the icon.
    switch (m_displayMode) {
    case DisplayModeIconOnly:
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        break;
    case DisplayModeLabelOnly:
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    default:
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        break;
    }
    for (QtToolbarItem* item : m_items)
        item->refreshShown();
}

void QtToolbar::setShown(bool shown)
{
    setVisible(shown);
    saveConfiguration();
}

void QtToolbar::attachToWindow(QWidget* window)
{
    if (!window)
        return;
    m_window = window;
    // The toolbar is placed in a main window's top area, otherwise as the layout's menu bar,
    // otherwise just as a child of the window.
    if (auto* mainWindow = qobject_cast<QMainWindow*>(window))
        mainWindow->addToolBar(Qt::TopToolBarArea, this);
    else if (QLayout* layout = window->layout())
        layout->setMenuBar(this);
    else
        setParent(window);
    const auto saved = m_autosaves ? NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(
                                         defaultsKeyForIdentifier(m_identifier))
                                   : std::nullopt;
    if (saved) {
        setConfigurationFromDictionary(*saved);
    } else {
        // `m_loading` keeps the delegate's defaults from being written as if the user had chosen
        // them, including at the end of `setItemIdentifiers`, which restores the flag before
        // saving.
        m_loading = true;
        setItemIdentifiers(m_delegate ? m_delegate->defaultItemIdentifiers(this) : std::vector<std::string>{});
        m_loading = false;
    }
}

// Returns a new item that the caller takes over, or null for an identifier that is neither built
// in nor supplied by the delegate.
QtToolbarItem* QtToolbar::makeItem(const std::string& identifier)
{
    QtToolbarItem* item = nullptr;
    if (identifier == QtToolbarSeparatorItemIdentifier) {
        item = new QtToolbarItem(identifier);
        item->setSeparator(true);
        item->setPaletteLabel(QObject::tr("Separator"));
    } else if (identifier == QtToolbarSpaceItemIdentifier || identifier == QtToolbarFlexibleSpaceItemIdentifier) {
        item = new QtToolbarItem(identifier);
        auto* space = new QWidget;
        const bool flexible = identifier == QtToolbarFlexibleSpaceItemIdentifier;
        space->resize(8, 8);
        space->setSizePolicy(flexible ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Preferred);
        item->setView(space);
        // A fixed space stays 8 wide; a flexible space may grow without limit.
        item->setMaxSize(QSizeF(flexible ? QWIDGETSIZE_MAX : 8, 8));
        item->setPaletteLabel(flexible ? QObject::tr("Flexible Space") : QObject::tr("Space"));
    } else if (identifier == QtToolbarCustomizeToolbarItemIdentifier) {
        item = new QtToolbarItem(identifier);
        item->setLabel(QObject::tr("Customize"));
        item->setPaletteLabel(item->label());
        QObject::connect(item, &QAction::triggered, this, [this] { runCustomizationPalette(); });
    } else if (identifier == QtToolbarPrintItemIdentifier || identifier == QtToolbarShowColorsItemIdentifier ||
               identifier == QtToolbarShowFontsItemIdentifier) {
        item = new QtToolbarItem(identifier);
        const bool print = identifier == QtToolbarPrintItemIdentifier;
        const bool colors = identifier == QtToolbarShowColorsItemIdentifier;
        item->setLabel(print ? QObject::tr("Print") : colors ? QObject::tr("Colors") : QObject::tr("Fonts"));
        item->setPaletteLabel(item->label());
        item->setItemAction(print ? "printDocument:" : colors ? "orderFrontColorPanel:" : "orderFrontFontPanel:");
    } else if (m_delegate) {
        // Asks the delegate with `true` for an item that will go on the toolbar; the palette asks
        // with `false` only to read labels.
        item = m_delegate->itemForItemIdentifier(this, identifier, true);
    }
    return item;
}

void QtToolbar::insertItemWithItemIdentifier(const std::string& identifier, int index)
{
    QtToolbarItem* item = makeItem(identifier);
    if (!item)
        return;
    // An index out of range, including -1, appends the item.
    if (index < 0 || index > static_cast<int>(m_items.size()))
        index = static_cast<int>(m_items.size());
    item->setParent(this);
    item->m_toolbar = this;
    if (m_delegate)
        m_delegate->toolbarWillAddItem(this, item);
    // The new action goes before the one currently at the index, and null appends it, so `m_items`
    // and the toolbar's actions keep the same order.
    QAction* before = index < static_cast<int>(m_items.size()) ? m_items[index] : nullptr;
    m_items.insert(m_items.begin() + index, item);
    insertAction(before, item);
    item->refreshShown();
    saveConfiguration();
}

// Out-of-range indexes are ignored. The delegate hears of the removal after the action is gone but
// before the item is deleted.
void QtToolbar::removeItemAtIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    QtToolbarItem* item = m_items[index];
    m_items.erase(m_items.begin() + index);
    removeAction(item);
    if (m_delegate)
        m_delegate->toolbarDidRemoveItem(this, item);
    delete item;
    saveConfiguration();
}

void QtToolbar::setItemIdentifiers(const std::vector<std::string>& identifiers)
{
    // The previous flag is kept and restored, so a call from inside another load stays silent;
    // only an outermost call saves, once, at the end.
    const bool loading = m_loading;
    m_loading = true;
    while (!m_items.empty())
        removeItemAtIndex(static_cast<int>(m_items.size()) - 1);
    for (const std::string& identifier : identifiers)
        insertItemWithItemIdentifier(identifier, -1);
    m_loading = loading;
    saveConfiguration();
}

std::vector<std::string> QtToolbar::itemIdentifiers() const
{
    std::vector<std::string> identifiers;
    for (const QtToolbarItem* item : m_items)
        identifiers.push_back(item->itemIdentifier());
    return identifiers;
}

std::vector<QtToolbarItem*> QtToolbar::visibleItems() const
{
    std::vector<QtToolbarItem*> shown;
    // A hidden toolbar reports no visible items.
    if (!isVisible())
        return shown;
    for (QtToolbarItem* item : m_items) {
        // Items that do not fit are hidden by the toolbar's layout.
        const QWidget* widget = widgetForAction(item);
        if (widget && widget->isVisibleTo(this))
            shown.push_back(item);
    }
    return shown;
}

void QtToolbar::validateVisibleItems()
{
    for (QtToolbarItem* item : visibleItems())
        item->validate();
}

PlistValue::Dictionary QtToolbar::configurationDictionary() const
{
    PlistValue::Array identifiers;
    for (const std::string& identifier : itemIdentifiers())
        identifiers.emplace_back(identifier);
    PlistValue::Dictionary configuration;
    configuration[kQtToolbarItemsKey] = PlistValue(std::move(identifiers));
    // The display mode and the shown flag are stored as integers.
    configuration[kQtToolbarDisplayModeKey] = PlistValue(static_cast<std::int64_t>(m_displayMode));
    configuration[kQtToolbarIsShownKey] = PlistValue(static_cast<std::int64_t>(isShown() ? 1 : 0));
    return configuration;
}

void QtToolbar::setConfigurationFromDictionary(const PlistValue::Dictionary& configuration)
{
    // Nothing is saved during the restore, and `m_loading` is cleared at the end whether or not it
    // was set before; missing keys leave the current state as it is.
    m_loading = true;
    // The saved file is the user's: anything not of the expected kind is
    // passed over.
    if (const auto items = configuration.find(kQtToolbarItemsKey);
        items != configuration.end() && items->second.AsArray()) {
        std::vector<std::string> identifiers;
        for (const PlistValue& identifier : *items->second.AsArray()) {
            if (const std::string* text = identifier.AsString())
                identifiers.push_back(*text);
        }
        setItemIdentifiers(identifiers);
    }
    if (const auto mode = configuration.find(kQtToolbarDisplayModeKey);
        mode != configuration.end() && mode->second.Number())
        setDisplayMode(static_cast<int>(*mode->second.Number()));
    if (const auto shown = configuration.find(kQtToolbarIsShownKey);
        shown != configuration.end() && shown->second.Number())
        setVisible(*shown->second.Number() != 0);
    m_loading = false;
}

void QtToolbar::saveConfiguration()
{
    // Saving needs autosave on, no load in progress and an attached window.
    if (!m_autosaves || m_loading || !m_window)
        return;
    NSUserDefaultsRef::standardUserDefaults().setObject(PlistValue(configurationDictionary()),
                                                        defaultsKeyForIdentifier(m_identifier));
}

// The customisation palette

namespace {

// Looks up the label in order: an item already on the toolbar, the built-in space and separator
// names, a temporary item from the delegate, and finally the raw identifier.
QString QtToolbarPaletteLabel(QtToolbar* toolbar, const std::string& identifier)
{
    for (QtToolbarItem* item : toolbar->items()) {
        if (item->itemIdentifier() == identifier)
            return item->paletteLabel().isEmpty() ? item->label() : item->paletteLabel();
    }
    if (identifier == QtToolbarSeparatorItemIdentifier)
        return QObject::tr("Separator");
    if (identifier == QtToolbarSpaceItemIdentifier)
        return QObject::tr("Space");
    if (identifier == QtToolbarFlexibleSpaceItemIdentifier)
        return QObject::tr("Flexible Space");
    if (toolbar->delegate()) {
        // The temporary item is deleted when this scope ends; it only supplies a label.
        std::unique_ptr<QtToolbarItem> item(toolbar->delegate()->itemForItemIdentifier(toolbar, identifier, false));
        if (item)
            return item->paletteLabel().isEmpty() ? item->label() : item->paletteLabel();
    }
    return QString::fromStdString(identifier);
}

QListWidgetItem* QtToolbarListEntry(QtToolbar* toolbar, const std::string& identifier)
{
    auto* entry = new QListWidgetItem(QtToolbarPaletteLabel(toolbar, identifier));
    // The identifier travels with the list entry, so the result is read from the entries and not
    // from their labels.
    entry->setData(Qt::UserRole, QString::fromStdString(identifier));
    return entry;
}

} // namespace

void QtToolbar::runCustomizationPalette()
{
    // Guards against reentry while the modal palette is open, and does nothing when customisation
    // is off.
    if (m_customizing || !m_allowsUserCustomization)
        return;
    m_customizing = true;
    QDialog dialog(m_window ? m_window.data() : window());
    dialog.setWindowTitle(QObject::tr("Customize Toolbar"));
    auto* columns = new QHBoxLayout;
    auto* allowed = new QListWidget(&dialog);
    auto* current = new QListWidget(&dialog);
    current->setObjectName("currentItems");
    allowed->setObjectName("allowedItems");
    const std::vector<std::string> allowedIdentifiers =
        m_delegate ? m_delegate->allowedItemIdentifiers(this) : std::vector<std::string>{};
    for (const std::string& identifier : allowedIdentifiers)
        allowed->addItem(QtToolbarListEntry(this, identifier));
    // Rebuilds the right-hand list from an identifier list, used both at start and for the default
    // set.
    const auto fill = [this, current](const std::vector<std::string>& identifiers) {
        current->clear();
        for (const std::string& identifier : identifiers)
            current->addItem(QtToolbarListEntry(this, identifier));
    };
    fill(itemIdentifiers());

    auto* buttons = new QVBoxLayout;
    auto* add = new QPushButton(QObject::tr("Add"), &dialog);
    auto* remove = new QPushButton(QObject::tr("Remove"), &dialog);
    auto* up = new QPushButton(QObject::tr("Move Up"), &dialog);
    auto* down = new QPushButton(QObject::tr("Move Down"), &dialog);
    auto* defaults = new QPushButton(QObject::tr("Use Default Set"), &dialog);
    for (QPushButton* button : {add, remove, up, down, defaults})
        buttons->addWidget(button);
    buttons->addStretch();
    QObject::connect(add, &QPushButton::clicked, &dialog, [this, allowed, current] {
        if (QListWidgetItem* chosen = allowed->currentItem()) {
            // Adding inserts after the selected row, or at the end when nothing is selected; the
            // same item may be added more than once.
            const int row = current->currentRow() < 0 ? current->count() : current->currentRow() + 1;
            current->insertItem(row, QtToolbarListEntry(this, chosen->data(Qt::UserRole).toString().toStdString()));
        }
    });
    QObject::connect(remove, &QPushButton::clicked, &dialog, [current] { delete current->currentItem(); });
    const auto shift = [current](int by) {
        const int row = current->currentRow();
        // A move that would leave the list does nothing; otherwise the row moves and stays
        // selected.
        if (row < 0 || row + by < 0 || row + by >= current->count())
            return;
        QListWidgetItem* moved = current->takeItem(row);
        current->insertItem(row + by, moved);
        current->setCurrentRow(row + by);
    };
    QObject::connect(up, &QPushButton::clicked, &dialog, [shift] { shift(-1); });
    QObject::connect(down, &QPushButton::clicked, &dialog, [shift] { shift(1); });
    QObject::connect(defaults, &QPushButton::clicked, &dialog, [this, fill] {
        fill(m_delegate ? m_delegate->defaultItemIdentifiers(this) : std::vector<std::string>{});
    });
    columns->addWidget(allowed);
    columns->addLayout(buttons);
    columns->addWidget(current);

    auto* show = new QComboBox(&dialog);
    show->setObjectName("displayMode");
    show->addItem(QObject::tr("Icon and Label"), DisplayModeIconAndLabel);
    show->addItem(QObject::tr("Icon Only"), DisplayModeIconOnly);
    show->addItem(QObject::tr("Label Only"), DisplayModeLabelOnly);
    // The default mode is shown as "Icon and Label"; if no entry matches, `findData` returns -1
    // and the first entry is chosen.
    show->setCurrentIndex(std::max(0, show->findData(m_displayMode == DisplayModeDefault ? DisplayModeIconAndLabel
                                                                                         : m_displayMode)));
    auto* done = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(done, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(done, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QObject::tr("Show:"), &dialog));
    bottom->addWidget(show);
    bottom->addStretch();
    bottom->addWidget(done);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(columns);
    layout->addLayout(bottom);

    // Accepting applies the list and then the mode, each of which saves the configuration;
    // cancelling leaves the toolbar as it was.
    if (dialog.exec() == QDialog::Accepted) {
        std::vector<std::string> identifiers;
        for (int row = 0; row < current->count(); ++row)
            identifiers.push_back(current->item(row)->data(Qt::UserRole).toString().toStdString());
        setItemIdentifiers(identifiers);
        setDisplayMode(show->currentData().toInt());
    }
    m_customizing = false;
}
