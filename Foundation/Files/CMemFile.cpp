/*
 * Provides an in-memory file over a shared byte vector. Opening read-only shares the vector, while
 * opening for writing first copies it, so other holders of the same data never see the writes.
 * m_mode keeps the O_ACCMODE bits of the open, or kClosed. The position and length are capped at
 * the int32_t maximum, and writes past the end grow the vector by at least the growth step,
 * filling the gap with zeros.
 */
#include "Files/CMemFile.h"

#include "Files/CFileException.h"
#include "String/UT_String.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <new>

namespace {

// Both constructors raise any smaller requested step to this value, so CMemFile(100) grows by 512.
constexpr int32_t kMinimumGrowthStep = 512;
// The cap exists because m_position is an int32_t, so no length or position may exceed what it can
// hold.
constexpr uint64_t kMaximumLength = std::numeric_limits<int32_t>::max();

[[noreturn]] void Fail(const char* message) { throw CFileException(message, nullptr); }

} // namespace

CMemFile::CMemFile(int32_t growthStep) : m_growthStep(std::max(growthStep, kMinimumGrowthStep)) {}

CMemFile::CMemFile(DataRef data, int32_t growthStep)
    : m_data(std::move(data)), m_growthStep(std::max(growthStep, kMinimumGrowthStep))
{
}

CMemFile::~CMemFile() = default;

// Only a file opened with O_WRONLY or O_RDWR may change the data.
bool CMemFile::IsWritable() const
{
    const int access = m_mode & O_ACCMODE;
    return m_mode != kClosed && (access == O_WRONLY || access == O_RDWR);
}

// New bytes are zero-filled. Both an over-cap length and a failed allocation become the "no
// memory" exception rather than std::bad_alloc.
void CMemFile::Resize(uint64_t length)
{
    if (length > kMaximumLength)
        Fail("no memory");
    try {
        m_data->resize(static_cast<size_t>(length), 0);
    } catch (const std::bad_alloc&) {
        Fail("no memory");
    }
}

// The check is done in 64 bits so that offset + count cannot wrap: offset 0xFFFFFFFF with count 2
// fails instead of passing as 1. It ignores the open mode.
void CMemFile::GetBytes(void* buffer, uint32_t count, uint32_t offset) const
{
    if (uint64_t(offset) + count > GetLength())
        Fail("end of file");
    if (count)
        std::memcpy(buffer, m_data->data() + offset, count);
}

void CMemFile::SetData(DataRef data)
{
    if (IsOpen())
        Fail("invalid operation for specified mode");
    m_data = std::move(data);
}

// A growthStep of 0 keeps the current step. Null bytes give empty data whatever the count.
void CMemFile::SetBytes(const void* bytes, uint32_t count, int32_t growthStep)
{
    if (growthStep != 0)
        m_growthStep = growthStep;
    if (IsOpen())
        Fail("invalid operation for specified mode");
    try {
        const auto* first = static_cast<const uint8_t*>(bytes);
        m_data = std::make_shared<std::vector<uint8_t>>(first, first + (bytes ? count : 0));
    } catch (const std::bad_alloc&) {
        Fail("no memory");
    }
}

// A read-only open needs data to exist and starts at 0. Any other access mode opens a private
// copy, or new empty data when there was none.
void CMemFile::Open(int flags)
{
    if (IsOpen())
        Fail("can't open -- file already opened");
    const int access = flags & O_ACCMODE;
    if (access == O_RDONLY) {
        if (!m_data)
            Fail("invalid open mode specified");
        m_position = 0;
    } else {
        // Writing never changes bytes that another holder of the data sees.
        try {
            m_data = m_data ? std::make_shared<std::vector<uint8_t>>(*m_data)
                            : std::make_shared<std::vector<uint8_t>>();
        } catch (const std::bad_alloc&) {
            Fail("no memory");
        }
        m_position = 0;
        // When both O_TRUNC and O_APPEND are given, truncation wins and the position stays at 0.
        if (flags & O_TRUNC)
            m_data->clear();
        else if (flags & O_APPEND)
            m_position = static_cast<int32_t>(m_data->size());
    }
    m_mode = access;
}

// The data is kept, so the file can be reopened or read through GetBytes afterwards.
void CMemFile::Close()
{
    m_position = 0;
    m_mode = kClosed;
}

// For kEnd the offset is subtracted from the length, so Seek(10, kEnd) on 100 bytes lands at 90.
void CMemFile::Seek(int32_t offset, int origin)
{
    int64_t position;
    switch (origin) {
    case kBegin: position = offset; break;
    case kCurrent: position = int64_t(m_position) + offset; break;
    case kEnd: position = int64_t(GetLength()) - offset; break;
    default: Fail("unknown location for seek");
    }
    // A position before the start, or beyond what a 32-bit length can hold,
    // would make the next read or write touch memory outside the buffer.
    if (position < 0 || uint64_t(position) > kMaximumLength)
        throw CFileException(EINVAL, nullptr);
    m_position = static_cast<int32_t>(position);
}

void CMemFile::SetLength(uint32_t length)
{
    if (!IsWritable())
        Fail("invalid operation for specified mode");
    Resize(length);
}

// With no data the length is 0.
uint32_t CMemFile::GetLength() const { return m_data ? static_cast<uint32_t>(m_data->size()) : 0; }

// A memory file has no path, so every name query returns "<Memory>".
UT_String CMemFile::GetFileName() const { return UT_String("<Memory>"); }
UT_String CMemFile::GetFileTitle() const { return UT_String("<Memory>"); }
UT_String CMemFile::GetFileRoot() const { return UT_String("<Memory>"); }
UT_String CMemFile::GetFilePath() const { return UT_String("<Memory>"); }

// The end is computed in 64 bits, so a write can never wrap the position.
void CMemFile::Write(const void* buffer, uint32_t count)
{
    if (!IsWritable())
        Fail("invalid operation for specified mode");
    const uint64_t end = uint64_t(m_position) + count;
    if (end > kMaximumLength)
        Fail("no memory");
    if (end > GetLength()) {
        // The vector grows to the position plus the larger of the step and the count. Writing 4
        // bytes at 0 into an empty file with step 512 makes the length 512, the last 508 bytes
        // zero.
        const uint64_t step = std::max<int64_t>(m_growthStep, count);
        Resize(std::min(uint64_t(m_position) + step, kMaximumLength));
    }
    if (count)
        std::memcpy(m_data->data() + m_position, buffer, count);
    m_position = static_cast<int32_t>(end);
}

// The position moves only after the bounds check passes, so a read past the end throws and leaves
// the position unchanged.
void CMemFile::Read(void* buffer, uint32_t count)
{
    if (m_mode == kClosed || (m_mode & O_ACCMODE) == O_WRONLY)
        Fail("invalid operation for specified mode");
    if (uint64_t(m_position) + count > GetLength())
        Fail("end of file");
    if (count)
        std::memcpy(buffer, m_data->data() + m_position, count);
    m_position += static_cast<int32_t>(count);
}
