#include <cstddef>
#include <cstdint>
#include <vector>

#include "Movie/flaAdpcm.h"

// Coded sound of any content: the first byte chooses stereo and a code size
// (0: the data's own), the next two the frames asked for; the rest is the
// coded data, as an imported movie gives it. The decoder stops where the
// data ends and writes no more than the frames it reports.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const bool stereo = data[0] & 1;
    const int bits = (data[0] >> 1) % 6 == 1 ? 0 : (data[0] >> 1) % 6;
    const std::uint32_t frames = std::uint32_t(data[1] | data[2] << 8) * 4;
    const std::vector<std::uint8_t> coded(data + 3, data + size);
    const std::size_t channels = stereo ? 2 : 1;
    std::vector<std::uint8_t> out(std::size_t(frames) * channels * 2);
    flaAdpcm coder;
    coder.Init(stereo, bits);
    const std::uint32_t done = coder.Decompress(coded.data(), coded.size(), out.data(), frames);
    if (done > frames || (bits == 0 && done > flaAdpcm::MaxFramesIn(coded.data(), coded.size(), stereo)))
        __builtin_trap();
    return 0;
}
