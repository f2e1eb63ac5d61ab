#pragma once

#include "UIlessTarget.h"

#include <memory>
#include <vector>

class UIMenuItem;

// A target server that also drives the menu items of its command: it puts
// the shortcut on them as key equivalents and, when its own action cannot
// be performed, performs theirs.
class UITarget : public UIlessTarget {
public:
    using UIlessTarget::UIlessTarget;
    ~UITarget() override;

    // The tag of the first menu item; 0 without one.
    int tag() const override;

    // Takes the item; null is ignored.
    void addMenuItem(std::unique_ptr<UIMenuItem> item);
    void removeMenuItem(const UIMenuItem* item);
    const std::vector<std::unique_ptr<UIMenuItem>>& menuItems() const { return m_menuItems; }

    void setShortcut(const std::string& key, std::uint32_t modifierFlags) override;
    bool performAction() override;
    bool canPerformAction() override;

private:
    std::vector<std::unique_ptr<UIMenuItem>> m_menuItems;
};
