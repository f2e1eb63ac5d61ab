// Reads arbitrary bytes as the project archive of an opened project: the
// program's stored classes registered as at start-up, the file header
// (signature, version, kind), the version check, then the animation set.
// Reading must end in success or DB_Exception; what was read is walked cell
// by cell and must save again.

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/CFileIO.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Cells/AS_CellIterator.h"
#include "Composition/AS_CompositionOrder.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Files/CMemFile.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Storage/CAnimationSetFileIO.h"

#include <fcntl.h>

#include <cstddef>
#include <cstdint>

namespace {

void RegisterAsTheProgramDoes()
{
    Foundation_RegisterPersistentTypes();
    Bitmaps_RegisterPersistentTypes();
    Graphics_RegisterPersistentTypes();
    DragDrop_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();
}

void Exercise(CAnimationSetObj& set)
{
    for (int32_t s = 0; s < set.GetSceneCount(); ++s) {
        CDopeSheetObj* scene = set.GetSceneAt(s);
        AS_CellIterator cells(scene, scene->GetDSCompositionOrder());
        while (cells.NextFrame() || cells.NextColumn())
            (void)cells.GetLevelName();
        (void)scene->MakeUniqueLevelName("Drawing");
    }
    if (set.GetSceneCount() > 1)
        set.MoveScene(0, set.GetSceneCount());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (RegisterAsTheProgramDoes(), true);
    (void)registered;

    auto* file = new CMemFile(0);
    file->SetBytes(data, static_cast<uint32_t>(size), 0);
    file->Open(O_RDONLY);
    DB_Archive archive(file, DB_Archive::kModeFile);
    try {
        if (!CFileIO::ReadHeader(archive, CFileIO::kKindAnimationSet) ||
            !CAnimationSetFileIO::IsReadableVersion(archive.GetVersion()))
            return 0;
        CAnimationSetObj set;
        set.Load(archive);
        Exercise(set);
        DB_Archive out(new CMemFile(), DB_Archive::kModeFile);
        set.Save(out);
    } catch (const DB_Exception&) {
    }
    return 0;
}
