#include "UIWeakResponder.h"

#include "Notifications/NSNotificationCenterRef.h"
#include "Responder/NSResponder.h"

void UIWeakResponder_didBorn(NSResponder* responder)
{
    NSResponder_setAnnounced(responder, true);
    NSNotificationCenterRef::defaultCenter().postNotificationName("WeakResponderDidBornNotification", responder);
}

void UIWeakResponder_willDie(NSResponder* responder)
{
    NSNotificationCenterRef::defaultCenter().postNotificationName("WeakResponderWillDieNotification", responder);
    NSResponder_setAnnounced(responder, false);
}

NSResponder* UIWeakResponder_responderOf(const void* object) { return NSResponder_announcedOf(object); }
