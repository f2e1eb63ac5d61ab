#include <cstddef>
#include <cstdint>

#include "Movie/flaBitmap.h"
#include "Movie/flaLosslessBitmap.h"
#include "Movie/flaSound.h"
#include "Movie/flaSoundInfo.h"
#include "Records/flaReader.h"

// A bitmap or sound tag of any content: the first byte is the tag code, the
// rest its body, as a movie from anywhere gives it. Each record is read or
// refused; a record read holds no more data than its tag (a sound's silence
// up to its stated length aside).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int code = data[0];
    flaReader reader;
    reader.SetBuffer(data + 1, std::uint32_t(size - 1));
    const std::size_t body = size - 1;
    bool read = false;
    std::size_t taken = 0;
    switch (code % 8) {
    case 0: {
        flaBitmap bitmap;
        read = bitmap.Read(reader);
        taken = bitmap.GetDataLength();
        break;
    }
    case 1: {
        flaLosslessBitmap bitmap;
        read = bitmap.Read(reader);
        taken = bitmap.GetDataLength();
        break;
    }
    case 2: {
        flaSoundInfo info;
        read = info.Read(reader);
        if (info.GetEnvelopeCount() > flaSoundInfo::kMaxEnvelopePoints)
            __builtin_trap();
        break;
    }
    case 3: {
        flaSound sound;
        read = sound.ReadDefinition(reader);
        taken = sound.GetDataLength();
        if (taken > body && taken > flaSound::kMaxPaddedBytes)
            __builtin_trap();
        taken = 0;
        break;
    }
    default: {
        flaSound sound;
        read = sound.ReadStreamHead(reader);
        // Blocks of every frame follow in the same body.
        for (int frame = 0; read && frame < 4; ++frame) {
            read = sound.ReadStreamBlock(reader, frame);
            reader.SetBuffer(data + 1, std::uint32_t(size - 1));
        }
        for (const auto& block : sound.BlockMap())
            if (block.second.data.size() > body)
                __builtin_trap();
        break;
    }
    }
    if (taken > body || reader.GetPosition() > body)
        __builtin_trap();
    (void)read;
    return 0;
}
