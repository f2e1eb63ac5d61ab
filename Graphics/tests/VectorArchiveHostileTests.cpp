// Damaged and hostile drawing files: each loads with a clear report of what
// was mended or fails with the archive's exception; nothing crashes, leaks
// or allocates from a count the file cannot back.

#include "support/VectorTestSupport.h"

#include "Archive/DB_Exception.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Points = std::vector<std::pair<float, float>>;

// Registers the persistent types before each test so Load can create objects from the tags in the
// file.
class VectorHostile : public ::testing::Test {
protected:
    void SetUp() override { Graphics_RegisterPersistentTypes(); }
};

// A drawing of one layer holding the given stroke records, at version 31.
std::vector<uint8_t> OneLayer(const std::vector<VectorBytes>& records, uint32_t index = 0)
{
    // Writes a layer count of 1, the layer's index, the stroke count, the raw records, and a
    // closing zero word.
    VectorBytes b;
    b.u32(1).u32(index).i32(int32_t(records.size()));
    for (const VectorBytes& r : records)
        b.raw(r.bytes.data(), r.bytes.size());
    b.u32(0);
    return b.bytes;
}

// As the cases below show, bit i of the bitmap marks point i as an anchor: 0x03 makes points 0 and
// 1 anchors, and 0x11 makes points 0 and 4 anchors.
VectorBytes Record(const Points& points, const std::vector<uint8_t>& bitmap)
{
    VectorBytes r;
    r.stroke(31, points, bitmap);
    return r;
}

const float kNaNf = std::numeric_limits<float>::quiet_NaN();
const float kInff = std::numeric_limits<float>::infinity();

// One layer holds a square and a cubic, and a second layer is empty. The saved bytes are the
// starting point for the truncation and corruption tests.
std::vector<uint8_t> ValidDrawing()
{
    GR_VectorDrawingObj drawing;
    auto* layer = new GR_Layer;
    drawing.InsertLayer(layer, 0);
    AddSquare(*layer, 0, 0, 10, 10);
    GR_BezierPath2d curve;
    GR_Bezier2d c;
    c.degree = 3;
    c.points[0] = GR_Point2d(0, 0);
    c.points[1] = GR_Point2d(3, 9);
    c.points[2] = GR_Point2d(7, -4);
    c.points[3] = GR_Point2d(10, 10);
    curve.AddSegment(c);
    layer->AddStroke(new GR_VectorStroke(curve));
    drawing.InsertLayer(new GR_Layer, 1);
    auto out = NewWriteArchive();
    drawing.Save(*out);
    return BytesOf(*out);
}

} // namespace

