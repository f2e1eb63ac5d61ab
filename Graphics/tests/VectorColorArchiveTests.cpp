// The colours in the stored form of drawings: shared side colours and the
// colour table that lets a drawing bring its palette colours along. These
// need the stored colour model (palette colours and colour references that
// are stored classes).

#include <gtest/gtest.h>


#include "support/VectorTestSupport.h"

#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <algorithm>
#include <memory>

namespace {

// Each test registers the stored classes and may add colours to its own palette list, which the
// tests pass to archives as their context.
class VectorColorArchive : public ::testing::Test {
protected:
    void SetUp() override { Graphics_RegisterPersistentTypes(); }

    // Creates the palette on the first call and reuses it afterwards; each colour is solid with
    // one gradient marker at 0, and its id is what strokes refer to.
    uint64_t AddColor(const char* name, CM_RGBA rgba)
    {
        if (!palette)
            palette = list.AddPalette("P", "A");
        auto* c = new CM_Color(name, CM_Color::kSolid, -1, 0);
        c->AddMarker(CM_GradientData(0.0, rgba));
        palette->AddColor(c);
        return uint64_t(c->GetId());
    }

    // Owns the palettes and colours for the test's lifetime.
    CM_PaletteList list;
    CM_Palette* palette = nullptr;
};

// The ids of the colour table that closes a drawing body written without
// layers' strokes of interest; reads past the layers first.
std::vector<int64_t> TableIds(const std::vector<uint8_t>& bytes)
{
    // The body begins with a layer count; each layer is loaded only to move past it.
    auto in = NewReadArchive(bytes);
    uint32_t layers = 0;
    *in >> layers;
    for (uint32_t i = 0; i < layers; ++i) {
        GR_Layer skip;
        skip.Load(*in);
    }
    // Then comes the colour table: a count, then for each entry an int64 id and a tagged colour
    // object, deleted here because only the ids are checked.
    uint32_t count = 0;
    *in >> count;
    std::vector<int64_t> ids;
    for (uint32_t i = 0; i < count; ++i) {
        ids.push_back(in->ReadInt64());
        delete in->ReadNewObject();
    }
    // The table must be the last thing in the body.
    EXPECT_EQ(in->GetRemaining(), 0u);
    return ids;
}

} // namespace

TEST_F(VectorColorArchive, ASharedColourIsWrittenOnceAndReadBackShared)
{
    GR_Layer layer;
    // One colour object is given to the left side of both lines, so the writer sees the same
    // object twice.
    GR_ColorRef shared(new GR_Color(42));
    GR_VectorStroke* a = MakeLine(0, 0, 5, 0);
    GR_VectorStroke* b = MakeLine(0, 1, 5, 1);
    a->SetSideColor(shared, 0);
    b->SetSideColor(shared, 0);
    layer.AddStroke(a);
    layer.AddStroke(b);
    auto out = NewWriteArchive();
    layer.Save(*out);
    const std::vector<uint8_t> bytes = BytesOf(*out);
    // Index, count, then per record: pen (13 bytes), left, right, flags,
    // count, bitmap, points. The first left colour is a flag 1, the tag 205
    // and a 40-byte body; the second a flag 0 and the object number 1.
    const size_t first = 8 + 13;
    // The first record's left colour starts with the flag 1 that means a full object follows.
    EXPECT_EQ(bytes[first], 1);
    EXPECT_EQ(bytes[first + 2] | (bytes[first + 3] << 8), 205);
    // The first record is 84 bytes: pen 13, left colour 44 (2 flag, 2 tag, 40 body), right colour
    // 6, flags 2, count 2, bitmap 1 and two points of 8 bytes each.
    const size_t firstRecord = 13 + (2 + 2 + 40) + 6 + 2 + 2 + 1 + 16;
    // The second record's left colour starts at 8 + 84 + 13 = 105.
    const size_t second = 8 + firstRecord + 13;
    // Flag 0 and the 32-bit object number 1 refer back to the colour already written, instead of
    // writing it again.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + second, bytes.begin() + second + 6),
              (std::vector<uint8_t>{0, 0, 1, 0, 0, 0}));
    // The second record is the first with its 44-byte colour replaced by the 6-byte back
    // reference: 8 + 84 + 46 = 138 bytes.
    EXPECT_EQ(bytes.size(), 8 + firstRecord + (firstRecord - 44 + 6));

    auto in = NewReadArchive(bytes);
    GR_Layer back;
    back.Load(*in);
    ASSERT_EQ(back.GetStrokeCount(), 2u);
    GR_VectorStroke* x = *back.StrokesBegin();
    GR_VectorStroke* y = *std::next(back.StrokesBegin());
    ASSERT_TRUE(x->data.leftColor);
    EXPECT_EQ(x->data.leftColor, y->data.leftColor);
    // A share count of 2 shows both strokes hold the one loaded object, not two copies.
    EXPECT_EQ(x->data.leftColor->GetShareCount(), 2);
    EXPECT_EQ(x->data.leftColor->GetColorId(), 42u);
    EXPECT_FALSE(x->data.rightColor);
}

