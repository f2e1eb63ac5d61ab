#pragma once

#include <functional>
#include <string>
#include <vector>

class NSResponder;
class NSValidatedUserInterfaceItem;

// The application's responder chain: the responders an action is offered
// to, in order. The Qt side installs the real chain (focus widget, its
// ancestors and the responders behind them, window controller, document,
// application delegate, engine responders; only the modal window's part
// while a modal dialog runs); tests install their own.
using NSResponderChainProvider = std::function<std::vector<NSResponder*>()>;
// Installs `provider` (empty: no chain) and answers the one it replaces.
NSResponderChainProvider NSApplicationRef_setResponderChainProvider(NSResponderChainProvider provider);
// The current chain; empty when no provider is installed.
std::vector<NSResponder*> NSApplicationRef_responderChain();

// The object that would receive `action`: `target` itself when it is given
// and answers the action, null when it is given and does not; otherwise
// the first member of the chain that answers it, or null.
NSResponder* NSApplicationRef_targetForAction(
    const std::string& action, NSResponder* target, NSValidatedUserInterfaceItem* sender);
// Sends the action to that receiver; false when there is none. An
// interface assertion (NSInternalInconsistencyException) raised by the
// action ends there: it is reported, the action counts as not performed,
// and it never unwinds through the toolkit's event loop.
bool NSApplicationRef_sendAction(const std::string& action, NSResponder* target, NSValidatedUserInterfaceItem* sender);
// Where those reports go (the assertion's text); an empty reporter restores
// standard error. Answers the one it replaces.
using NSExceptionReporter = std::function<void(const std::string& text)>;
NSExceptionReporter NSApplicationRef_setExceptionReporter(NSExceptionReporter reporter);

// Whether the item is enabled, for controls outside menus and for menu
// items alike: no receiver for its action, or a receiver that does not
// answer it, disables it; a receiver that does not validate enables it;
// otherwise the receiver decides. A null target searches the chain.
bool NSValidatedUserInterfaceItemRef_validate(NSValidatedUserInterfaceItem* item, NSResponder* target);
