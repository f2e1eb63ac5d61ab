// The stored form of vector drawings, layers and stroke records: exact bytes
// where they are fixed, round trips, and the older versions a file may hold.

#include "support/VectorTestSupport.h"

#include "Archive/DB_Exception.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class VectorArchive : public ::testing::Test {
protected:
    void SetUp() override { Graphics_RegisterPersistentTypes(); }
};

GR_StrokeData RecordWith(std::vector<UT_Point2f> points, std::vector<uint16_t> anchors)
{
    GR_StrokeData data;
    data.path.points = std::move(points);
    data.path.anchors = std::move(anchors);
    return data;
}

std::vector<UT_Point2f> PointsUpTo(int n)
{
    std::vector<UT_Point2f> points;
    for (int i = 0; i < n; ++i)
        points.push_back(UT_Point2f{float(i), float(i % 2)});
    return points;
}

// Offset of the point count in a record written at version 30 or later with
// null side colours: type, width, id, two references, two flags.
constexpr size_t kCountOffset = 1 + 4 + 8 + 6 + 6 + 2;

} // namespace

// Each case saves a record, then checks its point count, its anchor bitmap and the size of the
// whole record, and loads it back; the anchor list must come back unchanged and the load must use
// every byte.
TEST_F(VectorArchive, AnchorBitmapBytes)
{
    struct Case {
        int points;
        std::vector<uint16_t> anchors;
        std::vector<uint8_t> bitmap;
    } cases[] = {
        {9, {0, 3, 8}, {0x09, 0x01}},
        {8, {0, 1, 4, 7}, {0x93}},
        {0, {}, {}},
        {17, {0, 2, 5, 8, 11, 14, 16}, {0x25, 0x49, 0x01}},
    };
    for (const Case& c : cases) {
        auto out = NewWriteArchive();
        // Each point is stored and the anchors are the given indices, so the expected bitmap
        // length is the number of bitmap bytes for that many points: 9 points give 2 bytes, 8 give
        // 1, 0 give none, 17 give 3.
        RecordWith(PointsUpTo(c.points), c.anchors).Save(*out);
        const std::vector<uint8_t> bytes = BytesOf(*out);
        // The expected size is the 27-byte head, 2 count bytes, the bitmap and 8 bytes (two
        // floats) per point; for 9 points that is 27 + 2 + 2 + 72 = 103.
        ASSERT_EQ(bytes.size(), kCountOffset + 2 + c.bitmap.size() + 8 * size_t(c.points)) << c.points;
        // The count is a 16-bit little-endian value just after the head.
        EXPECT_EQ(bytes[kCountOffset] | (bytes[kCountOffset + 1] << 8), c.points);
        const std::vector<uint8_t> bitmap(bytes.begin() + kCountOffset + 2,
                                          bytes.begin() + kCountOffset + 2 + c.bitmap.size());
        EXPECT_EQ(bitmap, c.bitmap) << c.points;
        auto in = NewReadArchive(bytes);
        GR_StrokeData back;
        back.Load(*in);
        EXPECT_EQ(back.path.anchors, c.anchors);
        EXPECT_EQ(back.path.points.size(), size_t(c.points));
        EXPECT_EQ(in->GetRemaining(), 0u);
    }
}

TEST_F(VectorArchive, NullColourIsAZeroFlagAndAZeroId)
{
    auto out = NewWriteArchive();
    RecordWith(PointsUpTo(2), {0, 1}).Save(*out);
    const std::vector<uint8_t> bytes = BytesOf(*out);
    // Bytes 13 to 24 are the two 6-byte colour references, after the type (1), width (4) and id
    // (8); a null colour leaves all twelve zero.
    const std::vector<uint8_t> refs(bytes.begin() + 13, bytes.begin() + 25);
    EXPECT_EQ(refs, std::vector<uint8_t>(12, 0));
    auto in = NewReadArchive(bytes);
    GR_StrokeData back;
    back.Load(*in);
    EXPECT_FALSE(back.leftColor);
    EXPECT_FALSE(back.rightColor);
}

