// Records written by our writers and read back by our readers.

#include "Geometry/UT_Box3.h"
#include "Geometry/UT_Matrix4.h"
#include "Records/flaColorTransform.h"
#include "Records/flaDump.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaPlacementMaker.h"
#include "Records/flaReader.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "support/FlashTestShapes.h"
#include "support/FlashTestStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Each record type is written with flaDump into memory, read back with flaReader at the same
// width, and compared with what was written. Positions lose precision because they are stored in
// whole twips, so expected positions go through RoundTripTwips and path points are compared within
// one twip. Shape tests go through RoundTripShape, which checks the tag header and id before
// reading the body. Further tests cover style sharing in flaShapeGroup, path splitting on read,
// size reporting through flaDump::SizeCallback, and placements built from matrices.
constexpr int kRoundTripWidth = 640;

// Same writer setup as the damaged-record tests: Align makes the last byte whole and Close must
// succeed.
std::vector<uint8_t> RoundTripBytes(const std::function<void(flaDump&)>& write)
{
    std::vector<uint8_t> bytes;
    flaDump dump;
    dump.Attach(OpenTestStream(&bytes));
    dump.SetWidth(kRoundTripWidth);
    write(dump);
    dump.Align();
    EXPECT_TRUE(dump.Close());
    return bytes;
}

// Points the reader at a new buffer, so one reader can serve several records; the width matches
// the writer's so coordinates scale back the same.
void RoundTripReader(flaReader& reader, const std::vector<uint8_t>& bytes)
{
    reader.SetBuffer(bytes.data(), uint32_t(bytes.size()));
    reader.SetWidth(kRoundTripWidth);
}

// Where a position lands after the trip through twips.
float RoundTripTwips(float v)
{
    // One unit of position is 20 * width twips, and the twip count is truncated toward zero.
    // Example: 0.123 * 12800 = 1574.4, kept as 1574, which reads back as 1574 / 12800 =
    // 0.12296875.
    return float(std::trunc(double(v) * 20.0 * kRoundTripWidth) / (kRoundTripWidth * 20.0));
}

TEST(FlashRecordRoundTrip, PlacementsComeBackEqualAfterTheTwipRound)
{
    struct Case {
        float x, y, scaleX, scaleY;
    };
    const Case cases[] = {{0, 0, 1, 1}, {0.25f, 0.5f, 1, 1}, {-0.3f, 0.71f, -1, 1}, {0.123f, -2.5f, 2, 0.5f},
                          {1.0f / 3, 0.2f, -0.25f, 3}};
    for (const Case& c : cases) {
        flaPlacement written;
        written.SetX(c.x);
        written.SetY(c.y);
        written.SetScaleX(c.scaleX);
        written.SetScaleY(c.scaleY);
        flaReader reader;
        RoundTripReader(reader, RoundTripBytes([&](flaDump& d) { written.Write(d); }));
        flaPlacement read;
        // Depth 7 and z 0.5 are not in the record; Read takes them as arguments, so the expected
        // copy sets them by hand.
        ASSERT_TRUE(flaPlacement::Read(read, reader, 7, 0.5f));
        // Scales are expected unchanged; only x and y go through the twip truncation.
        flaPlacement expected = written;
        expected.SetX(RoundTripTwips(c.x));
        expected.SetY(RoundTripTwips(c.y));
        expected.SetDepth(7);
        expected.SetZ(0.5f);
        EXPECT_TRUE(read.Equals(expected)) << c.x << " " << c.y << " " << read.GetScaleX() << " " << read.GetScaleY();
    }
}

TEST(FlashRecordRoundTrip, ARotatedPlacementReadsBackTurnedTheOtherWay)
{
    flaPlacement written;
    written.SetRotation(0.5f);
    written.SetScaleX(-2);
    flaReader reader;
    RoundTripReader(reader, RoundTripBytes([&](flaDump& d) { written.Write(d); }));
    flaPlacement read;
    ASSERT_TRUE(flaPlacement::Read(read, reader, 0, 0));
    // Rotation comes back with the opposite sign, while the negative x scale and the default y
    // scale of 1 survive as written.
    EXPECT_NEAR(read.GetRotation(), -0.5f, 1e-4);
    EXPECT_NEAR(read.GetScaleX(), -2.0f, 1e-4);
    EXPECT_NEAR(read.GetScaleY(), 1.0f, 1e-4);
}

