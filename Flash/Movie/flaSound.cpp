/*
 * Moves one sound between a movie's tags and its fields. The Read methods fill it from a tag body
 * through flaReader, and the Write methods emit DefineSound, SoundStreamHead2 and SoundStreamBlock
 * records through flaDump. FormatBits and ReadFormatBits pack and unpack the format byte both
 * sides share. Stream data is kept per frame in m_blocks and written one frame at a time.
 */
#include "Movie/flaSound.h"

#include "Records/flaDump.h"
#include "Records/flaReader.h"

#include <algorithm>

flaSound::flaSound(const char* fileName)
{
    SetFileName(fileName);
    // Sounds built from a file start supported; those read from a movie get the flag from
    // ReadFormatBits.
    m_supported = 1;
}

void flaSound::SetFileName(const char* fileName)
{
    m_hasFileName = fileName != nullptr;
    m_fileName = fileName ? fileName : "";
}

void flaSound::SetData(const uint8_t* data, uint32_t length)
{
    if (data)
        m_data.assign(data, data + length);
    else
        m_data.clear();
}

// Example: MP3 (2), rate code 3, 16-bit stereo packs to 2<<4 | 3<<2 | 2 | 1 = 0x2F; any depth but
// 8 is written as 16-bit.
uint8_t flaSound::FormatBits() const
{
    // SoundFormat UB[4], SoundRate UB[2], SoundSize UB[1], SoundType UB[1].
    return static_cast<uint8_t>(((m_format & 15) << 4) | ((m_rateCode & 3) << 2) |
                                (m_bitsPerSample == 8 ? 0 : 2) | ((m_channels - 1) & 1));
}

void flaSound::WriteDefinition(flaDump& writer)
{
    // WriteStreamHead sets the same flag, so whichever of the two runs first is the only one to
    // write.
    if (m_written)
        return;
    m_written = 1;
    writer.SetReportId(m_reportId);
    const uint32_t start = writer.GetPosition();
    // 0x03BF >> 6 is tag 14; its low six bits, all set, mark the long header whose 32-bit length
    // is written as 0 and patched below.
    writer.WriteU16(0x03BF, 16, false);
    writer.WriteU32(0, 32, false);
    writer.WriteU16(static_cast<uint16_t>(m_id), 16, false);
    writer.WriteU8(FormatBits(), 8, false);
    writer.WriteU32(m_sampleCount, 32, false);
    if (m_format == kMp3)
        writer.WriteU16(0, 16, false);
    if (m_format == kUncompressed || m_format == kAdpcm || m_format == kMp3)
        writer.WriteBytes(m_data.data(), m_data.size());
    // The patched length counts only the body: the bytes from start + 6, after the six-byte
    // header, to the current position.
    writer.PatchAt(start + 2, writer.GetPosition() - (start + 6), 32, 32, false);
    writer.SetReportId(0);
}

void flaSound::WriteStreamHead(flaDump& writer)
{
    if (m_written)
        return;
    m_written = 1;
    // An MP3 stream head carries LatencySeek; parsers read it, so without it
    // they would run into the next tag.
    const bool mp3 = m_format == kMp3;
    // Both codes are tag 45 (value >> 6); their low six bits are the short length, 6 or 4 bytes.
    writer.WriteU16(mp3 ? 0x0B46 : 0x0B44, 16, false);
    writer.WriteU8(m_playbackByte, 8, false);
    writer.WriteU8(FormatBits(), 8, false);
    writer.WriteU16(static_cast<uint16_t>(m_sampleCount), 16, false);
    if (mp3)
        writer.WriteU16(0, 16, false);
}