TEST_F(VectorArchive, LineStyleAndEndFlagsByVersion)
{
    // Version 22: one width byte; 2.9 is written as 2 and read back as 2.0.
    GR_StrokeData data = RecordWith(PointsUpTo(2), {0, 1});
    // Type 4, colour id 77 and a width of 2.9; at version 22 only the integer part of the width
    // fits.
    data.lineStyle = GR_LineStyle(4, 77, 2.9);
    data.startBreak = 1;
    auto v22 = NewWriteArchive(22);
    data.Save(*v22);
    std::vector<uint8_t> bytes = BytesOf(*v22);
    // The first byte is the line type and the next is the one-byte width.
    EXPECT_EQ(bytes[0], 4);
    EXPECT_EQ(bytes[1], 2);
    GR_StrokeData back;
    // A hand-made version 22 record: no flags.
    VectorBytes v22bytes;
    // Built by the test helper rather than by Save, so the version 22 reader is checked against a
    // fixed layout instead of against its own writer.
    v22bytes.stroke(22, {{0, 0}, {3, 4}}, {0x03}, 4);
    auto in22 = NewReadArchive(v22bytes.bytes, 22);
    back.Load(*in22);
    EXPECT_EQ(back.lineStyle.GetWidth(), 2.0f);
    // The colour id and widths come from what the helper writes for this record, not from data.
    EXPECT_EQ(back.lineStyle.GetColorId(), 7u);
    EXPECT_EQ(back.startBreak, 0u);
    EXPECT_EQ(back.endBreak, 0u);
    EXPECT_EQ(in22->GetRemaining(), 0u);

    // Version 27: float width, still no flags.
    VectorBytes v27;
    // The same helper record at version 27 has a float width; it must still be read without end
    // flags and leave nothing over.
    v27.stroke(27, {{0, 0}, {3, 4}}, {0x03}, 4);
    auto in27 = NewReadArchive(v27.bytes, 27);
    back.Load(*in27);
    EXPECT_EQ(back.lineStyle.GetWidth(), 2.0f);
    EXPECT_EQ(back.startBreak, 0u);
    EXPECT_EQ(in27->GetRemaining(), 0u);

    // Version 30: the end flags follow the references.
    VectorBytes v30;
    v30.stroke(30, {{0, 0}, {3, 4}}, {0x03}, 4);
    auto in30 = NewReadArchive(v30.bytes, 30);
    back.Load(*in30);
    EXPECT_EQ(back.startBreak, 0u);
    // Only the version 30 layout carries the flags, so this end flag is what the helper writes;
    // records from 22 and 27 must read both flags as 0.
    EXPECT_EQ(back.endBreak, 1u);
    EXPECT_EQ(in30->GetRemaining(), 0u);

    // Version 31 round trip keeps both flags and the width field.
    data.endBreak = 1;
    // Type 3 with width 6.5, saved at the default version.
    data.lineStyle = GR_LineStyle(3, 77, 6.5);
    auto out = NewWriteArchive();
    data.Save(*out);
    auto in31 = NewReadArchive(BytesOf(*out));
    back.Load(*in31);
    EXPECT_EQ(back.startBreak, 1u);
    EXPECT_EQ(back.endBreak, 1u);
    // The style was stored with type 3; changing the type after loading shows whether the width
    // survived the round trip.
    back.lineStyle.SetType(4);
    EXPECT_EQ(back.lineStyle.GetWidth(), 6.5f) << "a thin line keeps its stored width";
}

TEST_F(VectorArchive, DrawingRoundTripReSnapsAndKeepsLayers)
{
    GR_VectorDrawingObj drawing;
    auto* bottom = new GR_Layer;
    auto* top = new GR_Layer;
    drawing.InsertLayer(bottom, 0);
    drawing.InsertLayer(top, 1);
    // The square on the bottom layer becomes four strokes, four joints and two contours after
    // loading.
    AddSquare(*bottom, 0, 0, 10, 10);
    GR_VectorStroke* s = MakeLine(2, 2, 8, 3);
    // The top layer's line gets a non-default style and an end flag so both are checked after the
    // round trip.
    s->data.lineStyle = GR_LineStyle(4, 12, 1.5);
    s->data.endBreak = 1;
    top->AddStroke(s);

    auto out = NewWriteArchive();
    drawing.Save(*out);
    const std::vector<uint8_t> bytes = BytesOf(*out);
    // No context: the colour table is empty and closes the body.
    ASSERT_GE(bytes.size(), 4u);
    // The last four bytes are the colour table count, zero here.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), std::vector<uint8_t>(4, 0));

    auto in = NewReadArchive(bytes);
    GR_VectorDrawingObj back;
    back.Load(*in);
    EXPECT_EQ(in->GetRemaining(), 0u);
    EXPECT_TRUE(back.GetLoadReport().IsClean());
    // A freshly loaded drawing reports itself as modified.
    EXPECT_TRUE(back.IsModified());
    ASSERT_EQ(back.GetLayerCount(), 2u);
    EXPECT_EQ(back.GetLayer(0)->GetStrokeCount(), 4u);
    EXPECT_EQ(back.GetLayer(0)->GetJointCount(), 4u);
    EXPECT_EQ(back.GetLayer(0)->GetContourCount(), 2u);
    // The top layer holds only this one stroke, so the first stroke is it; both of its layer
    // pointers must point at the loaded layer, not the saved one.
    const GR_VectorStroke* loaded = *back.GetLayer(1)->StrokesBegin();
    EXPECT_EQ(loaded->homeLayer, back.GetLayer(1));
    EXPECT_EQ(loaded->layer, back.GetLayer(1));
    EXPECT_EQ(loaded->data.endBreak, 1u);
    EXPECT_EQ(loaded->data.lineStyle, GR_LineStyle(4, 12, 1.5));
    EXPECT_TRUE(back.GetBounds() == drawing.GetBounds());
    GR_Layer* second = back.GetLayer(1);
    // RemoveLayer returns the index the layer had; after removal the test owns the layer and
    // deletes it.
    EXPECT_EQ(back.RemoveLayer(second), 1) << "loaded layers are found by their index";
    delete second;
}

