#pragma once

#include "Memory/UT_ShareBase.h"

// Holds one share of a UT_ShareBase object; the last holder deletes it. An
// object that no holder ever took keeps count 0 and belongs to its creator.
template <class T> class UT_SharePtr {
public:
    UT_SharePtr() = default;
    explicit UT_SharePtr(T* object) : m_object(object) { Take(); }
    UT_SharePtr(const UT_SharePtr& other) : m_object(other.m_object) { Take(); }
    ~UT_SharePtr() { Release(); }

    UT_SharePtr& operator=(const UT_SharePtr& other)
    {
        if (this != &other) {
            // Count the new object before letting go of the old one, in case
            // the old one owns the holder we copy from.
            T* previous = m_object;
            m_object = other.m_object;
            Take();
            Release(previous);
        }
        return *this;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    friend bool operator==(const UT_SharePtr& a, const UT_SharePtr& b) { return a.m_object == b.m_object; }
    friend bool operator!=(const UT_SharePtr& a, const UT_SharePtr& b) { return a.m_object != b.m_object; }

private:
    void Take()
    {
        if (m_object)
            static_cast<UT_ShareBase*>(m_object)->AddShare();
    }

    static void Release(T* object)
    {
        if (!object)
            return;
        UT_ShareBase* base = object;
        base->RemoveShare();
        if (base->GetShareCount() == 0)
            delete base;
    }

    void Release()
    {
        T* object = m_object;
        m_object = nullptr;
        Release(object);
    }

    T* m_object = nullptr;
};
