#pragma once

#include <vector>

class NSResponder;
class QWidget;

// The application's responder chain over Qt: the focus widget (or, with
// none, the active window) and its ancestors, each followed by the
// responders put behind it (NSViewRef_insertResponder); then the window's
// controller, the document, the application delegate and the engine
// responders. While a modal dialog runs, the chain is the dialog's part
// only: its widgets and its controller. None of the registered responders
// is retained; each must be unregistered before it goes.
//
// Installs the chain as the application's (NSApplicationRef_setResponderChainProvider).
void QtResponderChain_install();
std::vector<NSResponder*> QtResponderChain_build();

// A view that answers actions itself stands in the chain as `responder`
// (kept as long as the view lives, replacing the stand-in that answers
// nothing): the view comes first, then the responders put behind it.
void QtResponderChain_setViewResponder(QWidget* view, NSResponder* responder);

// The controller of a top-level window (null removes it).
void QtResponderChain_setWindowController(QWidget* window, NSResponder* controller);
void QtResponderChain_setDocument(NSResponder* document);
void QtResponderChain_setApplicationDelegate(NSResponder* delegate);
void QtResponderChain_addEngineResponder(NSResponder* responder);
void QtResponderChain_removeEngineResponder(NSResponder* responder);
