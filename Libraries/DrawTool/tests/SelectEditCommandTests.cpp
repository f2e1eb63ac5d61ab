// The select tool's edit commands through the drawing tool manager on a real
// project: layer order after arranging and smoothing, pen-style series as
// undo steps, select all, delete, and the clipboard round trip between two
// drawings.

#include "support/SelectEditTestSupport.h"

#include "Archive/DB_Archive.h"
#include "Clipboard/DC_ClipboardUtils.h"
#include "Files/CMemFile.h"
#include "Interface/MessagePanel.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Fixture helpers on top of DT_SelectEditFixture: they read the vector clipboard back as bytes,
// turn each layer's strokes into comparable records, and drive pen-style records through the
// manager.
class SelectEditCommandTests : public DT_SelectEditFixture {
protected:
    // Returns the clipboard's payload for the vector type as a byte string. When the clipboard
    // holds no data of that type it returns an empty string, so callers can test for emptiness and
    // compare sizes.
    std::string ClipboardBytes()
    {
        const auto bytes = DC_ClipboardUtils_dataForType(DC_ClipboardUtils_vectorType());
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }

    // Per layer, bottom first, the stored record of every stroke, sorted: the
    // content without the order in which the strokes were made.
    static std::vector<std::multiset<std::string>> StrokeRecords(GR_VectorDrawingObj& d)
    {
        std::vector<std::multiset<std::string>> layers;
        for (size_t i = 0; i < d.GetLayerCount(); ++i) {
            GR_Layer* layer = d.GetLayer(uint32_t(i));
            std::multiset<std::string> records;
            for (auto it = layer->StrokesBegin(); it != layer->StrokesEnd(); ++it) {
                CMemFile file(1024);
                {
                    // The archive lives only in this block and detaches from the file before it
                    // ends, so the file outlives it. The file's position after Save is then the
                    // length of the record read back below.
                    DB_Archive archive(&file, DB_Archive::kModeTransfer);
                    (*it)->data.Save(archive);
                    archive.DetachFile();
                }
                // The record is as long as the write position: the string is sized to that, then
                // the file is rewound and read into it.
                std::string bytes(file.GetPosition(), '\0');
                file.SeekToBegin();
                file.Read(bytes.data(), uint32_t(bytes.size()));
                // A multiset keeps duplicates, so two identical strokes in one layer count twice
                // and a lost copy changes the result.
                records.insert(bytes);
            }
            layers.push_back(records);
        }
        return layers;
    }

    // Builds a pen-style record that applies to the selection. In the width test below, inSeries 1
    // keeps one edit open across records, and inSeries 0 with seriesEnd 0 closes the series or
    // stands alone.
    static OB_PenStyleUpdateData PenRecord(int32_t kind, int32_t inSeries, int32_t seriesEnd)
    {
        OB_PenStyleUpdateData data;
        data.kind = kind;
        data.applyToSelection = 1;
        data.inSeries = inSeries;
        data.seriesEnd = seriesEnd;
        return data;
    }

    // PenRecord sets no size or colour, so these are written into the shared current pen before
    // the manager is told. The change stays in that singleton after the call.
    void SendPen(int32_t maxSize, uint64_t colorId, const OB_PenStyleUpdateData& data)
    {
        CPenStyle& pen = GR_PenStyleObservable::Instance().currentPen;
        pen.maxSize = maxSize;
        pen.colorId = colorId;
        manager->OnPenStyleChanged(data);
    }
};

// One arrange scenario: the pens whose strokes are selected, the manager command, the expected
// undo title, and the expected layer order after the command.
struct SelectEditArrangeCase {
    const char* name;
    std::vector<uint64_t> selected;
    std::function<void(DT_DrawingToolManager&)> command;
    const char* undoName;
    const char* order;
};