void flaSound::WriteStreamBlock(flaDump& writer, int frame) const
{
    const auto found = m_blocks.find(frame);
    if (found == m_blocks.end())
        return;
    const flaSoundBlock& block = found->second;
    const uint32_t start = writer.GetPosition();
    // 0x04FF is tag 19 with the long header, its length patched as in WriteDefinition.
    writer.WriteU16(0x04FF, 16, false);
    writer.WriteU32(0, 32, false);
    if (m_format == kMp3) {
        writer.WriteU16(block.sampleCount, 16, false);
        writer.WriteU16(static_cast<uint16_t>(block.seekSamples), 16, false);
    }
    writer.WriteBytes(block.data.data(), block.data.size());
    writer.PatchAt(start + 2, writer.GetPosition() - (start + 6), 32, 32, false);
}

void flaSound::ReadFormatBits(flaReader& reader)
{
    const int format = static_cast<int>(reader.ReadUBits(4));
    // Little-endian samples are what the uncompressed format holds on every
    // machine we run on; the formats we cannot decode (Nellymoser, Speex...)
    // are kept so that the import can tell them apart and skip them.
    m_format = format == kLittleEndian ? kUncompressed : format;
    m_supported = m_format <= kMp3 ? 1 : 0;
    m_rateCode = static_cast<int>(reader.ReadUBits(2));
    m_bitsPerSample = reader.ReadUBits(1) == 1 ? 16 : 8;
    m_channels = static_cast<uint16_t>(reader.ReadUBits(1) + 1);
}

bool flaSound::ReadDefinition(flaReader& reader)
{
    m_id = reader.ReadU16();
    ReadFormatBits(reader);
    m_sampleCount = reader.ReadU32();
    // Fixed fields that run past the tag end fail here, before any data is sized from them.
    if (reader.Overrun())
        return false;
    if (m_format == kMp3)
        reader.ReadU16();  // SeekSamples
    const size_t left = reader.GetRestLength();
    if (m_format == kUncompressed) {
        // The stated size is the file's word, not the tag's: in 64 bits so it
        // cannot wrap, and padded with silence only up to a sane length.
        const uint64_t stated = static_cast<uint64_t>(m_sampleCount) * m_bitsPerSample / 8 * m_channels;
        // Example: 1000 stereo 16-bit samples state 4000 bytes; with 3000 left, the last 1000
        // bytes stay zero. Above the cap, only what is left is kept.
        const uint64_t size = stated <= kMaxPaddedBytes ? std::max<uint64_t>(stated, left) : left;
        m_data.assign(static_cast<size_t>(size), 0);
        reader.ReadRest(m_data.data(), left);
    } else if (m_format == kAdpcm || m_format == kMp3) {
        m_data.resize(left);
        reader.ReadRest(m_data.data(), left);
    } else {
        m_data.clear();
    }
    return !reader.Overrun();
}

bool flaSound::ReadStreamHead(flaReader& reader)
{
    m_stream = 1;
    m_playbackByte = reader.ReadU8();
    ReadFormatBits(reader);
    m_sampleCount = reader.ReadU16();
    m_latencySeek = 0;
    // A head too short for LatencySeek keeps it at 0 rather than failing.
    if (m_format == kMp3 && reader.GetRestLength() >= 2)
        m_latencySeek = static_cast<int16_t>(reader.ReadU16());
    return !reader.Overrun();
}

bool flaSound::ReadStreamBlock(flaReader& reader, int frame)
{
    // Blocks of formats that are not kept are skipped as a success.
    if (m_format != kUncompressed && m_format != kAdpcm && m_format != kMp3)
        return true;
    flaSoundBlock block;
    if (m_format == kMp3) {
        block.sampleCount = reader.ReadU16();
        block.seekSamples = static_cast<int16_t>(reader.ReadU16());
        if (reader.Overrun())
            return false;
    }
    block.data.resize(reader.GetRestLength());
    reader.ReadRest(block.data.data(), block.data.size());
    // Non-MP3 streams also keep a copy of the latest block in m_data, made before the block is
    // moved into the map.
    if (m_format != kMp3)
        m_data = block.data;
    // A second block for the same frame replaces the first.
    m_blocks[frame] = std::move(block);
    return !reader.Overrun();
}
