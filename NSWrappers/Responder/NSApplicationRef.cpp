/*
 * Keeps two process-wide std::function slots, one for the responder-chain provider and one for the
 * exception reporter. Each lives in a function-local static, and its setter swaps it out and
 * returns the old one. Sending an action first picks a receiver through targetForAction, then runs
 * the action with interface assertions caught and reported. Validation reuses the same lookup to
 * decide whether an item is enabled.
 */
#include "Responder/NSApplicationRef.h"

#include "Objects/NSObjectRef.h"
#include "Responder/NSResponder.h"
#include "Responder/NSValidatedUserInterfaceItem.h"

#include <iostream>

namespace {

NSResponderChainProvider& InstalledChainProvider()
{
    static NSResponderChainProvider provider;
    return provider;
}

NSExceptionReporter& InstalledExceptionReporter()
{
    static NSExceptionReporter reporter;
    return reporter;
}

void NSApplicationRef_report(const std::string& text)
{
    // An empty reporter means none is installed, and the text then goes to standard error followed
    // by a newline and a flush.
    if (InstalledExceptionReporter())
        InstalledExceptionReporter()(text);
    else
        std::cerr << text << std::endl;
}

} // namespace

NSExceptionReporter NSApplicationRef_setExceptionReporter(NSExceptionReporter reporter)
{
    NSExceptionReporter previous = std::move(InstalledExceptionReporter());
    InstalledExceptionReporter() = std::move(reporter);
    return previous;
}

NSResponderChainProvider NSApplicationRef_setResponderChainProvider(NSResponderChainProvider provider)
{
    NSResponderChainProvider previous = std::move(InstalledChainProvider());
    InstalledChainProvider() = std::move(provider);
    return previous;
}

std::vector<NSResponder*> NSApplicationRef_responderChain()
{
    return InstalledChainProvider() ? InstalledChainProvider()() : std::vector<NSResponder*> {};
}

NSResponder* NSApplicationRef_targetForAction(
    const std::string& action, NSResponder* target, NSValidatedUserInterfaceItem* sender)
{
    // An empty action never has a receiver, so validate leaves an item with no action disabled.
    if (action.empty())
        return nullptr;
    // A given target is the only candidate: the chain is not consulted even when the target lacks
    // the action. The lookup never uses the sender.
    if (target)
        return target->respondsToAction(action) ? target : nullptr;
    // Null chain entries are skipped and the first responder that answers wins. For example, with
    // the chain [view, document] and both answering, view is chosen.
    for (NSResponder* responder : NSApplicationRef_responderChain()) {
        if (responder && responder->respondsToAction(action))
            return responder;
    }
    return nullptr;
}

bool NSApplicationRef_sendAction(const std::string& action, NSResponder* target, NSValidatedUserInterfaceItem* sender)
{
    NSResponder* receiver = NSApplicationRef_targetForAction(action, target, sender);
    if (!receiver)
        return false;
    // Only NSInternalInconsistencyException is caught here; any other exception still reaches the
    // caller.
    try {
        return receiver->performAction(action, sender);
    } catch (const NSInternalInconsistencyException& assertion) {
        NSApplicationRef_report(assertion.what());
        return false;
    }
}

bool NSValidatedUserInterfaceItemRef_validate(NSValidatedUserInterfaceItem* item, NSResponder* target)
{
    if (!item)
        return false;
    const std::string action = item->action();
    NSResponder* receiver = NSApplicationRef_targetForAction(action, target, item);
    if (!receiver || !receiver->respondsToAction(action))
        return false;
    // A receiver that does not validate leaves the item enabled. Only a validating receiver is
    // asked about the item.
    if (!receiver->respondsToValidation())
        return true;
    return receiver->validateUserInterfaceItem(item);
}
