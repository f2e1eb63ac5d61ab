// Feeds arbitrary bytes to the reader of drawing objects on the clipboard,
// with a document's palette list as the archive's context, and recovers the
// colours of what it accepted as a paste would. Anything but a DB_Exception
// (or a crash, leak or overflow) is a finding; an accepted payload must hold
// only paths the drawing code can walk.

#include "EditCommands/DT_ClipboardForm.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Color/CM_PaletteList.h"
#include "Files/CMemFile.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Vector/GR_StrokeData.h"

#include <fcntl.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (Graphics_RegisterPersistentTypes(), true);
    (void)registered;
    auto bytes = std::make_shared<std::vector<uint8_t>>(data, data + size);
    auto* file = new CMemFile(bytes, 0);
    file->Open(O_RDONLY);
    DB_Archive archive(file, DB_Archive::kModeTransfer);
    CM_PaletteList palettes;
    archive.SetContext(&palettes);
    DT_ClipboardForm form;
    try {
        if (form.Read(archive)) {
            for (auto& [number, group] : form.GetGroups())
                for (auto& stroke : group)
                    if (!DT_ClipboardForm::IsWellFormed(*stroke))
                        std::abort();
            form.RecoverColors(archive.GetContext());
        }
    } catch (const DB_Exception&) {
    }
    return 0;
}
