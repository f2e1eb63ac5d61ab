/*
 * Keeps registrations as shared entries in the order they were added. Posting first copies the
 * entries that match, then calls those still active, so handlers can add or remove registrations
 * during a post. Removal both erases an entry and clears its active flag, which a snapshot taken
 * earlier still reads.
 */
#include "Notifications/NSNotificationCenterRef.h"

#include <algorithm>

struct NSNotificationCenterRef::Entry {
    ObserverId id;
    const void* observer;
    std::string name;
    const void* sender;
    Handler handler;
    // Cleared on removal, so that a post already holding the entry skips it.
    bool active = true;

    bool Matches(const NSNotification& n) const
    {
        // An empty stored name matches any name and a null stored sender matches any sender; an
        // entry with name "" and sender null receives every post.
        return (name.empty() || name == n.name) && (!sender || sender == n.sender);
    }
};

NSNotificationCenterRef::NSNotificationCenterRef() = default;

NSNotificationCenterRef::~NSNotificationCenterRef()
{
    // A snapshot taken by a running post still holds these entries; clearing the flag keeps them
    // from being called.
    for (const std::shared_ptr<Entry>& entry : m_entries)
        entry->active = false;
}

NSNotificationCenterRef& NSNotificationCenterRef::defaultCenter()
{
    static NSNotificationCenterRef center;
    return center;
}

NSNotificationCenterRef::ObserverId NSNotificationCenterRef::addObserver(const void* observer, Handler handler,
                                                                         std::string_view name,
                                                                         const void* sender)
{
    // Ids start at 1 and are never reused, so a stale id removes nothing.
    const ObserverId id = m_nextId++;
    m_entries.push_back(std::make_shared<Entry>(Entry{id, observer, std::string(name), sender, std::move(handler)}));
    return id;
}

void NSNotificationCenterRef::removeObserver(ObserverId id)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
    if (it != m_entries.end()) {
        (*it)->active = false;
        m_entries.erase(it);
    }
}

void NSNotificationCenterRef::removeObserver(const void* observer, std::string_view name, const void* sender)
{
    // A null observer removes nothing, so registrations made without an observer can only be
    // removed by id.
    if (!observer)
        return;
    std::erase_if(m_entries, [&](const std::shared_ptr<Entry>& e) {
        const bool match =
            e->observer == observer && (name.empty() || e->name == name) && (!sender || e->sender == sender);
        if (match)
            e->active = false;
        return match;
    });
}

void NSNotificationCenterRef::postNotification(const NSNotification& notification)
{
    // A handler may add or remove observers, or post again: walk a snapshot
    // and ask each entry whether it is still registered before calling it.
    std::vector<std::shared_ptr<Entry>> matching;
    // Matching is decided here, before any handler runs, so an entry added by a handler is not in
    // this snapshot.
    for (const std::shared_ptr<Entry>& entry : m_entries)
        if (entry->Matches(notification))
            matching.push_back(entry);
    for (const std::shared_ptr<Entry>& entry : matching)
        if (entry->active)
            entry->handler(notification);
}

void NSNotificationCenterRef::postNotificationName(std::string name, const void* sender,
                                                   PlistValue::Dictionary userInfo)
{
    postNotification(NSNotification{std::move(name), sender, std::move(userInfo)});
}
