// Feeds arbitrary bytes to the reader of a drawing selection's stored form
// (what the clipboard and the manipulators' copies carry) over a drawing of
// two layers: a painted square and lines. A form that does not read must
// throw the archive's error and leave the selection as it was; one that
// reads must select only strokes of the drawing, and write a form that
// reads again. Anything else (a crash, leak or overflow) is a finding.

#include "support/DrawingSelectionTestSupport.h"

#include "Archive/DB_Exception.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The tests' document, built once: loading a form only reads the drawing.
class DrawingSelectionFormFuzzerDocument : public DT_SelectionFixture {
public:
    DrawingSelectionFormFuzzerDocument()
    {
        SetUp();
        const uint64_t pens[4] = {5, 6, 7, 8};
        AddLayer(Square(0, 0, pens, 9));
        AddLayer({DT_TestLine(-5, 3, 15, 3), DT_TestLine(2, -4, 2, 14), DT_TestPolyline({{20, 0}, {25, 5}, {30, 0}})});
        // The stroke every input starts selected, to see that a refused
        // form leaves it.
        keep = StrokeThrough(5, 0);
        if (keep)
            keptLine = std::make_unique<GR_StyledStrokeData>(keep, 0);
        if (!keep) {
            std::fprintf(stderr, "drawing selection fuzzer: the seeded drawing has no stroke at (5, 0)\n");
            std::abort();
        }
    }
    void TestBody() override {}

    GR_VectorStroke* keep = nullptr;
    std::unique_ptr<GR_StyledStrokeData> keptLine;
};

void DrawingSelectionFormFuzzerFail(const char* what)
{
    std::fprintf(stderr, "drawing selection fuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DrawingSelectionFormFuzzerDocument* document = new DrawingSelectionFormFuzzerDocument;
    DrawingSelectionFormFuzzerDocument& d = *document;
    DT_DrawingSelection selection;
    if (!selection.Add(&d.Access(), d.keptLine.get()))
        DrawingSelectionFormFuzzerFail("the kept stroke cannot be selected");
    const size_t before = selection.GetStrokes().size();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        if (!d.LoadBytes(selection, bytes, &d.context))
            DrawingSelectionFormFuzzerFail("the current drawing is no vector drawing");
    } catch (const DB_Exception&) {
        if (selection.GetStrokes().size() != before || selection.GetStrokes().begin()->stroke != d.keep)
            DrawingSelectionFormFuzzerFail("a refused form changed the selection");
        return 0;
    }
    for (const auto& entry : selection.GetStrokes()) {
        bool inDrawing = false;
        for (size_t i = 0; i < d.drawing->GetLayerCount(); ++i)
            inDrawing = inDrawing || d.drawing->GetLayer(uint32_t(i)) == entry.layer;
        if (!inDrawing)
            DrawingSelectionFormFuzzerFail("a selected stroke is not in the drawing");
    }
    bool wrote = false;
    const std::string again = d.SaveBytes(selection, &wrote);
    DT_DrawingSelection reread;
    try {
        d.LoadBytes(reread, again, &d.context);
    } catch (const DB_Exception&) {
        DrawingSelectionFormFuzzerFail("a written form does not read back");
    }
    if (reread.GetStrokes().size() < selection.GetStrokes().size())
        DrawingSelectionFormFuzzerFail("a written form reads back fewer strokes");
    return 0;
}