TEST_F(SelectEditCommandTests, ArrangeMovesTheSelectedObjectsInTheLayerOrderAsOneUndoStep)
{
    // Each space-separated token in an order string is one layer, bottom first, and '+' joins the
    // pens sharing a layer. Moved strokes leave their layers as new layers. For example, "forward"
    // puts 201 from layer 1 just above layer 2 (102+202), and 204 from layer 4 above the top layer
    // 5.
    const std::vector<SelectEditArrangeCase> cases = {
        {"front", {201, 204}, [](DT_DrawingToolManager& m) { m.BringToFront(); }, "Bring to Front",
         "100+200 101 102+202 103+203 104 105+205 201 204"},
        {"back", {201, 204}, [](DT_DrawingToolManager& m) { m.SendToBack(); }, "Send to Back",
         "201 204 100+200 101 102+202 103+203 104 105+205"},
        {"forward", {201, 204}, [](DT_DrawingToolManager& m) { m.BringForward(); }, "Bring Forward",
         "100+200 101 102+202 201 103+203 104 105+205 204"},
        {"backward", {201, 204}, [](DT_DrawingToolManager& m) { m.SendBackward(); }, "Send Backward",
         "201 100+200 101 102+202 204 103+203 104 105+205"},
        // At the ends there is no layer to pass: the copy goes next to its
        // own source.
        {"forward from the top", {205}, [](DT_DrawingToolManager& m) { m.BringForward(); }, "Bring Forward",
         "100+200 101+201 102+202 103+203 104+204 105 205"},
        {"backward from the bottom", {200}, [](DT_DrawingToolManager& m) { m.SendBackward(); }, "Send Backward",
         "200 100 101+201 102+202 103+203 104+204 105+205"},
    };
    BuildMarkedLayers(6);
    // This is the baseline that each case's undo must give back, so all the cases run one after
    // another on the same drawing.
    const std::string before = LayerOrder();
    ASSERT_EQ(before, "100+200 101+201 102+202 103+203 104+204 105+205");
    for (const SelectEditArrangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is read before each case, so the check is that the command added exactly one
        // step, whatever earlier cases left in the history.
        const size_t steps = History().GetUndoCount();
        SelectPens(c.selected);
        c.command(*manager);
        EXPECT_EQ(LayerOrder(), c.order);
        ASSERT_EQ(History().GetUndoCount(), steps + 1);
        EXPECT_EQ(History().GetUndoTitle().str(), c.undoName);
        // The moved objects are the selection now.
        EXPECT_EQ(Selection().GetStrokes().size(), c.selected.size());
        // Undo restores the order so that the next case starts from the same layers.
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(LayerOrder(), before);
    }
}

