#pragma once

#include "PropertyList/PlistValue.h"

#include <QKeySequence>

class QAction;
class QMenu;
class QObject;

// Menus and menu items built from property-list dictionaries (the main menu
// resource, the menu form of toolbar items).
//
// Item keys: "kind" ("separator"), "title", "stringsTableName", "menu" (a
// submenu dictionary), "key", "action", "tag", "state", "image",
// "onStateImage", "offStateImage", "mixedStateImage", "enabled".
// Menu keys: "title", "items".
//
// An item's action is the selector it sends down the responder chain when
// triggered, and its tag travels with it (QtAction_setSelector).

// A new item for `dictionary` (null: an empty item), owned by `parent`.
QAction* MenuItem_withDictionary(const PlistValue* dictionary, QObject* parent);
// Gives an existing item (a subclass's) what `dictionary` holds.
void MenuItem_fillWithDictionary(QAction* item, const PlistValue* dictionary);
// A new menu for `dictionary` (null: an empty untitled menu).
QMenu* Menu_withDictionary(const PlistValue* dictionary);

// Modifier masks of key equivalents, the platform's bit values.
enum MenuKeyMask : unsigned {
    kMenuShiftKeyMask = 1u << 17,
    kMenuControlKeyMask = 1u << 18,
    kMenuAlternateKeyMask = 1u << 19,
    kMenuCommandKeyMask = 1u << 20,
};

// The shortcut of a key equivalent: the key text and its modifier mask.
// Command is Ctrl, Control is Meta; an upper-case letter adds Shift.
QKeySequence MenuItem_shortcutFor(const QString& key, unsigned modifierMask);
// Sets the key equivalent of an item; an empty key clears it.
void MenuItem_setKeyEquivalent(QAction* item, const QString& key, unsigned modifierMask);
