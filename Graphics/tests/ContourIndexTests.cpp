// The layer's face index answers what a walk over every contour answers:
// the same innermost face at every point, the same faces in every box, in
// the layer's order, also after strokes are removed and added.

#include "support/VectorTestSupport.h"

#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_ContourIndex.h"
#include "Vector/GR_Layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The innermost face by walking every contour backward from the last.
GR_Contour* ContourIndexScanAt(GR_Layer& layer, const GR_Point2d& point)
{
    if (!layer.GetBounds().Contains(point))
        return nullptr;
    const auto& contours = layer.Contours();
    for (auto it = contours.rbegin(); it != contours.rend(); ++it)
        if (!(*it)->IsOuter() && (*it)->Contains(point, 1, nullptr))
            return *it;
    return nullptr;
}

std::vector<GR_Contour*> ContourIndexScanInBox(GR_Layer& layer, const GR_Box2d& box)
{
    std::vector<GR_Contour*> out;
    for (GR_Contour* c : layer.Contours())
        if (!c->IsOuter() && !c->bounds.empty && c->bounds.Overlaps(box))
            out.push_back(c);
    return out;
}

// A drawing with what makes the order matter: a lattice of faces sharing
// sides, squares nested several deep (each ring a face with a hole), islands
// inside lattice cells, diagonals splitting cells, large frames round
// everything (boxes over many cells) and strokes crossing without a joint
// (faces the cycle winds round twice).
std::vector<GR_VectorStroke*> ContourIndexDrawing(GR_Layer& layer, std::mt19937& rng, int n)
{
    std::vector<GR_VectorStroke*> strokes;
    const auto add = [&](GR_VectorStroke* s) {
        if (layer.AddStroke(s))
            strokes.push_back(s);
        else
            delete s;
    };
    for (int x = 0; x <= n; ++x)
        for (int y = 0; y <= n; ++y) {
            if (x < n && rng() % 4 != 0)
                add(MakeLine(x * 4, y * 4, x * 4 + 4, y * 4));
            if (y < n && rng() % 4 != 0)
                add(rng() % 2 ? MakeLine(x * 4, y * 4, x * 4, y * 4 + 4) : MakeLine(x * 4, y * 4 + 4, x * 4, y * 4));
        }
    for (int k = 0; k < n; ++k) {
        const double x = 4 * int(rng() % uint32_t(n)), y = 4 * int(rng() % uint32_t(n));
        switch (rng() % 3) {
        case 0: // An island in the cell, with an island of its own.
            add(MakePolyline({{x + 1, y + 1}, {x + 3, y + 1}, {x + 3, y + 3}, {x + 1, y + 3}, {x + 1, y + 1}}));
            add(MakePolyline({{x + 1.5, y + 1.5}, {x + 2.5, y + 1.5}, {x + 2.5, y + 2.5}, {x + 1.5, y + 2.5},
                              {x + 1.5, y + 1.5}}));
            break;
        case 1: // A diagonal across the cell.
            add(MakeLine(x, y, x + 4, y + 4));
            break;
        default: // Two strokes crossing without a joint, closed through one.
            add(MakePolyline({{x + 0.5, y + 0.5}, {x + 3.5, y + 3.5}, {x + 3.5, y + 0.5}, {x + 0.5, y + 3.5},
                              {x + 0.5, y + 0.5}}));
            break;
        }
    }
    const double side = 4.0 * n;
    for (int ring = 1; ring <= 3; ++ring) {
        const double d = 2.0 * ring;
        add(MakePolyline({{-d, -d}, {side + d, -d}, {side + d, side + d}, {-d, side + d}, {-d, -d}}));
    }
    // A frame round half the drawing, crossing the lattice without joints.
    add(MakePolyline({{1.25, 1.25}, {side / 2 + 0.25, 1.25}, {side / 2 + 0.25, side - 1.25}, {1.25, side - 1.25},
                      {1.25, 1.25}}));
    return strokes;
}

// Points on the lattice, on the sides, on the corners of the islands, just
// off them, and anywhere, also outside the drawing.
GR_Point2d ContourIndexPoint(std::mt19937& rng, int n)
{
    const double side = 4.0 * n + 8.0;
    std::uniform_real_distribution<double> anywhere(-10.0, side + 2.0);
    switch (rng() % 3) {
    case 0:
        return GR_Point2d(std::floor(anywhere(rng) * 4.0) / 4.0, std::floor(anywhere(rng) * 4.0) / 4.0);
    case 1:
        return GR_Point2d(std::floor(anywhere(rng) * 2.0) / 2.0 + 0.0009765625, std::floor(anywhere(rng)) + 0.5);
    default:
        return GR_Point2d(anywhere(rng), anywhere(rng));
    }
}

