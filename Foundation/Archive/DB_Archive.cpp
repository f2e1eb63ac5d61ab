/*
 * A binary archive over a CFile. Values are stored little-endian, strings as a 32-bit byte count
 * followed by the bytes, and objects as a class tag followed by the fields their Save writes.
 * Shared objects and references use per-archive numbering: two maps between ids and objects, with
 * id 0 reserved for null. An archive that numbers objects lists itself in a thread-local list, so
 * that ForgetDestroyedObject can drop destroyed objects from it. Reads check byte counts against
 * the bytes remaining and limit nesting depth, throwing DB_Exception with the file name on damaged
 * data.
 */
#include "Archive/DB_Archive.h"

#include "Archive/CPersistentObjBase.h"
#include "Archive/CPersistentType.h"
#include "Archive/DB_Exception.h"
#include "Files/CDiskFile.h"
#include "Files/CFileException.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fcntl.h>
#include <typeinfo>
#include <vector>

namespace {

// Deeper nesting than any document has; hostile data must not be able to
// exhaust the stack through recursive loads.
constexpr int kMaxNesting = 200;

// Archives of this thread that hold numbered objects.
thread_local std::vector<DB_Archive*> tNumberingArchives;

// Archives of this version hold Mac OS Roman text.
constexpr int32_t kMacRomanVersion = 30;
// Archives of this version tag objects with their persistent names.
constexpr int32_t kNamedTagVersion = 25;

// Counts the depth of nested loads. The constructor throws at the limit before incrementing, and a
// guard whose constructor threw is never destroyed, so the depth stays balanced.
class NestingGuard {
public:
    NestingGuard(int& depth, const DB_Archive& archive) : m_depth(depth)
    {
        if (m_depth >= kMaxNesting)
            archive.ThrowUnexpectedData();
        ++m_depth;
    }
    ~NestingGuard() { --m_depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int& m_depth;
};

} // namespace

DB_Archive::DB_Archive() { ResetTables(); }

// A file handed in unopened is opened read-write here.
DB_Archive::DB_Archive(CFile* file, int32_t mode) : m_file(file), m_mode(mode)
{
    ResetTables();
    if (m_file && !m_file->IsOpen()) {
        try {
            m_file->Open(O_RDWR);
        } catch (...) {
            // The archive owns the file from the start, even when it fails.
            delete m_file;
            m_file = nullptr;
            throw;
        }
    }
}

// The copy shares the file pointer and the context but starts with empty tables. Mode and version
// are copied only when there is a file.
DB_Archive::DB_Archive(const DB_Archive& other) : m_file(other.m_file), m_context(other.m_context)
{
    if (m_file) {
        m_mode = other.m_mode;
        m_version = other.m_version;
    }
    ResetTables();
}

DB_Archive::~DB_Archive()
{
    // The archive is unlisted first, so that the thread-local list never holds a destroyed
    // archive.
    ListAsNumbering(false);
    CloseFile();
}

void DB_Archive::ResetTables()
{
    m_objectsById.clear();
    m_idsByObject.clear();
    // Id 0 ↔ null, so WriteObjectRef(nullptr) writes 0 and ReadObjectRef reads 0 back as null.
    m_objectsById[0] = nullptr;
    m_idsByObject[nullptr] = 0;
    m_nextObjectId = 1;
    // With no objects numbered, the archive leaves the thread-local list.
    ListAsNumbering(false);
}

void DB_Archive::ListAsNumbering(bool listed)
{
    // The early return keeps the archive in the list at most once.
    if (listed == m_listedAsNumbering)
        return;
    m_listedAsNumbering = listed;
    if (listed)
        tNumberingArchives.push_back(this);
    else
        std::erase(tNumberingArchives, this);
}

void DB_Archive::Forget(const CPersistentObjBase* object)
{
    const auto it = m_idsByObject.find(object);
    if (it == m_idsByObject.end())
        return;
    m_objectsById.erase(it->second);
    m_idsByObject.erase(it);
}

void DB_Archive::ForgetDestroyedObject(const CPersistentObjBase* object)
{
    for (DB_Archive* archive : tNumberingArchives)
        archive->Forget(object);
}

void DB_Archive::OpenDiskFile(const UT_String& path, bool create)
{
    if (m_file)
        throw CFileException("can't open -- file already opened", path.c_str());
    m_file = CDiskFile::OpenFile(path, create ? (O_RDWR | O_CREAT) : O_RDONLY);
}

void DB_Archive::CloseFile()
{
    if (!m_file)
        return;
    CFile* file = m_file;
    m_file = nullptr;
    file->Close();
    delete file;
}

void* DB_Archive::SetContext(void* context)
{
    void* previous = m_context;
    m_context = context;
    return previous;
}

UT_String DB_Archive::GetFileDirectory() const
{
    if (!m_file)
        return UT_String();
    const UT_String path = m_file->GetFilePath();
    const int slash = path.ReverseFind('/');
    if (slash < 0)
        return UT_String();
    // For example, "/a/b.txt" gives "/a", "/b.txt" gives "/", and "b.txt" gives an empty string.
    return slash == 0 ? UT_String("/") : path.Mid(0, slash);
}

void DB_Archive::Rewind()
{
    if (m_file)
        m_file->SeekToBegin();
    ResetTables();
}

// ---- bytes ----

uint32_t DB_Archive::GetRemaining() const
{
    if (!m_file)
        return 0;
    const uint32_t length = m_file->GetLength();
    const uint32_t position = m_file->GetPosition();
    return position >= length ? 0 : length - position;
}

UT_String DB_Archive::FileNameForMessages() const { return m_file ? m_file->GetFileName() : UT_String(); }

void DB_Archive::ThrowUnexpectedData() const
{
    throw DB_Exception(DB_Exception::LocalizedMessage("DB_UNEXPECTED_DATA", FileNameForMessages().c_str()));
}

void DB_Archive::ThrowUnexpectedEOF() const
{
    throw DB_Exception(DB_Exception::LocalizedMessage("DB_UNEXPECTED_EOF", FileNameForMessages().c_str()));
}

void DB_Archive::CheckCount(int64_t count, uint32_t minBytesEach)
{
    // The multiplication is done in 64 bits, so it cannot overflow. A count of 1000 items of 4
    // bytes each with 100 bytes left throws EOF before anything is allocated.
    if (count < 0)
        ThrowUnexpectedData();
    // A minimum of 0 bytes each is treated as 1.
    if (minBytesEach == 0)
        minBytesEach = 1;
    if (uint64_t(count) * minBytesEach > GetRemaining())
        ThrowUnexpectedEOF();
}

void DB_Archive::Put(const void* bytes, uint32_t count)
{
    if (!m_file)
        throw DB_Exception();
    m_file->Write(bytes, count);
}

void DB_Archive::Get(void* bytes, uint32_t count)
{
    if (!m_file)
        throw DB_Exception();
    try {
        m_file->Read(bytes, count);
    } catch (const CFileException&) {
        // Running out of bytes is damaged data; other failures of the file
        // pass through as they are.
        if (GetRemaining() < count)
            ThrowUnexpectedEOF();
        throw;
    }
}

// Bytes are always stored little-endian; a big-endian host reverses them.
template <class T> void DB_Archive::PutValue(T value)
{
    static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    Put(bytes, sizeof(T));
}

template <class T> T DB_Archive::GetValue()
{
    unsigned char bytes[sizeof(T)];
    Get(bytes, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + sizeof(T));
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
}

// A bool is stored as a single byte, 1 or 0. Any nonzero byte reads back as true.
DB_Archive& DB_Archive::operator<<(bool value) { PutValue<uint8_t>(value ? 1 : 0); return *this; }
DB_Archive& DB_Archive::operator<<(char value) { PutValue(value); return *this; }
DB_Archive& DB_Archive::operator<<(signed char value) { PutValue(value); return *this; }
DB_Archive& DB_Archive::operator<<(unsigned char value) { PutValue(value); return *this; }
DB_Archive& DB_Archive::operator<<(int16_t value) { PutValue(value); return *this; }
DB_Archive& DB_Archive::operator<<(uint16_t value) { PutValue(value); return *this; }
DB_Archive& DB_Archive::operator<<(int32_t value) { PutValue(value); return *this; }
DB_Archive& DB_Archive::operator<<(uint32_t value) { PutValue(value); return *this; }
// long long and unsigned long long are stored as exactly 8 bytes.
DB_Archive& DB_Archive::operator<<(long long value) { PutValue<int64_t>(value); return *this; }
DB_Archive& DB_Archive::operator<<(unsigned long long value) { PutValue<uint64_t>(value); return *this; }
DB_Archive& DB_Archive::operator<<(float value) { PutValue(value); return *this; }
DB_Archive& DB_Archive::operator<<(double value) { PutValue(value); return *this; }

DB_Archive& DB_Archive::operator<<(const UT_String& value) { return *this << value.str(); }

// A string is stored as a 32-bit count followed by its bytes, with no NUL: "ab" becomes 02 00 00
// 00 'a' 'b'.
DB_Archive& DB_Archive::operator<<(const std::string& value)
{
    const uint32_t count = static_cast<uint32_t>(value.size());
    *this << count;
    if (count)
        Put(value.data(), count);
    return *this;
}

DB_Archive& DB_Archive::operator>>(bool& value) { value = GetValue<uint8_t>() != 0; return *this; }
DB_Archive& DB_Archive::operator>>(char& value) { value = GetValue<char>(); return *this; }
DB_Archive& DB_Archive::operator>>(signed char& value) { value = GetValue<signed char>(); return *this; }
DB_Archive& DB_Archive::operator>>(unsigned char& value) { value = GetValue<unsigned char>(); return *this; }
DB_Archive& DB_Archive::operator>>(int16_t& value) { value = GetValue<int16_t>(); return *this; }
DB_Archive& DB_Archive::operator>>(uint16_t& value) { value = GetValue<uint16_t>(); return *this; }
DB_Archive& DB_Archive::operator>>(int32_t& value) { value = GetValue<int32_t>(); return *this; }
DB_Archive& DB_Archive::operator>>(uint32_t& value) { value = GetValue<uint32_t>(); return *this; }
DB_Archive& DB_Archive::operator>>(long long& value) { value = GetValue<int64_t>(); return *this; }
DB_Archive& DB_Archive::operator>>(unsigned long long& value) { value = GetValue<uint64_t>(); return *this; }
DB_Archive& DB_Archive::operator>>(float& value) { value = GetValue<float>(); return *this; }
DB_Archive& DB_Archive::operator>>(double& value) { value = GetValue<double>(); return *this; }

int64_t DB_Archive::ReadInt64() { return GetValue<int64_t>(); }

uint32_t DB_Archive::ReadByteCount()
{
    const uint32_t count = GetValue<uint32_t>();
    // The count is checked before the caller allocates that many bytes.
    CheckCount(count, 1);
    return count;
}

DB_Archive& DB_Archive::operator>>(UT_String& value)
{
    const uint32_t count = ReadByteCount();
    std::string bytes(count, '\0');
    if (count)
        Get(bytes.data(), count);
    // Archives of version 30 are decoded as Mac OS Roman; every other version is decoded as UTF-8.
    const UT_TextEncoding encoding = m_version == kMacRomanVersion ? kUT_TextEncodingMacRoman : kUT_TextEncodingUTF8;
    value = UT_String(bytes.data(), static_cast<int>(count), encoding);
    return *this;
}

DB_Archive& DB_Archive::operator>>(std::string& value)
{
    const uint32_t count = ReadByteCount();
    std::string bytes(count, '\0');
    if (count)
        Get(bytes.data(), count);
    // A std::string from a version-30 archive is converted through UT_String as well.
    if (m_version == kMacRomanVersion)
        value = UT_String(bytes.data(), static_cast<int>(count), kUT_TextEncodingMacRoman).str();
    else
        value = std::move(bytes);
    return *this;
}

void DB_Archive::WriteCString(const char* text)
{
    const char* bytes = text ? text : "";
    // The terminating NUL is written too. A null text is written as an empty string, a single 0
    // byte.
    Put(bytes, static_cast<uint32_t>(std::strlen(bytes) + 1));
}

// Returns false when size bytes were read without finding a NUL; those bytes stay consumed.
bool DB_Archive::ReadCString(char* buffer, unsigned size)
{
    for (unsigned i = 0; i < size; ++i) {
        Get(buffer + i, 1);
        if (buffer[i] == '\0')
            return true;
    }
    return false;
}

// Reads up to and including the NUL. A file that ends first throws through Get.
std::unique_ptr<char[]> DB_Archive::ReadCString()
{
    // Grows one byte per byte read, so it is bounded by the file itself.
    std::string bytes;
    char c;
    do {
        Get(&c, 1);
        bytes += c;
    } while (c != '\0');
    auto result = std::make_unique<char[]>(bytes.size());
    std::memcpy(result.get(), bytes.data(), bytes.size());
    return result;
}

void DB_Archive::WriteBytes(const void* bytes, uint32_t count)
{
    if (count)
        Put(bytes, count);
}

void DB_Archive::ReadBytes(void* bytes, uint32_t count)
{
    if (count)
        Get(bytes, count);
}

// ---- objects ----

bool DB_Archive::WriteClassTag(const CPersistentObjBase* object)
{
    // A null or unregistered object gets no tag, and WriteObject then writes nothing at all.
    if (!object)
        return false;
    const std::optional<uint16_t> id = CPersistentTypeBase::FindIdByObject(*object);
    if (!id)
        return false;
    *this << *id;
    return true;
}

std::optional<uint16_t> DB_Archive::ReadClassId()
{
    // Version 25 tags are persistent names, and an unknown name gives nullopt. All other versions
    // store a 16-bit id.
    if (m_version == kNamedTagVersion) {
        UT_String name;
        *this >> name;
        return CPersistentTypeBase::FindIdByPersistentName(name);
    }
    return GetValue<uint16_t>();
}

const CPersistentTypeBase* DB_Archive::ReadClassTag()
{
    const std::optional<uint16_t> id = ReadClassId();
    return id ? CPersistentTypeBase::FindById(*id) : nullptr;
}

bool DB_Archive::CheckClassTag(const CPersistentObjBase* object)
{
    const std::optional<uint16_t> id = ReadClassId();
    if (!id || !object)
        return false;
    // The tag must match the object's most-derived class.
    const std::optional<uint16_t> expected = CPersistentTypeBase::FindIdByObject(*object);
    return expected && *expected == *id;
}

void DB_Archive::WriteObject(const CPersistentObjBase* object)
{
    if (WriteClassTag(object))
        object->Save(*this);
}

void DB_Archive::ReadObject(CPersistentObjBase* object)
{
    if (!CheckClassTag(object))
        ThrowUnexpectedData();
    // The depth is counted only after the tag has been accepted.
    NestingGuard guard(m_depth, *this);
    object->Load(*this);
}

CPersistentObjBase* DB_Archive::ReadNewObject() { return ReadNewObject(false); }

CPersistentObjBase* DB_Archive::ReadNewObjectRegistered() { return ReadNewObject(true); }

CPersistentObjBase* DB_Archive::ReadNewObject(bool registerFirst)
{
    // The guard is taken before the tag is read, so even a failing read counts toward the depth
    // while it runs.
    NestingGuard guard(m_depth, *this);
    const CPersistentTypeBase* type = ReadClassTag();
    if (!type)
        ThrowUnexpectedData();
    std::unique_ptr<CPersistentObjBase> object(type->CreateObject());
    // Registering first gives this object its id before any object read during its Load gets one.
    if (registerFirst)
        RegisterObject(object.get());
    try {
        object->Load(*this);
    } catch (...) {
        // Nothing may refer to an object that is about to be deleted.
        if (registerFirst) {
            const auto it = m_idsByObject.find(object.get());
            if (it != m_idsByObject.end()) {
                m_objectsById.erase(it->second);
                m_idsByObject.erase(it);
            }
        }
        throw;
    }
    return object.release();
}

void DB_Archive::ExpectString(const UT_String& text)
{
    UT_String read;
    *this >> read;
    if (read != text)
        ThrowUnexpectedData();
}

void DB_Archive::RegisterObject(const CPersistentObjBase* object)
{
    ListAsNumbering(true);
    const int32_t id = m_nextObjectId++;
    m_objectsById[id] = object;
    m_idsByObject[object] = id;
}

void DB_Archive::WriteSharedObject(const CPersistentObjBase* object)
{
    // An object seen before is written as flag 0 and its id.
    const auto it = m_idsByObject.find(object);
    if (it != m_idsByObject.end()) {
        *this << int16_t(0) << it->second;
        return;
    }
    *this << int16_t(1);
    WriteObject(object);
    // The object is registered after it is written, so objects nested in it get lower ids.
    // ReadSharedObject registers after reading in the same order, which keeps the ids in step.
    RegisterObject(object);
}

CPersistentObjBase* DB_Archive::ReadSharedObject()
{
    // A nonzero flag means a whole object follows; zero means an id follows.
    if (GetValue<int16_t>() != 0) {
        CPersistentObjBase* object = ReadNewObject(false);
        RegisterObject(object);
        return object;
    }
    return ReadObjectRef();
}

void DB_Archive::WriteObjectRef(const CPersistentObjBase* object)
{
    // An object without an id is written as 0 and reads back as null.
    const auto it = m_idsByObject.find(object);
    *this << (it == m_idsByObject.end() ? int32_t(0) : it->second);
}

CPersistentObjBase* DB_Archive::ReadObjectRef()
{
    const int32_t id = GetValue<int32_t>();
    const auto it = m_objectsById.find(id);
    // An unknown id reads as null instead of throwing.
    return it == m_objectsById.end() ? nullptr : const_cast<CPersistentObjBase*>(it->second);
}

UT_String DB_GetObjectTypeName(const CPersistentObjBase* object)
{
    return object ? UT_String(typeid(*object).name()) : UT_String("Unknown <nil> object");
}
