#pragma once

#include <cstdint>

class CPersistentObjBase;
class DB_Archive;
class UT_String;

// The header of every archive file, and the base of the readers and writers
// of the project archive and the drawing files. The header is the signature
// as a C string, the archive's version as decimal text with its NUL, and a
// 32-bit kind; the archive body follows.
class CFileIO {
public:
    enum Kind : int32_t { kKindAnimationSet = 0, kKindGraphicObject = 1 };

    virtual void Load(const UT_String& path, CPersistentObjBase* object) = 0;
    virtual void Save(const UT_String& path, CPersistentObjBase* object) = 0;
    virtual ~CFileIO() = default;

    // Opens the archive's disk file: writes the header when creating it,
    // otherwise reads and checks it, throwing DB_Exception
    // ("DB_NOT_A_VALID_FILE" with the whole path) when it is not ours.
    static bool Open(DB_Archive& archive, const UT_String& path, int32_t kind, bool create);
    static void WriteHeader(DB_Archive& archive, int32_t kind);
    // Sets the archive's version from the header whatever the outcome; true
    // when the signature and the kind are the expected ones.
    static bool ReadHeader(DB_Archive& archive, int32_t kind);
    static const UT_String& GetSignature();
};
