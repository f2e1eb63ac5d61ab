/*
 * Validates a toolbar item through its view when that view is a ToolbarItemView. It then keeps the
 * item's label and menu form in step with the view's enabled state.
 */
#include "Shell/Toolbars/ZVDToolbarItem.h"

#include "Shell/Toolbars/ToolbarItemView.h"

#include <QWidget>

void ZVDToolbarItem::validate()
{
    QWidget* shown = view();
    if (!shown) {
        QtToolbarItem::validate();
        return;
    }
    auto* itemView = dynamic_cast<ToolbarItemView*>(shown);
    // A view of any other kind is left as it is.
    if (!itemView)
        return;
    const bool wasEnabled = shown->isEnabled();
    // While the customization palette runs, the view is enabled rather than asked.
    if (toolbar() && toolbar()->customizationPaletteIsRunning())
        shown->setEnabled(true);
    else
        itemView->validate();
    const bool changed = shown->isEnabled() != wasEnabled;
    if (changed) {
        // Makes the toolbar draw the item's label in its new state.
        const QString text = label();
        setLabel(QString());
        setLabel(text);
    }
    QAction* menuForm = menuFormRepresentation();
    if (toolbar() && toolbar()->displayMode() == QtToolbar::DisplayModeLabelOnly && menuForm) {
        if (changed)
            menuForm->setEnabled(shown->isEnabled());
        // In label-only mode the menu form shows the label of the set the view shows now.
        if (const auto switched = itemView->switchedLabel())
            menuForm->setText(*switched);
    }
}
