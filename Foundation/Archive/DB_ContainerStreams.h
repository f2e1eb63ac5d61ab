#pragma once

#include "Archive/DB_Archive.h"
#include "Archive/DB_ReadNewObjectOf.h"
#include "Memory/UT_SharePtr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// The stored form of the document's lists: an int32 count, then every
// element in its own form, in order (a map in ascending key order). Element
// types take part through `archive << element` and `archive >> element`.
//
// Counts come from the file: a negative one is damaged data, and no list is
// sized beyond what the remaining bytes can hold (DB_MinStoredSize<T> is the
// smallest stored size of one element; specialise it for larger elements).

template <class T> struct DB_MinStoredSize {
    static constexpr uint32_t value = 1;
};
template <> struct DB_MinStoredSize<int16_t> { static constexpr uint32_t value = 2; };
template <> struct DB_MinStoredSize<uint16_t> { static constexpr uint32_t value = 2; };
template <> struct DB_MinStoredSize<int32_t> { static constexpr uint32_t value = 4; };
template <> struct DB_MinStoredSize<uint32_t> { static constexpr uint32_t value = 4; };
template <> struct DB_MinStoredSize<float> { static constexpr uint32_t value = 4; };
template <> struct DB_MinStoredSize<double> { static constexpr uint32_t value = 8; };
template <> struct DB_MinStoredSize<UT_String> { static constexpr uint32_t value = 4; };
// A shared object is at least its 2-byte flag and a 2-byte tag or 4-byte id.
template <class T> struct DB_MinStoredSize<UT_SharePtr<T>> {
    static constexpr uint32_t value = 4;
};

// A holder's element form: the pointed-to object as a shared object of the
// archive (written once in full, later by number).
template <class T> DB_Archive& operator<<(DB_Archive& archive, const UT_SharePtr<T>& holder)
{
    archive.WriteSharedObject(holder.Get());
    return archive;
}

// Reads a shared object into the holder. An object of another class than T
// is damaged data; so is a reference to an object that no holder holds, which
// would otherwise end up deleted by two owners.
template <class T> DB_Archive& operator>>(DB_Archive& archive, UT_SharePtr<T>& holder)
{
    int16_t flag = 0;
    archive >> flag;
    if (flag != 0) {
        T* typed = DB_ReadNewObjectOf<T>(archive).release();
        holder = UT_SharePtr<T>(typed);
        archive.RegisterObject(typed);
        return archive;
    }
    CPersistentObjBase* object = archive.ReadObjectRef();
    T* typed = dynamic_cast<T*>(object);
    if (object && (!typed || typed->GetShareCount() == 0))
        archive.ThrowUnexpectedData();
    holder = UT_SharePtr<T>(typed);
    return archive;
}

template <class T, class A> DB_Archive& operator<<(DB_Archive& archive, const std::vector<T, A>& list)
{
    archive << static_cast<int32_t>(list.size());
    for (const T& element : list)
        archive << element;
    return archive;
}

// Resizes the list to the stored count (destroying the elements beyond it,
// adding default ones), then reads every element in place.
template <class T, class A> DB_Archive& operator>>(DB_Archive& archive, std::vector<T, A>& list)
{
    int32_t count = 0;
    archive >> count;
    archive.CheckCount(count, DB_MinStoredSize<T>::value);
    list.resize(static_cast<size_t>(count));
    for (T& element : list)
        archive >> element;
    return archive;
}

template <class V, class C, class A> DB_Archive& operator<<(DB_Archive& archive, const std::map<int32_t, V, C, A>& map)
{
    archive << static_cast<uint32_t>(map.size());
    for (const auto& [key, value] : map)
        archive << key << value;
    return archive;
}

// Reads every entry into the entry of its key, inserted first when absent.
template <class V, class C, class A> DB_Archive& operator>>(DB_Archive& archive, std::map<int32_t, V, C, A>& map)
{
    int32_t count = 0;
    archive >> count;
    archive.CheckCount(count, 4 + DB_MinStoredSize<V>::value);
    for (int32_t i = 0; i < count; ++i) {
        int32_t key = 0;
        archive >> key;
        archive >> map[key];
    }
    return archive;
}
