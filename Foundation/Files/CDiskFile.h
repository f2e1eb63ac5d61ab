#pragma once

#include "Files/CFile.h"
#include "String/UT_String.h"

#include <memory>
#include <sys/types.h>

// A file of the file system, reached through the POSIX calls. Reads go
// through a buffer, since the archives read one small value at a time and a
// system call per value made opening a large project slow; writes go
// straight to the file. The position the file reports is always the one the
// reader has reached, whatever the buffer holds.
//
// Bytes already in the buffer are served as they were read: a truncation by
// another descriptor is seen at the next refill or at any seek, which re-reads
// from the file.
class CDiskFile : public CFile {
public:
    CDiskFile();
    explicit CDiskFile(const UT_String& path);
    ~CDiskFile() override;

    // A disk file on the heap, already opened with `flags`.
    static CDiskFile* OpenFile(const UT_String& path, int flags);

    // Refused while the file is open.
    void SetPath(const UT_String& path);

    void Open(int flags) override;
    void Close() override;
    bool IsOpen() const override { return m_fd != -1; }
    void Seek(int32_t offset, int origin) override;
    uint32_t GetPosition() const override;
    void SetLength(uint32_t length) override;
    uint32_t GetLength() const override;
    uint32_t GetTypeBits() const override;
    // The last path component.
    UT_String GetFileName() const override;
    UT_String GetFileTitle() const override;
    UT_String GetFileRoot() const override;
    UT_String GetFilePath() const override { return m_path; }
    void Write(const void* buffer, uint32_t count) override;
    void Read(void* buffer, uint32_t count) override;

    static constexpr uint32_t kReadBufferSize = 64 * 1024;

private:
    [[noreturn]] void ThrowSystemError(int error) const;
    off_t ReaderPosition() const { return m_bufferStart + m_bufferUsed; }
    // Learns where the descriptor stands, so that the reads that follow need
    // no lseek to report their position.
    void StartReading();
    // Puts the descriptor back where the reader stands and forgets the
    // buffer, before anything that reads or changes the file behind it.
    void DropReadBuffer();
    uint32_t TakeBuffered(uint8_t* out, uint32_t count);
    // One read system call, into the buffer or, for a large request, straight
    // into `out`: the bytes given to `out`, 0 at the end of the file, -1 on
    // a failure (errno tells which).
    int64_t ReadMore(uint8_t* out, uint32_t count);
    [[noreturn]] void FailRead(int error, off_t startPosition);

    int32_t m_fd = -1;
    UT_String m_path;
    // A descriptor open for reading only cannot change the file's length
    // itself, so its length is known from the open on (and learnt again
    // whenever a read meets the end or a seek from the end reports it).
    bool m_readOnly = false;
    off_t m_knownLength = 0;

    // While m_bufferKnown, the descriptor stands at m_bufferStart +
    // m_bufferFill and the reader at m_bufferStart + m_bufferUsed.
    std::unique_ptr<uint8_t[]> m_buffer;
    bool m_bufferKnown = false;
    off_t m_bufferStart = 0;
    uint32_t m_bufferFill = 0;
    uint32_t m_bufferUsed = 0;
};
