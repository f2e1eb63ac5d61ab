#pragma once

#include "Archive/CFileIO.h"

// A drawing file: the file header (kind 1), then one tagged drawing. The
// archive carries the caller's context (the palettes the drawing refers to).
class CGraphicObjFileIO : public CFileIO {
public:
    // The base's forms carry no context and do nothing.
    void Load(const UT_String&, CPersistentObjBase*) override {}
    void Save(const UT_String&, CPersistentObjBase*) override {}
    ~CGraphicObjFileIO() override = default;

    // 0 when the file cannot be opened. A version other than 25, 27, 30 or 31
    // throws DB_Exception "DB_UNABLE_TO_READ_FILE" with the path and version;
    // the stored class must be the object's.
    virtual int Load(const UT_String& path, CPersistentObjBase* object, void* context);
    // Creates the file at `path`, which must not exist. Failures are
    // exceptions.
    virtual int Save(const UT_String& path, const CPersistentObjBase* object, void* context);
};