TEST(FlashRecordRoundTrip, ColorTransformsWithAndWithoutAlpha)
{
    flaColorTransform written;
    // Covers a multiply above 255, a zero multiply, and negative and full add terms, all with
    // alpha.
    written.SetMultiply(256, 128, 0, 200);
    written.SetAdd(-255, 0, 17, 255);
    flaReader reader;
    RoundTripReader(reader, RoundTripBytes([&](flaDump& d) { written.Write(d); }));
    flaColorTransform read;
    ASSERT_TRUE(flaColorTransform::Read(read, reader, true));
    EXPECT_TRUE(read.Equals(written));

    flaColorTransform addOnly;
    addOnly.SetAdd(1, 2, 3, 0);
    RoundTripReader(reader, RoundTripBytes([&](flaDump& d) { addOnly.Write(d); }));
    // Read as CXFORM: no alpha terms, so the record is one field shorter.
    ASSERT_TRUE(flaColorTransform::Read(read, reader, false));
    EXPECT_TRUE(read.Equals(addOnly));
    // Only add terms were set, so the read must not report multiply terms.
    EXPECT_FALSE(read.HasMultiply());
}

// Builds a three-stop gradient owned by the caller; x is pre-rounded to twips so the placement
// compares equal after the trip.
flaStyle* RoundTripGradient(bool linear, float scale)
{
    auto* style = new flaStyle;
    style->SetKind(flaStyle::kGradient);
    style->SetLinear(linear ? 1 : 0);
    style->AddGradientEntry(MakeFlashTestSolid(1, 2, 3, 4), 0);
    style->AddGradientEntry(MakeFlashTestSolid(200, 100, 50, 255), 128);
    style->AddGradientEntry(MakeFlashTestSolid(0, 0, 0, 0), 255);
    flaPlacement p;
    p.SetScaleX(scale);
    p.SetScaleY(scale);
    p.SetX(RoundTripTwips(0.3f));
    style->SetPlacement(p);
    return style;
}

TEST(FlashRecordRoundTrip, StylesComeBackEqual)
{
    std::vector<std::unique_ptr<flaStyle>> fills;
    fills.emplace_back(MakeFlashTestSolid(10, 20, 30, 40));
    fills.emplace_back(RoundTripGradient(true, 0.5f));
    fills.emplace_back(RoundTripGradient(false, 2));
    for (int repeat : {0, 1}) {
        auto* bitmap = new flaStyle;
        bitmap->SetKind(flaStyle::kBitmap);
        bitmap->SetRepeat(repeat);
        bitmap->AssignBitmapId(4242);
        flaPlacement p;
        p.SetScaleX(-20);
        p.SetScaleY(20);
        bitmap->SetPlacement(p);
        fills.emplace_back(bitmap);
    }
    for (const auto& style : fills) {
        flaReader reader;
        RoundTripReader(reader, RoundTripBytes([&](flaDump& d) { style->Write(d); }));
        // Index 3 comes from the argument, not from the bytes.
        std::unique_ptr<flaStyle> read(flaStyle::ReadFill(reader, true, 3));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetIndex(), 3);
        EXPECT_TRUE(read->Equals(style.get(), true)) << style->GetKind();
        EXPECT_EQ(read->GetRepeat(), style->GetRepeat());
        // No bytes left means the reader consumed the whole record, padding included.
        EXPECT_EQ(reader.GetRestLength(), 0u);
    }
    for (float pixels : {0.0f, 1.0f, 8.0f}) {
        std::unique_ptr<flaStyle> line(MakeFlashTestLine(1, 2, 3, pixels, kRoundTripWidth));
        flaReader reader;
        RoundTripReader(reader, RoundTripBytes([&](flaDump& d) { line->Write(d); }));
        std::unique_ptr<flaStyle> read(flaStyle::ReadLine(reader, true, 1));
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->Equals(line.get(), true)) << pixels;
    }
}