TEST_F(VectorHostile, DamagedStrokeRecordsAreRepairedOrLeftOut)
{
    struct Case {
        const char* what;
        VectorBytes record;
        size_t strokes;
        uint32_t repaired;
        uint32_t skipped;
    } cases[] = {
        {"first anchor after point 0", Record({{9, 9}, {0, 0}, {1, 0}, {2, 0}}, {0x0A}), 1, 1, 0},
        {"points after the last anchor", Record({{0, 0}, {1, 0}, {2, 5}, {3, 3}}, {0x03}), 1, 1, 0},
        {"anchors more than 3 apart", Record({{0, 0}, {1, 0}, {2, 5}, {3, 3}, {4, 4}}, {0x11}), 0, 0, 1},
        {"a single anchor", Record({{0, 0}, {1, 0}}, {0x01}), 0, 0, 1},
        {"no anchor", Record({{0, 0}, {1, 0}}, {0x00}), 0, 0, 1},
        {"no point", Record({}, {}), 0, 0, 1},
        {"a NaN coordinate", Record({{0, 0}, {kNaNf, 0}}, {0x03}), 0, 0, 1},
        {"an infinite coordinate", Record({{0, 0}, {kInff, 1}}, {0x03}), 0, 0, 1},
        {"a huge control point", Record({{0, 0}, {3, 9}, {3.5e28f, -4}, {10, 10}}, {0x09}), 0, 0, 1},
        {"the largest coordinate kept", Record({{0, 0}, {16777216.0f, 1}}, {0x03}), 1, 0, 0},
        {"all points equal", Record({{2, 2}, {2, 2}, {2, 2}}, {0x07}), 0, 0, 1},
        {"points closer than the grid", Record({{2, 2}, {2.0001f, 2}}, {0x03}), 0, 0, 1},
        {"a sound stroke", Record({{0, 0}, {1, 2}}, {0x03}), 1, 0, 0},
    };
    for (const Case& c : cases) {
        auto in = NewReadArchive(OneLayer({c.record, Record({{50, 50}, {60, 50}}, {0x03})}));
        GR_VectorDrawingObj drawing;
        drawing.Load(*in);
        const GR_LoadReport& report = drawing.GetLoadReport();
        ASSERT_EQ(drawing.GetLayerCount(), 1u) << c.what;
        GR_Layer* layer = drawing.GetLayer(0);
        EXPECT_EQ(layer->GetStrokeCount(), c.strokes + 1) << c.what;
        EXPECT_EQ(report.repairedStrokes, c.repaired) << c.what;
        EXPECT_EQ(report.skippedStrokes, c.skipped) << c.what;
        EXPECT_EQ(report.notes.size(), size_t(c.repaired + c.skipped)) << c.what;
        // Every kept stroke begins at an anchor, ends at an anchor on its last point, and has
        // length.
        for (auto it = layer->StrokesBegin(); it != layer->StrokesEnd(); ++it) {
            const GR_BezierPath2d& path = (*it)->GetPath();
            EXPECT_EQ(path.anchors.front(), 0) << c.what;
            EXPECT_EQ(size_t(path.anchors.back()) + 1, path.points.size()) << c.what;
            EXPECT_EQ((*it)->IsDegenerate(), 0) << c.what;
        }
        // The regions build on what was kept.
        layer->GetContourCount();
    }
}

// Each file declares a count or tag that the remaining bytes cannot back, or is empty. Load must
// throw DB_Exception.
TEST_F(VectorHostile, CountsTheFileCannotHoldFailCleanly)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"layer count", VectorBytes().u32(0x7fffffff).bytes},
        {"negative layer count", VectorBytes().i32(-1).bytes},
        {"stroke count", VectorBytes().u32(1).u32(0).i32(0x7fffffff).bytes},
        {"negative stroke count", VectorBytes().u32(1).u32(0).i32(-5).bytes},
        {"point count", VectorBytes().u32(1).u32(0).i32(1).u8(3).f32(1).i64(0).nullRef().nullRef().u8(0).u8(0)
                            .u16(60000).u8(0xFF).bytes},
        {"colour count", VectorBytes().u32(0).u32(0x10000000).bytes},
        {"unknown side object tag", VectorBytes().u32(1).u32(0).i32(1).u8(3).f32(1).i64(0).i16(1).u16(9999).bytes},
        {"empty file", {}},
    };
    for (const Case& c : cases) {
        auto in = NewReadArchive(c.bytes);
        GR_VectorDrawingObj drawing;
        EXPECT_THROW(drawing.Load(*in), DB_Exception) << c.what;
    }
}

TEST_F(VectorHostile, SideObjectsOfAnotherClassReadAsNull)
{
    // The left side holds a layer object, the right side refers to it.
    VectorBytes r;
    r.u8(3).f32(1).i64(0).i16(1).u16(204).u32(0).i32(0).i16(0).i32(1).u8(0).u8(0).u16(2).u8(0x03);
    r.f32(0).f32(0).f32(5).f32(5);
    auto in = NewReadArchive(OneLayer({r}));
    GR_VectorDrawingObj drawing;
    drawing.Load(*in);
    // The layer object on the left side and the reference to it on the right side both read as
    // null colours, and the stroke is still kept.
    ASSERT_EQ(drawing.GetLayer(0)->GetStrokeCount(), 1u);
    const GR_VectorStroke* s = *drawing.GetLayer(0)->StrokesBegin();
    EXPECT_FALSE(s->data.leftColor);
    EXPECT_FALSE(s->data.rightColor);

    // A reference to a number never entered.
    VectorBytes dangling;
    dangling.u8(3).f32(1).i64(0).i16(0).i32(77).nullRef().u8(0).u8(0).u16(2).u8(0x03).f32(0).f32(0).f32(5).f32(5);
    auto in2 = NewReadArchive(OneLayer({dangling}));
    GR_VectorDrawingObj other;
    other.Load(*in2);
    EXPECT_FALSE((*other.GetLayer(0)->StrokesBegin())->data.leftColor);
}

