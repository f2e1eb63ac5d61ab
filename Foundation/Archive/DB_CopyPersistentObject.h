#pragma once

#include "Archive/CPersistentObjBase.h"
#include "Archive/DB_Archive.h"
#include "Files/CMemFile.h"

#include <memory>

// An independent copy of a stored object: written with its class tag into
// an archive over a file in memory and read back as a new object. `context`
// goes to both archives, for objects that look up shared data as they load.
// *copy becomes null when nothing was read, or when what was read is not a
// T (that object is deleted, never left without an owner). Archive failures
// throw out of the operation and leave *copy untouched.
template <class T>
void DB_CopyPersistentObject(const T& source, T** copy, void* context = nullptr)
{
    // An archive owns its file from its construction on, even when that
    // fails, until the file is detached from it.
    auto* file = new CMemFile(1024);
    {
        DB_Archive writer(file, DB_Archive::kModeTransfer);
        writer.SetContext(context);
        source.Write(writer);
        writer.DetachFile();
    }
    try {
        file->SeekToBegin();
    } catch (...) {
        delete file;
        throw;
    }
    std::unique_ptr<CPersistentObjBase> object;
    {
        DB_Archive reader(file, DB_Archive::kModeTransfer);
        reader.SetContext(context);
        object.reset(CPersistentObjBase::ReadNew(reader));
    }
    T* typed = dynamic_cast<T*>(object.get());
    if (typed)
        object.release();
    *copy = typed;
}
