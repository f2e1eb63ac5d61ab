#pragma once

#include "Shell/DictionaryCreation.h"
#include "Shell/Toolbars/ToolbarItemView.h"

#include "ModeSwitchControl.h"

#include <memory>

class ModeSwitchCell;

// The mode-switch control as a window toolbar's view, built from the
// item's view dictionary: {"cells": [{"image", "action"}...], "tag"}.
class ToolbarModeSwitchControl : public ModeSwitchControl, public ToolbarItemView, public DictionaryCreation {
public:
    explicit ToolbarModeSwitchControl(QWidget* parent = nullptr) : ModeSwitchControl(parent) {}

    bool initWithDictionary(const PlistValue* dictionary) override;

    void setToolbarItem(QtToolbarItem* item) override { m_parent = item; }
    QtToolbarItem* toolbarItem() const override { return m_parent; }
    std::string viewAction() const override { return action(); }
    // The control's validation; its cells act on this control even before
    // it first drew them.
    void validate() override;

private:
    QtToolbarItem* m_parent = nullptr;
};

// A cell from a cell dictionary: the bundle image named by "image" (none
// when the bundle has no such image) and the selector named by "action";
// no target, so its action goes up the responder chain.
std::unique_ptr<ModeSwitchCell> ModeSwitchCell_withDictionary(const PlistValue* dictionary);
