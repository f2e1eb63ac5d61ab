#pragma once

#include "Objects/NSObjectRef.h"

#include <functional>
#include <map>
#include <string>

class NSValidatedUserInterfaceItem;

// A member of the responder chain. Actions are named by selector strings
// ("onGridOnOff:"); a responder answers the actions in its table (or those
// its subclass claims by overriding respondsToAction/performAction), and may
// validate the items that send them. The chain proper (focus widget, its
// ancestors, window controller, document, application delegate, engine
// responders) is assembled by the application (Responder/NSApplicationRef.h);
// nextResponder links are what views and the responders put behind them use.
class NSResponder : public NSObject {
public:
    using Action = std::function<void(NSValidatedUserInterfaceItem* sender)>;

    NSResponder() = default;

    // Not retained: the chain never owns its members.
    NSResponder* nextResponder() const { return m_next; }
    void setNextResponder(NSResponder* next) { m_next = next; }

    virtual bool respondsToAction(const std::string& action) const;
    // Runs the action; false when this responder has none by that name.
    virtual bool performAction(const std::string& action, NSValidatedUserInterfaceItem* sender);

    // Whether this responder validates items at all; one that does not
    // leaves every item whose action it answers enabled.
    virtual bool respondsToValidation() const { return false; }
    // Enabled or not; only asked when respondsToValidation().
    virtual bool validateUserInterfaceItem(NSValidatedUserInterfaceItem* item) { return true; }

    // The class name shown in assertion texts.
    virtual std::string className() const { return "NSResponder"; }

protected:
    ~NSResponder() override = default;
    // Adds (or replaces) the action named `selector`.
    void addAction(std::string selector, Action action);

private:
    NSResponder* m_next = nullptr;
    std::map<std::string, Action, std::less<>> m_actions;
};

// Chain manipulation (sent to no particular responder).
//
// Replaces `old` by `replacement` (or removes it when replacement is null) in
// the chain behind `start`; start itself is never compared with old. True
// when done or when there is nothing to do (old null or equal to
// replacement); false, changing nothing, when old is not behind start.
// Throws NSInternalInconsistencyException when replacement already has a
// next responder.
bool NSResponder_replaceResponder(NSResponder* old, NSResponder* replacement, NSResponder* start);
// Inserts `responder` behind `after` in the chain of `start` (directly behind
// start when after is null; at the end when after is not in the chain).
// Throws NSInternalInconsistencyException when responder already has a next
// responder.
void NSResponder_insertResponder(NSResponder* responder, NSResponder* after, NSResponder* start);

// Responders that stand in the application's chain without being views or
// controllers announce themselves before they say so in a notification, so
// that the receiver can tell a responder from any other object behind the
// notification's untyped sender. Withdrawn when they go.
void NSResponder_announceWeak(NSResponder* responder);
void NSResponder_withdrawWeak(NSResponder* responder);
// The announced responder at `object`, or null.
NSResponder* NSResponder_announcedWeak(const void* object);
