// Feeds arbitrary bytes to the stored forms of the colour model: the first
// byte picks the form and the archive version (31 or 25), the rest is the
// body. Anything but a DB_Exception (or a crash, leak or overflow) is a
// finding. Loaded lists are also used a little, the way a document would.

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_Color.h"
#include "ColorCommands/CUI_RecoverColors.h"
#include "Files/CMemFile.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Pen/CPenStyle.h"
#include "Pen/CPenStyleList.h"

#include <fcntl.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<CPersistentObjBase> MakeForm(uint8_t selector)
{
    switch (selector % 7) {
    case 0: return std::make_unique<CM_Color>();
    case 1: return std::make_unique<GR_Color>();
    case 2: return std::make_unique<CM_Palette>();
    case 3: return std::make_unique<CM_PaletteList>();
    case 4: return std::make_unique<CPenStyle>();
    case 5: return std::make_unique<CPenStyleList>();
    default: return std::make_unique<CUI_RecoverColors>();
    }
}

void Exercise(CPersistentObjBase& object)
{
    if (auto* list = dynamic_cast<CM_PaletteList*>(&object)) {
        for (size_t p = 0; p < list->GetPaletteCount(); ++p) {
            CM_Palette* palette = list->GetPalette(p);
            for (uint32_t f = 0; f < palette->GetFlavours().size(); ++f)
                palette->SetCurrentFlavour(f);
            for (size_t c = 0; c < palette->GetColorCount(); ++c)
                if (const CM_Color* color = palette->GetColorAt(c))
                    (void)color->GetColorAt(0.5);
        }
    } else if (auto* color = dynamic_cast<CM_Color*>(&object)) {
        (void)color->GetColorAt(0.25);
        color->AddMarker(CM_GradientData(0.5, CM_RGBA()));
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (Graphics_RegisterPersistentTypes(), true);
    (void)registered;
    if (size < 1)
        return 0;
    const uint8_t selector = data[0];
    auto bytes = std::make_shared<std::vector<uint8_t>>(data + 1, data + size);
    auto* file = new CMemFile(bytes, 0);
    file->Open(O_RDONLY);
    DB_Archive archive(file, DB_Archive::kModeTransfer);
    archive.SetVersion(selector & 0x80 ? 25 : 31);
    std::unique_ptr<CPersistentObjBase> object = MakeForm(selector & 0x7F);
    try {
        object->Load(archive);
        Exercise(*object);
    } catch (const DB_Exception&) {
    }
    return 0;
}
