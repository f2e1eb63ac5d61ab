// The merge's output, byte for byte: every case builds a drawing through the
// access's edits and compares a hash of its layers' stored bytes with the
// hash the merge gave when these cases were written. A faster merge must
// still cut the same strokes at the same grid points into the same pieces,
// made in the same order. Lines at tiny angles, whose later passes lead
// neighbours through moved piece ends, keep the hash of that rule. Run with QUENLO_PRINT_MERGE_HASHES=1 to print the
// table anew. The random cubics overlap at joints, where strokes leaving the
// same way must be ordered by creation and never by where they lie in
// memory: their bytes are the same in every run.

#include "support/DrawToolTestSupport.h"
#include "support/MergeShapes.h"

#include "Color/GR_Color.h"
#include "Geometry/GR_Bezier2d.h"
#include "Vector/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using MergeOutputCase = std::function<void(DT_CurrentDrawingAccess&, GR_VectorDrawingObj&)>;

// Builds each drawing in a table through DT_CurrentDrawingAccess edits, hashes the stored bytes of
// its layers and compares that hash with the one recorded in the table. MergeOutputAdd wraps the
// strokes it is given in one BeginEdit and EndEdit pair, and the shapes come from seeded
// generators, so every run adds the same strokes in the same order. Setting
// QUENLO_PRINT_MERGE_HASHES prints table lines instead of checking. A second test reruns the two
// random cases after MergeOutputShuffledHeap has changed the order in which freed memory is handed
// out, so the hash must hold whatever addresses the new strokes get.
GR_Layer* MergeOutputLayer(GR_VectorDrawingObj& drawing)
{
    auto* layer = new GR_Layer();
    drawing.InsertLayer(layer, uint32_t(drawing.GetLayerCount()));
    return layer;
}

// One BeginEdit and EndEdit pair around all the strokes, added in the order given.
void MergeOutputAdd(DT_CurrentDrawingAccess& access, GR_Layer* layer, const std::vector<GR_StrokeData>& strokes)
{
    access.BeginEdit(1);
    for (const GR_StrokeData& data : strokes)
        access.AddStroke(data, layer);
    access.EndEdit();
}

// Each stroke in an edit of its own.
void MergeOutputAddOneByOne(DT_CurrentDrawingAccess& access, GR_Layer* layer,
                            const std::vector<GR_StrokeData>& strokes)
{
    for (const GR_StrokeData& data : strokes)
        MergeOutputAdd(access, layer, {data});
}

GR_StrokeData MergeOutputCubic(std::mt19937& random, double extent)
{
    // Control points are drawn evenly from [-extent, extent] on both axes; the generator is passed
    // by reference, so successive calls continue one seeded sequence.
    std::uniform_real_distribution<double> coordinate(-extent, extent);
    GR_StrokeData data;
    GR_Bezier2d cubic;
    cubic.degree = 3;
    for (int c = 0; c < 4; ++c)
        cubic.points[c] = GR_Point2d(coordinate(random), coordinate(random));
    data.path.AddSegment(cubic);
    data.lineStyle = GR_LineStyle(3, 5, 1.0);
    return data;
}

GR_StrokeData MergeOutputQuadratics(std::mt19937& random, double extent, int segments)
{
    std::uniform_real_distribution<double> coordinate(-extent, extent);
    GR_StrokeData data;
    GR_Point2d start(coordinate(random), coordinate(random));
    // Each segment starts where the one before ended, so the chain is one connected path of
    // `segments` quadratics.
    for (int s = 0; s < segments; ++s) {
        GR_Bezier2d quadratic;
        quadratic.degree = 2;
        quadratic.points[0] = start;
        quadratic.points[1] = GR_Point2d(coordinate(random), coordinate(random));
        quadratic.points[2] = GR_Point2d(coordinate(random), coordinate(random));
        start = quadratic.points[2];
        data.path.AddSegment(quadratic);
    }
    data.lineStyle = GR_LineStyle(3, 5, 1.0);
    return data;
}

std::vector<GR_StrokeData> MergeOutputRandomPolylines(uint32_t seed, int count, int points, double extent)
{
    // Seeded on each call, so the same seed always yields the same strokes.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-extent, extent);
    std::vector<GR_StrokeData> strokes;
    for (int k = 0; k < count; ++k) {
        std::vector<GR_Point2d> line;
        for (int p = 0; p < points; ++p)
            line.emplace_back(coordinate(random), coordinate(random));
        strokes.push_back(DT_TestPolyline(line));
    }
    return strokes;
}

