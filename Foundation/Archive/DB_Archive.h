#pragma once

#include "String/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class CFile;
class CPersistentObjBase;
class CPersistentTypeBase;

// The object archive: objects write and read their own fields through it;
// it adds class tags, numbering of shared objects, the format version that
// readers test, and the mode that tells objects whether they go to a project
// file (0) or to a memory transfer (1). Multi-byte values are little-endian.
//
// Everything read is checked against the bytes that remain: a truncated
// stream throws DB_Exception("DB_UNEXPECTED_EOF"), a count, id or tag that
// cannot be right throws DB_Exception("DB_UNEXPECTED_DATA"); nothing is
// allocated from a count larger than what remains.
class DB_Archive {
public:
    static constexpr int32_t kCurrentVersion = 31;
    enum Mode : int32_t { kModeFile = 0, kModeTransfer = 1 };

    // No file: use OpenDiskFile.
    DB_Archive();
    // Takes the file and opens it read-write when it is not open.
    DB_Archive(CFile* file, int32_t mode);
    // A second archive on the same file, with empty tables. It shares the
    // file: call DetachFile before destroying it.
    DB_Archive(const DB_Archive& other);
    DB_Archive& operator=(const DB_Archive&) = delete;
    ~DB_Archive();

    // Read-write and created when missing (never truncated) when `create`,
    // read-only otherwise. The archive must have no file yet.
    void OpenDiskFile(const UT_String& path, bool create);
    void CloseFile();
    // Forgets the file without closing it.
    void DetachFile() { m_file = nullptr; }
    bool HasFile() const { return m_file != nullptr; }
    CFile* GetFile() const { return m_file; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetVersion() const { return m_version; }
    void SetVersion(int32_t version) { m_version = version; }
    void* GetContext() const { return m_context; }
    // Returns the previous context.
    void* SetContext(void* context);
    // The folder of the file; relative file names are resolved against it.
    UT_String GetFileDirectory() const;
    // Moves to the start of the file for a second pass and restarts the
    // object numbering from scratch, so the pass numbers objects exactly as
    // the first one did.
    void Rewind();

    // Scalars. `long` (and so int64_t, which is `long` here) is deliberately
    // absent: older stored formats took it for 4 bytes. Use int32_t, or
    // WriteInt64 and ReadInt64 for 8 bytes.
    DB_Archive& operator<<(bool value);
    DB_Archive& operator<<(char value);
    DB_Archive& operator<<(signed char value);
    DB_Archive& operator<<(unsigned char value);
    DB_Archive& operator<<(int16_t value);
    DB_Archive& operator<<(uint16_t value);
    DB_Archive& operator<<(int32_t value);
    DB_Archive& operator<<(uint32_t value);
    DB_Archive& operator<<(long long value);
    DB_Archive& operator<<(unsigned long long value);
    DB_Archive& operator<<(float value);
    DB_Archive& operator<<(double value);
    DB_Archive& operator<<(const UT_String& value);
    DB_Archive& operator<<(const std::string& value);
    DB_Archive& operator<<(long) = delete;
    DB_Archive& operator<<(unsigned long) = delete;
    DB_Archive& operator<<(const char*) = delete;

    DB_Archive& operator>>(bool& value);
    DB_Archive& operator>>(char& value);
    DB_Archive& operator>>(signed char& value);
    DB_Archive& operator>>(unsigned char& value);
    DB_Archive& operator>>(int16_t& value);
    DB_Archive& operator>>(uint16_t& value);
    DB_Archive& operator>>(int32_t& value);
    DB_Archive& operator>>(uint32_t& value);
    DB_Archive& operator>>(long long& value);
    DB_Archive& operator>>(unsigned long long& value);
    DB_Archive& operator>>(float& value);
    DB_Archive& operator>>(double& value);
    // Version 30 decodes Mac OS Roman; other versions UTF-8.
    DB_Archive& operator>>(UT_String& value);
    // Version 30 decodes Mac OS Roman into UTF-8; other versions keep the bytes.
    DB_Archive& operator>>(std::string& value);
    DB_Archive& operator>>(long&) = delete;
    DB_Archive& operator>>(unsigned long&) = delete;

    // 64-bit values, whatever the platform calls them.
    void WriteInt64(int64_t value) { *this << static_cast<long long>(value); }
    int64_t ReadInt64();

    // The bytes and the terminating NUL.
    void WriteCString(const char* text);
    // Reads up to and including a NUL into `buffer`: true when the NUL came
    // within `size` bytes, false when `size` bytes held none.
    bool ReadCString(char* buffer, unsigned size);
    // The bytes up to and including the next NUL.
    std::unique_ptr<char[]> ReadCString();
    void WriteBytes(const void* bytes, uint32_t count);
    void ReadBytes(void* bytes, uint32_t count);

    // Objects: the class tag, then the object's Save. A null object or an
    // unregistered class writes nothing.
    void WriteObject(const CPersistentObjBase* object);
    // Reads a tag, which must be the object's own class, then its Load.
    void ReadObject(CPersistentObjBase* object);
    // A new object of the tagged class, loaded; the caller owns it. An
    // unknown tag throws before anything is created.
    CPersistentObjBase* ReadNewObject();
    // The same, registering the object before its Load.
    CPersistentObjBase* ReadNewObjectRegistered();
    // Reads a string; throws when it is not `text`.
    void ExpectString(const UT_String& text);

    bool WriteClassTag(const CPersistentObjBase* object);
    // The registration of the tag read, or null when it names no class.
    const CPersistentTypeBase* ReadClassTag();
    bool CheckClassTag(const CPersistentObjBase* object);

    // Shared objects: written in full the first time (flag 1, the tagged
    // object), then as flag 0 and the object's number.
    void RegisterObject(const CPersistentObjBase* object);
    void WriteSharedObject(const CPersistentObjBase* object);
    // The object read or referred to; the caller decides who owns a new one.
    CPersistentObjBase* ReadSharedObject();
    void WriteObjectRef(const CPersistentObjBase* object);
    CPersistentObjBase* ReadObjectRef();
    // Called as a stored object is destroyed: every archive of this thread
    // that numbered it forgets it, so a later reference to its number reads
    // as null instead of a freed object, and a new object at the same
    // address is not taken for it.
    static void ForgetDestroyedObject(const CPersistentObjBase* object);

    // Throws DB_UNEXPECTED_DATA for a negative count and DB_UNEXPECTED_EOF
    // when `count` elements of at least `minBytesEach` bytes cannot fit in
    // what remains of the file. Call it before sizing anything from a count.
    void CheckCount(int64_t count, uint32_t minBytesEach);
    // Bytes between the position and the end of the file.
    uint32_t GetRemaining() const;

    [[noreturn]] void ThrowUnexpectedData() const;
    [[noreturn]] void ThrowUnexpectedEOF() const;

private:
    void ResetTables();
    void ListAsNumbering(bool listed);
    void Forget(const CPersistentObjBase* object);
    void Put(const void* bytes, uint32_t count);
    void Get(void* bytes, uint32_t count);
    template <class T> void PutValue(T value);
    template <class T> T GetValue();
    uint32_t ReadByteCount();
    std::optional<uint16_t> ReadClassId();
    CPersistentObjBase* ReadNewObject(bool registerFirst);
    UT_String FileNameForMessages() const;

    CFile* m_file = nullptr;
    int32_t m_mode = kModeFile;
    int32_t m_version = kCurrentVersion;
    void* m_context = nullptr;
    int32_t m_nextObjectId = 1;
    std::map<int32_t, const CPersistentObjBase*> m_objectsById;
    std::map<const CPersistentObjBase*, int32_t> m_idsByObject;
    bool m_listedAsNumbering = false;
    int m_depth = 0;
};

// The run-time type name of the object, or "Unknown <nil> object".
UT_String DB_GetObjectTypeName(const CPersistentObjBase* object);
