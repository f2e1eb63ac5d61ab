#pragma once

#include <stdexcept>
#include <string>

// The reference-counted base of the platform layer's own objects that the
// engine holds (responders, cursors, events, pools). A new object has one
// reference; the last release deletes it. Main thread only, except for
// autorelease pools, which are kept per thread.
class NSObject {
public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;

    NSObject* retain();
    void release();
    // Hands one reference to the thread's innermost autorelease pool. With no
    // pool, the release waits for the main loop's next turn (or, with no
    // loop installed, happens when the thread ends).
    NSObject* autorelease();
    int retainCount() const { return m_references; }

protected:
    virtual ~NSObject() = default;

private:
    int m_references = 1;
};

using NSObjectRef = NSObject*;
using NSAutoreleasePoolRef = NSObject*;

// Null is ignored by all four; retainCount of null is 0.
NSObjectRef NSObjectRef_retain(NSObjectRef object);
void NSObjectRef_release(NSObjectRef object);
NSObjectRef NSObjectRef_autorelease(NSObjectRef object);
int NSObjectRef_retainCount(NSObjectRef object);

// A new innermost pool of the calling thread; releasing it (NSObjectRef_release)
// releases every object autoreleased into it since. Pools nest and must be
// released in reverse order of creation, on the thread that made them.
NSAutoreleasePoolRef NSAutoreleasePoolRef_create();

// The interface layer's assertion: raised when a caller breaks a
// precondition of a platform object (a responder already in another chain,
// an item of the wrong kind). The object is left unchanged.
class NSInternalInconsistencyException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
