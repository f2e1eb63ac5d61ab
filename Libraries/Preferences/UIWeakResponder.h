#pragma once

class NSResponder;

// Responders that stand in the application's responder chain without being
// views or controllers (palettes' engines, inspectors) announce their birth
// and death; the application links them in directly behind itself, newest
// first, and out again. Both post the notification with the responder as
// its object ("WeakResponderDidBornNotification",
// "WeakResponderWillDieNotification").
void UIWeakResponder_didBorn(NSResponder* responder);
void UIWeakResponder_willDie(NSResponder* responder);
// The announced responder behind a notification's object, or null when the
// object was not announced as a responder.
NSResponder* UIWeakResponder_responderOf(const void* object);
