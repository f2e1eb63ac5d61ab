/*
 * Turns written values into bytes. Bit fields are packed into a pending byte, most significant bit
 * first, and aligned integers go out one byte at a time, least significant first. Every finished
 * byte is appended to an in-memory buffer, which goes to the stream once it reaches a megabyte.
 * m_position counts every byte produced and m_bufferStart the bytes already handed to the stream,
 * so a patch can be sent to either the file or the buffer. Each write reports its bits to the
 * callback. Open or Attach must come before writing, and Close aligns, flushes and closes.
 */
#include "Records/flaDump.h"

#include <algorithm>

namespace {
// Large enough that nearly every tag's length is patched in memory.
constexpr size_t kFlushSize = size_t(1) << 20;
}  // namespace

flaDump::flaDump(SizeCallback* callback) : m_callback(callback) {}

// Only Close writes out buffered bytes and pending bits; the destructor just releases the stream.
flaDump::~flaDump()
{
    if (m_file)
        std::fclose(m_file);
}

// Offsets count from the stream's start at Open or Attach, so position and buffer start go back to
// zero with the failure flag and the clamp count. Width, orientation and callback are kept.
void flaDump::Reset()
{
    m_pendingByte = 0;
    m_bitCount = 0;
    m_position = 0;
    m_buffer.clear();
    m_bufferStart = 0;
    m_failed = false;
    m_clamped = 0;
}

bool flaDump::Open(const char* path)
{
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!path)
        return false;
    std::FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    return Attach(file);
}

bool flaDump::Attach(std::FILE* stream)
{
    // Attaching the stream already held keeps it open instead of closing it under the caller.
    if (m_file && m_file != stream)
        std::fclose(m_file);
    m_file = stream;
    Reset();
    return m_file != nullptr;
}

bool flaDump::Close()
{
    if (!m_file)
        return false;
    Align();
    FlushBuffer();
    // A buffered stream may report a refused write only when it is flushed or closed, so both
    // results count.
    if (std::fflush(m_file) != 0)
        m_failed = true;
    if (std::fclose(m_file) != 0)
        m_failed = true;
    m_file = nullptr;
    return !m_failed;
}

void flaDump::Report(int bits)
{
    if (m_callback)
        m_callback->Report(m_reportId, bits);
}

bool flaDump::EmitByte(uint8_t byte)
{
    // Once a byte is lost, nothing after it may land at a wrong offset.
    if (m_failed || !m_file) {
        m_failed = true;
        return false;
    }
    m_buffer.push_back(byte);
    ++m_position;
    // The result is false once any flush has failed, even if this byte only reached the buffer.
    return m_buffer.size() < kFlushSize || FlushBuffer();
}

bool flaDump::FlushBuffer()
{
    // An empty buffer still reports an earlier failure.
    if (m_buffer.empty())
        return !m_failed;
    // An unbuffered stream may count a refused write as written and only
    // raise its error flag.
    if (m_failed || !m_file || std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size() ||
        std::ferror(m_file))
        m_failed = true;
    // The buffer start advances even after a failed write, so it always equals the bytes the
    // buffer has given up, and PatchWritten can route offsets by it.
    m_bufferStart += uint32_t(m_buffer.size());
    m_buffer.clear();
    return !m_failed;
}

// Bytes before the buffer have reached the stream: those are rewritten in
// place, and the stream is put back at its end for the next flush.
bool flaDump::PatchWritten(uint32_t offset, const uint8_t* bytes, int count)
{
    // Example: offset 10, count 4, buffer start 12. Bytes 10 and 11 go to the file with a seek
    // each, the stream is put back at 12, and bytes 12 and 13 land at buffer indexes 0 and 1.
    int i = 0;
    for (; i < count && offset + uint32_t(i) < m_bufferStart; ++i) {
        const uint32_t at = offset + uint32_t(i);
        if (std::fseek(m_file, long(at), SEEK_SET) != 0 || std::fputc(bytes[i], m_file) == EOF)
            m_failed = true;
    }
    if (i > 0 && std::fseek(m_file, long(m_bufferStart), SEEK_SET) != 0)
        m_failed = true;
    for (; i < count; ++i) {
        const uint32_t at = offset + uint32_t(i) - m_bufferStart;
        if (at >= m_buffer.size()) {
            m_failed = true;
            break;
        }
        m_buffer[at] = bytes[i];
    }
    return !m_failed;
}

