// Named drawing edits as undo steps: one step per edit, byte-identical
// layers after undo and redo, the index bookkeeping of added and removed
// layers, and records whose drawing is gone.

#include "support/DrawToolTestSupport.h"

#include "Command/DT_VectorDrawingCommand.h"

#include "Commands/UT_UndoRedoManager.h"
#include "Scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from the drawing of ink's first cell holding four one-stroke layers, with
// `access` already bound to that drawing.
class DrawingCommandTests : public DT_DocumentFixture {
protected:
    void SetUp() override
    {
        DT_DocumentFixture::SetUp();
        drawing = DrawingOf(ink, 0);
        // The access calls below take no drawing argument, so the binding must come before the
        // first AddStrokesAsNewLayer.
        access.SetDrawing(drawing);
        // Four layers of one stroke each, made outside any named edit.
        for (int i = 0; i < 4; ++i) {
            // Each layer gets a line from x 0 to 10 at y = 10*i (layer 0 at y 0, layer 3 at y 30),
            // so no two layers' lines touch.
            std::vector<GR_StrokeData*> one{new GR_StrokeData(DT_TestLine(0, 10.0 * i, 10, 10.0 * i))};
            access.AddStrokesAsNewLayer(one, nullptr);
        }
        ASSERT_EQ(drawing->GetLayerCount(), 4u);
    }

    // The command that records changes directly.
    std::unique_ptr<DT_VectorDrawingCommand> NewCommand()
    {
        // The command is built on the fixture's set and the scene id and is never put into
        // History; tests call AddChange and Execute on it themselves.
        return std::make_unique<DT_VectorDrawingCommand>(nullptr, &set, scene->GetSceneId());
    }

    GR_VectorDrawingObj* drawing = nullptr;
    DT_CurrentDrawingAccess access;
};

TEST_F(DrawingCommandTests, ANamedEditIsOneStepAndUndoRedoGiveBackTheSameBytes)
{
    // One string per layer, compared whole, so any change to any layer shows as a difference.
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    // Everything up to EndCommand, including edits made outside BeginEdit/EndEdit, must land in
    // History as a single step titled "Pencil Tool".
    access.BeginCommand("Pencil Tool", nullptr, &History());
    access.BeginEdit(1);
    // The vertical line at x 5 runs from y -5 to 50 and passes y 10 at (5, 10), where it crosses
    // layer 1's own line.
    access.AddStroke(DT_TestLine(5, -5, 5, 50), drawing->GetLayer(1)); // crosses the line of layer 1
    // Layer 3 has only one stroke, so this leaves layer 3 empty.
    access.RemoveStroke(*drawing->GetLayer(3)->StrokesBegin());
    access.EndEdit();
    std::vector<GR_StrokeData*> more{new GR_StrokeData(DT_TestLine(-5, 5, 20, 5))};
    // The new layer is made after EndEdit but before EndCommand, so it joins the same undo step.
    access.AddStrokesAsNewLayer(more, drawing->GetLayer(0));
    access.EndCommand();

    ASSERT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetUndoTitle().str(), "Pencil Tool");
    const std::vector<std::string> after = DT_TestDrawingBytes(*drawing);
    EXPECT_NE(after, before);

    // Undo, redo, then undo again checks that the redo recorded by the first undo also reproduces
    // the exact bytes.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), after);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    // Besides the bytes, each layer's stored index must match its position once the added layer is
    // taken out again.
    for (size_t i = 0; i < drawing->GetLayerCount(); ++i)
        EXPECT_EQ(drawing->GetLayer(uint32_t(i))->index, i);
}

TEST_F(DrawingCommandTests, AnEditThatChangesNothingRecordsNothing)
{
    access.BeginCommand("Nothing", nullptr, &History());
    access.BeginEdit(1);
    access.EndEdit();
    std::vector<GR_StrokeData*> none;
    // An empty stroke list gives no layer back, and since nothing else changed EndCommand leaves
    // no step.
    EXPECT_EQ(access.AddStrokesAsNewLayer(none, nullptr), nullptr); // a layer added and removed again
    access.EndCommand();
    EXPECT_TRUE(History().IsUndoEmpty());
}

