// Feeds arbitrary bytes to the loaders of vector drawings and layers: the
// first byte picks the format version and what is read, the rest is the
// body. The regions of what loads are built and measured, so damaged
// geometry reaches the stroke graph too. Anything but a DB_Exception (or a
// crash, leak or overflow) is a finding.

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Files/CMemFile.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <fcntl.h>

#include <memory>

namespace {

void Exercise(GR_Layer& layer)
{
    layer.GetFullBounds();
    layer.GetContourCount();
    layer.FindContourAt(GR_Point2d(0.5, 0.5));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Graphics_RegisterPersistentTypes();
    if (size < 1)
        return 0;
    static const int32_t kVersions[] = {31, 30, 27, 25, 22, 31, 31, 31};
    const uint8_t selector = data[0];

    auto* file = new CMemFile(0);
    file->SetBytes(data + 1, static_cast<uint32_t>(size - 1), 0);
    file->Open(O_RDONLY);
    DB_Archive archive(file, DB_Archive::kModeTransfer);
    archive.SetVersion(kVersions[selector & 7]);
    try {
        if (selector & 8) {
            GR_Layer layer;
            layer.Load(archive);
            Exercise(layer);
        } else {
            GR_VectorDrawingObj drawing;
            drawing.Load(archive);
            for (uint32_t i = 0; i < drawing.GetLayerCount(); ++i)
                Exercise(*drawing.GetLayer(i));
            drawing.GetBounds();
        }
    } catch (const DB_Exception&) {
    }
    return 0;
}
