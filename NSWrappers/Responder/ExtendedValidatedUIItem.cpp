/*
 * Implements the wrapper that passes each item operation on to its target, along with the plain
 * functions built on it. When the target pointer is null, getters answer false, 0, empty or null
 * and setters return false. Every function except the factory first runs its argument through a
 * null check that throws NSInternalInconsistencyException quoting a condition text, so a null item
 * is never dereferenced. Titles leave the wrapper as optional strings, and the C-string functions
 * turn them into a pointer into a per-wrapper buffer or copy them into a caller's buffer.
 */
#include "Responder/ExtendedValidatedUIItem.h"

#include "Bundle/NSBundleRef.h"

#include <cstring>

namespace {

// These texts only fill the assertion message; the one test actually made on an item is whether it
// is null.
const char kValidatedItemCondition[] = "[item conformsToProtocol:@protocol(NSValidatedUserInterfaceItem)]";
const char kExtendedItemCondition[] = "[item conformsToProtocol:@protocol(ExtendedValidatedUIItemProtocol)]";

// Returns the item unchanged so that callers can chain "->" on it. A null item throws with
// "Invalid parameter not satisfying: " followed by the given condition.
template <class Item>
Item* CheckedItem(Item* item, const char* condition)
{
    if (!item)
        throw NSInternalInconsistencyException(std::string("Invalid parameter not satisfying: ") + condition);
    return item;
}

NSValidatedUserInterfaceItem* CheckedPlainItem(NSValidatedUserInterfaceItem* item)
{
    return CheckedItem(item, kValidatedItemCondition);
}
ExtendedValidatedUIItem* CheckedExtendedItem(ExtendedValidatedUIItem* item)
{
    return CheckedItem(item, kExtendedItemCondition);
}

} // namespace

ExtendedValidatedUIItem* ExtendedValidatedUIItem::makeValidatedUIItemWithTarget(NSValidatedUserInterfaceItem* target)
{
    auto* wrapper = new ExtendedValidatedUIItem(target);
    wrapper->autorelease();
    return wrapper;
}

// When the target is set, these forward to it and pass its answer back unchanged. Without a
// target, a setter does nothing and returns false.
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

// Copies into the mutable member so the returned pointer outlives this call. Each later call
// overwrites the buffer, which invalidates any earlier pointer. A missing title leaves the buffer
// as it was.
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

std::string NSValidatedUserInterfaceItemRef_action(NSValidatedUserInterfaceItemRef item)
{
    return CheckedPlainItem(item)->action();
}
int NSValidatedUserInterfaceItemRef_tag(NSValidatedUserInterfaceItemRef item) { return CheckedPlainItem(item)->tag(); }
void ExtendedValidatedUIItemRef_setTag(NSValidatedUserInterfaceItemRef item, int tag)
{
    CheckedPlainItem(item)->setTag(tag);
}
bool ExtendedValidatedUIItemRef_isMenu(ExtendedValidatedUIItemRef item) { return CheckedExtendedItem(item)->isMenu(); }
std::string ExtendedValidatedUIItemRef_action(ExtendedValidatedUIItemRef item)
{
    return CheckedExtendedItem(item)->action();
}
int ExtendedValidatedUIItemRef_tag(ExtendedValidatedUIItemRef item) { return CheckedExtendedItem(item)->tag(); }
int ExtendedValidatedUIItemRef_state(ExtendedValidatedUIItemRef item)
{
    // A missing state reads as 0, so it cannot be told apart from a real state of 0.
    return CheckedExtendedItem(item)->state().value_or(0);
}

void ExtendedValidatedUIItemRef_setState(ExtendedValidatedUIItemRef item, int state)
{
    CheckedExtendedItem(item)->setState(state);
}

const char* ExtendedValidatedUIItemRef_title(ExtendedValidatedUIItemRef item)
{
    return CheckedExtendedItem(item)->titleCString();
}

int ExtendedValidatedUIItemRef_getTitle(ExtendedValidatedUIItemRef item, char* buffer)
{
    // A missing title counts as empty, so the function returns 0 and, given a buffer, writes only
    // the terminating zero. For example, a title "Grid" returns 4 and copies 5 bytes.
    std::string text = CheckedExtendedItem(item)->title().value_or(std::string());
    if (buffer)
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

void ExtendedValidatedUIItemRef_setTitle(ExtendedValidatedUIItemRef item, const char* utf8)
{
    // A null string sets an empty title rather than keeping the old one.
    CheckedExtendedItem(item)->setTitle(utf8 ? utf8 : "");
}

void ExtendedValidatedUIItemRef_setLocalizedTitle(ExtendedValidatedUIItemRef item, const char* key)
{
    // A null key also clears the title. Any other key is looked up through
    // NSBundle_localizedString, and the result becomes the title.
    CheckedExtendedItem(item)->setTitle(key ? NSBundle_localizedString(key) : std::string());
}

void* ExtendedValidatedUIItemRef_representedObject(ExtendedValidatedUIItemRef item)
{
    return CheckedExtendedItem(item)->representedObject();
}

NSValidatedUserInterfaceItemRef NSExtendedValidatedUIItemRef_realItem(ExtendedValidatedUIItemRef item)
{
    // This is the wrapped target itself, which is null when the wrapper was made without one.
    return CheckedExtendedItem(item)->realItem();
}
