/*
 * A sprite is a movie whose reader, writer, dictionary and unsupported-feature list all belong to
 * its parent: every Find call and feature record goes up to the parent, or to the base movie when
 * there is none. Read takes a DefineSprite body through the base tag loop and builds the frames.
 * Write first emits the definitions the frames use, then the DefineSprite tag with the frames'
 * sounds and placements. It does this once per sprite, because m_written latches.
 */
#include "Movie/flaSprite.h"

#include "Movie/flaFrame.h"
#include "Movie/flaSound.h"
#include "Movie/flaSoundInfo.h"
#include "Records/flaDump.h"
#include "Records/flaReader.h"

flaSprite::flaSprite(flaMovie* parent)
    : flaMovie(parent ? parent->Reader() : nullptr, parent ? parent->Writer() : nullptr, nullptr)
    , m_parent(parent)
{
    // The base took the default size and gave it to the shared writer;
    // positions in the sprite are in the parent's frame widths.
    if (parent) {
        int width = 0, height = 0;
        parent->GetSize(width, height);
        SetSize(width, height);
    }
}

flaSprite::~flaSprite() = default;

// Without a parent nothing is found, since the sprite keeps no dictionary of its own.
flaShape* flaSprite::FindShape(int id) const { return m_parent ? m_parent->FindShape(id) : nullptr; }

flaSprite* flaSprite::FindSprite(int id) const { return m_parent ? m_parent->FindSprite(id) : nullptr; }

flaSound* flaSprite::FindSound(int id) const { return m_parent ? m_parent->FindSound(id) : nullptr; }

const std::vector<int>& flaSprite::GetUnsupportedFeatures() const
{
    return m_parent ? m_parent->GetUnsupportedFeatures() : flaMovie::GetUnsupportedFeatures();
}

void flaSprite::AddUnsupportedFeature(int code)
{
    if (m_parent)
        m_parent->AddUnsupportedFeature(code);
    else
        flaMovie::AddUnsupportedFeature(code);
}

void flaSprite::Write(flaDump& writer)
{
    // The latch makes a sprite that is reached from several frames or parents appear once in the
    // output.
    if (m_written)
        return;
    m_written = true;
    // Definition tags cannot stand inside DefineSprite: everything the
    // sprite shows is defined before its tag.
    for (int k = 0; k < GetFrameCount(); ++k) {
        const flaFrame& frame = *GetFrame(k);
        // Sounds the frames start get their definitions before the sprite tag; those the parent
        // cannot find are left out.
        for (int i = 0; i < frame.GetStartSoundCount(); ++i)
            if (flaSound* sound = FindSound(frame.GetStartSound(i)->GetSoundId()))
                sound->WriteDefinition(writer);
        frame.WriteSpriteDefinitions(writer);
        frame.WriteShapeDefinitions(writer);
    }
    writer.SetReportId(m_reportEntry);
    // The header position is kept so the length can be patched once the body size is known.
    const uint32_t start = writer.GetPosition();
    // This is the long header form with a zero length as placeholder: six bytes, with the length
    // at offset two.
    writer.WriteU16(0x09FF, 16, false);
    writer.WriteU32(0, 32, false);
    writer.WriteU16(static_cast<uint16_t>(m_id), 16, false);
    writer.WriteU16(static_cast<uint16_t>(GetFrameCount()), 16, false);
    for (int k = 0; k < GetFrameCount(); ++k) {
        const flaFrame& frame = *GetFrame(k);
        if (flaSound* stream = frame.GetStreamSound()) {
            stream->WriteStreamHead(writer);
            stream->WriteStreamBlock(writer, k);
        }
        for (int i = 0; i < frame.GetStartSoundCount(); ++i)
            frame.GetStartSound(i)->Write(writer);
        // Each frame is written against the one before it, and the first against none.
        frame.Write(writer, k > 0 ? GetFrame(k - 1) : nullptr, false);
        // Frame writing may set another report id, so the sprite's entry is restored before the
        // next frame.
        writer.SetReportId(m_reportEntry);
    }
    // A zero tag ends the sprite's own tag list.
    writer.WriteU16(0, 16, false);
    // The length counts everything after the six header bytes: a tag ending at start + 40 patches
    // in 34.
    writer.PatchAt(start + 2, writer.GetPosition() - 6 - start, 32, 32, false);
    writer.SetReportId(0);
}

bool flaSprite::Read(flaReader& reader)
{
    // The tag end is taken before the body is read, and the tag loop stops there.
    const uint32_t end = reader.GetTagEnd();
    const int id = reader.ReadU16();
    const int count = reader.ReadU16();
    // A body too short for its id and count leaves the sprite's id and frames untouched.
    if (reader.Overrun())
        return false;
    SetId(id);
    m_frameCountRead = count;
    // The frames are created up front from the stated count, before the tags fill them.
    AddFrames(count);
    if (!ReadTagLoop(end, true, false, false))
        return false;
    FinishFrames();
    return true;
}
