#pragma once

#include <string>

class NSResponder;
class QAbstractButton;
class QAction;
class QWidget;

// Menu items, toolbar actions and buttons send actions named by selector
// strings down the responder chain (QtResponderChain.h) and are validated
// by it: menus when they are about to show, toolbars and routed buttons on
// each toolbar update (after every input event, coalesced), and every
// action once more when it fires, so a stale shortcut does not run a
// command that is off.

// Gives the action its selector and tag; triggering it sends the selector.
void QtAction_setSelector(QAction* action, const std::string& selector, int tag = 0);
std::string QtAction_selector(const QAction* action);
int QtAction_tag(const QAction* action);
// Makes a click of the button send `selector` to `target` (null: the chain).
// The target must outlive the button or be cleared with a new call.
void QtButton_setSelector(
    QAbstractButton* button, const std::string& selector, NSResponder* target = nullptr, int tag = 0);
// The data an item hands on as its represented object.
void QtAction_setRepresentedObject(QAction* action, void* object);
void* QtAction_representedObject(const QAction* action);

// Validates now and enables or disables the item; answers the verdict.
// An action without a selector is left alone and answers its state.
bool QtAction_validate(QAction* action);
bool QtButton_validate(QAbstractButton* button);
// Validates the actions of every tool bar of every top-level window, and
// every routed button.
void QtCommandRouting_updateToolbars();

// Installs the routing on the application: menus are validated as they
// show, toolbars after input events. Call once, after QApplication exists.
void QtCommandRouting_install();