TEST(FlashRecordRoundTrip, AWidthOfOneTwipReadsAsAHairline)
{
    // A width of one twip followed by three colour bytes; read without alpha, so alpha defaults to
    // 255, and a single twip counts as zero width.
    const uint8_t bytes[] = {1, 0, 5, 6, 7};
    flaReader reader;
    reader.SetBuffer(bytes, sizeof bytes);
    reader.SetWidth(kRoundTripWidth);
    std::unique_ptr<flaStyle> read(flaStyle::ReadLine(reader, false, 1));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsZeroWidth());
    EXPECT_EQ(read->GetA(), 255);
}

void ExpectSameStyles(const std::vector<flaStyle*>& read, const std::vector<flaStyle*>& written)
{
    // Styles must match in order, and each read style's index is its 1-based position in the list.
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_TRUE(read[i]->Equals(written[i], false)) << i;
        EXPECT_EQ(read[i]->GetIndex(), int(i + 1));
    }
}

void ExpectSamePaths(const flaShapeGroup& read, const flaShapeGroup& written)
{
    ASSERT_EQ(read.GetPaths().size(), written.GetPaths().size());
    // One twip in path units at this width, the most the truncation to whole twips can move a
    // point.
    const float twip = 1.0f / (20.0f * kRoundTripWidth);
    for (size_t i = 0; i < read.GetPaths().size(); ++i) {
        const auto& rp = read.GetPaths()[i]->GetPoints();
        const auto& wp = written.GetPaths()[i]->GetPoints();
        EXPECT_EQ(read.GetPathStyles()[i]->GetKind(), written.GetPathStyles()[i]->GetKind());
        ASSERT_EQ(rp.size(), wp.size()) << i;
        for (size_t k = 0; k < rp.size(); ++k) {
            EXPECT_NEAR(rp[k].x, wp[k].x, twip);
            EXPECT_NEAR(rp[k].y, wp[k].y, twip);
        }
        // Read and written shapes hold different style objects, so styles are matched by index; a
        // null style counts as index 0.
        auto sameIndex = [](const flaStyle* a, const flaStyle* b) {
            return (a ? a->GetIndex() : 0) == (b ? b->GetIndex() : 0);
        };
        EXPECT_TRUE(sameIndex(read.GetPathStyles()[i]->GetFill0(), written.GetPathStyles()[i]->GetFill0()));
        EXPECT_TRUE(sameIndex(read.GetPathStyles()[i]->GetFill1(), written.GetPathStyles()[i]->GetFill1()));
        EXPECT_TRUE(sameIndex(read.GetPathStyles()[i]->GetLine(), written.GetPathStyles()[i]->GetLine()));
    }
}

// Writes the shape, checks tag code 32, that the tag ends exactly at the end of the output, and
// the id, then reads the body; body, if given, receives the bytes after the id. A failed read is
// only an EXPECT, so a partly read shape is still returned.
std::unique_ptr<flaShape> RoundTripShape(flaShape& written, std::vector<uint8_t>* body = nullptr)
{
    std::vector<uint8_t> bytes = RoundTripBytes([&](flaDump& d) { written.Write(d); });
    flaReader reader;
    RoundTripReader(reader, bytes);
    EXPECT_EQ(reader.ReadTagHeader(), 32);
    EXPECT_EQ(reader.GetTagEnd(), bytes.size());
    EXPECT_EQ(reader.ReadU16(), uint16_t(written.GetId()));
    if (body)
        body->assign(bytes.begin() + reader.GetPosition(), bytes.end());
    auto read = std::make_unique<flaShape>();
    EXPECT_TRUE(read->Read(reader, true));
    return read;
}

