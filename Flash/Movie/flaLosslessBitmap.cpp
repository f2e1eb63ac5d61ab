/*
 * Reads a lossless bitmap tag's fixed fields and keeps the compressed rest unchanged, then writes
 * it back under either tag header with a recomputed length.
 */
#include "Movie/flaLosslessBitmap.h"

#include "Records/flaDump.h"
#include "Records/flaReader.h"

void flaLosslessBitmap::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void flaLosslessBitmap::SetData(const uint8_t* data, uint32_t length)
{
    if (data)
        m_data.assign(data, data + length);
    else
        m_data.clear();
}

bool flaLosslessBitmap::Read(flaReader& reader)
{
    m_id = reader.ReadU16();
    m_format = reader.ReadU8();
    m_width = reader.ReadU16();
    m_height = reader.ReadU16();
    // Only colour-mapped bitmaps store a count, and they store it as count minus one: a stored 255
    // means 256 entries.
    m_colorCount = m_format == 3 ? reader.ReadU8() + 1 : 1;
    m_data.resize(reader.GetRestLength());
    reader.ReadRest(m_data.data(), m_data.size());
    // The result is false when the reader ran past the end of the tag.
    return !reader.Overrun();
}

void flaLosslessBitmap::WriteLossless(flaDump& writer) const { WriteTag(writer, 0x053F); }
void flaLosslessBitmap::WriteLossless2(flaDump& writer) const { WriteTag(writer, 0x093F); }

void flaLosslessBitmap::WriteTag(flaDump& writer, uint16_t header) const
{
    const bool mapped = m_format == 3;
    writer.SetReportId(m_reportId);
    writer.WriteU16(header, 16, false);
    // The fixed fields take 7 bytes (id 2, format 1, width 2, height 2), plus the colour-count
    // byte for format 3: 1000 data bytes in format 3 give 1008.
    writer.WriteU32(GetDataLength() + (mapped ? 8 : 7), 32, false);
    writer.WriteU16(static_cast<uint16_t>(m_id), 16, false);
    writer.WriteU8(static_cast<uint8_t>(m_format), 8, false);
    writer.WriteU16(static_cast<uint16_t>(m_width), 16, false);
    writer.WriteU16(static_cast<uint16_t>(m_height), 16, false);
    if (mapped)
        writer.WriteU8(static_cast<uint8_t>(m_colorCount - 1), 8, false);
    writer.WriteBytes(m_data.data(), m_data.size());
    writer.SetReportId(0);
}
