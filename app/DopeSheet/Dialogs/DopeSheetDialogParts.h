#pragma once

#include "DopeSheet/Dialogs/DopeSheetNumberField.h"

#include <string>

class DialogController;
class QBoxLayout;

// What the exposure sheet's dialogs share: their OK and Cancel row, and the
// checks whose failures keep a dialog open behind an alert.

// Adds the Cancel and OK buttons ("cancelButton", "okButton"; OK is the
// default) under the dialog's controls, wired to its onCancel and onOK.
void DopeSheetDialog_addButtons(DialogController* dialog, QBoxLayout* layout);

// False, after the range alert of the two keys naming the limits, when the
// field's value lies outside them.
bool DopeSheetDialog_checkRange(const DopeSheetNumberField& field, const char* titleKey, const char* messageKey);

// False, after the alert without title, when the name is one a file cannot
// carry. An element's name must pass the file-name rules and leave room for
// its drawings' files (the element's name begins each of them); a drawing's
// name must keep its file one component of a path within 255 bytes.
bool DopeSheetDialog_checkElementName(const std::string& name);
bool DopeSheetDialog_checkDrawingName(const std::string& elementName, const std::string& name);