TEST(FlashRecordRoundTrip, ShapesWithNestedGroupsComeBackPathByPath)
{
    auto shapes = MakeFlashTestShapes(kRoundTripWidth);
    // Only shapes 0 and 1 here; shape 2 is covered by the split-edge test below.
    for (size_t s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        flaShape& written = *shapes[s];
        written.SetId(int(s) + 1);
        std::unique_ptr<flaShape> read = RoundTripShape(written);
        ExpectSameStyles(read->GetFillStyles(), written.GetFillStyles());
        ExpectSameStyles(read->GetLineStyles(), written.GetLineStyles());
        ExpectSamePaths(*read, written);
        ASSERT_EQ(read->GetGroups().size(), written.GetGroups().size());
        for (size_t g = 0; g < read->GetGroups().size(); ++g) {
            ExpectSameStyles(read->GetGroups()[g]->GetFillStyles(), written.GetGroups()[g]->GetFillStyles());
            ExpectSameStyles(read->GetGroups()[g]->GetLineStyles(), written.GetGroups()[g]->GetLineStyles());
            ExpectSamePaths(*read->GetGroups()[g], *written.GetGroups()[g]);
        }
    }
}

// The writer splits what a record cannot hold; the pieces end exactly where
// the edges did.
TEST(FlashRecordRoundTrip, SplitEdgesEndWhereTheyWereGoing)
{
    auto shapes = MakeFlashTestShapes(kRoundTripWidth);
    flaShape& written = *shapes[2];
    written.SetId(9);
    std::unique_ptr<flaShape> read = RoundTripShape(written);
    // One pixel in path units.
    const float px = 1.0f / kRoundTripWidth;
    const auto& paths = read->GetPaths();
    ASSERT_EQ(paths.size(), 3u);
    // 70,000 twips in two pieces.
    const auto& line = paths[0]->GetPoints();
    // Start plus two pieces; from 1800 to 3550 is 1750 pixels, so each piece moves 35,000 twips.
    ASSERT_EQ(line.size(), 3u);
    EXPECT_FLOAT_EQ(line[1].x, 1800 * px);
    EXPECT_FLOAT_EQ(line[2].x, 3550 * px);
    // The curve in halves, from (3550, 50) to (50, 200).
    const auto& curve = paths[1]->GetPoints();
    EXPECT_EQ(read->GetPathStyles()[1]->GetKind(), flaPathStyle::kQuadratic);
    ASSERT_GE(curve.size(), 6u);
    // Three points per stored segment, so at least two segments.
    EXPECT_EQ(curve.size() % 3, 0u);
    EXPECT_FLOAT_EQ(curve.front().x, 3550 * px);
    EXPECT_FLOAT_EQ(curve.back().x, 50 * px);
    EXPECT_FLOAT_EQ(curve.back().y, 200 * px);
    // The halves stay on the curve: its midpoint is a point of them.
    const double midX = 0.25 * 3550 + 0.5 * -6450 + 0.25 * 50;
    bool onCurve = false;
    for (const flaPoint& p : curve)
        onCurve = onCurve || std::abs(p.x / px - midX) < 0.1;
    EXPECT_TRUE(onCurve);
    const auto& back = paths[2]->GetPoints();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FLOAT_EQ(back[1].y, 50 * px);
}

// Collects every size report: the ids reported and the running total of bits.
struct RoundTripReports : flaDump::SizeCallback {
    std::vector<int> ids;
    long bits = 0;
    void Report(int reportId, int bitCount) override
    {
        ids.push_back(reportId);
        bits += bitCount;
    }
};

// Written once, every bit counted to the shape's report entry, the bounds
// widened by half the widest line.
TEST(FlashRecordRoundTrip, AShapeIsWrittenOnceAndCountedToItsEntry)
{
    auto shapes = MakeFlashTestShapes(kRoundTripWidth);
    flaShape& shape = *shapes[0];
    shape.SetId(3);
    shape.SetReportEntry(12);
    RoundTripReports reports;
    std::vector<uint8_t> bytes;
    // This dump reports sizes to reports as it writes.
    flaDump dump(&reports);
    dump.Attach(OpenTestStream(&bytes));
    dump.SetWidth(kRoundTripWidth);
    shape.Write(dump);
    const uint32_t size = dump.GetPosition();
    // A second Write of a shape already written must add no bytes.
    shape.Write(dump);
    EXPECT_EQ(dump.GetPosition(), size);
    // Reporting is back at id 0 once the shape is finished.
    EXPECT_EQ(dump.GetReportId(), 0);
    ASSERT_TRUE(dump.Close());
    EXPECT_TRUE(shape.IsWritten());
    // Reported bits add up to exactly the bytes written, and every report carries entry 12.
    EXPECT_EQ(reports.bits, long(size) * 8);
    for (int id : reports.ids)
        EXPECT_EQ(id, 12);

    flaReader reader;
    RoundTripReader(reader, bytes);
    reader.ReadTagHeader();
    reader.ReadU16();
    // Bounds come as xmin, xmax, ymin, ymax, in twips.
    int32_t rect[4];
    reader.ReadRect(rect);
    // Points from (20, 20) to (150, 180) pixels; the 8-pixel line adds 4.
    EXPECT_EQ(rect[0], 16 * 20);
    EXPECT_EQ(rect[1], 154 * 20);
    EXPECT_EQ(rect[2], 16 * 20);
    EXPECT_EQ(rect[3], 184 * 20);
}