// The merge benchmark's layer of short rows and its 200-point zigzag.
void MergeOutputBenchLayer(DT_CurrentDrawingAccess& access, GR_VectorDrawingObj& drawing, int rows, int columns)
{
    // Rows lie 60 units apart and each segment covers the first 0.6 of its 60-unit column: column
    // j spans x from 60j to 60j + 36.
    const double step = 60.0;
    GR_Layer* layer = MergeOutputLayer(drawing);
    std::vector<GR_StrokeData> segments;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            segments.push_back(DT_TestLine(j * step, i * step, (j + 0.6) * step, i * step));
    MergeOutputAdd(access, layer, segments);
    std::vector<GR_Point2d> zigzag;
    // Integer division: 2 columns give column 1, 100 give column 50.
    const double column = columns / 2;
    for (int k = 0; k < 200; ++k)
        zigzag.emplace_back((column + 0.2 + (k % 2 ? 0.25 : 0.0)) * step, (-0.5 + 50.0 * k / 199.0) * step);
    MergeOutputAdd(access, layer, {DT_TestPolyline(zigzag)});
}

// One table row: a name for traces, the recorded hash and the steps that build the drawing.
struct MergeOutputEntry {
    const char* name;
    uint64_t hash;
    MergeOutputCase build;
};

uint64_t MergeOutputHash(GR_VectorDrawingObj& drawing)
{
    // Each byte is xored in and the hash then multiplied by a fixed odd constant modulo 2^64, so
    // the result depends on the order of the bytes as well as on their values.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    // Layers are hashed in the order DT_TestDrawingBytes returns them; the four fixed bytes after
    // each keep an empty layer, or a shifted split between two layers, from leaving the hash
    // unchanged.
    for (const std::string& layer : DT_TestDrawingBytes(drawing)) {
        for (char c : layer)
            mix(static_cast<unsigned char>(c));
        // Layer boundaries count too.
        for (int i = 0; i < 4; ++i)
            mix(0xA5);
    }
    return hash;
}

