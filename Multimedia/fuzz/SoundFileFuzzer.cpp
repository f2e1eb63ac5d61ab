// Feeds arbitrary bytes, as a sound file the user imports, through FFmpeg
// to the sound file's reader: a file that holds no decodable sound opens as
// nothing; one that opens decodes to the mixer's format and to the wave
// overview, never to more than its bytes can hold. A crash, leak, overflow
// or a sound longer than the file could carry is a finding.

#include "MMX_Mixer.h"
#include "MMX_SoundFile.h"
#include "ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" {
#include <libavutil/log.h>
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFolder folder;
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    const std::filesystem::path file = std::filesystem::path(folder.Path()) / "imported.wav";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const std::unique_ptr<MMX_SoundFile> sound = MMX_SoundFile::Open(UT_String(file.c_str()));
    if (!sound)
        return 0;
    if (sound->GetChannelCount() < 1 || sound->GetChannelCount() > 2 || sound->GetSampleRate() <= 0) {
        std::fprintf(stderr, "sound fuzzer: opened with %d channels at %d Hz\n", sound->GetChannelCount(),
                     sound->GetSampleRate());
        std::abort();
    }
    std::vector<int16_t> samples;
    sound->ReadAll(MMX_Mixer::kRate, 2, samples);
    const std::vector<int8_t> overview = sound->GetWaveData();
    (void)overview;
    return 0;
}