TEST(FlashShapeGroup, EqualStylesAreSharedAndTheDuplicateStaysTheCallers)
{
    flaShape shape;
    std::unique_ptr<flaStyle> duplicate(MakeFlashTestSolid(255, 0, 0));
    // Two paths with equal red fills: a fresh one handed to the shape, and duplicate, which stays
    // owned here.
    for (flaStyle* fill : {MakeFlashTestSolid(255, 0, 0), duplicate.get()}) {
        auto* path = new flaPath;
        path->AddPoint(0, 0);
        path->AddPoint(0.1f, 0.2f);
        auto* style = new flaPathStyle;
        style->SetFill0(fill);
        shape.AddPath(path, style);
    }
    // The second fill equals the first, so it is not added and the second path points at the
    // stored one.
    ASSERT_EQ(shape.GetFillStyles().size(), 1u);
    EXPECT_EQ(shape.GetPathStyles()[1]->GetFill0(), shape.GetFillStyles()[0]);
    // Path ids are 1-based in the order added.
    EXPECT_EQ(shape.GetPaths()[1]->GetId(), 2);
    // Index -1 shows duplicate never entered the shape's style list.
    EXPECT_EQ(duplicate->GetIndex(), -1);
    double xmin, xmax, ymin, ymax;
    shape.GetBounds(xmin, xmax, ymin, ymax);
    EXPECT_EQ(xmin, 0);
    EXPECT_FLOAT_EQ(float(ymax), 0.2f);

    auto* background = new flaStyle;
    background->SetKind(flaStyle::kBackground);
    // A background style gets index 0 and is not taken, so the test deletes it; null also gets 0.
    EXPECT_EQ(shape.AddStyle(background), 0);
    delete background;
    EXPECT_EQ(shape.AddStyle(nullptr), 0);

    flaStyle gradient;
    gradient.SetKind(flaStyle::kGradient);
    // Eight entries fit; the ninth is refused and stays owned by ninth.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(gradient.AddGradientEntry(MakeFlashTestSolid(i, 0, 0), i));
    std::unique_ptr<flaStyle> ninth(MakeFlashTestSolid(9, 0, 0));
    EXPECT_FALSE(gradient.AddGradientEntry(ninth.get(), 9));
}

