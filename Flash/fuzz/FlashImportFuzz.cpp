// Any bytes as a movie imported whole into a project in memory: refused
// with the project, its palettes and its history as they were, or imported
// as one step that one undo takes away again. Anything else is a finding.

#include "MovieImport/FL_FlashImport.h"

#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Interface/MessagePanel.h"
#include "Movie/flaMovie.h"
#include "Project/CAnimationSetObj.h"
#include "Records/flaReader.h"
#include "Scene/CDopeSheetObj.h"
#include "AnimationSet_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A new project for every input: a scene keeps its removed levels until it
// is saved, so one project would grow with every import undone.
struct FlashImportFuzzProject {
    CAnimationSetObj set;
    FlashImportFuzzProject()
    {
        static const bool registered = [] {
            Graphics_RegisterPersistentTypes();
            AnimationSet_RegisterPersistentTypes();
            MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; });
            return true;
        }();
        (void)registered;
        set.InitNewSet();
        CAnimationSetObj::SetCurrent(&set);
    }
    ~FlashImportFuzzProject() { CAnimationSetObj::SetCurrent(nullptr); }
};

void FlashImportFuzzFail(const char* what)
{
    std::fprintf(stderr, "Flash import fuzzer: %s\n", what);
    std::abort();
}

int FlashImportFuzzLevels(const CDopeSheetObj& scene)
{
    int count = 0;
    for (int i = 0; i < scene.GetLevelCount(); ++i)
        count += !scene.IsLevelRemoved(i);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FlashImportFuzzProject project;
    CAnimationSetObj& set = project.set;
    UT_UndoRedoManager& history = *set.GetCommandHistory();
    CDopeSheetObj& scene = *set.GetCurrentScene();

    flaReader reader;
    flaMovie movie(&reader, nullptr, nullptr);
    const bool read = movie.ReadBuffer(data, size, false, false);
    const size_t palettes = set.GetPaletteList()->GetPaletteCount();
    const size_t steps = history.GetUndoCount();
    const int levels = FlashImportFuzzLevels(scene);

    FL_FlashImport command(UT_String("/fuzz/movie.swf"), UT_String("fuzz.swf"), &set, nullptr);
    if (read)
        command.SetMovie(&movie);
    // A movie that was not read goes through the refusal of a missing file.
    if (!history.Execute(command, "Import Flash movie")) {
        if (history.GetUndoCount() != steps || set.GetPaletteList()->GetPaletteCount() != palettes ||
            FlashImportFuzzLevels(scene) != levels)
            FlashImportFuzzFail("a refused import changed the project or its history");
        return 0;
    }
    if (!read)
        FlashImportFuzzFail("a movie that was not read was imported");
    if (!history.Undo())
        FlashImportFuzzFail("the import left nothing to undo");
    if (set.GetPaletteList()->GetPaletteCount() != palettes || FlashImportFuzzLevels(scene) != levels)
        FlashImportFuzzFail("undo left some of the import behind");
    return 0;
}
