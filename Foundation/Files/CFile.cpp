/*
 * Holds the byte-order plumbing shared by every file kind. Each typed write copies the value into
 * an 8-byte scratch, reverses it when the file's order differs from the host's, and passes it to
 * the subclass's Write in one call. Typed reads do the same in reverse after one Read. The file's
 * order is kLittleEndian here, so on a little-endian host WriteUInt16(0x1234) writes 34 12
 * unchanged, while a big-endian host reverses every multi-byte value.
 */
#include "Files/CFile.h"

#include "String/UT_String.h"

#include <algorithm>
#include <bit>
#include <cstring>

int32_t CFile::HostByteOrder()
{
    return std::endian::native == std::endian::big ? kBigEndian : kLittleEndian;
}

CFile::CFile() = default;

// A position past the end compares unequal, so it does not count as the end of the file.
bool CFile::IsEOF() const { return GetPosition() == GetLength(); }

// The size must be at most 8, the width of the scratch buffer.
void CFile::WriteOrdered(const void* value, unsigned size)
{
    unsigned char bytes[8];
    std::memcpy(bytes, value, size);
    if (m_byteOrder != HostByteOrder())
        std::reverse(bytes, bytes + size);
    Write(bytes, size);
}

void CFile::ReadOrdered(void* value, unsigned size)
{
    unsigned char bytes[8];
    Read(bytes, size);
    if (m_byteOrder != HostByteOrder())
        std::reverse(bytes, bytes + size);
    std::memcpy(value, bytes, size);
}

void CFile::WriteBool(bool value)
{
    const uint8_t byte = value ? 1 : 0;
    Write(&byte, 1);
}

void CFile::WriteInt16(int16_t value) { WriteOrdered(&value, sizeof value); }
void CFile::WriteUInt16(uint16_t value) { WriteOrdered(&value, sizeof value); }
void CFile::WriteInt32(int32_t value) { WriteOrdered(&value, sizeof value); }
void CFile::WriteUInt32(uint32_t value) { WriteOrdered(&value, sizeof value); }
void CFile::WriteInt64(int64_t value) { WriteOrdered(&value, sizeof value); }
void CFile::WriteUInt64(uint64_t value) { WriteOrdered(&value, sizeof value); }
void CFile::WriteFloat(float value) { WriteOrdered(&value, sizeof value); }
void CFile::WriteDouble(double value) { WriteOrdered(&value, sizeof value); }

// The count is the string's byte length, so an empty string writes only four zero bytes and no
// data call.
void CFile::WriteString(const UT_String& value)
{
    const uint32_t count = static_cast<uint32_t>(value.GetLength());
    WriteUInt32(count);
    if (count)
        Write(value.c_str(), count);
}

// Any nonzero byte reads as true, not only the 1 that WriteBool writes.
bool CFile::ReadBool() { return ReadUInt8() != 0; }

char CFile::ReadChar()
{
    char c;
    Read(&c, 1);
    return c;
}

int8_t CFile::ReadInt8()
{
    int8_t v;
    Read(&v, 1);
    return v;
}

uint8_t CFile::ReadUInt8()
{
    uint8_t v;
    Read(&v, 1);
    return v;
}


// Defines one reader per multi-byte type, each a single ReadOrdered of the type's width. Read
// throws on a short read, so an unfilled value is never returned.
#define QUENLO_CFILE_READ(Name, Type)                                                                                  \
    Type CFile::Name()                                                                                                 \
    {                                                                                                                  \
        Type v;                                                                                                        \
        ReadOrdered(&v, sizeof v);                                                                                     \
        return v;                                                                                                      \
    }

QUENLO_CFILE_READ(ReadInt16, int16_t)
QUENLO_CFILE_READ(ReadUInt16, uint16_t)
QUENLO_CFILE_READ(ReadInt32, int32_t)
QUENLO_CFILE_READ(ReadUInt32, uint32_t)
QUENLO_CFILE_READ(ReadInt64, int64_t)
QUENLO_CFILE_READ(ReadUInt64, uint64_t)
QUENLO_CFILE_READ(ReadFloat, float)
QUENLO_CFILE_READ(ReadDouble, double)

#undef QUENLO_CFILE_READ