// Record sequences another writer may produce.
TEST(FlashShapeGroup, ReadingSplitsPathsWhereTheRecordsSay)
{
    // No styles; widths 0. Move to (20, 20), move to (40, 40), straight
    // +20 x, curve (+20, 0) (0, +20), straight +20 y, end.
    std::string bits = "00000 000 "        // rect, to a whole byte
                       "00000000 00000000 " // no styles
                       "0000 0000 "
                       "0 00001 00110 010100 010100 "
                       "0 00001 00111 0101000 0101000 "
                       "1 1 0100 0 0 010100 "
                       "1 0 0100 010100 000000 000000 010100 "
                       "1 1 0100 0 1 010100 "
                       "0 00000";
    std::vector<uint8_t> body;
    std::string clean;
    // Keeps only the digits, pads with zeros to a whole byte, then parses each 8 characters as one
    // byte, first character as the highest bit.
    for (char c : bits)
        if (c == '0' || c == '1')
            clean.push_back(c);
    while (clean.size() % 8)
        clean.push_back('0');
    for (size_t i = 0; i < clean.size(); i += 8)
        body.push_back(uint8_t(std::stoi(clean.substr(i, 8), nullptr, 2)));
    flaReader reader;
    reader.SetBuffer(body.data(), uint32_t(body.size()));
    // Width 1 makes one unit 20 twips, so the 20-twip steps become whole units.
    reader.SetWidth(1);
    flaShape shape;
    ASSERT_TRUE(shape.Read(reader, true));
    // The first move has no edges and leaves no path; a new path starts wherever the segment kind
    // changes from straight to curved and back.
    ASSERT_EQ(shape.GetPaths().size(), 3u);
    EXPECT_EQ(shape.GetPaths()[0]->GetPointCount(), 2);
    EXPECT_EQ(shape.GetPathStyles()[0]->GetKind(), flaPathStyle::kPolyline);
    EXPECT_EQ(shape.GetPaths()[1]->GetPointCount(), 3);
    EXPECT_EQ(shape.GetPathStyles()[1]->GetKind(), flaPathStyle::kQuadratic);
    // After moving to (2, 2): +1 x to (3, 2), curve to (4, 3), then +1 y to (4, 4).
    EXPECT_EQ(shape.GetPaths()[2]->GetPoints()[0], flaPoint(4, 3));
    EXPECT_EQ(shape.GetPaths()[2]->GetPoints()[1], flaPoint(4, 4));
}

TEST(FlashPlacementMaker, DrawingViewAndMatrices)
{
    flaPlacementMaker maker(nullptr, nullptr, 0.75);
    // An identity view matrix gives an identity placement at the given depth.
    std::unique_ptr<flaPlacement> p(maker.ForDrawingView(UT_Matrix4::Identity(), 4));
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->GetX(), 0, 1e-6);
    EXPECT_NEAR(p->GetY(), 0, 1e-6);
    EXPECT_NEAR(p->GetScaleX(), 1, 1e-6);
    EXPECT_NEAR(p->GetScaleY(), 1, 1e-6);
    EXPECT_NEAR(p->GetRotation(), 0, 1e-6);
    EXPECT_EQ(p->GetDepth(), 4);

    UT_Matrix4 behind = UT_Matrix4::Identity();
    behind.m[15] = 0.01f;
    // With the last matrix term set to 0.01, ForDrawingView returns no placement.
    EXPECT_EQ(maker.ForDrawingView(behind, 1), nullptr);
    // An empty UT_Box3 gives no placement for a scene element.
    EXPECT_EQ(maker.ForSceneElement(UT_Matrix4::Identity(), 1, 0, UT_Box3()), nullptr);

    // A mirror and a quarter turn written from a matrix give its terms back.
    UT_Matrix4 m = UT_Matrix4::Identity();
    // Upper-left terms 0, 2, -2, 0: a quarter turn scaled by 2 with determinant 4, so the x scale
    // stays positive.
    m.m[0] = 0;
    m.m[1] = 2;
    m.m[4] = -2;
    m.m[5] = 0;
    std::unique_ptr<flaPlacement> turned(flaPlacementFromMatrix(m));
    EXPECT_GT(turned->GetScaleX(), 0);
    // Changing -2 to 2 makes the determinant -4, a mirror, so the x scale turns negative.
    m.m[4] = 2;
    std::unique_ptr<flaPlacement> mirrored(flaPlacementFromMatrix(m));
    EXPECT_LT(mirrored->GetScaleX(), 0);
    std::vector<uint8_t> bytes = RoundTripBytes([&](flaDump& d) { turned->Write(d); });
    flaReader reader;
    RoundTripReader(reader, bytes);
    flaRawMatrix raw;
    reader.ReadMatrix(raw);
    // Raw terms are 16.16 fixed point, 65536 being 1.0; the matrix's 2 and -2 land in the two
    // rotate-skew terms within one unit.
    EXPECT_NEAR(raw.scaleX, 0, 1);
    EXPECT_NEAR(raw.rotateSkew0, 2 * 65536, 1);
    EXPECT_NEAR(raw.rotateSkew1, -2 * 65536, 1);
    EXPECT_NEAR(raw.scaleY, 0, 1);
}

} // namespace