bool flaDump::WriteBits(const void* value, int nbits, int width, bool bitField)
{
    // The requested bit count is reported before it is clipped to width and before alignment;
    // Align reports its own padding.
    Report(nbits);
    if (!bitField && !Align())
        return false;
    if (nbits <= 0)
        return !m_failed;
    if (nbits > width)
        nbits = width;
    uint32_t v = 0;
    switch (width) {
    case 8: v = *static_cast<const uint8_t*>(value); break;
    case 16: v = *static_cast<const uint16_t*>(value); break;
    case 32: v = *static_cast<const uint32_t*>(value); break;
    default: return false;
    }
    // Example: 3 bits pending, writing 7 bits of 0x5A. The first take is 5, so (0x5A >> 2) & 31 =
    // 0x16 fills the byte's low five bits and the byte is emitted. The last 2 bits, 0x5A & 3 = 2,
    // then start a new byte at its top, as 0x80.
    if (bitField) {
        // As many of the value's leading bits as the pending byte has room
        // for, a byte at a time.
        while (nbits > 0) {
            const int take = std::min(nbits, 8 - m_bitCount);
            const uint32_t bits = (v >> (nbits - take)) & ((1u << take) - 1u);
            m_pendingByte |= uint8_t(bits << (8 - m_bitCount - take));
            m_bitCount += take;
            nbits -= take;
            if (m_bitCount == 8) {
                const uint8_t byte = m_pendingByte;
                m_pendingByte = 0;
                m_bitCount = 0;
                if (!EmitByte(byte))
                    return false;
            }
        }
        return !m_failed;
    }
    // Aligned: whole bytes, least significant first.
    for (int i = 0; i < nbits / 8; ++i)
        if (!EmitByte(uint8_t(v >> (8 * i))))
            return false;
    return !m_failed;
}

bool flaDump::WriteU8(uint8_t value, int nbits, bool bitField)
{
    return WriteBits(&value, nbits, 8, bitField);
}

bool flaDump::WriteU16(uint16_t value, int nbits, bool bitField)
{
    return WriteBits(&value, nbits, 16, bitField);
}

bool flaDump::WriteU32(uint32_t value, int nbits, bool bitField)
{
    return WriteBits(&value, nbits, 32, bitField);
}

// The partial byte is padded with zero bits at its low end, and the padding is reported as written
// bits.
bool flaDump::Align()
{
    if (m_bitCount == 0)
        return !m_failed;
    Report(8 - m_bitCount);
    const uint8_t byte = m_pendingByte;
    m_pendingByte = 0;
    m_bitCount = 0;
    return EmitByte(byte);
}

bool flaDump::WriteBytes(const void* data, uint32_t size)
{
    // A null pointer writes nothing and does not align.
    if (!data)
        return !m_failed;
    if (!Align())
        return false;
    Report(int(size * 8u));
    if (size == 0)
        return !m_failed;
    // Bytes here bypass EmitByte, so its sticky check is repeated.
    if (m_failed || !m_file) {
        m_failed = true;
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    m_position += size;
    return m_buffer.size() < kFlushSize || FlushBuffer();
}

// The terminator is always written, so a null text gives just the zero byte. The per-character
// results can be ignored because failure is sticky and the last write returns it.
bool flaDump::WriteString(const char* text)
{
    if (text)
        for (const char* c = text; *c; ++c)
            WriteU8(uint8_t(*c));
    return WriteU8(0);
}

bool flaDump::PatchAt(uint32_t offset, uint32_t value, int width, int nbits, bool bitField)
{
    if (bitField)
        return !m_failed;
    // A patch needs an open, unfailed writer with no pending bits, and one of the three widths.
    if (m_failed || !m_file || m_bitCount != 0 || (width != 8 && width != 16 && width != 32)) {
        m_failed = true;
        return false;
    }
    // A patch adds no bits to the size report: its bytes were counted when
    // the placeholder was written.
    const int count = std::clamp(nbits, 0, width) / 8;
    uint8_t bytes[4];
    for (int i = 0; i < count; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
    // The patch must lie wholly within the bytes already produced.
    if (uint64_t(offset) + uint64_t(count) > m_position) {
        m_failed = true;
        return false;
    }
    return PatchWritten(offset, bytes, count);
}

// Example: 5 is 101 in binary, so it needs 3 bits; as a signed field it would take 4.
int flaDump::BitsNeeded(int32_t v)
{
    if (v < 0)
        return 0;
    if (v == 0)
        return 1;
    int bits = 0;
    while (v) {
        ++bits;
        v >>= 1;
    }
    return bits;
}

// Example: 8 bits hold -128 through 127.
bool flaDump::FitsSigned(int64_t v, int nbits)
{
    if (nbits <= 0 || nbits > 32)
        return false;
    const int64_t limit = int64_t(1) << (nbits - 1);
    return v >= -limit && v < limit;
}

// w is the width in twips, and h takes a height of three quarters of that. Orientation 0 maps (x,
// y) to (y, h - x), and 1 maps it to (w - y, x); any other value, including the default 2, leaves
// the point as it is. Example: width 640 gives h = 9600, and orientation 0 turns (100, 200) into
// (200, 9500).
void flaDump::QuarterTurn(int32_t& x, int32_t& y) const
{
    const int32_t w = int32_t(m_width * 20);
    const int32_t h = int32_t(m_width * 0.75 * 20);
    const int32_t ox = x;
    const int32_t oy = y;
    if (m_orientation == 0) {
        x = oy;
        y = h - ox;
    } else if (m_orientation == 1) {
        x = w - oy;
        y = ox;
    }
}