// Three layers stored with indices 5, 5 and 0. Each sits at a position 0, 1 or 2 that differs from
// its stored index, so all 3 are renumbered.
TEST_F(VectorHostile, LayerIndicesAreRenumbered)
{
    VectorBytes b;
    b.u32(3);
    for (uint32_t index : {5u, 5u, 0u})
        b.u32(index).i32(1).stroke(31, {{0, 0}, {float(index + 1), 1}}, {0x03});
    b.u32(0);
    auto in = NewReadArchive(b.bytes);
    GR_VectorDrawingObj drawing;
    drawing.Load(*in);
    ASSERT_EQ(drawing.GetLayerCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(drawing.GetLayer(i)->index, i);
    EXPECT_EQ(drawing.GetLoadReport().renumberedLayers, 3u);
    GR_Layer* last = drawing.GetLayer(2);
    // Once removed, the layer belongs to the caller, which deletes it.
    EXPECT_EQ(drawing.RemoveLayer(last), 1);
    delete last;
}

// A version 25 archive with two named entries. The entry named VectorDrawingObj is left out with a
// note, and the one named Layer is kept as layer 0.
TEST_F(VectorHostile, Version25EntryThatIsNoLayerIsLeftOut)
{
    VectorBytes b;
    b.u32(2);
    b.u32(16).raw("VectorDrawingObj", 16).u32(0).u32(0); // an empty drawing
    b.u32(5).raw("Layer", 5).u32(1).i32(0);
    b.u32(0);
    auto in = NewReadArchive(b.bytes, 25);
    GR_VectorDrawingObj drawing;
    drawing.Load(*in);
    EXPECT_EQ(drawing.GetLayerCount(), 1u);
    EXPECT_EQ(drawing.GetLayer(0)->index, 0u);
    EXPECT_FALSE(drawing.GetLoadReport().notes.empty());
}

TEST_F(VectorHostile, EveryTruncationFailsCleanly)
{
    const std::vector<uint8_t> bytes = ValidDrawing();
    // Every proper prefix, from zero bytes to one byte short, must throw.
    for (size_t n = 0; n < bytes.size(); ++n) {
        auto in = NewReadArchive(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n));
        GR_VectorDrawingObj drawing;
        EXPECT_THROW(drawing.Load(*in), DB_Exception) << n;
    }
}

TEST_F(VectorHostile, CorruptedBytesLoadOrFailCleanly)
{
    const std::vector<uint8_t> bytes = ValidDrawing();
    // The fixed seed makes the same damage on every run. Each round overwrites 1 to 4 bytes and
    // reads the result as four archive versions.
    std::mt19937 rng(77);
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> damaged = bytes;
        const int flips = 1 + int(rng() % 4);
        for (int i = 0; i < flips; ++i)
            damaged[rng() % damaged.size()] = uint8_t(rng());
        for (int32_t version : {22, 25, 27, 31}) {
            auto in = NewReadArchive(damaged, version);
            GR_VectorDrawingObj drawing;
            try {
                drawing.Load(*in);
                for (uint32_t i = 0; i < drawing.GetLayerCount(); ++i)
                    drawing.GetLayer(i)->GetFullBounds();
            } catch (const DB_Exception&) {
            }
        }
    }
}