TEST_F(VectorColorArchive, ColourTableOrderAndMissingIds)
{
    // The fill colour is in the test's palette list, and the list is the archive's context.
    const uint64_t fill = AddColor("fill", CM_RGBA(1, 2, 3, 255));
    // No colour in the list has this id.
    const uint64_t missing = 987654321;
    GR_VectorDrawingObj drawing;
    auto* layer = new GR_Layer;
    drawing.InsertLayer(layer, 0);
    GR_VectorStroke* square = AddClosedSquare(*layer, 0, 0, 10, 10);
    square->data.leftColor = GR_ColorRef(new GR_Color(fill));
    square->data.lineStyle = GR_LineStyle(3, 1, 1.0); // the eraser colour, id 1
    GR_VectorStroke* line = MakeLine(20, 0, 30, 0);
    line->data.lineStyle = GR_LineStyle(4, missing, 2.0);
    layer->AddStroke(line);
    GR_VectorStroke* noColor = MakeLine(20, 5, 30, 5);
    // All bits set, which becomes -1 when the table stores the id as int64.
    noColor->data.lineStyle = GR_LineStyle(3, ~uint64_t(0), 1.0);
    layer->AddStroke(noColor);
    GR_VectorStroke* invisible = MakeLine(20, 9, 30, 9);
    // Type 0 draws no line, so its colour id 555 must not reach the table.
    invisible->data.lineStyle = GR_LineStyle(0, 555, 1.0);
    layer->AddStroke(invisible);

    auto out = NewWriteArchive();
    out->SetContext(&list);
    drawing.Save(*out);
    const std::vector<int64_t> ids = TableIds(BytesOf(*out));
    // The table holds the all-bits id as -1, the eraser id 1, the fill and the missing id, and it
    // is written in signed order.
    std::vector<int64_t> expected{-1, 1, int64_t(fill), int64_t(missing)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected) << "signed order puts -1 first; a pen that draws no line adds nothing";

    // The missing id carries the "NoColor" colour under its own id.
    auto in = NewReadArchive(BytesOf(*out));
    // Skips the layer count and the one layer to reach the table again, this time keeping each
    // object.
    uint32_t layers = 0;
    *in >> layers;
    GR_Layer skip;
    skip.Load(*in);
    uint32_t count = 0;
    *in >> count;
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t id = in->ReadInt64();
        std::unique_ptr<CPersistentObjBase> object(in->ReadNewObject());
        auto* color = dynamic_cast<CM_BaseColorObj*>(object.get());
        ASSERT_NE(color, nullptr);
        if (id == int64_t(missing))
            EXPECT_EQ(color->GetId(), CM_BaseColorObj::kNoColorId);
        else
            EXPECT_EQ(color->GetId(), id);
    }
}

TEST_F(VectorColorArchive, LoadingRecoversColoursTheListLacks)
{
    const uint64_t fill = AddColor("fill", CM_RGBA(9, 8, 7, 255));
    GR_VectorDrawingObj drawing;
    auto* layer = new GR_Layer;
    drawing.InsertLayer(layer, 0);
    // The square's left side is painted with the fill colour.
    AddClosedSquare(*layer, 0, 0, 10, 10)->data.leftColor = GR_ColorRef(new GR_Color(fill));
    auto out = NewWriteArchive();
    out->SetContext(&list);
    drawing.Save(*out);

    // The fresh list lacks the fill colour, so only the drawing's colour table can supply it.
    CM_PaletteList fresh;
    ASSERT_EQ(fresh.FindColor(fill), nullptr);
    auto in = NewReadArchive(BytesOf(*out));
    in->SetContext(&fresh);
    GR_VectorDrawingObj back;
    back.Load(*in);
    EXPECT_EQ(in->GetRemaining(), 0u);
    // Loading adds the fill colour from the table to the context list.
    ASSERT_NE(fresh.FindColor(fill), nullptr);
    EXPECT_TRUE(back.UsesFillColor(fill));
    // The square has no line in the eraser colour, so that id is not used as a fill.
    EXPECT_FALSE(back.UsesFillColor(1));
}

