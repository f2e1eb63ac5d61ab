#pragma once

class QEvent;
class QObject;

// An object that sees every event before the normal dispatch while it is
// installed (the shortcut field of the preferences while it records a key).
// One at a time; a second install while one is set is ignored.
class EventPredispatcherProtocol {
public:
    virtual ~EventPredispatcherProtocol() = default;
    // True when the event was consumed.
    virtual bool preprocessEvent(QObject* receiver, QEvent* event) = 0;
};

// Post "InstallEventPredispatcherNotification" and
// "RemoveEventPredispatcherNotification" with the predispatcher as object.
void EventPredispatcher_install(EventPredispatcherProtocol* predispatcher);
void EventPredispatcher_remove(EventPredispatcherProtocol* predispatcher);
// The predispatcher behind a notification's object, or null when the
// object was not posted as one.
EventPredispatcherProtocol* EventPredispatcher_of(const void* object);
