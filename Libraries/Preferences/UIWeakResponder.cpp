#include "UIWeakResponder.h"

#include "Notifications/NSNotificationCenterRef.h"

#include <set>

namespace {

std::set<const void*>& UIWeakResponderAnnounced()
{
    static std::set<const void*> announced;
    return announced;
}

} // namespace

void UIWeakResponder_didBorn(NSResponder* responder)
{
    if (responder)
        UIWeakResponderAnnounced().insert(responder);
    NSNotificationCenterRef::defaultCenter().postNotificationName("WeakResponderDidBornNotification", responder);
}

void UIWeakResponder_willDie(NSResponder* responder)
{
    NSNotificationCenterRef::defaultCenter().postNotificationName("WeakResponderWillDieNotification", responder);
    UIWeakResponderAnnounced().erase(responder);
}

NSResponder* UIWeakResponder_responderOf(const void* object)
{
    if (!object || !UIWeakResponderAnnounced().count(object))
        return nullptr;
    return static_cast<NSResponder*>(const_cast<void*>(object));
}
