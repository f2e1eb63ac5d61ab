#pragma once

#include "Files/CFile.h"

#include <memory>
#include <vector>

// A growable byte buffer in memory, used for clipboard and drag payloads,
// undo snapshots and template transfers. The buffer grows in steps of at
// least the growth step, so it is usually longer than what was written (the
// tail is zero bytes). The data outlives Close and may be shared with other
// holders; opening for writing first takes a private copy.
class CMemFile : public CFile {
public:
    using DataRef = std::shared_ptr<std::vector<uint8_t>>;
    static constexpr int32_t kClosed = 65535;

    explicit CMemFile(int32_t growthStep = 1024);
    CMemFile(DataRef data, int32_t growthStep);
    ~CMemFile() override;

    // The data (null before the first write); shared, not copied.
    const DataRef& GetData() const { return m_data; }
    // Copies `count` bytes from `offset` without moving the position.
    void GetBytes(void* buffer, uint32_t count, uint32_t offset) const;
    // Only while closed.
    virtual void SetData(DataRef data);
    // A non-zero growth step replaces the stored one (no minimum here); then,
    // only while closed, the data becomes a copy of the bytes.
    virtual void SetBytes(const void* bytes, uint32_t count, int32_t growthStep);

    void Open(int flags) override;
    void Close() override;
    bool IsOpen() const override { return m_mode != kClosed; }
    void Seek(int32_t offset, int origin) override;
    uint32_t GetPosition() const override { return static_cast<uint32_t>(m_position); }
    void SetLength(uint32_t length) override;
    uint32_t GetLength() const override;
    uint32_t GetTypeBits() const override { return 32768; }
    UT_String GetFileName() const override;
    UT_String GetFileTitle() const override;
    UT_String GetFileRoot() const override;
    UT_String GetFilePath() const override;
    void Write(const void* buffer, uint32_t count) override;
    void Read(void* buffer, uint32_t count) override;

    int32_t GetGrowthStep() const { return m_growthStep; }

private:
    bool IsWritable() const;
    void Resize(uint64_t length);

    DataRef m_data;
    int32_t m_position = 0;
    int32_t m_growthStep;
    int32_t m_mode = kClosed;
};