void ContourIndexExpectSameAnswers(GR_Layer& layer, std::mt19937& rng, int n, const char* when)
{
    for (int i = 0; i < 1500; ++i) {
        const GR_Point2d p = ContourIndexPoint(rng, n);
        ASSERT_EQ(layer.FindContourAt(p), ContourIndexScanAt(layer, p)) << when << " at " << p.x << ", " << p.y;
    }
    std::vector<GR_Contour*> found;
    for (int i = 0; i < 200; ++i) {
        GR_Box2d box;
        const GR_Point2d a = ContourIndexPoint(rng, n);
        const double w = (rng() % 5 == 0) ? 40.0 : 2.0;
        box.AddPoint(a, 1);
        box.AddPoint(GR_Point2d(a.x + w * (rng() % 100) / 100.0, a.y + w * (rng() % 100) / 100.0), int32_t(rng() % 2));
        layer.ContourIndex().CollectInBox(box, found);
        ASSERT_EQ(found, ContourIndexScanInBox(layer, box)) << when << " box at " << a.x << ", " << a.y;
    }
}

} // namespace

TEST(ContourIndex, AnswersAsTheFullScanOverNestedRegionsAndAfterEdits)
{
    std::mt19937 rng(63);
    for (int round = 0; round < 12; ++round) {
        const int n = 2 + 3 * round;
        GR_Layer layer;
        std::vector<GR_VectorStroke*> strokes = ContourIndexDrawing(layer, rng, n);
        ContourIndexExpectSameAnswers(layer, rng, n, "built");
        // The index was built above; the edits must drop it with the regions.
        for (int edit = 0; edit < 3; ++edit) {
            for (int k = 0; k < 1 + n / 2 && !strokes.empty(); ++k) {
                const size_t at = rng() % strokes.size();
                ASSERT_EQ(layer.RemoveStroke(strokes[at]), 1);
                delete strokes[at];
                strokes.erase(strokes.begin() + long(at));
            }
            const double x = 4 * int(rng() % uint32_t(n));
            for (GR_VectorStroke* s : AddSquare(layer, x + 0.75, x + 0.75, x + 3.25, x + 3.25))
                strokes.push_back(s);
            ContourIndexExpectSameAnswers(layer, rng, n, "edited");
        }
    }
}

TEST(ContourIndex, LooksOnlyNearThePointInALargeLayer)
{
    // 2,500 squares in one layer: the faces in a small box are the few
    // nearby, and the grid has about a cell per face.
    GR_Layer layer;
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j)
            AddSquare(layer, i * 10.0, j * 10.0, i * 10.0 + 6.0, j * 10.0 + 6.0);
    const GR_ContourIndex& index = layer.ContourIndex();
    EXPECT_EQ(index.GetFaceCount(), 2500u);
    EXPECT_GE(index.GetColumns() * index.GetRows(), 1000);
    GR_Box2d box;
    box.AddPoint(GR_Point2d(203, 203), 1);
    box.AddPoint(GR_Point2d(214, 214), 1);
    std::vector<GR_Contour*> found;
    index.CollectInBox(box, found);
    EXPECT_EQ(found.size(), 4u);
    GR_Contour* face = layer.FindContourAt(GR_Point2d(213, 215));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->bounds.minX, 210.0);
    EXPECT_EQ(face->bounds.minY, 210.0);
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(217, 215)), nullptr);
}

TEST(ContourIndex, EmptyAndSingleFaceLayers)
{
    GR_Layer layer;
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(0, 0)), nullptr);
    EXPECT_EQ(layer.ContourIndex().GetFaceCount(), 0u);
    // A flat face: the layer's box has no height, its grid one row.
    layer.AddStroke(MakeLine(0, 0, 10, 0));
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(5, 0)), nullptr);
    AddClosedSquare(layer, 20, 20, 30, 30);
    GR_Contour* face = layer.FindContourAt(GR_Point2d(25, 25));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->IsOuter(), 0);
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(20, 25)), nullptr);
    EXPECT_EQ(layer.FindContourAt(GR_Point2d(std::nan(""), 25)), nullptr);
}
