#pragma once

#include "Archive/CFileIO.h"

// The project archive: the file header (kind 0), then the stored form of the
// animation set, untagged.
class CAnimationSetFileIO : public CFileIO {
public:
    // Reads archives of versions 25, 27, 30 and 31; any other version throws
    // DB_Exception "DB_WRONG_FILE_VERSION" with the path.
    void Load(const UT_String& path, CPersistentObjBase* set) override;
    // Creates the file at `path`, which must not exist (archives never
    // truncate). Failures are exceptions.
    void Save(const UT_String& path, CPersistentObjBase* set) override;
    ~CAnimationSetFileIO() override = default;

    static bool IsReadableVersion(int32_t version);
};
