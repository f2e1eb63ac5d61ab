/*
 * Announces installs and removals of predispatchers through the default notification center. A
 * process-wide set records each non-null pointer posted at install, so EventPredispatcher_of turns
 * a notification's object back into a predispatcher only if it was posted as one. Install records
 * before posting and remove erases after posting, so observers can resolve the object during
 * either notification.
 */
#include "EventPredispatcher.h"

#include "Notifications/NSNotificationCenterRef.h"

#include <set>

namespace {

std::set<const void*>& EventPredispatcherPosted()
{
    static std::set<const void*> posted;
    return posted;
}

} // namespace

void EventPredispatcher_install(EventPredispatcherProtocol* predispatcher)
{
    if (predispatcher)
        EventPredispatcherPosted().insert(predispatcher);
    NSNotificationCenterRef::defaultCenter().postNotificationName("InstallEventPredispatcherNotification",
                                                                  predispatcher);
}

void EventPredispatcher_remove(EventPredispatcherProtocol* predispatcher)
{
    NSNotificationCenterRef::defaultCenter().postNotificationName("RemoveEventPredispatcherNotification",
                                                                  predispatcher);
    EventPredispatcherPosted().erase(predispatcher);
}

EventPredispatcherProtocol* EventPredispatcher_of(const void* object)
{
    if (!object || !EventPredispatcherPosted().count(object))
        return nullptr;
    return static_cast<EventPredispatcherProtocol*>(const_cast<void*>(object));
}
