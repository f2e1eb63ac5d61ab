/*
 * Implements a responder's action table and the free functions that splice responders into chains
 * linked by nextResponder. The actions are a map from selector to callable, and responding to or
 * performing an action is a lookup in it. Replace and insert walk from start along nextResponder.
 * They throw before relinking when the incoming responder already has a next responder. A
 * process-wide set of announced addresses lets an untyped pointer be turned back into an
 * NSResponder only when it was announced.
 */
#include "Responder/NSResponder.h"

#include <set>

namespace {

// Builds text such as "inserting responder: NSResponder into chain of (null) while having 'em in
// another chain". The start may be null, but responder is dereferenced.
[[noreturn]] void ThrowResponderChainAssertion(const char* verb, const NSResponder* responder, const NSResponder* start)
{
    std::string text = std::string(verb) + " responder: " + responder->className() + " into chain of "
        + (start ? start->className() : std::string("(null)")) + " while having 'em in another chain";
    throw NSInternalInconsistencyException(text);
}

} // namespace

bool NSResponder::respondsToAction(const std::string& action) const { return m_actions.count(action) != 0; }

bool NSResponder::performAction(const std::string& action, NSValidatedUserInterfaceItem* sender)
{
    auto it = m_actions.find(action);
    if (it == m_actions.end())
        return false;
    it->second(sender);
    return true;
}

void NSResponder::addAction(std::string selector, Action action) { m_actions[std::move(selector)] = std::move(action); }

bool NSResponder_replaceResponder(NSResponder* old, NSResponder* replacement, NSResponder* start)
{
    if (!old || old == replacement)
        return true;
    NSResponder* cur = start;
    // The walk looks for the member whose next is old, so start itself is never matched. When old
    // is absent, the walk reaches the null end and returns false.
    while (cur && cur->nextResponder() != old)
        cur = cur->nextResponder();
    if (!cur)
        return false;
    if (replacement) {
        // Checked before any link changes, so a throw leaves the chain as it was.
        if (replacement->nextResponder())
            ThrowResponderChainAssertion("placing", replacement, start);
        replacement->setNextResponder(old->nextResponder());
        cur->setNextResponder(replacement);
    } else {
        cur->setNextResponder(old->nextResponder());
    }
    // Clearing the link detaches old completely, so it can later be inserted elsewhere without
    // tripping the assertion.
    old->setNextResponder(nullptr);
    return true;
}

void NSResponder_insertResponder(NSResponder* responder, NSResponder* after, NSResponder* start)
{
    // Checked before the null tests, so a linked responder throws even when start is null.
    if (responder && responder->nextResponder())
        ThrowResponderChainAssertion("inserting", responder, start);
    if (!responder || !start)
        return;
    // For example, start→A with a null after becomes start→responder→A.
    if (!after) {
        responder->setNextResponder(start->nextResponder());
        start->setNextResponder(responder);
        return;
    }
    NSResponder* cur = start;
    // Only the links after start are compared with after, so an after equal to start, or one not
    // in the chain, falls through and appends at the end.
    while (cur->nextResponder()) {
        if (cur->nextResponder() == after) {
            responder->setNextResponder(after->nextResponder());
            after->setNextResponder(responder);
            return;
        }
        cur = cur->nextResponder();
    }
    responder->setNextResponder(nullptr);
    cur->setNextResponder(responder);
}

namespace {

// Holds bare addresses that are never dereferenced here and never owned.
std::set<const void*>& NSResponderAnnouncedWeak()
{
    static std::set<const void*> announced;
    return announced;
}

} // namespace

void NSResponder_announceWeak(NSResponder* responder)
{
    if (responder)
        NSResponderAnnouncedWeak().insert(responder);
}

void NSResponder_withdrawWeak(NSResponder* responder) { NSResponderAnnouncedWeak().erase(responder); }

// The cast is made only for an address found in the set. The answer can be trusted only while each
// responder withdraws before it is destroyed.
NSResponder* NSResponder_announcedWeak(const void* object)
{
    if (!object || !NSResponderAnnouncedWeak().count(object))
        return nullptr;
    return static_cast<NSResponder*>(const_cast<void*>(object));
}
