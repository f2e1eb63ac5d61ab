/*
 * Edits keyboard shortcuts in the preferences: a category combo box, a table of that category's
 * commands served by AcceleratorTable, the selected command's description and current key, a
 * capture field and a label naming the holder of a conflicting key. Edits go straight to the
 * commands of the shared UIBinder; storePreferences asks the binder to apply them and
 * loadPreferences to revert them. selectedCommand maps the selected table row to that index in the
 * current category's allCommands, so the table's rows must follow that order. A binder
 * content-change notification rebuilds the category list while keeping the chosen index, and every
 * path ends in refreshToCurrentCommand, which fills the right-hand fields.
 */
#include "Shell/Preferences/AcceleratorPrefTabView.h"

#include "Shell/KivoHelpManager.h"
#include "Shell/Preferences/AcceleratorTable.h"
#include "Shell/Preferences/AcceleratorTextField.h"

#include "Bundle/NSBundleRef.h"
#include "Notifications/NSNotificationCenterRef.h"
#include "UIBinder.h"
#include "UICategory.h"
#include "UICommand.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

QString AcceleratorLocalized(const char* key)
{
    return QString::fromStdString(NSBundle_localizedString(key));
}

} // namespace

AcceleratorPrefTabView::AcceleratorPrefTabView(QWidget* parent) : PrefTabView(parent)
{
    setObjectName(QStringLiteral("AcceleratorPrefTabView"));
    ContextHelp_setTag(this, -73);
    m_dataSource = new AcceleratorTable(this);
    m_categoryName = new QComboBox(this);
    m_commandsList = new QTableView(this);
    m_commandsList->setModel(m_dataSource);
    // One row at a time and no editing in the table: keys are entered only through the capture
    // field.
    m_commandsList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_commandsList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_commandsList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_commandsList->horizontalHeader()->setStretchLastSection(true);
    m_commandsList->verticalHeader()->hide();
    // The filter below handles Home and End for the table.
    m_commandsList->installEventFilter(this);
    ContextHelp_setTag(m_commandsList, -76);
    m_commandDescription = new QLabel(this);
    m_commandDescription->setWordWrap(true);
    m_currentKey = new QLabel(this);
    m_newShortcut = new AcceleratorTextField(this);
    m_currentAssigned = new QLabel(this);
    auto* assign = new QPushButton(AcceleratorLocalized("PR_AssignShortcut"), this);
    auto* remove = new QPushButton(AcceleratorLocalized("PR_RemoveShortcut"), this);
    auto* restore = new QPushButton(AcceleratorLocalized("PR_RestoreDefaults"), this);
    assign->setObjectName(QStringLiteral("assign"));
    remove->setObjectName(QStringLiteral("remove"));
    restore->setObjectName(QStringLiteral("restore"));
    // The buttons never take the focus from the capture field.
    for (QPushButton* button : {assign, remove, restore})
        button->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_categoryName, 0, 0, 1, 2);
    layout->addWidget(m_commandsList, 1, 0, 6, 1);
    layout->addWidget(m_commandDescription, 1, 1);
    layout->addWidget(m_currentKey, 2, 1);
    layout->addWidget(m_newShortcut, 3, 1);
    layout->addWidget(m_currentAssigned, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(assign);
    buttons->addWidget(remove);
    layout->addLayout(buttons, 5, 1);
    layout->addWidget(restore, 6, 1);

    // activated fires only on a user's choice, not on setCurrentIndex, so rebuilds call
    // onChangeCurrentCategory themselves.
    connect(m_categoryName, &QComboBox::activated, this, [this](int) { onChangeCurrentCategory(); });
    connect(m_commandsList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { refreshToCurrentCommand(); });
    connect(assign, &QPushButton::clicked, this, &AcceleratorPrefTabView::setShortcut);
    connect(remove, &QPushButton::clicked, this, &AcceleratorPrefTabView::removeShortcut);
    connect(restore, &QPushButton::clicked, this, &AcceleratorPrefTabView::restoreDefaults);
    // The token is kept so the destructor can remove the observer before the view goes away.
    m_contentObserver = NSNotificationCenterRef::defaultCenter().addObserver(
        this, [this](const NSNotification&) { updateControlsToPreferences(); }, "UIBinderContentChangedNotification");
    recordInitialSize();
}

AcceleratorPrefTabView::~AcceleratorPrefTabView()
{
    NSNotificationCenterRef::defaultCenter().removeObserver(m_contentObserver);
}

void AcceleratorPrefTabView::initTabViewControls(const PlistValue::Dictionary&)
{
    updateControlsToPreferences();
}

void AcceleratorPrefTabView::storePreferences(NSUserDefaultsRef&)
{
    // Without a shared binder nothing is stored.
    if (UIBinder* binder = UIBinder::sharedBinder())
        binder->apply();
}

void AcceleratorPrefTabView::loadPreferences(NSUserDefaultsRef&)
{
    if (UIBinder* binder = UIBinder::sharedBinder())
        binder->revert();
    // A revert changes the commands, so the table is reloaded and reselected.
    onChangeCurrentCategory();
}

