// Feeds arbitrary bytes to the reader of vector drawing files as a drawing
// level opens one: the file header (signature, version, kind), the version
// check, then the tagged drawing, read with the level's palette list as the
// context so that stored colours are recovered into it. The regions of what
// loads are built and measured, so damaged geometry reaches the stroke
// graph too. Anything but a DB_Exception (or a crash, leak or overflow) is a
// finding.

#include "Archive/CFileIO.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Color/CM_PaletteList.h"
#include "Files/CMemFile.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <fcntl.h>

#include <cstdint>

namespace {

// The versions a drawing file may carry.
bool IsReadableVersion(int32_t version)
{
    return version == 31 || version == 30 || version == 27 || version == 25;
}

void Exercise(GR_Layer& layer)
{
    layer.GetFullBounds();
    layer.GetContourCount();
    layer.FindContourAt(GR_Point2d(0.5, 0.5));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (Graphics_RegisterPersistentTypes(), true);
    (void)registered;

    auto* file = new CMemFile(0);
    file->SetBytes(data, static_cast<uint32_t>(size), 0);
    file->Open(O_RDONLY);
    DB_Archive archive(file, DB_Archive::kModeFile);
    // A level's list holds the default palette; it is made once (its
    // localized names are slow to look up) and copied for every input.
    static const CM_PaletteList* const prototype = [] {
        auto* list = new CM_PaletteList();
        list->CreateDefaultPalette();
        return list;
    }();
    CM_PaletteList palettes;
    palettes.AddPaletteCopy(*prototype->GetPalette(0));
    archive.SetContext(&palettes);
    try {
        if (!CFileIO::ReadHeader(archive, CFileIO::kKindGraphicObject) || !IsReadableVersion(archive.GetVersion()))
            return 0;
        GR_VectorDrawingObj drawing;
        archive.ReadObject(&drawing);
        for (uint32_t i = 0; i < drawing.GetLayerCount(); ++i)
            Exercise(*drawing.GetLayer(i));
        drawing.GetBounds();
    } catch (const DB_Exception&) {
    }
    return 0;
}
