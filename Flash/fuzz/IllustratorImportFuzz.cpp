// Arbitrary bytes as an Illustrator file, imported into the drawing tools'
// test project: the header check, the section search, the scanner, the
// grammar and the gradient reading all see them. The first byte chooses
// whether the rest is the whole file or the body of a layer in a file whose
// header and setup are sound (so that the grammar is reached at once). An
// import either lands whole (and one undo takes it away again) or leaves the
// palettes and the history as they were; anything else is a finding.

#include "DrawToolTestSupport.h"

#include "IllustratorImport/IM_IllustratorAi.h"

#include "Color/CM_PaletteList.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Interface/MessagePanel.h"
#include "Manager/DT_DrawingToolManager.h"
#include "Manager/DT_ToolFactory.h"
#include "ScratchFolder.h"
#include "Tools/DT_StandardToolFactory.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

class IllustratorImportFuzzDocument : public DT_DocumentFixture
{
public:
    IllustratorImportFuzzDocument()
    {
        SetUp();
        MessagePanel_SetPresenter([](const MessagePanelRequest&) { return 1; });
        DT_SetToolFactory(&factory);
        DT_DrawingToolManager::Acquire();
        AS_GetCurrentCell().SetCell(3, 0);
    }
    void TestBody() override {}

    DT_StandardToolFactory factory;
    ScratchFolder folder;
};

void IllustratorImportFuzzFail(const char* what)
{
    std::fprintf(stderr, "Illustrator import fuzzer: %s\n", what);
    std::abort();
}

const char kIllustratorImportFuzzHead[] = "%!PS-Adobe-3.0\n%%Creator: Adobe Illustrator(R) 8.0\n%%BeginSetup\n"
                                          "%AI5_BeginGradient: (G)\n(G) 0 2 Bd\n[\n0 0 0 1 1 50 0 Bs\n"
                                          "0 0 0 0 0.5 0.25 1 2 50 100 Bs\nBD\n%AI5_EndGradient\n%%EndSetup\n"
                                          "%AI5_BeginLayer\n0 1 0 1 0 0 0 0 -1 -1 -1 Lb\n";
const char kIllustratorImportFuzzTail[] = "\nLB\n%AI5_EndLayer--\n%%PageTrailer\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static IllustratorImportFuzzDocument* document = new IllustratorImportFuzzDocument;
    IllustratorImportFuzzDocument& d = *document;
    if (size < 1)
        return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1)
        text = kIllustratorImportFuzzHead + text + kIllustratorImportFuzzTail;
    const std::string path = d.folder.WriteFile("fuzz.ai", text);

    CM_PaletteList& palettes = *d.set.GetPaletteList();
    UT_UndoRedoManager& history = d.History();
    const size_t paletteCount = palettes.GetPaletteCount();
    const size_t undoCount = history.GetUndoCount();
    const bool hadDrawing = d.ink->GetDrawingAt(3) != nullptr;
    bool imported = false;
    {
        IM_IllustratorAi importer(path, &palettes, &history);
        if (importer.GetStatus() != 1)
            IllustratorImportFuzzFail("a file that is there was refused at construction");
        importer.Import();
        imported = importer.HasImported();
    }
    if (!imported) {
        if (palettes.GetPaletteCount() != paletteCount || history.GetUndoCount() != undoCount)
            IllustratorImportFuzzFail("a failed import left a palette or an undo step");
        if ((d.ink->GetDrawingAt(3) != nullptr) != hadDrawing)
            IllustratorImportFuzzFail("a failed import made a drawing");
        return 0;
    }
    if (palettes.GetPaletteCount() != paletteCount + 1 || history.GetUndoCount() != undoCount + 1)
        IllustratorImportFuzzFail("an import is not one step with one palette");
    if (!history.Undo())
        IllustratorImportFuzzFail("the import's step does not undo");
    history.ClearRedo();
    if (palettes.GetPaletteCount() != paletteCount || (d.ink->GetDrawingAt(3) != nullptr) != hadDrawing)
        IllustratorImportFuzzFail("undo left something of the import");
    return 0;
}
