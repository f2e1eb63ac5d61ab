#pragma once

#include <cstdint>

// Holds one unit of the share count that T keeps in a field of its own,
// `int32_t m_shareCount` (public, or with `template <class> friend class
// UT_CountedPtr;`). T's destructor must be virtual: the last holder deletes
// the object.
template <class T> class UT_CountedPtr {
public:
    UT_CountedPtr(T* object = nullptr) : m_object(object) { Take(); }
    UT_CountedPtr(const UT_CountedPtr& other) : m_object(other.m_object) { Take(); }
    ~UT_CountedPtr() { Release(m_object); }

    UT_CountedPtr& operator=(const UT_CountedPtr& other)
    {
        // Counting the new object first keeps self-assignment, and assignment
        // between two holders of one object, from deleting it.
        T* previous = m_object;
        m_object = other.m_object;
        Take();
        Release(previous);
        return *this;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

    friend bool operator==(const UT_CountedPtr& a, const UT_CountedPtr& b) { return a.m_object == b.m_object; }
    friend bool operator!=(const UT_CountedPtr& a, const UT_CountedPtr& b) { return a.m_object != b.m_object; }

private:
    void Take()
    {
        if (m_object)
            ++m_object->m_shareCount;
    }

    static void Release(T* object)
    {
        if (object && --object->m_shareCount == 0)
            delete object;
    }

    T* m_object;
};
