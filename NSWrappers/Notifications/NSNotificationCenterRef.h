#pragma once

#include "PropertyList/PlistValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A notification: a name ("PreferencesChangedNotification"), the object that
// sent it (opaque, compared by address, may be null) and extra values.
struct NSNotification {
    std::string name;
    const void* sender = nullptr;
    PlistValue::Dictionary userInfo;
};

// A synchronous notification centre: posting calls every matching observer
// at once, in the order they were added, on the posting thread (the main
// thread in this program).
//
// Observers may be added or removed from inside a handler: one removed during
// a post is not called after its removal; one added during a post is first
// called by the next post.
class NSNotificationCenterRef {
public:
    using ObserverId = std::uint64_t;
    using Handler = std::function<void(const NSNotification&)>;

    NSNotificationCenterRef();
    ~NSNotificationCenterRef();
    NSNotificationCenterRef(const NSNotificationCenterRef&) = delete;
    NSNotificationCenterRef& operator=(const NSNotificationCenterRef&) = delete;

    // The program's centre.
    static NSNotificationCenterRef& defaultCenter();

    // Calls `handler` for notifications named `name` (empty: any name) sent by
    // `sender` (null: any sender). `observer` is the object on whose behalf
    // it listens, for removeObserver(observer, ...); it may be null.
    // Returns an id that removes exactly this registration.
    ObserverId addObserver(const void* observer, Handler handler, std::string_view name = {},
                           const void* sender = nullptr);

    void removeObserver(ObserverId id);
    // Removes the registrations of `observer` (never null) that match: an
    // empty name removes them for every name, a null sender for every sender.
    void removeObserver(const void* observer, std::string_view name = {}, const void* sender = nullptr);

    void postNotification(const NSNotification& notification);
    void postNotificationName(std::string name, const void* sender = nullptr,
                              PlistValue::Dictionary userInfo = {});

private:
    struct Entry;

    std::vector<std::shared_ptr<Entry>> m_entries;
    ObserverId m_nextId = 1;
};
