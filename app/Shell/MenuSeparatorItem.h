#pragma once

#include "Shell/SortableItem.h"

#include <string>

// A separator line in one mode's window menu, registered and sorted among
// the window controllers; it never enters the registry itself.
class MenuSeparatorItem : public SortableItem {
public:
    MenuSeparatorItem(std::string menuName, std::string modeName, int sortHint)
        : m_sortHint(sortHint), m_modeName(std::move(modeName)), m_menuName(std::move(menuName))
    {
    }

    int sortingHint() const override { return m_sortHint; }
    bool needsMenuItemForMenuNamed(std::string_view menuName, std::string_view modeName) const override
    {
        return menuName == m_menuName && modeName == m_modeName;
    }

private:
    int m_sortHint;
    std::string m_modeName;
    std::string m_menuName;
};
