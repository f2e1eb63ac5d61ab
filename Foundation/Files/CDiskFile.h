#pragma once

#include "Files/CFile.h"
#include "String/UT_String.h"

// A file of the file system, reached through the POSIX calls; every read and
// write is one system call.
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

private:
    [[noreturn]] void ThrowSystemError(int error) const;

    int32_t m_fd = -1;
    UT_String m_path;
};
