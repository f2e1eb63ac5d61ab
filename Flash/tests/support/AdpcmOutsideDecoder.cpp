/*
 * Wraps coded Flash ADPCM data as the one block of a sound stream in a minimal uncompressed SWF
 * movie. It has ffmpeg decode that movie to raw signed 16-bit little-endian samples in a fresh
 * test folder, then reads the samples back. The result is an error text, or an empty string on
 * success.
 */
#include "support/AdpcmOutsideDecoder.h"

#include "support/FlashOutsideTools.h"

#include <fstream>
#include <iterator>

namespace {

void AdpcmPutU16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void AdpcmPutU32(std::vector<uint8_t>& b, uint32_t v)
{
    AdpcmPutU16(b, v & 0xFFFF);
    AdpcmPutU16(b, v >> 16);
}

std::vector<uint8_t> AdpcmScratchMovie(const std::vector<uint8_t>& data, int channels, int rateCode, uint32_t frames)
{
    std::vector<uint8_t> swf = {'F', 'W', 'S', 6, 0, 0, 0, 0};
    // The frame, 0 to 2000 twips each way in 15-bit fields: readers take a
    // movie without one for something else.
    for (const uint8_t b : {0x78, 0x00, 0x00, 0xFA, 0x00, 0x00, 0x03, 0xE8, 0x00})
        swf.push_back(b);
    // Frame rate as 8.8 fixed point (12 a second), then a frame count of 1.
    AdpcmPutU16(swf, 12 << 8);
    AdpcmPutU16(swf, 1);
    // Rate code in bits 2-3, the 16-bit flag, then the stereo bit from channels: 2 channels at
    // rate code 3 give 0x0F, and the next byte 0x1F adds ADPCM in the high nibble.
    const uint8_t format = uint8_t((rateCode & 3) << 2 | 2 | (channels - 1));
    AdpcmPutU16(swf, 45 << 6 | 4);  // SoundStreamHead2
    swf.push_back(format);
    swf.push_back(uint8_t(1 << 4 | format));
    AdpcmPutU16(swf, frames & 0xFFFF);
    // A length of 0x3F selects the long tag form, so the real length follows as 32 bits and data
    // of any size fits.
    AdpcmPutU16(swf, 19 << 6 | 0x3F);  // SoundStreamBlock
    AdpcmPutU32(swf, uint32_t(data.size()));
    swf.insert(swf.end(), data.begin(), data.end());
    AdpcmPutU16(swf, 1 << 6);  // ShowFrame
    AdpcmPutU16(swf, 0);
    // The header's length, bytes 4 to 7, can only be patched once every tag is in.
    const uint32_t length = uint32_t(swf.size());
    for (int i = 0; i < 4; ++i)
        swf[4 + i] = uint8_t(length >> (8 * i));
    return swf;
}

} // namespace

std::string AdpcmDecodeWithFfmpeg(const std::vector<uint8_t>& data, int channels, int rateCode, uint32_t frames,
                                  std::vector<int16_t>& samples)
{
    samples.clear();
    // A failing version run is taken as ffmpeg being absent.
    if (FlashRunTool("ffmpeg -version").status != 0)
        return kAdpcmNoFfmpeg;
    const std::string folder = FlashTestFolder("AdpcmDecode");
    const std::string movie = folder + "/stream.swf";
    const std::string raw = folder + "/stream.raw";
    const std::vector<uint8_t> swf = AdpcmScratchMovie(data, channels, rateCode, frames);
    std::ofstream(movie, std::ios::binary).write(reinterpret_cast<const char*>(swf.data()), std::streamsize(swf.size()));
    const FlashToolRun run =
        FlashRunTool("ffmpeg -v error -y -f swf -i '" + movie + "' -c:a pcm_s16le -f s16le '" + raw + "'");
    if (run.status != 0)
        return "ffmpeg failed: " + run.output;
    std::ifstream in(raw, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An odd trailing byte is dropped, and each sample is rebuilt little-endian from its pair.
    samples.resize(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
    return "";
}
