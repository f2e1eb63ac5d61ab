#pragma once

#include <string_view>

// What the application's registry sorts and asks for window-menu entries:
// window controllers and window-menu separators.
class SortableItem {
public:
    virtual ~SortableItem() = default;
    virtual int sortingHint() const = 0;
    // -1 when this item sorts before `other`, 1 after, 0 when equal. Throws
    // ShellAssertion for a null other item.
    int sortComparator(const SortableItem* other) const;
    // Whether the item wants an entry in that menu of that mode.
    virtual bool needsMenuItemForMenuNamed(std::string_view menuName, std::string_view modeName) const = 0;
};
