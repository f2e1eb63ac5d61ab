/*
 * Holds a bitmap character's id and raw bytes. They are read from a tag body and written back,
 * unchanged, under one of three long-form tag headers.
 */
#include "Movie/flaBitmap.h"

#include "Records/flaDump.h"
#include "Records/flaReader.h"

void flaBitmap::SetData(const uint8_t* data, uint32_t length)
{
    // A null pointer clears the data rather than copying.
    if (data)
        m_data.assign(data, data + length);
    else
        m_data.clear();
}

bool flaBitmap::Read(flaReader& reader)
{
    m_id = reader.ReadU16();
    // Everything after the 16-bit id is kept as data.
    m_data.resize(reader.GetRestLength());
    reader.ReadRest(m_data.data(), m_data.size());
    // The read succeeds only if the reader did not run past its record.
    return !reader.Overrun();
}

void flaBitmap::WriteBits(flaDump& writer) const { WriteTag(writer, 0x01BF); }
void flaBitmap::WriteJpeg2(flaDump& writer) const { WriteTag(writer, 0x057F); }
void flaBitmap::WriteJpeg3(flaDump& writer) const { WriteTag(writer, 0x08FF); }

void flaBitmap::WriteTag(flaDump& writer, uint16_t header) const
{
    writer.SetReportId(m_reportId);
    writer.WriteU16(header, 16, false);
    // The length counts the data plus the 2-byte id.
    writer.WriteU32(GetDataLength() + 2, 32, false);
    writer.WriteU16(static_cast<uint16_t>(m_id), 16, false);
    writer.WriteBytes(m_data.data(), m_data.size());
    // The report id applies only while this tag is written.
    writer.SetReportId(0);
}
