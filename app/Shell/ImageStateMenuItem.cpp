/*
 * A menu action whose icon stands for its state: MenuItem_fillWithDictionary fills the action from
 * a dictionary, the three state images are then read from the dynamic properties it leaves, and
 * setState picks among them. Setting any state image turns switching on, and only then does
 * setState change anything.
 */
#include "Shell/ImageStateMenuItem.h"

#include "Shell/MenuFromDictionary.h"

#include "QtCommandRouting.h"

ImageStateMenuItem::ImageStateMenuItem(const QString& title, const std::string& action, QObject* parent)
    : QAction(title, parent)
{
    // An empty action leaves the item without a selector.
    if (!action.empty())
        QtAction_setSelector(this, action);
}

ImageStateMenuItem* ImageStateMenuItem::menuItemWithDictionary(const PlistValue* dictionary, QObject* parent)
{
    auto* item = new ImageStateMenuItem(parent);
    item->initWithDictionary(dictionary);
    return item;
}

bool ImageStateMenuItem::initWithDictionary(const PlistValue* dictionary)
{
    MenuItem_fillWithDictionary(this, dictionary);
    // The dictionary's "state" came before any state image, so it was not
    // taken; the item never shows a mark.
    setChecked(false);
    setCheckable(false);
    setProperty("state", QVariant());
    // Reads a dynamic property set during filling as an icon; a property of another type reads as
    // a null icon.
    const auto stateImage = [this](const char* key) { return property(key).value<QIcon>(); };
    if (property("onStateImage").isValid())
        setOnStateImage(stateImage("onStateImage"));
    if (property("offStateImage").isValid())
        setOffStateImage(stateImage("offStateImage"));
    if (property("mixedStateImage").isValid())
        setMixedStateImage(stateImage("mixedStateImage"));
    // With no state image set this does nothing, so the icon the dictionary gave stays.
    setState(0);
    return true;
}

void ImageStateMenuItem::setOnStateImage(const QIcon& image)
{
    // Even a null image turns switching on.
    m_switchingAllowed = true;
    m_onImage = image;
}

void ImageStateMenuItem::setOffStateImage(const QIcon& image)
{
    m_switchingAllowed = true;
    m_offImage = image;
}

void ImageStateMenuItem::setMixedStateImage(const QIcon& image)
{
    m_switchingAllowed = true;
    m_mixedImage = image;
}

void ImageStateMenuItem::setState(int state)
{
    if (!m_switchingAllowed)
        return;
    switch (state) {
    case 1:
        m_currState = 1;
        setIcon(m_onImage);
        break;
    case -1:
        m_currState = -1;
        setIcon(m_mixedImage);
        break;
    // Any value other than 1 and -1 lands here, so state() then reports 0.
    default:
        m_currState = 0;
        setIcon(m_offImage);
        break;
    }
}

ImageStateMenuItem* ImageStateMenuItem::copy(QObject* parent) const
{
    auto* item = new ImageStateMenuItem(text(), QtAction_selector(this), parent);
    // The constructor sets the selector without a tag; this second call carries the tag across.
    if (!QtAction_selector(this).empty() || QtAction_tag(this) != 0)
        QtAction_setSelector(item, QtAction_selector(this), QtAction_tag(this));
    item->setIcon(icon());
    item->setShortcut(shortcut());
    item->setEnabled(isEnabled());
    item->setToolTip(toolTip());
    item->m_onImage = m_onImage;
    item->m_offImage = m_offImage;
    item->m_mixedImage = m_mixedImage;
    item->m_currState = m_currState;
    // Copied directly rather than through the setters.
    item->m_switchingAllowed = m_switchingAllowed;
    return item;
}
