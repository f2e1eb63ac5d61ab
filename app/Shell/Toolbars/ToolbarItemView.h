#pragma once

#include <QString>

#include <optional>
#include <string>

class QtToolbarItem;

// What a window toolbar's view item may answer (the view is a QWidget; its
// enabled state is the widget's). The toolbar item that shows the view
// validates it when the toolbar validates its visible items.
class ToolbarItemView {
public:
    virtual ~ToolbarItemView() = default;

    virtual void setToolbarItem(QtToolbarItem* item) = 0;
    virtual QtToolbarItem* toolbarItem() const = 0;
    // The selector the view sends (the menu form's action by default).
    virtual std::string viewAction() const = 0;
    virtual void validate() = 0;
    // The label of the set the view shows now, for views with two sets.
    virtual std::optional<QString> switchedLabel() const { return std::nullopt; }
    // Sent as the view's item enters and leaves a toolbar.
    virtual void willBePlacedIntoToolbar() {}
    virtual void didRemoveFromToolbar() {}
};
