/*
 * Reads a SWF tag stream held wholly in memory: SetBuffer copies the bytes in, and ReadTagHeader
 * bounds later reads to that tag's length. Every read checks against the smaller of the tag end
 * and the buffer size. Running past it sets the overrun flag, parks the position at the limit and
 * yields zero or an empty string, so a caller checks Overrun() once after a record. The flag stays
 * set until the next tag header or buffer. Bit fields come most significant bit first from a
 * pending byte, which every aligned read discards.
 */
#include "Records/flaReader.h"

#include <algorithm>
#include <cstring>

flaReader::flaReader() = default;

flaReader::~flaReader()
{
    Close();
}

bool flaReader::Open(const char* path)
{
    Close();
    if (!path)
        return false;
    m_file = std::fopen(path, "rb");
    return m_file != nullptr;
}

void flaReader::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

// A null or empty input leaves an empty buffer, and the whole buffer counts as one tag.
void flaReader::SetBuffer(const uint8_t* data, uint32_t size)
{
    if (data && size)
        m_buffer.assign(data, data + size);
    else
        m_buffer.clear();
    m_position = 0;
    m_bitsLeft = 0;
    m_pendingByte = 0;
    m_tagStart = 0;
    m_tagLength = size;
    m_tagEnd = size;
    m_overrun = false;
}

uint32_t flaReader::Limit() const
{
    return std::min<uint32_t>(m_tagEnd, uint32_t(m_buffer.size()));
}

// Example: limit 10, position 8, count 4 fails, sets overrun and moves the position to 10.
bool flaReader::Available(uint32_t count)
{
    const uint32_t limit = Limit();
    if (m_position <= limit && limit - m_position >= count)
        return true;
    m_overrun = true;
    m_position = std::max(m_position, limit);
    return false;
}

uint8_t flaReader::NextByte()
{
    if (!Available(1))
        return 0;
    return m_buffer[m_position++];
}

void flaReader::DropBits()
{
    m_bitsLeft = 0;
    m_pendingByte = 0;
}

uint8_t flaReader::ReadU8()
{
    DropBits();
    return NextByte();
}

