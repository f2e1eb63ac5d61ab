// Reads sound levels, media-link levels, media objects and cell payloads from arbitrary
// bytes. The first byte picks what is read and the archive's mode; reading
// must end in success or DB_Exception. No sound file opens: the probe
// refuses every file, so that only the parsing is exercised.

#include "tests/support/LevelTestSupport.h"
#include "tests/support/MediaTestSupport.h"

#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Project/AS_MediaManager.h"
#include "MMX_SoundEngine.h"
#include "MMX_SoundProbe.h"
#include "Store/DD_DragDataStore.h"

#include <cstddef>
#include <cstdint>

namespace {

// Every duration query gets no value, whatever path it names.
class RefusingSoundProbe : public MMX_SoundProbe {
public:
    std::optional<double> GetDuration(const UT_String&) override { return std::nullopt; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The probe is static because its address is handed to the engine singleton once and must stay
    // valid for every later input.
    static RefusingSoundProbe probe;
    static const bool registered =
        (RegisterFixtures(), RegisterMediaFixtures(), MMX_SoundEngine::GetInstance().SetProbe(&probe), true);
    (void)registered;
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    const Bytes bytes(data + 1, data + size);
    try {
        // Bits 0–1 choose the case: 0 pastes into a sound level, 1 loads a media object, 2 works
        // on a media-link level, and 3 loads a sound level. Bits 2 and 3 vary each case. For
        // example, 0x0E gives case 2 with bit 2 set, so it pastes, and bit 3 set, so it passes 1
        // and deletes with true.
        switch (selector & 3) {
        case 0: {
            // The store reads from a heap copy of the payload, allocated one byte longer than the
            // size it is given.
            auto* copy = new uint8_t[bytes.size() + 1];
            std::copy(bytes.begin(), bytes.end(), copy);
            DD_DragDataStore store(copy, static_cast<uint32_t>(bytes.size()));
            // The level is built in code, not read, so only the pasted bytes come from the input.
            std::unique_ptr<AS_SoundLevel> level(AS_CreateSoundLevel(UT_String("F"), 1, 12));
            level->PasteCells(0, 8, &store, false, (selector & 4) ? 1 : 2, nullptr);
            break;
        }
        case 1: {
            AS_MediaObj media;
            media.Load(*ArchiveOver(bytes));
            (void)media.GetAbsolutePath();
            break;
        }
        case 2: {
            AS_MediaManager manager;
            std::unique_ptr<AS_MediaLinkLevelObj> level(AS_CreateMediaLinkLevel(UT_String("F"), 1));
            level->SetMediaManager(&manager);
            if (selector & 4) {
                auto* copy = new uint8_t[bytes.size() + 1];
                std::copy(bytes.begin(), bytes.end(), copy);
                DD_DragDataStore store(copy, static_cast<uint32_t>(bytes.size()));
                level->PasteCells(3, 8, &store, false, (selector & 8) ? 1 : 2, nullptr);
            } else {
                level->Load(*ArchiveOver(bytes));
            }
            // The edits and the label lookup run on the level whether it came from a paste or a
            // load.
            level->DeleteCells(2, 5, (selector & 8) != 0);
            level->InsertCells(4, true, 3, false);
            UT_String label;
            level->GetRunLabelAt(5, label);
            break;
        }
        default: {
            // Bit 2 also switches this case between transfer and file mode at the current version.
            const int32_t mode = (selector & 4) ? DB_Archive::kModeTransfer : DB_Archive::kModeFile;
            AS_SoundLevel level;
            level.Load(*ArchiveOver(bytes, DB_Archive::kCurrentVersion, mode));
            (void)level.GetExposedSpan();
            level.DeleteCells(0, 4);
            break;
        }
        }
    } catch (const DB_Exception&) {
    }
    return 0;
}
