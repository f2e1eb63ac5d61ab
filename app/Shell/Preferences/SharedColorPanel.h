#pragma once

class QColorDialog;
class QObject;

// The program's one colour dialog. A part of the program that has put its
// own controls into the dialog (its accessory) owns it; while it does, the
// colour wells of the preferences ignore the dialog's colour changes.
QColorDialog* SharedColorPanel_dialog();
// The part that has taken the dialog, or null.
QObject* SharedColorPanel_owner();
// Takes the dialog for `owner`; null gives it back.
void SharedColorPanel_setOwner(QObject* owner);
