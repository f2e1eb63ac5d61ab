// Feeds arbitrary bytes, as a wave-overview file that came with a project or
// a template, to the sound file's overview reader: a file that is not a
// well-formed overview counts as stale and gives nothing; one that is gives
// no more bytes than the file holds. A crash, a read outside the file, or
// an allocation beyond the file's size is a finding.

#include "Interface/MessagePanel.h"
#include "MMX_SoundFile.h"
#include "MMX_WaveOverviewFile.h"
#include "ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// A short stereo sound whose overview file the input stands for.
std::unique_ptr<MMX_SoundFile> WaveOverviewFuzzSound(const std::filesystem::path& folder)
{
    std::string bytes = "RIFF";
    auto put = [&bytes](uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bytes.push_back(char((value >> (8 * i)) & 0xff));
    };
    const uint32_t frames = 441;
    put(36 + frames * 4, 4);
    bytes += "WAVEfmt ";
    put(16, 4), put(1, 2), put(2, 2), put(11025, 4), put(11025 * 4, 4), put(4, 2), put(16, 2);
    bytes += "data";
    put(frames * 4, 4);
    for (uint32_t i = 0; i < frames * 2; ++i)
        put(i * 97, 2);
    const std::filesystem::path sound = folder / "sound.wav";
    std::ofstream(sound, std::ios::binary | std::ios::trunc) << bytes;
    int error = 0;
    return MMX_SoundFile::Create(UT_String(sound.c_str()), UT_String((folder / "sound.wff").c_str()), error, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFolder folder;
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET),
                               MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; }), true);
    (void)quiet;
    static const std::unique_ptr<MMX_SoundFile> sound = WaveOverviewFuzzSound(folder.Path());
    if (!sound) {
        std::fprintf(stderr, "overview fuzzer: the sound did not open\n");
        std::abort();
    }
    const std::filesystem::path file = std::filesystem::path(folder.Path()) / "sound.wff";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    if (const auto contents = MMX_WaveOverviewFile::Read(UT_String(file.c_str()))) {
        if (contents->overview.empty() || contents->overview.size() > size) {
            std::fprintf(stderr, "overview fuzzer: %zu overview bytes from a file of %zu\n", contents->overview.size(),
                         size);
            std::abort();
        }
    }
    const bool valid = sound->IsWaveFileValid();
    const std::vector<int8_t> overview = sound->GetWaveData();
    if (overview.size() > size || (valid && overview.empty())) {
        std::fprintf(stderr, "overview fuzzer: %zu bytes from a file of %zu (valid %d)\n", overview.size(), size, valid);
        std::abort();
    }
    return 0;
}
