/*
 * Writes a movie sound to a new file, appending .mp3 or .wav to the given path. The bytes are
 * gathered first: an event sound's data, or a stream's consecutive blocks from the start frame.
 * MP3 bytes are written as they are. ADPCM is decoded to 16-bit PCM under a WAVE header, and
 * uncompressed data is written after one. The file is created exclusively and removed if any write
 * fails.
 */
#include "MovieImport/FL_WriteSoundFile.h"

#include "Movie/flaAdpcm.h"
#include "Movie/flaSound.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kWaveHeaderSize = 44;

// The bytes of the sound: an event sound's data, or the blocks of a stream's
// consecutive frames from the start frame.
std::vector<const std::vector<uint8_t>*> FL_BlocksFrom(const flaSound& sound, int startFrame,
                                                       std::vector<uint8_t>& eventData)
{
    std::vector<const std::vector<uint8_t>*> blocks;
    if (!sound.IsStream()) {
        // The event data is copied into the caller's buffer so the returned pointers stay valid
        // after this returns.
        eventData.assign(sound.GetData(), sound.GetData() + sound.GetDataLength());
        blocks.push_back(&eventData);
        return blocks;
    }
    const std::map<int, flaSoundBlock>& map = sound.BlockMap();
    // Gathering stops at the first frame without a block, so blocks 3, 4, 5 and 9 read from 3 give
    // 3, 4 and 5.
    for (int f = startFrame;; ++f) {
        const auto found = map.find(f);
        if (found == map.end())
            break;
        blocks.push_back(&found->second.data);
    }
    return blocks;
}

// Values are written little-endian, low byte first.
void FL_Put16(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
}

void FL_Put32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    FL_Put16(out, at, v & 0xFFFF);
    FL_Put16(out, at + 2, v >> 16);
}

std::vector<uint8_t> FL_WaveHeader(const flaSound& sound, uint32_t dataSize)
{
    static constexpr uint32_t kRates[4] = {5500, 11025, 22050, 44100};
    // Rate codes 0–3 map to hertz; any other code gives 0.
    const uint32_t rate = sound.GetRateCode() >= 0 && sound.GetRateCode() <= 3 ? kRates[sound.GetRateCode()] : 0;
    // ADPCM is decoded to 16-bit samples, so the header states 16 bits.
    const uint32_t bits = sound.GetFormat() == flaSound::kAdpcm ? 16 : sound.SampleBits();
    const uint32_t channels = sound.GetChannels();
    // The block align is the bytes per sample frame, for example 4 for 16-bit stereo.
    const uint32_t align = (bits * channels + 7) / 8;
    std::vector<uint8_t> header = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    header.resize(kWaveHeaderSize, 0);
    // The RIFF size excludes its first 8 bytes: 36 header bytes plus the data.
    FL_Put32(header, 4, dataSize + 36);
    FL_Put32(header, 16, 16);
    FL_Put16(header, 20, 1);
    FL_Put16(header, 22, channels);
    FL_Put32(header, 24, rate);
    // The byte rate, for example 44100 × 4 = 176400.
    FL_Put32(header, 28, rate * align);
    FL_Put16(header, 32, align);
    FL_Put16(header, 34, bits);
    header[36] = 'd';
    header[37] = 'a';
    header[38] = 't';
    header[39] = 'a';
    FL_Put32(header, 40, dataSize);
    return header;
}

// Each block (or the event sound) decodes on its own and only from its own
// bytes: as many sample frames as its bits hold, no more than the sound
// states.
std::vector<uint8_t> FL_DecodeAdpcm(const flaSound& sound, const std::vector<const std::vector<uint8_t>*>& blocks)
{
    const bool stereo = sound.GetChannels() == 2;
    const size_t frameBytes = stereo ? 4 : 2;
    std::vector<uint8_t> samples;
    for (const std::vector<uint8_t>* block : blocks) {
        // Frames are capped by what the block's bytes hold and, when it is known, by the sound's
        // sample count.
        uint64_t frames = flaAdpcm::MaxFramesIn(block->data(), block->size(), stereo);
        if (sound.GetSampleCount() > 0)
            frames = std::min<uint64_t>(frames, sound.GetSampleCount());
        if (frames == 0)
            continue;
        const size_t at = samples.size();
        samples.resize(at + size_t(frames) * frameBytes);
        flaAdpcm coder;
        // A fresh coder for each block, so no decoder state carries from one block to the next.
        coder.Init(stereo, 0);
        const uint32_t done = coder.Decompress(block->data(), block->size(), samples.data() + at, uint32_t(frames));
        // Trimmed to the frames actually decoded.
        samples.resize(at + size_t(done) * frameBytes);
    }
    return samples;
}

bool FL_WriteNew(const std::string& path, const std::vector<uint8_t>& head, const std::vector<const std::vector<uint8_t>*>& parts)
{
    // O_EXCL fails when the path already exists; mode 0600 limits access to the owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return false;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    bool ok = head.empty() || std::fwrite(head.data(), 1, head.size(), file) == head.size();
    for (const std::vector<uint8_t>* part : parts)
        ok = ok && (part->empty() || std::fwrite(part->data(), 1, part->size(), file) == part->size());
    // The fclose result counts because buffered write errors may only surface there.
    ok = (std::fclose(file) == 0) && ok;
    if (!ok)
        ::unlink(path.c_str());
    return ok;
}

} // namespace

bool FL_WriteSoundFile(const flaSound& sound, int startFrame, std::string& path)
{
    const int format = sound.GetFormat();
    if (format != flaSound::kUncompressed && format != flaSound::kAdpcm && format != flaSound::kMp3)
        return false;
    if (sound.GetChannels() < 1 || sound.GetChannels() > 2)
        return false;
    std::vector<uint8_t> eventData;
    const std::vector<const std::vector<uint8_t>*> blocks = FL_BlocksFrom(sound, startFrame, eventData);
    if (format == flaSound::kMp3) {
        path += ".mp3";
        return FL_WriteNew(path, {}, blocks);
    }
    path += ".wav";
    if (format == flaSound::kAdpcm) {
        std::vector<uint8_t> samples = FL_DecodeAdpcm(sound, blocks);
        // Keeps the data length even.
        samples.resize(samples.size() & ~size_t(1));
        return FL_WriteNew(path, FL_WaveHeader(sound, uint32_t(samples.size())), {&samples});
    }
    uint64_t size = 0;
    for (const std::vector<uint8_t>* block : blocks)
        size += block->size();
    // The data plus header must fit the 32-bit RIFF size fields.
    if (size > 0xFFFFFFFFull - kWaveHeaderSize)
        return false;
    return FL_WriteNew(path, FL_WaveHeader(sound, uint32_t(size)), blocks);
}