const std::vector<MergeOutputEntry>& MergeOutputTable()
{
    using Access = DT_CurrentDrawingAccess;
    using Drawing = GR_VectorDrawingObj;
    // Built once, on the first call, and shared by both tests, which rebuild every drawing from
    // its steps.
    static const std::vector<MergeOutputEntry> table = {
        {"two crossing lines", 0x27647ec75f96c95d,
         [](Access& a, Drawing& d) {
             GR_Layer* layer = MergeOutputLayer(d);
             // The two lines cross at (0.1, 0.3), off every integer point.
             MergeOutputAdd(a, layer, {DT_TestLine(-10, 0.3, 10, 0.3)});
             MergeOutputAdd(a, layer, {DT_TestLine(0.1, -10, 0.1, 10)});
         }},
        {"touching end and shared end", 0x18465af44b20e52a,
         [](Access& a, Drawing& d) {
             GR_Layer* layer = MergeOutputLayer(d);
             MergeOutputAdd(a, layer, {DT_TestLine(0, 0, 10, 0)});
             // The second line starts inside the first one, the third on its end point.
             MergeOutputAdd(a, layer, {DT_TestLine(5, 0, 5, 5)});
             MergeOutputAdd(a, layer, {DT_TestLine(10, 0, 10, 5)});
         }},
        {"three lines through one point", 0x12bc6407111baabf,
         [](Access& a, Drawing& d) {
             GR_Layer* layer = MergeOutputLayer(d);
             // The first two lines cross at (5, 0), which the third line, added in a later edit,
             // also passes through.
             MergeOutputAdd(a, layer, {DT_TestLine(0, 0, 10, 0), DT_TestLine(5, -5, 5, 5)});
             MergeOutputAdd(a, layer, {DT_TestLine(0, -5, 10, 5)});
         }},
        {"self-crossing and closed", 0xf9646d9aab038ab2,
         [](Access& a, Drawing& d) {
             GR_Layer* layer = MergeOutputLayer(d);
             // A polyline crossing itself at (5, 5), and a triangle whose last point returns to
             // its first.
             MergeOutputAdd(a, layer, {DT_TestPolyline({{0, 0}, {10, 10}, {10, 0}, {0, 10}})});
             MergeOutputAdd(a, layer, {DT_TestPolyline({{20, 0}, {30, 0}, {30, 10}, {20, 0}})});
         }},
        {"crossing in another layer", 0xfd91711669355147,
         [](Access& a, Drawing& d) {
             GR_Layer* layer = MergeOutputLayer(d);
             GR_Layer* other = MergeOutputLayer(d);
             MergeOutputAdd(a, layer, {DT_TestLine(0, 0, 10, 0)});
             MergeOutputAdd(a, other, {DT_TestLine(5, -5, 5, 5)});
         }},
        {"identical strokes of two layers", 0x5d540ac2f153d7ca,
         [](Access& a, Drawing& d) {
             // Layers here come from the access inside the edit rather than from MergeOutputLayer;
             // both get the same line, and the crossing line later goes into the lower one only.
             a.BeginEdit(1);
             GR_Layer* lower = a.InsertLayer(nullptr);
             GR_Layer* upper = a.InsertLayer(nullptr);
             a.AddStroke(DT_TestLine(-10, 0, 10, 0), lower);
             a.AddStroke(DT_TestLine(-10, 0, 10, 0), upper);
             a.EndEdit();
             MergeOutputAdd(a, lower, {DT_TestLine(0, -10, 0, 10)});
         }},
        {"cutters", 0x69e5c65c86081a7f,
         [](Access& a, Drawing& d) {
             GR_Layer* layer = MergeOutputLayer(d);
             MergeOutputAdd(a, layer, {DT_TestLine(-10, 0, 10, 0)});
             MergeOutputAdd(a, layer, {DT_TestLine(0, -10, 0, 10, 1)});
             MergeOutputAdd(a, layer, {DT_TestLine(3, -10, 3, 10, 3), DT_TestLine(-10, 2, 10, 2, 1)});
         }},
        {"nearly parallel triples", 0xc5d141fdd5fe3f63,
         [](Access& a, Drawing& d) {
             // One layer and one edit for each triple.
             for (const DT_MergeShapesTriple& lines : DT_MergeShapesTightTriples()) {
                 GR_Layer* layer = MergeOutputLayer(d);
                 std::vector<GR_StrokeData> strokes;
                 for (const auto& l : lines)
                     strokes.push_back(DT_TestLine(l[0], l[1], l[2], l[3]));
                 MergeOutputAdd(a, layer, strokes);
             }
         }},
        {"bench layer of 100", 0x442aa3461e5c826f, [](Access& a, Drawing& d) { MergeOutputBenchLayer(a, d, 50, 2); }},
        {"bench layer of 10,000", 0xe24a41b609fc2bca, [](Access& a, Drawing& d) { MergeOutputBenchLayer(a, d, 100, 100); }},
        {"stars of 11, 21 and 31 points", 0x5e340be0526c351b,
         [](Access& a, Drawing& d) {
             // Each star goes into a layer of its own.
             for (int n : {11, 21, 31})
                 MergeOutputAdd(a, MergeOutputLayer(d), DT_MergeShapesStar(n, 100.0));
         }},
        {"star of 41 points into a grid", 0x2237a93286b6ce7e,
         [](Access& a, Drawing& d) {
             GR_Layer* layer = MergeOutputLayer(d);
             // The grid is in place before the star is added over it in a second edit.
             MergeOutputAdd(a, layer, DT_MergeShapesGrid(6, 6, 30.0));
             MergeOutputAdd(a, layer, DT_MergeShapesStar(41, 90.0));
         }},
        {"lines through one point, together and one by one", 0xc62d2e5b5dfe755b,
         [](Access& a, Drawing& d) {
             // The same kind of shape added in one edit to one layer and one stroke per edit to
             // another.
             MergeOutputAdd(a, MergeOutputLayer(d), DT_MergeShapesThroughOnePoint(12, 200.0, 0.3, 7));
             MergeOutputAddOneByOne(a, MergeOutputLayer(d), DT_MergeShapesThroughOnePoint(20, 200.0, 0.3, 8));
         }},
        {"spread lines and a grid", 0x4cf954a922a728d0,
         [](Access& a, Drawing& d) {
             MergeOutputAdd(a, MergeOutputLayer(d), DT_MergeShapesSpreadLines(40, 150.0, 400.0, 9));
             MergeOutputAdd(a, MergeOutputLayer(d), DT_MergeShapesGrid(10, 10, 7.0));
         }},
        {"filled shapes cut, then merged, moved and removed", 0x12783c76ed345f83,
         [](Access& a, Drawing& d) {
             GR_Layer* lower = MergeOutputLayer(d);
             GR_Layer* upper = MergeOutputLayer(d);
             // Closed paths that end on their first point, each given a left colour.
             GR_StrokeData square = DT_TestPolyline({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}});
             square.leftColor = GR_ColorRef(new GR_Color(7));
             GR_StrokeData diamond = DT_TestPolyline({{0, -14}, {14, 0}, {0, 14}, {-14, 0}, {0, -14}});
             diamond.leftColor = GR_ColorRef(new GR_Color(9));
             MergeOutputAdd(a, lower, {square});
             MergeOutputAdd(a, upper, {diamond});
             MergeOutputAdd(a, lower, MergeOutputRandomPolylines(21, 4, 3, 16.0));
             DT_CurrentDrawingAccess::LayerSet both{lower, upper};
             a.MergeLayers(both);
             // The last layer of the drawing after the merge, taken before `fresh` is added above
             // it.
             GR_Layer* top = d.GetLayer(uint32_t(d.GetLayerCount() - 1));
             GR_Layer* fresh = MergeOutputLayer(d);
             a.BeginEdit(1);
             int k = 0;
             // The strokes are copied out first so the walk runs over a fixed list while strokes
             // are moved and removed. Every third stroke from k = 0 moves to `fresh`; of the rest,
             // those with k % 7 == 1 are removed, so k = 1 and k = 8 go while k = 15 moves.
             for (GR_VectorStroke* stroke : std::vector<GR_VectorStroke*>(top->StrokesBegin(), top->StrokesEnd())) {
                 if (k % 3 == 0)
                     a.MoveStroke(stroke, fresh);
                 else if (k % 7 == 1)
                     a.RemoveStroke(stroke);
                 ++k;
             }
             // Added in the same edit as the moves and removals.
             a.AddStroke(DT_TestLine(-20, 1, 20, -1), fresh);
             a.EndEdit();
         }},
        {"a stroke given a new path across others", 0x874339aba101277d,
         [](Access& a, Drawing& d) {
             GR_Layer* layer = MergeOutputLayer(d);
             MergeOutputAdd(a, layer, DT_MergeShapesGrid(4, 4, 5.0));
             MergeOutputAdd(a, layer, {DT_TestLine(30, 30, 40, 30)});
             GR_VectorStroke* last = nullptr;
             // Keeps the last stroke met in the layer's own order.
             for (GR_VectorStroke* stroke : layer->Strokes())
                 last = stroke;
             a.BeginEdit(1);
             GR_StrokeData moved = DT_TestPolyline({{-12, -11}, {11, 12}, {-11, 12}});
             // The new path runs back across the grid, set inside an edit like any added stroke.
             a.SetStrokePath(last, moved.path);
             a.EndEdit();
         }},
        {"strokes across layers", 0xba9b4468ab418e61,
         [](Access& a, Drawing& d) {
             MergeOutputAdd(a, MergeOutputLayer(d), DT_MergeShapesGrid(3, 3, 6.0));
             MergeOutputAdd(a, MergeOutputLayer(d), MergeOutputRandomPolylines(5, 3, 4, 12.0));
             std::vector<GR_StrokeData*> added;
             for (const GR_StrokeData& data : MergeOutputRandomPolylines(6, 3, 3, 12.0))
                 added.push_back(new GR_StrokeData(data));
             a.AddStrokesAcrossLayers(added);
         }},
        {"seeded random polylines and cubics", 0x6cd5a2be8a76de6f,
         [](Access& a, Drawing& d) {
             // Five seeds, each with its own layer holding four edits of five strokes; odd k
             // passes true to DT_MergeShapesRandomStroke.
             for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
                 std::mt19937 random(seed);
                 GR_Layer* layer = MergeOutputLayer(d);
                 for (int edit = 0; edit < 4; ++edit) {
                     std::vector<GR_StrokeData> strokes;
                     for (int k = 0; k < 5; ++k)
                         strokes.push_back(DT_MergeShapesRandomStroke(random, 20.0, k % 2 == 1));
                     MergeOutputAdd(a, layer, strokes);
                 }
             }
         }},
        {"dense cubics and quadratic chains", 0x9d984d05046d9838,
         [](Access& a, Drawing& d) {
             // One generator threads through every call, so the order of the calls fixes each
             // stroke: twelve cubics, four chains of five quadratics, then one cubic and one
             // three-segment chain in a second edit.
             std::mt19937 random(11);
             std::vector<GR_StrokeData> strokes;
             for (int k = 0; k < 12; ++k)
                 strokes.push_back(MergeOutputCubic(random, 10.0));
             for (int k = 0; k < 4; ++k)
                 strokes.push_back(MergeOutputQuadratics(random, 10.0, 5));
             GR_Layer* layer = MergeOutputLayer(d);
             MergeOutputAdd(a, layer, strokes);
             MergeOutputAdd(a, layer, {MergeOutputCubic(random, 10.0), MergeOutputQuadratics(random, 10.0, 3)});
         }},
    };
    return table;
}

