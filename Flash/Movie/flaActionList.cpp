/*
 * Owns a frame's action records and writes them as one tag in long form, with the length patched
 * in after the records.
 */
#include "Movie/flaActionList.h"

#include "Movie/flaActionRecord.h"
#include "Records/flaDump.h"

flaActionList::flaActionList() = default;
flaActionList::~flaActionList() = default;

void flaActionList::Append(flaActionRecord* record)
{
    if (record)
        m_records.emplace_back(record);
}

void flaActionList::WriteDoAction(flaDump& writer) const
{
    if (m_records.empty())
        return;
    const uint32_t start = writer.GetPosition();
    // A long-form header: a zero 32-bit length is reserved here and filled in at the end.
    writer.WriteU16(0x033F, 16, false);
    writer.WriteU32(0, 32, false);
    for (const auto& record : m_records)
        record->Write(writer);
    writer.WriteU16(0, 16, false);
    // The length counts everything after the six header bytes, including the closing zero.
    writer.PatchAt(start + 2, writer.GetPosition() - 6 - start, 32, 32, false);
}
