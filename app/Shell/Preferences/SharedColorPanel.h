#pragma once

class QColorDialog;
class QObject;
class QWidget;
class SharedColorPanelNotifier;

// The program's one colour dialog: the toolkit's colour picker (never the
// platform's native one, so that it can host our controls) reporting every
// change of its colour as the user drags, above one accessory slot. A part
// of the program that has put its own controls into the slot (its
// accessory) owns it; while it does, the colour wells of the preferences
// ignore the dialog's colour changes.
QColorDialog* SharedColorPanel_dialog();
// The part that has taken the dialog, or null.
QObject* SharedColorPanel_owner();
// Takes the dialog for `owner`; null gives it back. A new owner finds the
// accessory slot empty: the controls of the one before leave the dialog.
void SharedColorPanel_setOwner(QObject* owner);
// Puts the controls into the accessory slot (null empties it); the controls
// that were there leave the dialog, and stay their maker's.
void SharedColorPanel_setAccessoryView(QWidget* accessory);
// The controls the slot holds, or null.
QWidget* SharedColorPanel_accessoryView();
// Its signal closing() tells that the dialog's window is being closed
// (SharedColorPanelNotifier).
SharedColorPanelNotifier* SharedColorPanel_notifier();