uint16_t flaReader::ReadU16()
{
    DropBits();
    if (!Available(2))
        return 0;
    const uint8_t* p = &m_buffer[m_position];
    m_position += 2;
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t flaReader::ReadU32()
{
    DropBits();
    if (!Available(4))
        return 0;
    const uint8_t* p = &m_buffer[m_position];
    m_position += 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t flaReader::ReadUBits(int n)
{
    if (n <= 0)
        return 0;
    if (n > 32) {
        m_overrun = true;
        return 0;
    }
    const bool before = m_overrun;
    uint64_t result = 0;
    // Example: pending 101 with 3 bits left, n = 5. Then 5 << 2 = 20, next byte 0xC0 adds 0xC0 >>
    // 6 = 3, the result is 23, and 6 zero bits stay pending.
    while (n > m_bitsLeft) {
        result |= uint64_t(m_pendingByte) << (n - m_bitsLeft);
        n -= m_bitsLeft;
        const uint32_t start = m_position;
        m_pendingByte = NextByte();
        m_bitsLeft = 8;
        // A position that did not move means no byte was left.
        if (m_position == start) {
            DropBits();
            return 0;
        }
    }
    result |= uint64_t(m_pendingByte) >> (m_bitsLeft - n);
    m_pendingByte &= (1 << (m_bitsLeft - n)) - 1;
    m_bitsLeft -= n;
    // A read whose own bytes caused the overrun gives 0, not a partial value.
    if (m_overrun && !before)
        return 0;
    return uint32_t(result);
}

int32_t flaReader::ReadSBits(int n)
{
    if (n <= 0)
        return 0;
    uint32_t v = ReadUBits(n);
    // Sign extension. Example: n = 4 and v = 1110 give -2.
    if (n < 32 && (v >> (n - 1)) & 1u)
        v |= ~uint32_t(0) << n;
    return int32_t(v);
}

// The low 6 bits of the header hold the length and the rest hold the code; a length of 63 means a
// 32-bit length follows. Example: 0x0243 is code 9, length 3. An end beyond 32 bits is held at
// UINT32_MAX.
int flaReader::ReadTagHeader()
{
    m_overrun = false;
    // A header is read against the buffer alone, not the tag before it.
    m_tagEnd = uint32_t(m_buffer.size());
    m_tagStart = m_position;
    const uint16_t h = ReadU16();
    m_tagLength = h & 63u;
    if (m_tagLength == 63)
        m_tagLength = ReadU32();
    const uint64_t end = uint64_t(m_position) + m_tagLength;
    m_tagEnd = end > UINT32_MAX ? UINT32_MAX : uint32_t(end);
    return h >> 6;
}

void flaReader::ReadRect(int32_t out[4])
{
    DropBits();
    const int nbits = int(ReadUBits(5));
    for (int i = 0; i < 4; ++i)
        out[i] = ReadSBits(nbits);
}

// The returned text points into the buffer. Text with no terminator before the limit gives an
// empty string and an overrun.
const char* flaReader::ReadString()
{
    DropBits();
    const uint32_t limit = Limit();
    if (m_position < limit) {
        const uint8_t* start = &m_buffer[m_position];
        const void* zero = std::memchr(start, 0, limit - m_position);
        if (zero) {
            m_position += uint32_t(static_cast<const uint8_t*>(zero) - start) + 1;
            return reinterpret_cast<const char*>(start);
        }
    }
    m_overrun = true;
    m_position = std::max(m_position, limit);
    return "";
}

uint32_t flaReader::ReadColor(bool withAlpha)
{
    const uint32_t r = ReadU8();
    const uint32_t g = ReadU8();
    const uint32_t b = ReadU8();
    const uint32_t a = withAlpha ? ReadU8() : 255u;
    // Packed as ARGB, with alpha 255 when the record has none.
    return a << 24 | r << 16 | g << 8 | b;
}

uint32_t flaReader::GetRestLength() const
{
    const uint32_t limit = Limit();
    return m_position < limit ? limit - m_position : 0;
}

uint32_t flaReader::ReadRest(uint8_t* dest, uint32_t destSize)
{
    DropBits();
    // At most destSize bytes are copied, but the position always moves to the limit, so the rest
    // of the tag is skipped.
    const uint32_t count = std::min(GetRestLength(), dest ? destSize : 0u);
    if (count)
        std::memcpy(dest, &m_buffer[m_position], count);
    // A tag claiming more bytes than the buffer holds counts as an overrun here.
    if (m_position > m_tagEnd || m_tagEnd > m_buffer.size())
        m_overrun = true;
    m_position = std::max(m_position, Limit());
    return count;
}

void flaReader::SetPosition(uint32_t position)
{
    DropBits();
    // The position is clamped to the buffer, not the tag; a later read past the tag end overruns.
    m_position = std::min<uint32_t>(position, uint32_t(m_buffer.size()));
}

void flaReader::ReadMatrix(flaRawMatrix& out)
{
    // A half whose flag is clear keeps the defaults of a fresh flaRawMatrix.
    out = flaRawMatrix();
    DropBits();
    if (ReadUBits(1)) {
        const int n = int(ReadUBits(5));
        out.scaleX = ReadSBits(n);
        out.scaleY = ReadSBits(n);
    }
    if (ReadUBits(1)) {
        const int n = int(ReadUBits(5));
        out.rotateSkew0 = ReadSBits(n);
        out.rotateSkew1 = ReadSBits(n);
    }
    const int n = int(ReadUBits(5));
    out.translateX = ReadSBits(n);
    out.translateY = ReadSBits(n);
}

void flaReader::ReadColorTransform(flaRawColorTransform& out, bool withAlpha)
{
    out = flaRawColorTransform();
    DropBits();
    // The add flag comes before the multiply flag, but the multiply terms are read first.
    out.hasAdd = ReadUBits(1) != 0;
    out.hasMultiply = ReadUBits(1) != 0;
    const int n = int(ReadUBits(4));
    const int terms = withAlpha ? 4 : 3;
    if (out.hasMultiply)
        for (int i = 0; i < terms; ++i)
            out.multiply[i] = ReadSBits(n);
    if (out.hasAdd)
        for (int i = 0; i < terms; ++i)
            out.add[i] = ReadSBits(n);
}
