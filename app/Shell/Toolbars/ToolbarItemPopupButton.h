#pragma once

#include "Shell/DictionaryCreation.h"
#include "Shell/Palettes/ToolbarPopupButton.h"
#include "Shell/Toolbars/ToolbarItemView.h"

// The press-and-hold popup button as a window toolbar's view: its menu pops
// at once (no hold delay), and its toolbar item validates it, choosing the
// entry it shows as the palette's popup button does on its update.
class ToolbarItemPopupButton : public ToolbarPopupButton, public ToolbarItemView, public DictionaryCreation {
public:
    explicit ToolbarItemPopupButton(QWidget* parent = nullptr) : ToolbarPopupButton(parent) {}

    bool initWithDictionary(const PlistValue* dictionary) override;

    void setToolbarItem(QtToolbarItem* item) override { m_parent = item; }
    QtToolbarItem* toolbarItem() const override { return m_parent; }
    std::string viewAction() const override { return action(); }
    void validate() override { chooseShownEntry(); }
    bool setTitle(const std::string& title) override;
    void windowDidUpdateNotification() override {}

private:
    QtToolbarItem* m_parent = nullptr;
};
