/*
 * Writes one action as its code byte. For codes above 127, it also writes a 16-bit length, patched
 * once the subclass's WriteBody has written the body.
 */
#include "Movie/flaActionRecord.h"

#include "Records/flaDump.h"

#include <cstdint>

void flaActionRecord::Write(flaDump& writer) const
{
    const uint32_t start = writer.GetPosition();
    writer.WriteU8(static_cast<uint8_t>(m_code), 8, false);
    // The length field is present only for codes from 0x80 up. For example, GotoFrame (0x81)
    // writes a length of 2 for its frame number.
    const bool hasLength = m_code > 127;
    if (hasLength)
        writer.WriteU16(0, 16, false);
    WriteBody(writer);
    if (hasLength)
        writer.PatchAt(start + 1, writer.GetPosition() - (start + 3), 16, 16, false);
}

void flaActionRecord::WriteBody(flaDump&) const {}

flaActionPlay::flaActionPlay() { SetCode(0x06); }

flaActionGotoFrame::flaActionGotoFrame() { SetCode(0x81); }

void flaActionGotoFrame::WriteBody(flaDump& writer) const
{
    writer.WriteU16(static_cast<uint16_t>(m_frame), 16, false);
}

flaActionSetTarget::flaActionSetTarget() { SetCode(0x8B); }

void flaActionSetTarget::WriteBody(flaDump& writer) const
{
    // The patched length covers whatever WriteString emits for the target.
    writer.WriteString(m_target.c_str());
}
