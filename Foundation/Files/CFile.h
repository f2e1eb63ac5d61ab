#pragma once

#include <cstdint>

class UT_String;

// A file the engine reads and writes its formats through: a disk file or a
// growable memory buffer. Multi-byte values go out in the file's byte order,
// which is little-endian for every file, whatever the host. All failures
// throw CFileException.
class CFile {
public:
    enum SeekOrigin : int { kBegin = 0, kCurrent = 1, kEnd = 2 };
    enum ByteOrder : int32_t { kLittleEndian = 0, kBigEndian = 1 };

    CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile() = default;

    // `flags` are the POSIX open flags (O_RDONLY, O_WRONLY or O_RDWR, plus
    // O_CREAT, O_TRUNC, O_APPEND).
    virtual void Open(int flags) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool IsEOF() const;
    virtual void Seek(int32_t offset, int origin) = 0;
    virtual uint32_t GetPosition() const = 0;
    virtual void SetLength(uint32_t length) = 0;
    virtual uint32_t GetLength() const = 0;
    virtual uint32_t GetTypeBits() const = 0;
    virtual UT_String GetFileName() const = 0;
    virtual UT_String GetFileTitle() const = 0;
    virtual UT_String GetFileRoot() const = 0;
    virtual UT_String GetFilePath() const = 0;
    virtual void Write(const void* buffer, uint32_t count) = 0;
    virtual void Read(void* buffer, uint32_t count) = 0;

    void SeekToBegin() { Seek(0, kBegin); }
    void SeekToEnd() { Seek(0, kEnd); }
    static bool HasMode(int mode, int bits) { return (mode & bits) == bits; }

    int32_t GetByteOrder() const { return m_byteOrder; }
    // The host's own order (kBigEndian on a big-endian host).
    static int32_t HostByteOrder();

    // Typed values: one call of Write or Read of the value's width each.
    void WriteBool(bool value);
    void WriteChar(char value) { Write(&value, 1); }
    void WriteInt8(int8_t value) { Write(&value, 1); }
    void WriteUInt8(uint8_t value) { Write(&value, 1); }
    void WriteInt16(int16_t value);
    void WriteUInt16(uint16_t value);
    void WriteInt32(int32_t value);
    void WriteUInt32(uint32_t value);
    void WriteInt64(int64_t value);
    void WriteUInt64(uint64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    // A 32-bit count of UTF-8 bytes, then the bytes, no terminator.
    void WriteString(const UT_String& value);

    bool ReadBool();
    char ReadChar();
    int8_t ReadInt8();
    uint8_t ReadUInt8();
    int16_t ReadInt16();
    uint16_t ReadUInt16();
    int32_t ReadInt32();
    uint32_t ReadUInt32();
    int64_t ReadInt64();
    uint64_t ReadUInt64();
    float ReadFloat();
    double ReadDouble();

private:
    void WriteOrdered(const void* value, unsigned size);
    void ReadOrdered(void* value, unsigned size);

    int32_t m_byteOrder = kLittleEndian;
};
