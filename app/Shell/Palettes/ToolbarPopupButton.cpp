/*
 * Builds and runs a palette button that stands for a group of tools. initWithDictionary reads the
 * shared keys through the base class, then turns the item's "menu" array into a QMenu. Each menu
 * item carries its ToolbarMenuItemData in a child holder object and the receiver in a dynamic
 * property. A left press arms a single-shot hold timer: a release before it fires stops it and
 * leaves any sending to the base class, while expiry ends the press, runs the menu and, if an
 * entry is picked, makes its target and action the button's and sends them at once. On each
 * update, chooseShownEntry validates every entry through a small adapter and copies the chosen
 * entry's images, action, target, tool tip and help tag onto the button.
 */
#include "Shell/Palettes/ToolbarPopupButton.h"

#include "Shell/Palettes/PaletteResources.h"
#include "Shell/Palettes/ToolbarMenuItemData.h"

#include "Responder/NSApplicationRef.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVariant>

#include <memory>

namespace {

// Name of the dynamic property on each menu item that holds the receiver given to
// constructMenuFromArray; menuItemReceiver reads it back.
const char kToolbarPopupReceiverProperty[] = "quenloToolbarMenuReceiver";

// Keeps an entry's data as a child of its menu item, so both go together.
class ToolbarPopupItemDataHolder : public QObject {
public:
    // Parented to the menu item, so Qt deletes the data together with the item; itemData finds it
    // again as a direct child.
    ToolbarPopupItemDataHolder(QAction* item, ToolbarMenuItemData data) : QObject(item), m_data(std::move(data)) {}
    const ToolbarMenuItemData& data() const { return m_data; }

private:
    ToolbarMenuItemData m_data;
};

// A menu item of the group as a validated item: its entry's action.
class ToolbarPopupMenuItem : public NSValidatedUserInterfaceItem {
public:
    // Holds the action without owning it; chooseShownEntry makes one adapter per entry and drops
    // it after that entry's validation.
    explicit ToolbarPopupMenuItem(QAction* item) : m_item(item) {}
    std::string action() const override
    {
        // The validator sees the same selector the button would take over; an item without entry
        // data answers an empty action.
        const ToolbarMenuItemData* data = ToolbarPopupButton::itemData(m_item);
        return data ? data->action : std::string();
    }
    int tag() const override { return 0; }
    bool isMenuItem() const override { return true; }
    std::optional<int> state() const override { return m_item->isChecked() ? NSOnState : NSOffState; }
    // The item is made checkable first because QAction ignores setChecked on an action that is not
    // checkable; any state other than NSOffState shows as checked.
    bool setState(int state) override
    {
        m_item->setCheckable(true);
        m_item->setChecked(state != NSOffState);
        return true;
    }
    std::optional<std::string> title() const override { return m_item->text().toStdString(); }
    bool setTitle(const std::string& title) override
    {
        m_item->setText(QString::fromStdString(title));
        return true;
    }

private:
    QAction* m_item;
};

} // namespace

ToolbarPopupButton::ToolbarPopupButton(QWidget* parent) : ToolbarButton(parent)
{
    // Single-shot, so each press arms it once and holdExpired runs at most once per press.
    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    connect(m_holdTimer, &QTimer::timeout, this, [this] { holdExpired(); });
}

ToolbarPopupButton::~ToolbarPopupButton() = default;

ToolbarPopupButton* ToolbarPopupButton::fromDictionary(const PlistValue* item, QWidget* parent)
{
    auto* button = new ToolbarPopupButton(parent);
    button->initWithDictionary(item);
    return button;
}

void ToolbarPopupButton::initWithDictionary(const PlistValue* item)
{
    ToolbarButton::initWithDictionary(item);
    // The delay is set to half a second here, whatever the item says.
    setMenuPopupDelay(0.5);
    const PlistValue* entries = item ? item->Find("menu") : nullptr;
    // A null item, a missing "menu" key or a value that is not an array all give an empty menu,
    // which trackPopupMenu never opens.
    setPopupMenu(constructMenuFromArray(entries ? entries->AsArray() : nullptr, nullptr, this));
}

