/*
 * Holds one StartSound record and converts it to and from the tag bytes. Read fills the fields
 * from a reader already past the tag header, and takes the optional in point, out point, loop
 * count and envelope only when their flag bit is set. Write works out the body length from the
 * same flags, then emits the header and the body in the same field order. Each setter, SetEnvelope
 * included, also turns its flag on, so a record built in code writes every part that was set.
 */
#include "Movie/flaSoundInfo.h"

#include "Records/flaDump.h"
#include "Records/flaReader.h"

#include <algorithm>

void flaSoundInfo::SetEnvelope(const EnvelopePoint* points, int count)
{
    // A null array keeps no points whatever the count. Otherwise the count is clamped to 0..8, so
    // 12 keeps the first eight and -3 keeps none.
    const int kept = points ? std::clamp(count, 0, kMaxEnvelopePoints) : 0;
    std::copy(points, points + kept, m_envelope);
    m_envelopeCount = static_cast<uint8_t>(kept);
    // The flag is set even when no point was kept, so Write then emits an envelope whose count is
    // zero.
    m_hasEnvelope = 1;
}

flaSoundInfo::EnvelopePoint flaSoundInfo::GetEnvelopePoint(int i) const
{
    // An index outside the stored points gives a zero point and never touches the array.
    if (i < 0 || i >= m_envelopeCount)
        return {};
    return m_envelope[i];
}

void flaSoundInfo::SetLoopCount(uint16_t loops)
{
    m_loopCount = loops;
    m_hasLoops = 1;
}

void flaSoundInfo::SetOutPoint(uint32_t sample)
{
    m_outPoint = sample;
    m_hasOutPoint = 1;
}

void flaSoundInfo::SetInPoint(uint32_t sample)
{
    m_inPoint = sample;
    m_hasInPoint = 1;
}

bool flaSoundInfo::Read(flaReader& reader)
{
    m_soundId = reader.ReadU16();
    // Two bits before the sync bits are read and dropped. Write emits m_syncFlags as four bits, so
    // its two bits above the sync bits take their place, and Read leaves those zero.
    reader.ReadUBits(2);
    m_syncFlags = static_cast<uint8_t>(reader.ReadUBits(2));
    m_hasEnvelope = static_cast<int>(reader.ReadUBits(1));
    m_hasLoops = static_cast<int>(reader.ReadUBits(1));
    m_hasOutPoint = static_cast<int>(reader.ReadUBits(1));
    m_hasInPoint = static_cast<int>(reader.ReadUBits(1));
    // The optional fields come in the order in point, out point, loop count, envelope, and Write
    // keeps that order.
    m_inPoint = m_hasInPoint ? reader.ReadU32() : 0;
    m_outPoint = m_hasOutPoint ? reader.ReadU32() : 0;
    m_loopCount = m_hasLoops ? reader.ReadU16() : 0;
    m_envelopeCount = 0;
    if (m_hasEnvelope) {
        const int count = reader.ReadU8();
        // Points past the eighth are still read, so the reader ends after the whole record, but
        // only the first eight are stored. The loop stops early once the reader has overrun.
        for (int i = 0; i < count && !reader.Overrun(); ++i) {
            EnvelopePoint point;
            point.pos44 = reader.ReadU32();
            point.left = reader.ReadU16();
            point.right = reader.ReadU16();
            if (i < kMaxEnvelopePoints)
                m_envelope[m_envelopeCount++] = point;
        }
    }
    // False when any field ran past the tag; the fields read before that stay set.
    return !reader.Overrun();
}

void flaSoundInfo::Write(flaDump& writer) const
{
    // Three bytes are always present: the two-byte sound id and the flag byte. Example: an in
    // point plus two envelope points gives 3 + 4 + 1 + 16 = 24.
    uint32_t length = 3;
    if (m_hasInPoint)
        length += 4;
    if (m_hasOutPoint)
        length += 4;
    if (m_hasLoops)
        length += 2;
    if (m_hasEnvelope)
        length += 1 + 8 * m_envelopeCount;
    // The short header keeps the length in its low six bits, and all six bits set marks a 32-bit
    // length after it, so 62 is the largest the short form takes. A length of 24 gives 0x03C0 | 24
    // = 0x03D8.
    if (length > 62) {
        writer.WriteU16(0x03FF, 16, false);
        writer.WriteU32(length, 32, false);
    } else {
        writer.WriteU16(static_cast<uint16_t>(0x03C0 | length), 16, false);
    }
    writer.WriteU16(static_cast<uint16_t>(m_soundId), 16, false);
    writer.WriteU8(m_syncFlags, 4, true);
    writer.WriteU8(m_hasEnvelope ? 1 : 0, 1, true);
    writer.WriteU8(m_hasLoops ? 1 : 0, 1, true);
    writer.WriteU8(m_hasOutPoint ? 1 : 0, 1, true);
    writer.WriteU8(m_hasInPoint ? 1 : 0, 1, true);
    if (m_hasInPoint)
        writer.WriteU32(m_inPoint, 32, false);
    if (m_hasOutPoint)
        writer.WriteU32(m_outPoint, 32, false);
    if (m_hasLoops)
        writer.WriteU16(m_loopCount, 16, false);
    if (m_hasEnvelope) {
        writer.WriteU8(m_envelopeCount, 8, false);
        for (int i = 0; i < m_envelopeCount; ++i) {
            writer.WriteU32(m_envelope[i].pos44, 32, false);
            writer.WriteU16(m_envelope[i].left, 16, false);
            writer.WriteU16(m_envelope[i].right, 16, false);
        }
    }
    writer.Align();
}