TEST_F(VectorColorArchive, Version25NumbersSharedColoursPerLayer)
{
    // Body of a GR_Color with id 5: no axis, then the id.
    VectorBytes color;
    // The colour's class tag is its name with a 4-byte length.
    color.u32(8).raw("GR_Color", 8);
    for (int i = 0; i < 4; ++i)
        color.raw("\0\0\0\0\0\0\0\0", 8);
    VectorBytes b;
    b.u32(2);
    for (uint32_t layer = 0; layer < 2; ++layer) {
        // Each layer is a named tag, its index and a stroke count of 2.
        b.u32(5).raw("Layer", 5).u32(layer).i32(2);
        for (int stroke = 0; stroke < 2; ++stroke) {
            // Pen: type 3, width 1.0, colour id 7.
            b.u8(3).f32(1.0f).i64(7);
            if (stroke == 0)
                b.i16(1).raw(color.bytes.data(), color.bytes.size()).i64(int64_t(5 + layer));
            else
                b.i16(0).i32(1); // the first colour of this layer
            // No right colour.
            b.nullRef();
            // Two points with both anchors set: a line from (0, stroke) to (4, stroke).
            b.u16(2).u8(0x03).f32(0).f32(float(stroke)).f32(4).f32(float(stroke));
        }
    }
    // An empty colour table ends the body.
    b.u32(0);
    auto in = NewReadArchive(b.bytes, 25);
    GR_VectorDrawingObj drawing;
    drawing.Load(*in);
    EXPECT_EQ(in->GetRemaining(), 0u);
    ASSERT_EQ(drawing.GetLayerCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        GR_Layer* layer = drawing.GetLayer(i);
        ASSERT_EQ(layer->GetStrokeCount(), 2u);
        for (auto it = layer->StrokesBegin(); it != layer->StrokesEnd(); ++it) {
            ASSERT_TRUE((*it)->data.leftColor);
            // Both strokes of layer i must carry id 5 + i.
            EXPECT_EQ((*it)->data.leftColor->GetColorId(), 5u + i);
        }
    }
}


// Which strokes make a drawing depend on a colour: a drawn line, or a side
// painted with it, on any layer; a line that draws nothing does not.
TEST(VectorDrawingColorUse, AnyLayerLineOrSideUsesTheColour)
{
    constexpr uint64_t kEdited = 77;
    constexpr uint64_t kOther = 78;
    const struct {
        const char* what;
        GR_LineStyle line;
        uint64_t left;
        uint64_t right;
        bool uses;
    } cases[] = {
        {"line drawn in it", GR_LineStyle(GR_LineStyle::kColorOnly, kEdited, 1.0), 0, 0, true},
        {"line with width drawn in it", GR_LineStyle(GR_LineStyle::kColorAndWidth, kEdited, 2.0), 0, 0, true},
        {"boundary that draws no line", GR_LineStyle(GR_LineStyle::kBoundary, kEdited, 1.0), 0, 0, false},
        {"no line", GR_LineStyle(GR_LineStyle::kNoLine, kEdited, 1.0), 0, 0, false},
        {"left side painted", GR_LineStyle(GR_LineStyle::kNoLine, kOther, 1.0), kEdited, 0, true},
        {"right side painted", GR_LineStyle(GR_LineStyle::kColorOnly, kOther, 1.0), 0, kEdited, true},
        {"other colours only", GR_LineStyle(GR_LineStyle::kColorOnly, kOther, 1.0), kOther, kOther, false},
    };
    for (const auto& c : cases) {
        // Each case is tried with the stroke on the bottom layer and on the top one, to show that
        // every layer is searched.
        for (uint32_t layerIndex : {0u, 1u}) {
            GR_VectorDrawingObj drawing;
            auto* bottom = new GR_Layer;
            drawing.InsertLayer(bottom, 0);
            // The bottom layer always holds a square drawn in the other colour, so the drawing is
            // never empty.
            AddClosedSquare(*bottom, 0, 0, 10, 10)->data.lineStyle = GR_LineStyle(GR_LineStyle::kColorOnly, kOther, 1);
            auto* top = new GR_Layer;
            drawing.InsertLayer(top, 1);
            GR_VectorStroke* stroke = AddClosedSquare(layerIndex == 0 ? *bottom : *top, 20, 20, 30, 30);
            stroke->data.lineStyle = c.line;
            // A zero side colour in a case means the side is left without a colour.
            if (c.left)
                stroke->data.leftColor = GR_ColorRef(new GR_Color(c.left));
            if (c.right)
                stroke->data.rightColor = GR_ColorRef(new GR_Color(c.right));
            EXPECT_EQ(drawing.UsesColor(kEdited), c.uses) << c.what << " on layer " << layerIndex;
        }
    }
    // A drawing with no layers uses no colour.
    EXPECT_FALSE(GR_VectorDrawingObj().UsesColor(kEdited));
}
