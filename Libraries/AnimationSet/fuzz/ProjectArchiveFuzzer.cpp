// Reads a project's animation set, or one scene, from arbitrary bytes; the
// first byte picks which and the archive's version. Reading must end in
// success or DB_Exception, and what was read must save again.

#include "tests/support/SceneTestSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FixtureLevelServices* services = new FixtureLevelServices();
    (void)services;
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    static const int32_t versions[] = {DB_Archive::kCurrentVersion, 28, 27, 25};
    const int32_t version = versions[selector & 3];
    auto archive = ArchiveOver(Bytes(data + 1, data + size), version);
    try {
        auto out = NewArchive();
        if (selector & 4) {
            auto scene = DB_ReadNewObjectOf<CDopeSheetObj>(*archive);
            AS_CellIterator cells(scene.get(), scene->GetDSCompositionOrder());
            while (cells.NextFrame() || cells.NextColumn())
                (void)cells.GetLevelName();
            (void)scene->MakeUniqueLevelName("Drawing");
            out->WriteObject(scene.get());
        } else {
            CAnimationSetObj set;
            set.Load(*archive);
            if (set.GetSceneCount() > 1)
                set.MoveScene(0, set.GetSceneCount());
            set.Save(*out);
        }
    } catch (const DB_Exception&) {
    }
    return 0;
}