TEST_F(SelectEditCommandTests, ArrangeDoesNothingWhileLocked)
{
    BuildMarkedLayers(3);
    SelectPens({201});
    Context().SetDrawingLocked(true);
    // The tool's command is called directly with the locked context rather than through the
    // manager; neither the layers nor the history may change.
    Tool()->BringToFront(Context());
    EXPECT_EQ(LayerOrder(), "100+200 101+201 102+202");
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(SelectEditCommandTests, SmoothingPutsEachRefittedCopyDirectlyAboveItsSource)
{
    BuildMarkedLayers(5);
    // A jagged line in layer 3 of pen 300: smoothing refits it into fewer
    // segments.
    std::vector<GR_Point2d> zigzag;
    // Thirteen points 2 units apart, from x 30 to 54, with y alternating 69.75 (even i) and 70.25
    // (odd i): a quarter-unit zigzag.
    for (int i = 0; i <= 12; ++i)
        zigzag.push_back(GR_Point2d(30 + 2 * i, 70 + ((i % 2) ? 0.25 : -0.25)));
    GR_StrokeData jagged = DT_TestPolyline(zigzag);
    // Pen id 300 lets StrokeOfPen find the stroke again after smoothing has replaced it with a
    // copy.
    jagged.lineStyle = GR_LineStyle(3, 300, 1.0);
    AddToLayer(jagged, drawing->GetLayer(3));
    // This anchor count is what the smoothed copy must undercut and what undo must give back.
    const int jaggedAnchors = StrokeOfPen(300)->data.path.AnchorCount();
    SelectPens({201, 300});

    manager->SmoothSelection();

    // 201 leaves layer 1 and its smoothed copy becomes a new layer right above 101. 300 shared
    // layer 3 with 103+203, and its copy sits right above that layer.
    EXPECT_EQ(LayerOrder(), "100+200 101 201 102+202 103+203 300 104+204");
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Smooth Selection");
    ASSERT_NE(StrokeOfPen(300), nullptr);
    EXPECT_LT(StrokeOfPen(300)->data.path.AnchorCount(), jaggedAnchors);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(StrokeOfPen(300)->data.path.AnchorCount(), jaggedAnchors);
}

TEST_F(SelectEditCommandTests, AWidthSeriesIsOneUndoStepAndAColourChangeItsOwn)
{
    // Both lines go into one new layer, with line-style types 4 and 2. The loop below tells them
    // apart by type: type 4 is the line and the other is the boundary.
    AddLayer({DT_TestLine(0, 0, 10, 0, 4), DT_TestLine(0, 20, 10, 20, 2)});
    GR_VectorStroke* line = nullptr;
    GR_VectorStroke* boundary = nullptr;
    for (auto it = drawing->GetLayer(0)->StrokesBegin(); it != drawing->GetLayer(0)->StrokesEnd(); ++it)
        ((*it)->data.lineStyle.GetType() == 4 ? line : boundary) = *it;
    ASSERT_NE(line, nullptr);
    ASSERT_NE(boundary, nullptr);
    const float widthBefore = line->data.lineStyle.GetWidth();
    Selection().Clear();
    GR_StyledStrokeData a(line, 0);
    GR_StyledStrokeData b(boundary, 0);
    ASSERT_TRUE(Selection().Add(&Access(), &a));
    ASSERT_TRUE(Selection().Add(&Access(), &b));
    manager->GetSelection().CacheForClipboard();

    // Gives the width and colour id of the first stroke in layer 0 with the given type, or (-1, 0)
    // when no stroke has that type.
    auto widthOf = [&](uint8_t type) {
        for (auto it = drawing->GetLayer(0)->StrokesBegin(); it != drawing->GetLayer(0)->StrokesEnd(); ++it)
            if ((*it)->data.lineStyle.GetType() == type)
                return std::pair<float, uint64_t>((*it)->data.lineStyle.GetWidth(),
                                                  (*it)->data.lineStyle.GetColorId());
        return std::pair<float, uint64_t>(-1.0f, 0);
    };
    // Between records the view draws a frame, which reads the selection
    // back.
    SendPen(8, 5, PenRecord(0, 1, 0));
    manager->SyncSelection();
    SendPen(10, 5, PenRecord(0, 1, 0));
    manager->SyncSelection();
    EXPECT_TRUE(Tool()->GetEditCommands().IsPenStyleEditOpen());
    // Widths 8 and 10 were sent inside the series; this record with inSeries 0 closes it, so the
    // three changes become one undo step ending at width 12.
    SendPen(12, 5, PenRecord(0, 0, 0));
    EXPECT_FALSE(Tool()->GetEditCommands().IsPenStyleEditOpen());
    EXPECT_EQ(widthOf(4).first, 12.0f);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Set Pen Style");

    // A colour record in the middle of a series closes the open step first.
    manager->SyncSelection();
    SendPen(14, 5, PenRecord(0, 1, 0));
    manager->SyncSelection();
    // Kind 2 is sent here with colour 77, where the width records above used kind 0.
    SendPen(14, 77, PenRecord(2, 0, 0));
    EXPECT_EQ(widthOf(4), (std::pair<float, uint64_t>(14.0f, 77)));
    // The boundary stroke draws no line of its own: left as it was.
    EXPECT_EQ(widthOf(2).second, 5u);
    // There are three steps: the 8-10-12 series, the lone width-14 record closed by the colour
    // record, and the colour change. Undoing them in turn gives back colour 5, then width 12, then
    // the starting width.
    ASSERT_EQ(History().GetUndoCount(), 3u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(widthOf(4), (std::pair<float, uint64_t>(14.0f, 5)));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(widthOf(4).first, 12.0f);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(widthOf(4).first, widthBefore);
}

TEST_F(SelectEditCommandTests, SelectAllThenDeleteEmptiesTheDrawingInOneStep)
{
    BuildMarkedLayers(2);
    const uint64_t black[4] = {7, 7, 7, 7};
    // The square's four edges all use pen 7 and its fill has colour id 42, so after undo it shows
    // as the single token "7".
    AddLayer(DT_SelectionFixture::Square(100, 100, black, 42));
    Selection().Clear();
    manager->SelectAll();
    // The two marked layers hold four strokes and the square adds four edges and one contour,
    // giving 8 strokes and 1 contour.
    EXPECT_EQ(Selection().GetStrokes().size(), 8u);
    EXPECT_EQ(Selection().GetContours().size(), 1u);

    manager->Delete();
    // Layers emptied by the delete go too, so none are left.
    EXPECT_EQ(drawing->GetLayerCount(), 0u);
    EXPECT_TRUE(Selection().IsEmpty());
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Delete Object");
    ASSERT_TRUE(History().Undo());
    // One undo brings back all three layers, square included.
    EXPECT_EQ(LayerOrder(), "100+200 101+201 7");
}

TEST_F(SelectEditCommandTests, SelectAllOnAnEmptyDrawingSelectsNothing)
{
    Selection().Clear();
    manager->SelectAll();
    EXPECT_TRUE(Selection().IsEmpty());
}

TEST_F(SelectEditCommandTests, CopyThenPasteIntoAnotherDrawingGivesTheSameObjectsBack)
{
    const uint64_t pens[4] = {7, 8, 9, 10};
    // Layer 0 holds a square with edge pens 7 to 10 and fill 42; layer 1 holds a single line of
    // pen 11.
    AddLayer(DT_SelectionFixture::Square(0, 0, pens, 42));
    AddLayer({DT_TestPenLine(20, 0, 30, 5, 11)});
    Selection().Clear();
    manager->SelectAll();
    ASSERT_TRUE(manager->Copy());
    const std::string copied = ClipboardBytes();
    ASSERT_FALSE(copied.empty());
    // Copying is no edit and adds no undo step.
    EXPECT_TRUE(History().IsUndoEmpty());

    // The source records are taken now because the drawing pointer is switched to the target
    // below.
    const auto source = StrokeRecords(*drawing);
    GoTo(0, 2);
    // The fixture's drawing now points at chalk's drawing 0, which must start empty, so every
    // layer after the paste comes from the clipboard.
    drawing = DrawingOf(chalk, 0);
    ASSERT_EQ(drawing->GetLayerCount(), 0u);
    ASSERT_TRUE(manager->Paste());
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Paste Object");
    // One new layer per copied layer, in the same order, selected.
    EXPECT_EQ(LayerOrder(), "7+8+9+10 11");
    EXPECT_FALSE(Selection().IsEmpty());
    ASSERT_NE(drawing->GetLayer(0)->FindContourAt(GR_Point2d(5, 5)), nullptr);
    ASSERT_TRUE(drawing->GetLayer(0)->FindContourAt(GR_Point2d(5, 5))->GetFillColor());
    EXPECT_EQ(drawing->GetLayer(0)->FindContourAt(GR_Point2d(5, 5))->GetFillColor()->GetColorId(), 42u);

    // The pasted drawing stores exactly the strokes of the source drawing.
    EXPECT_EQ(StrokeRecords(*drawing), source);
    // Copying the pasted objects writes as many bytes again.
    ASSERT_TRUE(manager->Copy());
    EXPECT_EQ(ClipboardBytes().size(), copied.size());

    ASSERT_TRUE(History().Undo());
    // The paste's single step removes both pasted layers.
    EXPECT_EQ(drawing->GetLayerCount(), 0u);
}

TEST_F(SelectEditCommandTests, PastingIntoAnEmptyCellIsUndoneWithTheDrawingItMade)
{
    AddLayer({DT_TestPenLine(0, 0, 10, 4, 11)});
    Selection().Clear();
    manager->SelectAll();
    ASSERT_TRUE(manager->Copy());
    // Column 2's second frame has no drawing.
    GoTo(1, 2);
    ASSERT_EQ(chalk->GetDrawingAt(1), nullptr);
    // The paste makes the missing drawing and fills it, all as one step titled "Create Drawing";
    // undo takes the drawing away again.
    ASSERT_TRUE(manager->Paste());
    ASSERT_NE(DrawingOf(chalk, 1), nullptr);
    EXPECT_EQ(DrawingOf(chalk, 1)->GetLayerCount(), 1u);
    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Create Drawing");
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(chalk->GetDrawingAt(1), nullptr);
}

TEST_F(SelectEditCommandTests, PasteCentresTheObjectsOnThePointerInsideTheView)
{
    AddLayer({DT_TestPenLine(0, 0, 10, 4, 11)});
    Selection().Clear();
    manager->SelectAll();
    ASSERT_TRUE(manager->Copy());
    view.mouse = POINT{30, -20};
    ASSERT_TRUE(manager->Paste());
    // The pasted line becomes a new layer above the source's, layer 1 of two.
    ASSERT_EQ(drawing->GetLayerCount(), 2u);
    GR_Layer* pasted = drawing->GetLayer(1);
    ASSERT_EQ(pasted->GetStrokeCount(), 1u);
    const GR_Box2d box = (*pasted->StrokesBegin())->GetPointBounds();
    const UT_Point pointer = view.ops.DeviceToWorld(POINT{30, -20});
    // The box centre must land within one limited pixel of the pointer's world point, and a width
    // of 10 (from the 0 to 10 line) shows the line was moved without scaling.
    EXPECT_NEAR((box.minX + box.maxX) / 2, pointer.x, view.ops.GetPixelSizeLimited());
    EXPECT_NEAR((box.minY + box.maxY) / 2, pointer.y, view.ops.GetPixelSizeLimited());
    EXPECT_NEAR(box.maxX - box.minX, 10.0, 1e-3);
}

TEST_F(SelectEditCommandTests, ThePasteMovesGradientAxesAndKeepsThemShared)
{
    GR_GradientGeometry axis;
    axis.x0 = 1;
    axis.y0 = 2;
    axis.x1 = 3;
    axis.y1 = 4;
    GR_ColorRef gradient(new GR_Color(42, axis));
    std::vector<GR_StrokeData*> strokes;
    for (int i = 0; i < 2; ++i) {
        strokes.push_back(new GR_StrokeData(DT_TestLine(0, i, 5, i)));
        strokes.back()->leftColor = gradient;
    }
    // Maps each original colour to its offset copy, so strokes sharing a colour get the same copy:
    // both strokes end with one new colour, not two.
    std::map<GR_Color*, GR_Color*> moved;
    DT_SelectEditCommands::OffsetPastedStrokes(GR_Point2d(10, -5), strokes, moved);
    ASSERT_TRUE(strokes[0]->leftColor);
    EXPECT_EQ(strokes[0]->leftColor, strokes[1]->leftColor);
    EXPECT_NE(strokes[0]->leftColor, gradient);
    const GR_GradientGeometry& g = strokes[0]->leftColor->GetGradientGeometry();
    // The offset (10, -5) moves the axis ends (1, 2) to (11, -3) and (3, 4) to (13, -1).
    EXPECT_EQ(std::vector<double>({g.x0, g.y0, g.x1, g.y1}), std::vector<double>({11, -3, 13, -1}));
    // The line from x 0 starts at x 10 after the offset.
    EXPECT_EQ(strokes[0]->path.points[0].x, 10.0f);
    for (GR_StrokeData* s : strokes)
        delete s;
}

} // namespace

// A paste whose offset would carry one group beyond the drawing range
// pastes nothing, with one message: not the groups that fit without the
// rest, and no drawing made for it in an empty cell.
TEST_F(SelectEditCommandTests, APasteBeyondTheDrawingRangeIsRefusedWhole)
{
    std::vector<std::string> alerts;
    // Alerts are recorded here instead of shown. The presenter returns 1, and the previous one is
    // restored at the end.
    const MessagePanelPresenter previous = MessagePanel_SetPresenter([&alerts](const MessagePanelRequest& request) {
        alerts.push_back(request.message);
        return 1;
    });
    AddLayer({DT_TestPenLine(0, 0, 10, 4, 11)});
    AddLayer({DT_TestPenLine(1.6e7, 0, 1.6e7 + 10, 4, 12)});
    Selection().Clear();
    manager->SelectAll();
    ASSERT_TRUE(manager->Copy());
    // Zoomed far out, the pointer a little right of the centre moves the
    // copies' middle (8e6) there: the near line still fits, the far one
    // goes beyond the range.
    view.ops.SetZoom(1.0e-6);
    view.ops.UpdateViewMatrices();
    view.mouse = POINT{40, 0};
    const double pointer = view.ops.DeviceToWorld(view.mouse).x;
    // These bounds pin the pointer where the test needs it: the offset is the pointer's x minus
    // about 8e6.
    ASSERT_GT(pointer, 1.0e7);
    ASSERT_LT(pointer, 2.4e7);
    struct Case {
        const char* what;
        int32_t frame, column;
    };
    const Case cases[] = {{"into the copied drawing", 0, 0}, {"into an empty cell", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GoTo(c.frame, c.column);
        // Notes whether a drawing exists at index 1 before the paste, so the empty-cell case can
        // check that none was made.
        const bool hadDrawing = chalk->GetDrawingAt(1) != nullptr;
        // Only the copied drawing has bytes to snapshot; for the empty cell the check is only that
        // no drawing appeared.
        GR_VectorDrawingObj* target = c.column == 0 ? drawing : nullptr;
        const std::vector<std::string> before = target ? DT_TestDrawingBytes(*target) : std::vector<std::string>();
        alerts.clear();
        EXPECT_FALSE(manager->Paste());
        EXPECT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(History().IsUndoEmpty());
        if (target) {
            EXPECT_TRUE(DT_TestDrawingBytes(*target) == before);
            GR_LoadReport report;
            // The reopened drawing's bytes must also equal the snapshot, so the refused paste left
            // the stored form as it was.
            EXPECT_TRUE(DT_TestReopenedDrawingBytes(*target, report) == before);
        } else {
            EXPECT_EQ(chalk->GetDrawingAt(1) != nullptr, hadDrawing);
        }
    }
    // Nearer the centre both groups fit and both are pasted.
    GoTo(0, 0);
    view.mouse = POINT{2, 0};
    alerts.clear();
    ASSERT_TRUE(manager->Paste());
    EXPECT_TRUE(alerts.empty());
    // The two source layers plus one pasted layer per copied layer give four.
    EXPECT_EQ(drawing->GetLayerCount(), 4u);
    // Restoring the presenter keeps later alerts from reaching the lambda that holds this test's
    // local vector by reference.
    MessagePanel_SetPresenter(previous);
}