QMenu* ToolbarPopupButton::constructMenuFromArray(const PlistValue::Array* entries, NSResponder* receiver,
                                                  QWidget* parent)
{
    // A menu is returned even without entries, so the button always ends up with a menu object.
    auto* menu = new QMenu(parent);
    if (!entries)
        return menu;
    for (const PlistValue& entry : *entries) {
        auto data = std::make_unique<ToolbarMenuItemData>();
        const auto image = [&](const char* key) {
            const std::string* name = PaletteResources_string(entry, key);
            return name ? PaletteResources_image(*name) : QPixmap();
        };
        data->image = image("image_name");
        data->alternateImage = image("alt_image_name");
        data->disabledImage = image("disabled_image_name");
        const std::string* menuImageName = PaletteResources_string(entry, "menu_image");
        // The image helper looks "menu_image" up again only when the key is present; otherwise the
        // alternate image stands in, so an entry with only "alt_image_name" shows that image in
        // the menu.
        const QPixmap menuImage = menuImageName ? image("menu_image") : data->alternateImage;
        if (const std::string* selector = PaletteResources_string(entry, "action"))
            data->action = *selector;
        const std::string* tip = PaletteResources_string(entry, "help_tag");
        data->toolTip = tip ? PaletteResources_toolTip(*tip) : QString();
        data->contextHelpTag = PaletteResources_integer(entry, "context_help_tag");
        data->target = PaletteResources_target(entry);

        // The item's title is the tool tip, so an entry without "help_tag" gets an empty title.
        QAction* item = menu->addAction(data->toolTip);
        if (!menuImage.isNull())
            item->setIcon(QIcon(menuImage));
        // Stored as an untyped pointer; the property neither owns the receiver nor follows its
        // lifetime. Palettes pass null.
        item->setProperty(kToolbarPopupReceiverProperty, QVariant::fromValue(static_cast<void*>(receiver)));
        // The holder takes the data over; the unique_ptr keeps only a moved-from struct and frees
        // it at the end of the iteration.
        new ToolbarPopupItemDataHolder(item, std::move(*data));
    }
    return menu;
}

const ToolbarMenuItemData* ToolbarPopupButton::itemData(const QAction* item)
{
    if (!item)
        return nullptr;
    const auto* holder = item->findChild<ToolbarPopupItemDataHolder*>(QString(), Qt::FindDirectChildrenOnly);
    return holder ? &holder->data() : nullptr;
}

NSResponder* ToolbarPopupButton::menuItemReceiver(const QAction* item)
{
    // Reads back what constructMenuFromArray stored; an item without the property yields a null
    // pointer.
    return item ? static_cast<NSResponder*>(item->property(kToolbarPopupReceiverProperty).value<void*>()) : nullptr;
}

void ToolbarPopupButton::setPopupMenu(QMenu* menu)
{
    // Setting the same menu again changes nothing; otherwise the old menu is deleted first.
    if (menu == m_menu)
        return;
    delete m_menu;
    m_menu = menu;
    if (m_menu && m_menu->parent() != this)
        m_menu->setParent(this, m_menu->windowFlags());
}

void ToolbarPopupButton::mousePressEvent(QMouseEvent* event)
{
    // Other buttons and presses on a disabled button go to the base class only and never arm the
    // hold.
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        ToolbarButton::mousePressEvent(event);
        return;
    }
    ToolbarButton::mousePressEvent(event);
    // No hold starts unless the base class actually put the button down.
    if (!isDown())
        return;
    m_pressed = true;
    // Seconds become milliseconds, truncated: 0.5 gives 500.
    m_holdTimer->start(static_cast<int>(m_delaySeconds * 1000));
}

void ToolbarPopupButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_holdTimer->stop();
    m_pressed = false;
    // The base class sends the shown tool for a release inside.
    ToolbarButton::mouseReleaseEvent(event);
}

