#pragma once

#include "Shell/DictionaryCreation.h"
#include "Shell/Palettes/ToolbarButton.h"
#include "Shell/Toolbars/ToolbarItemView.h"

// The palette's image button as a window toolbar's view: validated by its
// toolbar item when the toolbar validates, never on its own; a title that
// its validator gives becomes the toolbar item's tool tip.
class ToolbarItemButton : public ToolbarButton, public ToolbarItemView, public DictionaryCreation {
public:
    explicit ToolbarItemButton(QWidget* parent = nullptr) : ToolbarButton(parent) {}

    bool initWithDictionary(const PlistValue* dictionary) override;

    void setToolbarItem(QtToolbarItem* item) override { m_parent = item; }
    QtToolbarItem* toolbarItem() const override { return m_parent; }
    std::string viewAction() const override { return action(); }
    void validate() override;

    // Puts the recorded images back whatever the flag, then enables or
    // disables the button.
    void setEnabled(bool enabled);
    bool setTitle(const std::string& title) override;
    // The toolbar item validates the button; the update notification does not.
    void windowDidUpdateNotification() override {}

private:
    QtToolbarItem* m_parent = nullptr;
};
