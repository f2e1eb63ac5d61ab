#include "Objects/NSObjectRef.h"

#include "MainLoop/MainLoop.h"

#include <vector>

namespace {

// One pool: the objects autoreleased into it, in order.
class AutoreleasePool : public NSObject {
public:
    void add(NSObject* object) { m_objects.push_back(object); }

protected:
    ~AutoreleasePool() override;

private:
    std::vector<NSObject*> m_objects;
};

// The calling thread's pools, innermost last; the fallback list holds what
// was autoreleased with no pool and no main loop.
struct ThreadPools {
    std::vector<AutoreleasePool*> stack;
    std::vector<NSObject*> fallback;
    ~ThreadPools()
    {
        for (NSObject* object : fallback)
            object->release();
    }
};

ThreadPools& CurrentThreadPools()
{
    thread_local ThreadPools pools;
    return pools;
}

AutoreleasePool::~AutoreleasePool()
{
    auto& stack = CurrentThreadPools().stack;
    if (!stack.empty() && stack.back() == this)
        stack.pop_back();
    // Releasing may autorelease into this pool's parent, never into this one.
    std::vector<NSObject*> objects;
    objects.swap(m_objects);
    for (NSObject* object : objects)
        object->release();
}

} // namespace

NSObject* NSObject::retain()
{
    ++m_references;
    return this;
}

void NSObject::release()
{
    if (--m_references == 0)
        delete this;
}

NSObject* NSObject::autorelease()
{
    ThreadPools& pools = CurrentThreadPools();
    if (!pools.stack.empty()) {
        pools.stack.back()->add(this);
    } else if (MainLoop* loop = MainLoop_current()) {
        loop->Post([this] { release(); });
    } else {
        pools.fallback.push_back(this);
    }
    return this;
}

NSObjectRef NSObjectRef_retain(NSObjectRef object) { return object ? object->retain() : nullptr; }

void NSObjectRef_release(NSObjectRef object)
{
    if (object)
        object->release();
}

NSObjectRef NSObjectRef_autorelease(NSObjectRef object) { return object ? object->autorelease() : nullptr; }

int NSObjectRef_retainCount(NSObjectRef object) { return object ? object->retainCount() : 0; }

NSAutoreleasePoolRef NSAutoreleasePoolRef_create()
{
    auto* pool = new AutoreleasePool;
    CurrentThreadPools().stack.push_back(pool);
    return pool;
}