void ToolbarPopupButton::holdExpired()
{
    // Ignores a timeout that arrives after the release has already cleared the flag.
    if (!m_pressed)
        return;
    // Held past the delay, still or dragging: the group's menu opens.
    endPress();
    // Dismissing the menu sends nothing and leaves the button's tool as it was.
    if (trackPopupMenu())
        sendAction();
}

void ToolbarPopupButton::endPress()
{
    m_holdTimer->stop();
    m_pressed = false;
    setDown(false);
}

bool ToolbarPopupButton::trackPopupMenu()
{
    if (!m_menu || m_menu->actions().isEmpty())
        return false;
    // The button shows pressed while the menu is up.
    setDown(true);
    emit menuWillPopUp(m_menu);
    // At the button's corner, not where the mouse is.
    QPointer<ToolbarPopupButton> self(this);
    QAction* chosen = m_menu->exec(mapToGlobal(QPoint(0, 0)));
    if (!self)
        return false;
    setDown(false);
    // A dismissed menu gives a null action and an index of -1, so nothing is chosen.
    const int index = chosen ? static_cast<int>(m_menu->actions().indexOf(chosen)) : -1;
    return index >= 0 && handlePopupMenuSelect(index);
}

bool ToolbarPopupButton::handlePopupMenuSelect(int index)
{
    const QList<QAction*> items = m_menu ? m_menu->actions() : QList<QAction*>();
    if (index < 0 || index >= items.size())
        return false;
    // An item without entry data still counts as chosen but changes nothing. Images are not taken
    // over here: the next update shows this entry through its matching action, unless another
    // entry is checked.
    if (const ToolbarMenuItemData* data = itemData(items[index])) {
        setTarget(data->target);
        setAction(data->action);
    }
    return true;
}

void ToolbarPopupButton::takeItemData(const ToolbarMenuItemData& data)
{
    setImage(data.image);
    setAlternateImage(data.alternateImage);
    setDisabledImage(data.disabledImage);
    setAction(data.action);
    setTarget(data.target);
}

void ToolbarPopupButton::windowDidUpdateNotification()
{
    // No base-class validation runs here, so a modal session does not disable the button; nothing
    // changes while autoenabling is off or the window is hidden.
    if (!autoenabling() || !window()->isVisible())
        return;
    chooseShownEntry();
}

void ToolbarPopupButton::chooseShownEntry()
{
    QAction* checked = nullptr;
    QAction* firstEnabled = nullptr;
    QAction* current = nullptr;
    // action() reads as none while the button is disabled; answering for validation around this
    // call yields the real action, so a disabled button still finds its entry.
    setReturnsAction(true);
    const std::string ownAction = action();
    setReturnsAction(false);
    const QList<QAction*> items = m_menu ? m_menu->actions() : QList<QAction*>();
    for (QAction* item : items) {
        const ToolbarMenuItemData* data = itemData(item);
        ToolbarPopupMenuItem validated(item);
        // Each entry is validated against its own target, a null target going down the responder
        // chain, and the result is kept on the menu item.
        const bool enabled = NSValidatedUserInterfaceItemRef_validate(&validated, data ? data->target : nullptr);
        item->setEnabled(enabled);
        // A checked entry wins even when disabled, and the last checked one wins; the matching
        // entry must be enabled, and the first enabled entry is the fallback.
        if (item->isChecked())
            checked = item;
        if (enabled && !firstEnabled)
            firstEnabled = item;
        if (enabled && data && data->action == ownAction)
            current = item;
    }
    // With A and B enabled, B matching the button's action and none checked, B is shown; if A is
    // checked but disabled, A is shown and the button ends disabled.
    QAction* chosen = checked ? checked : current ? current : firstEnabled;
    const ToolbarMenuItemData* data = itemData(chosen);
    if (!chosen || !data) {
        setState(NSOffState);
        setEnabled(false);
        return;
    }
    // The images are recorded before setEnabled runs, so enabling puts back this entry's images
    // rather than the previous tool's.
    takeItemData(*data);
    setState(chosen->isChecked() ? NSOnState : NSOffState);
    setEnabled(chosen->isEnabled());
    setToolTip(data->toolTip);
    setContextHelpTag(data->contextHelpTag);
}
