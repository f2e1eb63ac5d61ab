#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Archive/DB_Archive.h"

#include <memory>

// The next tagged object, which must be a T: an object of another class is
// damaged data, deleted before the throw.
template <class T> std::unique_ptr<T> DB_ReadNewObjectOf(DB_Archive& archive)
{
    std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
    T* typed = dynamic_cast<T*>(object.get());
    if (!typed)
        archive.ThrowUnexpectedData();
    object.release();
    return std::unique_ptr<T>(typed);
}