void AcceleratorPrefTabView::updateControlsToPreferences()
{
    // The index is taken before clear() resets it; the blocker keeps the combo box's signals quiet
    // while it is emptied and refilled.
    const int remembered = m_categoryName->currentIndex();
    {
        const QSignalBlocker quiet(m_categoryName);
        m_categoryName->clear();
        if (UIBinder* binder = UIBinder::sharedBinder()) {
            for (const auto& category : binder->allCategories())
                m_categoryName->addItem(QString::fromStdString(category->localizedName()));
        }
        if (const int count = m_categoryName->count(); count > 0)
            m_categoryName->setCurrentIndex(remembered >= count ? count - 1 : std::max(remembered, 0));
    }
    onChangeCurrentCategory();
}

UICategory* AcceleratorPrefTabView::currentCategory() const
{
    UIBinder* binder = UIBinder::sharedBinder();
    const int index = m_categoryName->currentIndex();
    // The index is checked against the binder's list on each call, so a stale combo box gives null
    // rather than a wrong category.
    if (!binder || index < 0 || index >= static_cast<int>(binder->allCategories().size()))
        return nullptr;
    return binder->allCategories()[static_cast<std::size_t>(index)].get();
}

UICommand* AcceleratorPrefTabView::selectedCommand() const
{
    const UICategory* category = currentCategory();
    const QModelIndexList rows = m_commandsList->selectionModel()->selectedRows();
    if (!category || rows.isEmpty())
        return nullptr;
    // Single selection, so the first selected row is the only one.
    const int row = rows.front().row();
    if (row < 0 || row >= static_cast<int>(category->allCommands().size()))
        return nullptr;
    return category->allCommands()[static_cast<std::size_t>(row)].get();
}

void AcceleratorPrefTabView::onChangeCurrentCategory()
{
    m_dataSource->reload();
    // Selecting row 0 already refreshes through the selection signal; the explicit call still runs
    // so an empty table clears the fields.
    if (m_dataSource->rowCount() > 0)
        m_commandsList->selectRow(0);
    refreshToCurrentCommand();
}

void AcceleratorPrefTabView::refreshToCurrentCommand()
{
    // A conflict message lasts only until the next refresh, for example a new selection.
    m_currentAssigned->clear();
    UICommand* command = selectedCommand();
    if (!command) {
        m_commandDescription->clear();
        m_currentKey->setText(AcceleratorTextField_noneText());
        return;
    }
    m_commandDescription->setText(QString::fromStdString(command->localizedDescription()));
    // A shortcut taken by another command shows as empty until the next
    // revert.
    m_currentKey->setText(
        command->shortcut().empty() && command->modifierFlags() == 0
            ? AcceleratorTextField_noneText()
            : QString::fromStdString(UIBinder::userRepresentationOfShortcut(command->shortcut(), command->modifierFlags())));
    // The capture field starts from the command's current key; an empty key is passed as no key,
    // with its flags.
    m_newShortcut->setShortcutString(
        command->shortcut().empty() ? std::nullopt : std::optional<std::string>(command->shortcut()),
        command->modifierFlags());
}

void AcceleratorPrefTabView::setShortcut()
{
    UICommand* command = selectedCommand();
    const std::optional<std::string>& key = m_newShortcut->shortcutString();
    UIBinder* binder = UIBinder::sharedBinder();
    // Without a selected command, a non-empty captured key or a binder the click does nothing and
    // shows no message.
    if (!command || !key || key->empty() || !binder)
        return;
    const std::uint32_t flags = m_newShortcut->shortcutModifiers();
    const std::vector<UICommand*> holders = binder->commandsWithShortcut(*key, flags);
    // Any command already holding the key with these flags blocks the assignment, even when it is
    // the selected command itself, and the first holder's name is shown instead.
    if (holders.empty()) {
        command->setShortcut(*key, flags);
        refreshToCurrentCommand();
        return;
    }
    m_currentAssigned->setText(QString::fromStdString(holders.front()->localizedName()));
}

void AcceleratorPrefTabView::removeShortcut()
{
    if (UICommand* command = selectedCommand()) {
        // An empty key with zero flags is exactly what refreshToCurrentCommand shows as none.
        command->setShortcut(std::string(), 0);
        refreshToCurrentCommand();
    }
}

void AcceleratorPrefTabView::restoreDefaults()
{
    UIBinder* binder = UIBinder::sharedBinder();
    const std::filesystem::path defaults = NSBundle_pathForResource("DefaultBindings", "list");
    // A missing resource path or a failed import leaves everything as it was.
    if (!binder || defaults.empty() || !binder->importBindingsFromFile(defaults))
        return;
    // The row is taken before the rebuild, which selects row 0, and put back only if the table
    // still has that many rows.
    const int row = m_commandsList->selectionModel()->selectedRows().isEmpty()
                        ? -1
                        : m_commandsList->selectionModel()->selectedRows().front().row();
    updateControlsToPreferences();
    if (row >= 0 && row < m_dataSource->rowCount())
        m_commandsList->selectRow(row);
    refreshToCurrentCommand();
}

bool AcceleratorPrefTabView::eventFilter(QObject* watched, QEvent* event)
{
    // Home and End scroll the command table without changing the selection.
    if (watched == m_commandsList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int rows = m_dataSource->rowCount();
        // With an empty table the key goes on to normal handling; otherwise it is consumed, so the
        // table's own Home and End, which would move the selection, never run.
        if ((key == Qt::Key_Home || key == Qt::Key_End) && rows > 0) {
            m_commandsList->scrollTo(m_dataSource->index(key == Qt::Key_Home ? 0 : rows - 1, 0));
            return true;
        }
    }
    return PrefTabView::eventFilter(watched, event);
}
