/*
 * Wraps a page's commands in a responder: add registers an action whose runner ignores the item it
 * is sent with. send and validate build a temporary item that carries the action name and hand it
 * to the routing layer, which calls back into validateUserInterfaceItem for the enabled state.
 */
#include "ColorUI/RoutedCommands.h"

#include "Responder/NSApplicationRef.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

namespace {

// A button or menu item of a page as the routing layer sees it: its action.
class RoutedItem : public NSValidatedUserInterfaceItem {
public:
    explicit RoutedItem(const std::string& action) : m_action(action) {}
    std::string action() const override { return m_action; }
    int tag() const override { return 0; }

private:
    const std::string& m_action;
};

} // namespace

void RoutedCommands::add(std::string action, std::function<void()> run)
{
    addAction(std::move(action), [run = std::move(run)](NSValidatedUserInterfaceItem*) { run(); });
}

bool RoutedCommands::send(const std::string& action)
{
    RoutedItem item(action);
    return NSApplicationRef_sendAction(action, this, &item);
}

bool RoutedCommands::validate(const std::string& action)
{
    RoutedItem item(action);
    return NSValidatedUserInterfaceItemRef_validate(&item, this);
}

bool RoutedCommands::validateUserInterfaceItem(NSValidatedUserInterfaceItem* item)
{
    // A null item or an empty validator counts as disabled.
    return item && m_validator && m_validator(item->action());
}
