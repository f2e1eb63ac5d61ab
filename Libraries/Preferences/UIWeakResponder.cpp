/*
 * Announces a responder before posting its birth, and posts its death before withdrawing it.
 * Observers of either notification can therefore still resolve the object through
 * UIWeakResponder_responderOf.
 */
#include "UIWeakResponder.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "Responder/NSResponder.h"

void UIWeakResponder_didBorn(NSResponder* responder)
{
    NSResponder_announceWeak(responder);
    NSNotificationCenterRef::defaultCenter().postNotificationName("WeakResponderDidBornNotification", responder);
}

void UIWeakResponder_willDie(NSResponder* responder)
{
    NSNotificationCenterRef::defaultCenter().postNotificationName("WeakResponderWillDieNotification", responder);
    NSResponder_withdrawWeak(responder);
}

NSResponder* UIWeakResponder_responderOf(const void* object) { return NSResponder_announcedWeak(object); }
