#include "Responder/ExtendedValidatedUIItem.h"

#include "Bundle/NSBundleRef.h"

#include <cstring>

namespace {

const char kValidatedCondition[] = "[item conformsToProtocol:@protocol(NSValidatedUserInterfaceItem)]";
const char kExtendedCondition[] = "[item conformsToProtocol:@protocol(ExtendedValidatedUIItemProtocol)]";

template <class Item>
Item* Checked(Item* item, const char* condition)
{
    if (!item)
        throw NSInternalInconsistencyException(std::string("Invalid parameter not satisfying: ") + condition);
    return item;
}

NSValidatedUserInterfaceItem* Plain(NSValidatedUserInterfaceItem* item) { return Checked(item, kValidatedCondition); }
ExtendedValidatedUIItem* Extended(ExtendedValidatedUIItem* item) { return Checked(item, kExtendedCondition); }

} // namespace

ExtendedValidatedUIItem* ExtendedValidatedUIItem::makeValidatedUIItemWithTarget(NSValidatedUserInterfaceItem* target)
{
    auto* wrapper = new ExtendedValidatedUIItem(target);
    wrapper->autorelease();
    return wrapper;
}

bool ExtendedValidatedUIItem::isMenu() const { return m_target && m_target->isMenuItem(); }
std::string ExtendedValidatedUIItem::action() const { return m_target ? m_target->action() : std::string(); }
int ExtendedValidatedUIItem::tag() const { return m_target ? m_target->tag() : 0; }
bool ExtendedValidatedUIItem::setTag(int tag) { return m_target && m_target->setTag(tag); }
std::optional<int> ExtendedValidatedUIItem::state() const { return m_target ? m_target->state() : std::nullopt; }
bool ExtendedValidatedUIItem::setState(int state) { return m_target && m_target->setState(state); }

std::optional<std::string> ExtendedValidatedUIItem::title() const
{
    return m_target ? m_target->title() : std::nullopt;
}

bool ExtendedValidatedUIItem::setTitle(const std::string& title) { return m_target && m_target->setTitle(title); }
void* ExtendedValidatedUIItem::representedObject() const { return m_target ? m_target->representedObject() : nullptr; }

const char* ExtendedValidatedUIItem::titleCString() const
{
    std::optional<std::string> text = title();
    if (!text)
        return nullptr;
    m_titleBuffer = std::move(*text);
    return m_titleBuffer.c_str();
}

ExtendedValidatedUIItemRef ExtendedValidatedUIItemRef_makeWithTarget(NSValidatedUserInterfaceItemRef item)
{
    return ExtendedValidatedUIItem::makeValidatedUIItemWithTarget(item);
}

std::string NSValidatedUserInterfaceItemRef_action(NSValidatedUserInterfaceItemRef item) { return Plain(item)->action(); }
int NSValidatedUserInterfaceItemRef_tag(NSValidatedUserInterfaceItemRef item) { return Plain(item)->tag(); }
void ExtendedValidatedUIItemRef_setTag(NSValidatedUserInterfaceItemRef item, int tag) { Plain(item)->setTag(tag); }
bool ExtendedValidatedUIItemRef_isMenu(ExtendedValidatedUIItemRef item) { return Extended(item)->isMenu(); }
std::string ExtendedValidatedUIItemRef_action(ExtendedValidatedUIItemRef item) { return Extended(item)->action(); }
int ExtendedValidatedUIItemRef_tag(ExtendedValidatedUIItemRef item) { return Extended(item)->tag(); }
int ExtendedValidatedUIItemRef_state(ExtendedValidatedUIItemRef item) { return Extended(item)->state().value_or(0); }

void ExtendedValidatedUIItemRef_setState(ExtendedValidatedUIItemRef item, int state)
{
    Extended(item)->setState(state);
}

const char* ExtendedValidatedUIItemRef_title(ExtendedValidatedUIItemRef item) { return Extended(item)->titleCString(); }

int ExtendedValidatedUIItemRef_getTitle(ExtendedValidatedUIItemRef item, char* buffer)
{
    std::string text = Extended(item)->title().value_or(std::string());
    if (buffer)
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

void ExtendedValidatedUIItemRef_setTitle(ExtendedValidatedUIItemRef item, const char* utf8)
{
    Extended(item)->setTitle(utf8 ? utf8 : "");
}

void ExtendedValidatedUIItemRef_setLocalizedTitle(ExtendedValidatedUIItemRef item, const char* key)
{
    Extended(item)->setTitle(key ? NSBundle_localizedString(key) : std::string());
}

void* ExtendedValidatedUIItemRef_representedObject(ExtendedValidatedUIItemRef item)
{
    return Extended(item)->representedObject();
}

NSValidatedUserInterfaceItemRef NSExtendedValidatedUIItemRef_realItem(ExtendedValidatedUIItemRef item)
{
    return Extended(item)->realItem();
}
