#include "Records/flaDump.h"

flaDump::flaDump(SizeCallback* callback) : m_callback(callback) {}

flaDump::~flaDump()
{
    if (m_file)
        std::fclose(m_file);
}

void flaDump::Reset()
{
    m_pendingByte = 0;
    m_bitCount = 0;
    m_position = 0;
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
    if (m_failed || !m_file || std::fputc(byte, m_file) == EOF) {
        m_failed = true;
        return false;
    }
    ++m_position;
    return true;
}

bool flaDump::WriteBits(const void* value, int nbits, int width, bool bitField)
{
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
    if (bitField) {
        for (int i = nbits - 1; i >= 0; --i) {
            m_pendingByte |= uint8_t(((v >> i) & 1u) << (7 - m_bitCount));
            if (++m_bitCount == 8) {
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
    if (!data)
        return !m_failed;
    if (!Align())
        return false;
    Report(int(size * 8u));
    if (size == 0)
        return !m_failed;
    if (m_failed || !m_file || std::fwrite(data, 1, size, m_file) != size) {
        m_failed = true;
        return false;
    }
    m_position += size;
    return true;
}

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
    if (m_failed || !m_file || m_bitCount != 0) {
        m_failed = true;
        return false;
    }
    SizeCallback* callback = m_callback;
    m_callback = nullptr;
    const uint32_t end = m_position;
    bool ok = std::fseek(m_file, long(offset), SEEK_SET) == 0;
    if (ok) {
        uint32_t v = value;
        uint16_t v16 = uint16_t(value);
        uint8_t v8 = uint8_t(value);
        const void* p = width == 32 ? static_cast<const void*>(&v)
                        : width == 16 ? static_cast<const void*>(&v16)
                                      : static_cast<const void*>(&v8);
        ok = WriteBits(p, nbits, width, false);
    }
    m_position = end;
    if (std::fseek(m_file, long(end), SEEK_SET) != 0)
        ok = false;
    m_callback = callback;
    if (!ok)
        m_failed = true;
    return ok;
}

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

bool flaDump::FitsSigned(int64_t v, int nbits)
{
    if (nbits <= 0 || nbits > 32)
        return false;
    const int64_t limit = int64_t(1) << (nbits - 1);
    return v >= -limit && v < limit;
}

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