TEST_F(VectorArchive, Version25ReadsNamedLayerTagsAndNumbersEachLayerOnItsOwn)
{
    VectorBytes b;
    // Two layers, each stored as a named tag (length 5 and the text), its index, a stroke count of
    // 1 and one stroke record.
    b.u32(2);
    for (uint32_t i = 0; i < 2; ++i) {
        b.u32(5).raw("Layer", 5); // the persistent name as the tag
        // Layer i's line ends at (i + 1, 5), so layer 1's stroke must end at (2, 5).
        b.u32(i).i32(1).stroke(25, {{0, 0}, {float(i + 1), 5}}, {0x03});
    }
    // An empty colour table ends the body.
    b.u32(0);
    auto in = NewReadArchive(b.bytes, 25);
    GR_VectorDrawingObj drawing;
    drawing.Load(*in);
    EXPECT_EQ(in->GetRemaining(), 0u);
    ASSERT_EQ(drawing.GetLayerCount(), 2u);
    EXPECT_EQ(drawing.GetLayer(1)->GetStrokeCount(), 1u);
    EXPECT_EQ((*drawing.GetLayer(1)->StrokesBegin())->GetEndPoint(), GR_Point2d(2, 5));
}

TEST_F(VectorArchive, StrokesBeyondTheCountFieldAreSplitNeverTruncated)
{
    // 65536 points with an anchor at each: the last anchor is 65535, which
    // a 16-bit count cannot follow.
    GR_BezierPath2d path;
    for (int i = 0; i < 65536; ++i) {
        path.points.push_back(UT_Point2f{float(i), float(i % 2)});
        // Anchors at every index up to 65535 make the path too long for a single record.
        path.anchors.push_back(uint16_t(i));
    }
    GR_StrokeData whole;
    whole.path = path;
    auto direct = NewWriteArchive();
    // Saving the whole path as one record must throw rather than write a cut count.
    EXPECT_THROW(whole.Save(*direct), DB_Exception) << "a lone record refuses";

    GR_Layer layer;
    auto* stroke = new GR_VectorStroke(path);
    stroke->data.startBreak = 1;
    stroke->data.endBreak = 1;
    // The whole path goes in as one stroke with both ends marked as breaks.
    ASSERT_EQ(layer.AddStroke(stroke), 1);
    auto out = NewWriteArchive();
    layer.Save(*out);
    auto in = NewReadArchive(BytesOf(*out));
    GR_Layer back;
    back.Load(*in);
    EXPECT_EQ(in->GetRemaining(), 0u);
    // Saving the layer splits the stroke into two records, which load back as two strokes.
    ASSERT_EQ(back.GetStrokeCount(), 2u);
    size_t points = 0;
    int breaks = 0;
    for (auto it = back.StrokesBegin(); it != back.StrokesEnd(); ++it) {
        points += (*it)->GetPath().points.size();
        breaks += int((*it)->data.startBreak + (*it)->data.endBreak);
    }
    // 65536 points split into two pieces that share the cut point give 65537 points in total.
    EXPECT_EQ(points, 65537u) << "the cut point belongs to both pieces";
    EXPECT_EQ(breaks, 2) << "only the outer ends are breaks";
    // The pieces meet in one joint of valence 2.
    EXPECT_EQ(back.GetJointCount(), 3u);
}

TEST_F(VectorArchive, TrailingPointsAfterTheLastAnchorAreNotStored)
{
    // Five points with anchors only at 0, 1 and 2: the last two points follow the last anchor.
    GR_StrokeData data = RecordWith(PointsUpTo(5), {0, 1, 2});
    auto out = NewWriteArchive();
    data.Save(*out);
    auto in = NewReadArchive(BytesOf(*out));
    GR_StrokeData back;
    back.Load(*in);
    // Only the points up to the last anchor are written, so 3 of the 5 come back.
    EXPECT_EQ(back.path.points.size(), 3u);
}

TEST_F(VectorArchive, LoadingIntoALiveLayerReplacesItsRegions)
{
    GR_Layer source;
    // The saved layer holds one line from (0, 0) to (3, 4).
    source.AddStroke(MakeLine(0, 0, 3, 4));
    auto out = NewWriteArchive();
    source.Save(*out);

    GR_Layer live;
    AddSquare(live, 0, 0, 10, 10);
    // Before loading, the live layer has the square's two contours.
    ASSERT_EQ(live.GetContourCount(), 2u);
    auto in = NewReadArchive(BytesOf(*out));
    // Loading must drop the square's strokes, joints and contours, leaving only the line with its
    // two end joints and its single contour, and bounds that stop at x = 3.
    live.Load(*in);
    EXPECT_EQ(live.GetStrokeCount(), 1u);
    EXPECT_EQ(live.GetJointCount(), 2u);
    EXPECT_EQ(live.GetContourCount(), 1u);
    EXPECT_EQ(live.GetBounds().maxX, 3.0);
}
