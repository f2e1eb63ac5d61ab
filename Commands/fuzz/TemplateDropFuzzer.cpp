// Drops arbitrary bytes, as a template file dragged from the library or from
// outside, onto the exposure sheet of a small project, into new columns or
// (where the columns take the template's levels) over the existing ones;
// then undoes and redoes the drop. The payload names stored classes of its
// own choosing and claims runs and counts of its own: the drop must place
// the levels or be refused whole, never crash, leak, allocate beyond what a
// scene holds, or leave a level longer than a scene's last frame.
//
// The first byte picks the drop: bit 0 new columns, bit 1 overwrite, bits 2
// and 3 the column, the rest the frame; the template's bytes follow.

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Cells/AS_CellIterator.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Drop/DD_FileDragAdapter.h"
#include "Drop/DD_SceneLevelTags.h"
#include "Drop/DS_CellRange.h"
#include "Files/DD_DragFile.h"
#include "Files/DD_DragFileDescriptorKinds.h"
#include "Files/TB_TemplateDropReader.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/DD_DragLevelDescriptorList.h"
#include "Payload/DD_DragLevelList.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Store/DD_DragDataStore.h"
#include "Tags/DD_LevelTagMatching.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include <sanitizer/allocator_interface.h>

namespace {

// The largest single allocation while one drop runs: a scene of the most
// frames holds a few hundred kilobytes of cells.
constexpr size_t kTemplateDropAllocationLimit = size_t(64) << 20;
bool g_templateDropWatching = false;

void TemplateDropWatch(const volatile void*, size_t size)
{
    if (g_templateDropWatching && size > kTemplateDropAllocationLimit)
        __builtin_trap();
}

void TemplateDropIgnoreFree(const volatile void*) {}

// The template's levels as the exposure sheet's drop handler sees them, to
// ask whether the existing columns take them.
std::string TemplateDropTags(const uint8_t* bytes, size_t size)
{
    auto* copy = new uint8_t[size ? size : 1];
    if (size)
        std::memcpy(copy, bytes, size);
    DD_DragDataStore store(copy, static_cast<uint32_t>(size));
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
    std::unique_ptr<DD_DragLevelList> levels;
    try {
        if (TB_ReadDroppedTemplate(store.GetArchive(), descriptors, levels) && descriptors)
            return descriptors->GetTags();
    } catch (...) {
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        Graphics_RegisterPersistentTypes();
        DragDrop_RegisterPersistentTypes();
        AnimationSet_RegisterPersistentTypes();
        DD_SetTemplateReader(TB_ReadDroppedTemplate);
        // Refusals are told; nobody reads them here.
        MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; });
        __sanitizer_install_malloc_and_free_hooks(TemplateDropWatch, TemplateDropIgnoreFree);
        return true;
    }();
    (void)registered;
    if (size < 1)
        return 0;
    const bool newColumns = data[0] & 1;
    const int column = (data[0] >> 2) & 3;
    const int frame = (data[0] >> 4) * 3;
    DS_CellRange result(1, 0, 0);
    result.mode = (data[0] & 2) ? 2 : 1;
    ++data;
    --size;

    CAnimationSetObj set;
    auto owned = std::make_unique<CDopeSheetObj>();
    owned->Init(set.NewSceneId(), "Fuzz", set.GetPaletteList());
    CDopeSheetObj* scene = owned.get();
    set.AddScene(owned.release(), -1);
    set.SetCurrentScene(scene);
    AS_VectorGraphicLevelObj* pencil = AS_CreateVectorLevel("Pencil", scene->NewLevelId());
    scene->AddLevel(pencil);
    pencil->SetCellDrawing("1", 0);
    scene->AddLevel(AS_CreateMediaLinkLevel(UT_String("Clips"), scene->NewLevelId()));
    scene->AddLevel(AS_CreateVectorLevel("Ink", scene->NewLevelId()));
    AS_CompositionOrder* order = scene->GetDSCompositionOrder();

    if (!newColumns) {
        AS_CellIterator sheet(scene, order);
        if (!DD_MatchLevelTag(result, false, TemplateDropTags(data, size), DD_GetLevelTags(sheet), column, frame))
            return 0;
    }
    auto* bytes = new uint8_t[size ? size : 1];
    if (size)
        std::memcpy(bytes, data, size);
    g_templateDropWatching = true;
    {
        DD_FileDragAdapter adapter(new DD_DragFile(UT_String("/library/dropped.zvx"), bytes,
                                                   static_cast<uint32_t>(size), true),
                                   new DD_DragTemplateFileDescriptor(), 31);
        adapter.DropOnCells(scene, order, nullptr, &result, newColumns, column, frame, false, &set);
    }
    for (int32_t i = 0; i < scene->GetLevelCount(); ++i)
        if (!scene->IsLevelRemoved(i) && scene->GetLevelAtEntry(i)->GetLength() > CDopeSheetObj::kMaxFrameCount)
            __builtin_trap();
    UT_UndoRedoManager* history = set.GetCommandHistory();
    while (history->Undo()) {
    }
    while (history->Redo()) {
    }
    g_templateDropWatching = false;
    return 0;
}