TEST_F(DrawingCommandTests, IndexBookkeepingOfAddedChangedAndRemovedLayers)
{
    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    struct Case {
        const char* name;
        // Records raw drawing changes into the command: kind 1 is recorded after InsertLayer, kind
        // 3 before changing a layer's strokes, kind 2 before RemoveLayer.
        void (*record)(DT_VectorDrawingCommand&, GR_VectorDrawingObj&);
        std::vector<std::pair<int32_t, int32_t>> records; // (index, kind)
    };
    const Case cases[] = {
        {"two layers added at 3",
         [](DT_VectorDrawingCommand& c, GR_VectorDrawingObj& d) {
             d.InsertLayer(new GR_Layer(), 3);
             c.AddChange(&d, d.GetLayer(3), 1);
             // The second insert at 3 pushes the first layer to 4, yet both records read (3, 1),
             // so undoing them in reverse removes layer 3 twice.
             d.InsertLayer(new GR_Layer(), 3);
             c.AddChange(&d, d.GetLayer(3), 1);
         },
         {{3, 1}, {3, 1}}},
        {"a layer changed then removed",
         [](DT_VectorDrawingCommand& c, GR_VectorDrawingObj& d) {
             GR_Layer* layer = d.GetLayer(1);
             // The kind-3 record is taken before DeleteAllStrokes; the expected list holds only
             // (1, 2), so the later removal record of the same layer replaces it.
             c.AddChange(&d, layer, 3);
             layer->DeleteAllStrokes();
             c.AddChange(&d, layer, 2);
             d.RemoveLayer(layer);
             // The layer is deleted right after removal, so undo can rely only on what AddChange
             // stored, not on this pointer.
             delete layer;
         },
         {{1, 2}}},
        {"a layer added then removed",
         [](DT_VectorDrawingCommand& c, GR_VectorDrawingObj& d) {
             d.InsertLayer(new GR_Layer(), 2);
             c.AddChange(&d, d.GetLayer(2), 1);
             GR_Layer* layer = d.GetLayer(2);
             // Adding and then removing the same layer cancels out: the expected record list is
             // empty.
             c.AddChange(&d, layer, 2);
             d.RemoveLayer(layer);
             delete layer;
         },
         {}},
        {"a layer added below a removed one",
         [](DT_VectorDrawingCommand& c, GR_VectorDrawingObj& d) {
             GR_Layer* layer = d.GetLayer(2);
             // The removal is recorded at 2 before the insert at 0 shifts the remaining layers,
             // and it stays (2, 2) afterwards.
             c.AddChange(&d, layer, 2);
             d.RemoveLayer(layer);
             delete layer;
             d.InsertLayer(new GR_Layer(), 0);
             c.AddChange(&d, d.GetLayer(0), 1);
             // Adding then removing another layer leaves the others alone.
             d.InsertLayer(new GR_Layer(), 1);
             c.AddChange(&d, d.GetLayer(1), 1);
             GR_Layer* gone = d.GetLayer(1);
             c.AddChange(&d, gone, 2);
             d.RemoveLayer(gone);
             delete gone;
         },
         {{2, 2}, {0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto command = NewCommand();
        c.record(*command, *drawing);
        std::vector<std::pair<int32_t, int32_t>> records;
        for (const DT_VectorDrawingCommand::Change& change : command->GetChanges()) {
            records.emplace_back(change.layerIndex, change.kind);
            EXPECT_EQ(change.levelKey, ink->GetLevelId());
            EXPECT_EQ(change.drawingKey, ink->GetDrawingAt(0)->GetKey());
        }
        EXPECT_EQ(records, c.records);
        // Execute undoes the recorded changes and returns the opposite command, which may be null,
        // as in the case that records nothing.
        std::unique_ptr<UT_Command> redo = command->Execute();
        EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
        if (redo)
            redo->Execute()->Execute(); // redo, undo again: still the same
        EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    }
}

TEST_F(DrawingCommandTests, RecordsOfADrawingThatIsGoneAreSkippedAndTheOthersRestored)
{
    GR_VectorDrawingObj* other = DrawingOf(chalk, 0);
    DT_CurrentDrawingAccess chalkAccess;
    chalkAccess.SetDrawing(other);
    std::vector<GR_StrokeData*> one{new GR_StrokeData(DT_TestLine(0, 0, 10, 0))};
    chalkAccess.AddStrokesAsNewLayer(one, nullptr);

    const std::vector<std::string> before = DT_TestDrawingBytes(*drawing);
    auto command = NewCommand();
    // The chalk drawing is recorded first and ink's drawing second, both as kind 3 before ink's
    // layer 0 loses its strokes.
    command->AddChange(other, other->GetLayer(0), 3);
    command->AddChange(drawing, drawing->GetLayer(0), 3);
    drawing->GetLayer(0)->DeleteAllStrokes();
    ASSERT_EQ(command->GetChanges().size(), 2u);

    // The chalk level leaves the scene.
    scene->RemoveLevel(chalk->GetLevelId(), 0);
    std::unique_ptr<UT_Command> redo = command->Execute();
    // Only the chalk record fails to resolve after its level is removed; the ink record is still
    // applied.
    EXPECT_EQ(command->GetSkippedCount(), 1);
    EXPECT_EQ(DT_TestDrawingBytes(*drawing), before);
    ASSERT_NE(redo, nullptr);
    // The redo holds only the record that was actually restored.
    EXPECT_EQ(static_cast<DT_VectorDrawingCommand&>(*redo).GetChanges().size(), 1u);
}

TEST_F(DrawingCommandTests, RecordingLoadsNoDrawingAndCostsItsSnapshots)
{
    // Drawing "B" is not loaded: locating another drawing must not load it.
    AS_DopeSheetDrawingObj* b = ink->GetDrawingAt(2);
    b->ClearDrawing();
    ASSERT_FALSE(b->IsLoaded());
    auto command = NewCommand();
    command->AddChange(drawing, drawing->GetLayer(0), 3);
    EXPECT_FALSE(b->IsLoaded());
    const auto& change = command->GetChanges().front();
    // With a single record the cost is a fixed 20 plus its snapshot's length, e.g. a 100-byte
    // snapshot gives 120.
    EXPECT_EQ(command->GetMemoryCost(), 20u + change.layerSnapshot->GetLength());

    GR_VectorDrawingObj stray;
    stray.InsertLayer(new GR_Layer(), 0);
    // A drawing that belongs to no level gets -1 for both keys.
    const DT_VectorDrawingCommand::Locator where = command->LocateLayer(&stray, stray.GetLayer(0));
    EXPECT_EQ(where.levelKey, -1);
    EXPECT_EQ(where.drawingKey, -1);
}

} // namespace