TEST(MergeOutputTests, TheMergeCutsEveryCaseIntoTheSameBytesAsBefore)
{
    Graphics_RegisterPersistentTypes();
    // With the variable set to any value, each case prints a line in the table's own form, its
    // name and a 16-digit hex hash, and nothing is compared.
    const bool print = std::getenv("QUENLO_PRINT_MERGE_HASHES") != nullptr;
    for (const MergeOutputEntry& entry : MergeOutputTable()) {
        SCOPED_TRACE(entry.name);
        GR_VectorDrawingObj drawing;
        DT_CurrentDrawingAccess access;
        access.SetDrawing(&drawing);
        entry.build(access, drawing);
        // Each case must let its last merge run to the end.
        EXPECT_FALSE(access.LastMergeWasStopped());
        const uint64_t hash = MergeOutputHash(drawing);
        if (print)
            std::printf("        {\"%s\", 0x%016" PRIx64 ",\n", entry.name, hash);
        else
            EXPECT_EQ(hash, entry.hash) << std::hex << "0x" << hash;
    }
}

// Strokes made after this are handed out in a chosen order of addresses:
// blocks of a stroke's sizes are freed every other one, and the allocator's
// free lists hand out the block freed last first. Freed from the top, the
// strokes then climb in memory as they are made; freed from the bottom,
// each lies below the one made before it.
class MergeOutputShuffledHeap {
public:
    // 4096 groups of four blocks: the first the size of a GR_VectorStroke, then 64, 32 and 128
    // bytes.
    explicit MergeOutputShuffledHeap(bool descending)
    {
        for (int k = 0; k < 4096; ++k)
            for (const size_t size : {sizeof(GR_VectorStroke), size_t(64), size_t(32), size_t(128)})
                m_blocks.push_back(std::make_unique<char[]>(size));
        // Only even positions are freed, which in each group are the stroke-sized and the 32-byte
        // blocks; the 64- and 128-byte ones stay held. descending frees from position 0 upward,
        // otherwise from the last position down, so the freed set is the same and only its order
        // differs.
        for (size_t i = 0; i < m_blocks.size(); ++i) {
            const size_t k = descending ? i : m_blocks.size() - 1 - i;
            if (k % 2 == 0)
                m_blocks[k].reset();
        }
    }

private:
    // Holds the unfreed blocks for the object's whole life, so they stay in use while a drawing is
    // built.
    std::vector<std::unique_ptr<char[]>> m_blocks;
};

TEST(MergeOutputTests, StrokesOverlappingAtJointsSaveTheSameBytesWhereverTheyWereAllocated)
{
    Graphics_RegisterPersistentTypes();
    for (const MergeOutputEntry& entry : MergeOutputTable()) {
        const std::string name = entry.name;
        // Only the two random cases, whose strokes overlap at joints, are rerun.
        if (name != "seeded random polylines and cubics" && name != "dense cubics and quadratic chains")
            continue;
        for (const bool descending : {false, true}) {
            SCOPED_TRACE(std::string(entry.name) + (descending ? ", strokes made downward" : ", strokes made upward"));
            // Made before the drawing and access and destroyed after them, so the held and freed
            // blocks shape every allocation the build makes.
            const MergeOutputShuffledHeap shuffled(descending);
            GR_VectorDrawingObj drawing;
            DT_CurrentDrawingAccess access;
            access.SetDrawing(&drawing);
            entry.build(access, drawing);
            // Both orders of freeing must give the hash recorded in the table.
            EXPECT_EQ(MergeOutputHash(drawing), entry.hash);
        }
    }
}

} // namespace
