/*
 * Builds Qt menus and actions from property-list dictionaries. Menu_withDictionary makes a
 * parentless QMenu and adds one action per entry of "items". Each action is made by
 * MenuItem_withDictionary, which fills it through MenuItem_fillWithDictionary. An item with a
 * "menu" dictionary calls back into Menu_withDictionary, so nested submenus are built depth-first.
 * Key equivalents become shortcuts through MenuItem_shortcutFor, which maps the platform modifier
 * masks onto Qt modifiers.
 */
#include "Shell/MenuFromDictionary.h"

#include "QtCommandRouting.h"

#include "Bundle/NSBundleRef.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace {

// The bundle image of that name; none when the bundle has none.
std::optional<QIcon> NamedImage(const std::string& name)
{
    // Extensions are tried in this order, so a png of a name hides a tiff or svg of the same name.
    for (const char* extension : {"png", "tiff", "svg"}) {
        const std::filesystem::path path = NSBundle_pathForResource(name, extension);
        if (!path.empty())
            return QIcon(QString::fromStdString(path.string()));
    }
    return std::nullopt;
}

QString ItemTitle(const PlistValue& dictionary)
{
    // A missing title yields an empty string, which lets a submenu item fall back to its menu's
    // title.
    const std::string* title = dictionary.FindString("title");
    if (!title)
        return {};
    if (const std::string* table = dictionary.FindString("stringsTableName")) {
        const std::string localized = NSBundle_localizedString(*title, *table);
        // A key the table lacks reads as empty, never as the key itself.
        return QString::fromStdString(localized == *title ? std::string() : localized);
    }
    return QString::fromStdString(*title);
}

void ApplyState(QAction* item, long long state)
{
    // Only state 1 shows checked; 0 or any other value is unchecked, while the raw value is kept
    // in the "state" property.
    item->setCheckable(true);
    item->setChecked(state == 1);
    item->setProperty("state", static_cast<int>(state));
}

} // namespace

QAction* MenuItem_withDictionary(const PlistValue* dictionary, QObject* parent)
{
    auto* item = new QAction(parent);
    MenuItem_fillWithDictionary(item, dictionary);
    return item;
}

void MenuItem_fillWithDictionary(QAction* item, const PlistValue* dictionary)
{
    // A null pointer or a non-dictionary value leaves the item as it was.
    if (!dictionary || !dictionary->AsDictionary())
        return;
    const std::string* kind = dictionary->FindString("kind");
    // A separator ignores every other key of its dictionary.
    if (kind && *kind == "separator") {
        item->setSeparator(true);
        return;
    }
    const QString title = ItemTitle(*dictionary);
    const PlistValue* submenu = dictionary->Find("menu");
    if (submenu && submenu->AsDictionary()) {
        QMenu* menu = Menu_withDictionary(submenu);
        // The item becomes the menu's title action, so it takes the title
        // first (the menu's own when the item has none).
        item->setText(title.isEmpty() ? menu->title() : title);
        item->setMenu(menu);
        // The submenu is made without a parent, so it is tied to the item's lifetime and deleted
        // after the item is destroyed.
        QObject::connect(item, &QObject::destroyed, menu, &QObject::deleteLater);
        return;
    }
    item->setText(title);
    const std::string* action = dictionary->FindString("action");
    const auto tag = dictionary->FindInteger("tag");
    // A tag without an action still installs a selector, an empty one; a missing tag sends 0.
    if (action || tag)
        QtAction_setSelector(item, action ? *action : std::string(), static_cast<int>(tag.value_or(0)));
    if (const std::string* key = dictionary->FindString("key"))
        MenuItem_setKeyEquivalent(item, QString::fromStdString(*key), kMenuCommandKeyMask);
    if (const auto state = dictionary->FindInteger("state"))
        ApplyState(item, *state);
    if (const std::string* image = dictionary->FindString("image")) {
        if (auto icon = NamedImage(*image))
            item->setIcon(*icon);
    }
    // State images are stored as dynamic properties named by their keys, not set as the item's
    // icon.
    for (const char* key : {"onStateImage", "offStateImage", "mixedStateImage"}) {
        if (const std::string* image = dictionary->FindString(key)) {
            if (auto icon = NamedImage(*image))
                item->setProperty(key, *icon);
        }
    }
    // Only the exact strings "YES" and "NO" change the enabled state; any other value keeps the
    // current one.
    if (const std::string* enabled = dictionary->FindString("enabled")) {
        if (*enabled == "YES")
            item->setEnabled(true);
        else if (*enabled == "NO")
            item->setEnabled(false);
    }
}

QMenu* Menu_withDictionary(const PlistValue* dictionary)
{
    auto* menu = new QMenu;
    if (!dictionary || !dictionary->AsDictionary())
        return menu;
    if (const std::string* title = dictionary->FindString("title"))
        menu->setTitle(QString::fromStdString(*title));
    const PlistValue* items = dictionary->Find("items");
    if (items && items->AsArray()) {
        // Each action is parented to the menu; an entry that is not a dictionary becomes an empty
        // action.
        for (const PlistValue& entry : *items->AsArray())
            menu->addAction(MenuItem_withDictionary(&entry, menu));
    }
    return menu;
}

QKeySequence MenuItem_shortcutFor(const QString& key, unsigned modifierMask)
{
    // An empty key gives an empty sequence, which clears the shortcut when set.
    if (key.isEmpty())
        return {};
    Qt::KeyboardModifiers modifiers;
    if (modifierMask & kMenuCommandKeyMask)
        modifiers |= Qt::ControlModifier;
    if (modifierMask & kMenuControlKeyMask)
        modifiers |= Qt::MetaModifier;
    if (modifierMask & kMenuAlternateKeyMask)
        modifiers |= Qt::AltModifier;
    if (modifierMask & kMenuShiftKeyMask)
        modifiers |= Qt::ShiftModifier;
    // Only the first character counts, and any characters after it are ignored.
    const QChar first = key.at(0);
    if (first.isLetter() && first.isUpper())
        modifiers |= Qt::ShiftModifier;
    // "," and "+" separate keys in a sequence's text; name the key alone.
    const QKeySequence bare = QKeySequence::fromString(QString(first.toUpper()));
    // A character that Qt cannot name as a key yields no shortcut.
    if (bare.isEmpty())
        return {};
    // Only the key is taken from the parsed sequence and combined with the modifiers built above.
    return QKeySequence(QKeyCombination(modifiers, bare[0].key()));
}

void MenuItem_setKeyEquivalent(QAction* item, const QString& key, unsigned modifierMask)
{
    item->setShortcut(MenuItem_shortcutFor(key, modifierMask));
}
