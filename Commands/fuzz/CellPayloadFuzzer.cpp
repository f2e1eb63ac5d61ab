// Reads copied cells as they come off the general pasteboard and pastes them
// into a small scene. Bytes from any program must paste or be refused whole;
// never a crash or a leak.

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Clipboard/DC_CellRangeIO.h"
#include "Composition/AS_CompositionOrder.h"
#include "CopyPaste/DC_PasteCommand.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        Graphics_RegisterPersistentTypes();
        DragDrop_RegisterPersistentTypes();
        AnimationSet_RegisterPersistentTypes();
        return true;
    }();
    (void)registered;
    std::vector<uint8_t> bytes(data, data + size);
    DC_CellRangePayload payload;
    if (!DC_ParseCellRangePayload(bytes, payload))
        return 0;

    CAnimationSetObj set;
    auto scene = std::make_unique<CDopeSheetObj>();
    const int32_t sceneId = set.NewSceneId();
    scene->Init(sceneId, "Fuzz", set.GetPaletteList());
    CDopeSheetObj* raw = scene.get();
    set.AddScene(scene.release(), -1);
    AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel("Pencil", raw->NewLevelId());
    raw->AddLevel(level);
    level->SetCellDrawing("1", 0);

    AS_DopeSheetCellIterator cells(raw, raw->GetDSCompositionOrder());
    DS_CellRange options;
    options.mode = 2;
    DC_PasteCommand paste(&set, 0, bytes, cells, 0, options, 0, sceneId);
    if (std::unique_ptr<UT_Command> undo = paste.Execute())
        undo->Execute();
    return 0;
}
