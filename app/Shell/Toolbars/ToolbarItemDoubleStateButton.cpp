/*
 * Reads a second set of images, label and help tag from the item's dictionary, then swaps that set
 * with the shown one whenever setState asks for a state other than the one shown.
 * initWithDictionary sets the starting state 1 and the base help tag before any setState.
 * setToolbarItem fills a missing switched label from the item's label.
 */
#include "Shell/Toolbars/ToolbarItemDoubleStateButton.h"

#include "Shell/Palettes/PaletteResources.h"

#include "Bundle/NSBundleRef.h"
#include "QtToolbar.h"

#include <utility>

bool ToolbarItemDoubleStateButton::initWithDictionary(const PlistValue* dictionary)
{
    ToolbarItemButton::initWithDictionary(dictionary);
    // The switched tag starts as the plain one, so a dictionary without "switch_context_help_tag"
    // swaps the tag with itself.
    m_switchedContextHelpTag = contextHelpTag();
    m_curState = 1;
    if (!dictionary)
        return true;
    // A missing or unnamed image gives an empty pixmap, which the first swap then puts on the
    // button.
    const auto image = [&](const char* key) {
        const std::string* name = PaletteResources_string(*dictionary, key);
        return name ? PaletteResources_image(*name) : QPixmap();
    };
    m_onImageSwitchedState = image("switch_image_name");
    m_offImageSwitchedState = image("switch_alt_image_name");
    m_disabledImageSwitchedState = image("switch_disabled_image_name");
    if (const std::string* label = PaletteResources_string(*dictionary, "switch_label")) {
        const std::string* table = PaletteResources_string(*dictionary, "labelStringsTable");
        m_switchedLabel = QString::fromStdString(table ? NSBundle_localizedString(*label, *table) : *label);
    }
    // A tag of 0 counts as absent and keeps the plain tag.
    if (const int tag = PaletteResources_integer(*dictionary, "switch_context_help_tag"))
        m_switchedContextHelpTag = tag;
    return true;
}

void ToolbarItemDoubleStateButton::setToolbarItem(QtToolbarItem* item)
{
    ToolbarItemButton::setToolbarItem(item);
    // Without a label of its own the other set carries the item's label.
    if (!m_switchedLabel && item)
        m_switchedLabel = item->label();
}

bool ToolbarItemDoubleStateButton::setState(int state)
{
    // Noted as a validator's answer; the button's own state stays.
    ToolbarButton::setState(ToolbarButton::state().value_or(NSOffState));
    // Any state other than the shown one swaps. Going from 1 to 2 and then to 3 swaps twice, so
    // state 3 shows the plain set again.
    if (state == m_curState)
        return true;
    const QPixmap image = this->image();
    const QPixmap alternate = alternateImage();
    const QPixmap disabled = disabledImage();
    // Each exchange puts the stored image on the button and keeps the replaced one for the next
    // swap.
    setImage(std::exchange(m_onImageSwitchedState, image));
    setAlternateImage(std::exchange(m_offImageSwitchedState, alternate));
    setDisabledImage(std::exchange(m_disabledImageSwitchedState, disabled));
    if (QtToolbarItem* item = toolbarItem()) {
        const QString label = item->label();
        // With no switched label the item keeps its label; the current label is stored for the
        // next swap either way.
        item->setLabel(m_switchedLabel.value_or(label));
        m_switchedLabel = label;
    }
    setContextHelpTag(std::exchange(m_switchedContextHelpTag, contextHelpTag()));
    m_curState = state;
    return true;
}
