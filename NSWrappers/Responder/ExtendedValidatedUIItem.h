#pragma once

#include "Objects/NSObjectRef.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

#include <string>

// One uniform face for any validated item: every operation goes to the
// wrapped item, and the optional ones do nothing (or answer 0 or null) when
// that item lacks them. The wrapper does not own the item; it lives for
// the validation call that made it.
class ExtendedValidatedUIItem : public NSObject, public NSValidatedUserInterfaceItem {
public:
    explicit ExtendedValidatedUIItem(NSValidatedUserInterfaceItem* target)
        : m_target(target)
    {
    }
    ExtendedValidatedUIItem(const ExtendedValidatedUIItem&) = delete;
    ExtendedValidatedUIItem& operator=(const ExtendedValidatedUIItem&) = delete;

    // A new autoreleased wrapper.
    static ExtendedValidatedUIItem* makeValidatedUIItemWithTarget(NSValidatedUserInterfaceItem* target);

    bool isMenu() const;
    std::string action() const override;
    int tag() const override;
    bool isMenuItem() const override { return isMenu(); }
    bool setTag(int tag) override;
    std::optional<int> state() const override;
    bool setState(int state) override;
    std::optional<std::string> title() const override;
    bool setTitle(const std::string& title) override;
    void* representedObject() const override;
    NSValidatedUserInterfaceItem* realItem() const { return m_target; }

    // The title as UTF-8, valid until the next call on this wrapper; null
    // when the item has no title.
    const char* titleCString() const;

    ~ExtendedValidatedUIItem() override = default;

private:
    NSValidatedUserInterfaceItem* m_target;
    mutable std::string m_titleBuffer;
};

using NSValidatedUserInterfaceItemRef = NSValidatedUserInterfaceItem*;
using ExtendedValidatedUIItemRef = ExtendedValidatedUIItem*;

// Plain functions over items. A null item fails the interface layer's
// assertion (NSInternalInconsistencyException, "Invalid parameter not
// satisfying: ..."), and the item is not touched.
ExtendedValidatedUIItemRef ExtendedValidatedUIItemRef_makeWithTarget(NSValidatedUserInterfaceItemRef item);
std::string NSValidatedUserInterfaceItemRef_action(NSValidatedUserInterfaceItemRef item);
int NSValidatedUserInterfaceItemRef_tag(NSValidatedUserInterfaceItemRef item);
void ExtendedValidatedUIItemRef_setTag(NSValidatedUserInterfaceItemRef item, int tag);
bool ExtendedValidatedUIItemRef_isMenu(ExtendedValidatedUIItemRef item);
std::string ExtendedValidatedUIItemRef_action(ExtendedValidatedUIItemRef item);
int ExtendedValidatedUIItemRef_tag(ExtendedValidatedUIItemRef item);
int ExtendedValidatedUIItemRef_state(ExtendedValidatedUIItemRef item);
void ExtendedValidatedUIItemRef_setState(ExtendedValidatedUIItemRef item, int state);
// Valid until the next call on the item; null when it has no title.
const char* ExtendedValidatedUIItemRef_title(ExtendedValidatedUIItemRef item);
// The byte length of the UTF-8 title (0 without one); with a buffer, also
// copies the title and its terminating zero (the buffer holds length + 1).
int ExtendedValidatedUIItemRef_getTitle(ExtendedValidatedUIItemRef item, char* buffer);
void ExtendedValidatedUIItemRef_setTitle(ExtendedValidatedUIItemRef item, const char* utf8);
// The title from the main bundle's default string table ("Localizable").
void ExtendedValidatedUIItemRef_setLocalizedTitle(ExtendedValidatedUIItemRef item, const char* key);
void* ExtendedValidatedUIItemRef_representedObject(ExtendedValidatedUIItemRef item);
NSValidatedUserInterfaceItemRef NSExtendedValidatedUIItemRef_realItem(ExtendedValidatedUIItemRef item);
