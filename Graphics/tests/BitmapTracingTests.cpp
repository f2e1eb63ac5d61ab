/*
 * Tests tracing of binary and grey raster maps into closed outline strokes that run along the
 * cracks between set and empty pixels, so every outline point sits on the half-pixel grid. The
 * helpers turn a stroke into its set of crack points, compute the cracks a raster should give, and
 * use the signed shoelace area to tell which side of an outline is inside. With these the tests
 * check colour placement and the hole and outer outline counts. They also check frame clearing and
 * region clamping with a mark map, and that one-bit and grey tracing agree on random blobs. The
 * last tests check that very long outlines are cut into chained strokes and that a traced,
 * smoothed and fitted disc keeps its area.
 */
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Fitting/GR_PathUtilities.h"
#include "Geometry/GR_PathFlattener.h"

#include "support/TracingTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <cmath>
#include <random>

namespace {

using Crack = std::pair<float, float>;
using CrackSet = std::set<Crack>;

CrackSet PointsOf(const GR_StrokeData& s)
{
    CrackSet set;
    for (size_t i = 0; i + 1 < s.path.points.size(); ++i)
        set.emplace(s.path.points[i].x, s.path.points[i].y);
    return set;
}

// Midpoints of the cracks between a set and an empty pixel, frame excluded.
CrackSet RasterCracks(const std::vector<std::string>& rows)
{
    CrackSet set;
    // Needs at least one row; all rows are taken to be as long as the first.
    const int h = int(rows.size()), w = int(rows[0].size());
    auto set_at = [&](int x, int y) {
        // Pixels within two of the border count as empty, matching the two-pixel frame the tracer
        // clears; with w = 7 only x = 2..4 can be set.
        return x >= 2 && y >= 2 && x < w - 2 && y < h - 2 && rows[size_t(y)][size_t(x)] == '#';
    };
    for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x + 1 < w; ++x) {
            // Neighbours across a vertical edge differ, so the crack midpoint is (x + 0.5, y); a
            // lone pixel at (3,3) gives (2.5,3), (3.5,3), (3,2.5) and (3,3.5).
            if (set_at(x, y) != set_at(x + 1, y))
                set.emplace(x + 0.5f, float(y));
            if (set_at(x, y) != set_at(x, y + 1))
                set.emplace(float(x), y + 0.5f);
        }
    return set;
}

// Every crack lies on exactly one outline, except the crack each walk
// starts from, which is left out of its polygon.
void ExpectOutlinesCoverTheCracks(const TracedStrokes& strokes, const CrackSet& cracks)
{
    CrackSet seen;
    size_t points = 0;
    for (const auto& s : strokes) {
        const CrackSet own = PointsOf(*s);
        EXPECT_EQ(own.size(), s->path.points.size() - 1);
        points += own.size();
        seen.insert(own.begin(), own.end());
    }
    // Equal counts mean no crack appears on two outlines.
    EXPECT_EQ(seen.size(), points);
    // Every traced point must be a real crack of the raster.
    EXPECT_TRUE(std::includes(cracks.begin(), cracks.end(), seen.begin(), seen.end()));
    // Each outline leaves out exactly one crack, the one its walk started from, so the missing
    // cracks number one per stroke.
    EXPECT_EQ(cracks.size() - seen.size(), strokes.size());
}

double ShoelaceArea(const std::vector<GR_Point2d>& poly)
{
    // Sum of cross products over the closed polygon, halved; the unit square
    // (0,0),(1,0),(1,1),(0,1) gives (0 + 1 + 1 + 0) / 2 = 1, and the reverse order gives -1.
    double a = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const GR_Point2d& p = poly[i];
        const GR_Point2d& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a / 2;
}

bool HasColour77(const GR_ColorRef& ref)
{
    // An empty reference gives false before it is dereferenced.
    return ref && ref->GetColorId() == 77u;
}

double OutlineArea(const GR_StrokeData& s)
{
    std::vector<GR_Point2d> poly;
    // Skips the closing point, since ShoelaceArea wraps from the last point back to the first
    // itself.
    for (int i = 0; i + 1 < s.path.PointCount(); ++i)
        poly.push_back(s.path.GetPoint(i));
    return ShoelaceArea(poly);
}

// Left is (-dy, dx) with the row number growing upward, so the inside of a
// polygon of positive area is on its left. The inside of an outer outline
// is set, that of a hole empty; the colour goes on the set side only.
void ExpectColourOnSetSide(const GR_StrokeData& s, bool outer)
{
    const bool insideOnLeft = OutlineArea(s) > 0;
    // An outer outline with positive area has its set side on the left, so leftColor must be
    // colour 77 and rightColor empty; a hole with positive area is the other way round.
    const bool setOnLeft = insideOnLeft == outer;
    EXPECT_TRUE(HasColour77(setOnLeft ? s.leftColor : s.rightColor));
    EXPECT_FALSE(setOnLeft ? s.rightColor : s.leftColor);
}

std::vector<std::string> RandomBlobs(std::mt19937& rng, int w, int h)
{
    std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
    std::uniform_int_distribution<int> px(0, w - 1), py(0, h - 1), pr(0, 4);
    // Twelve discs of radius 0 to 4; a disc with r < 2 turns set pixels off again, which makes
    // holes and diagonal contacts.
    for (int k = 0; k < 12; ++k) {
        const int cx = px(rng), cy = py(rng), r = pr(rng);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                    rows[size_t(y)][size_t(x)] = rows[size_t(y)][size_t(x)] == '#' && r < 2 ? '.' : '#';
    }
    // About one pixel in ten is then flipped as noise.
    std::uniform_int_distribution<int> coin(0, 9);
    for (auto& row : rows)
        for (char& c : row)
            if (coin(rng) == 0)
                c = c == '#' ? '.' : '#';
    return rows;
}

} // namespace

TEST(GRBitmap2Vector, IsolatedPixelGivesFourPoints)
{
    // The one set pixel at (3,3) lies inside the two-pixel frame of the 7x7 map.
    auto map = BitRaster({".......", ".......", ".......", "...#...", ".......", ".......", "......."});
    const TracedStrokes s = TraceWhole(map);
    ASSERT_EQ(s.size(), 1u);
    const auto& p = s[0]->path;
    // Three of its four cracks plus a closing point equal to the first.
    ASSERT_EQ(p.PointCount(), 4);
    // Every point is an anchor, so the stroke is a polyline.
    EXPECT_EQ(p.anchors, (std::vector<uint16_t>{0, 1, 2, 3}));
    // Met at its top crack, which is left out; the walk goes round the
    // other three.
    EXPECT_EQ(p.GetPoint(0), GR_Point2d(3.5, 3));
    EXPECT_EQ(p.GetPoint(1), GR_Point2d(2.5, 3));
    EXPECT_EQ(p.GetPoint(2), GR_Point2d(3, 3.5));
    EXPECT_EQ(p.GetPoint(3), GR_Point2d(3.5, 3));
    ExpectColourOnSetSide(*s[0], true);
    EXPECT_TRUE(s[0]->lineStyle == GR_LineStyle(0, 0, 1.0));
    EXPECT_EQ(s[0]->startBreak, 0u);
    EXPECT_EQ(s[0]->endBreak, 0u);
}

TEST(GRBitmap2Vector, HolesAndDiagonals)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        size_t outlines;
    } cases[] = {
        {"empty", {"......", "......", "......", "......", "......"}, 0},
        {"one hole",
         {"..........", "..........", "..#####...", "..#####...", "..##.##...", "..#####...", "..#####...",
          "..........", ".........."},
         2},
        {"set pixels at a corner share an outline",
         {"........", "........", "...#....", "....#...", "........", "........"},
         1},
        {"empty pixels at a corner make two holes",
         {"..........", "..........", "..######..", "..##.###..", "..###.##..", "..######..", "..........",
          ".........."},
         3},
    };
    for (const Case& c : cases) {
        auto map = BitRaster(c.rows);
        const TracedStrokes s = TraceWhole(map);
        ASSERT_EQ(s.size(), c.outlines) << c.name;
        // The outline of largest absolute area is taken as the outer one; in these cases there is
        // at most one, and the rest are holes.
        double largest = 0;
        for (const auto& stroke : s)
            largest = std::max(largest, std::fabs(OutlineArea(*stroke)));
        for (const auto& stroke : s) {
            SCOPED_TRACE(c.name);
            ExpectColourOnSetSide(*stroke, std::fabs(OutlineArea(*stroke)) == largest);
            EXPECT_EQ(stroke->path.points.front(), stroke->path.points.back());
        }
    }
}

TEST(GRBitmap2Vector, FrameIsClearedAndRegionClamped)
{
    std::vector<std::string> full(12, std::string(12, '#'));
    auto map = GreyRaster(full);
    BM_PixelMap<BM_Pixel2> marks(3, 3);
    TracingColours colours;
    std::vector<GR_StrokeData*> raw;
    // Region 4..7 inclusive; the cleared frame is the two outer pixels of that region grown by
    // two, so the outline runs round pixels 4..7, from 3.5 to 7.5.
    const int32_t region[4] = {4, 4, 7, 7};
    GR_Bitmap2Vector<BM_PixelGray8> tracer(&map, &marks, region);
    tracer.Vectorize(raw, colours.list);
    const TracedStrokes s = Owned(raw);
    EXPECT_EQ(marks.GetWidth(), 12u);
    EXPECT_EQ(marks.GetHeight(), 12u);
    ASSERT_EQ(s.size(), 1u);
    for (const UT_Point2f& p : s[0]->path.points) {
        EXPECT_GE(std::min(p.x, p.y), 3.5f);
        EXPECT_LE(std::max(p.x, p.y), 7.5f);
    }
    // Rows and columns 2, 3, 8 and 9 of the rectangle 2..9 are cleared;
    // outside it nothing changed.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool inRect = x >= 2 && x <= 9 && y >= 2 && y <= 9;
            const bool inFrame = inRect && (x <= 3 || x >= 8 || y <= 3 || y >= 8);
            EXPECT_EQ(*map.GetPixelAddress(uint32_t(x), uint32_t(y)), inFrame ? 0 : 255) << x << "," << y;
        }

    auto again = GreyRaster(full);
    // Region() then reads {0, 0, 30, 30}: negative values are raised to zero and ends past the map
    // stay as given, yet the whole map is traced and its corners cleared.
    const int32_t negative[4] = {-5, -1, 30, 30};
    GR_Bitmap2Vector<BM_PixelGray8> whole(&again, &marks, negative);
    whole.Vectorize(raw, colours.list);
    EXPECT_EQ(std::vector<int32_t>(whole.Region(), whole.Region() + 4), (std::vector<int32_t>{0, 0, 30, 30}));
    EXPECT_EQ(Owned(raw).size(), 1u);
    EXPECT_EQ(*again.GetPixelAddress(0, 0), 0);
    EXPECT_EQ(*again.GetPixelAddress(11, 11), 0);
}

TEST(GRBitmap2Vector, GreyAndOneBitGiveEqualOutlinesOnTheHalfPixelGrid)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        // Maps grow from 9x7 in round 0 to 96x65 in round 29.
        const int w = 9 + round * 3, h = 7 + round * 2;
        const auto rows = RandomBlobs(rng, w, h);
        auto bits = BitRaster(rows);
        auto grey = GreyRaster(rows);
        BM_PixelMap<BM_Pixel2> marks;
        const TracedStrokes fromBits = TraceWhole(bits);
        const TracedStrokes fromGrey = TraceGrey(grey, marks, 0, 0, w - 1, h - 1);
        const CrackSet cracks = RasterCracks(rows);
        ExpectOutlinesCoverTheCracks(fromBits, cracks);
        ExpectOutlinesCoverTheCracks(fromGrey, cracks);
        // The same outlines, up to the crack where each was first met.
        ASSERT_EQ(fromBits.size(), fromGrey.size()) << "round " << round;
        // Each grey outline may match only one one-bit outline.
        std::vector<bool> used(fromGrey.size());
        for (const auto& b : fromBits) {
            const CrackSet pb = PointsOf(*b);
            bool matched = false;
            for (size_t g = 0; g < fromGrey.size() && !matched; ++g) {
                if (used[g])
                    continue;
                const CrackSet pg = PointsOf(*fromGrey[g]);
                std::vector<Crack> diff;
                std::set_symmetric_difference(pb.begin(), pb.end(), pg.begin(), pg.end(), std::back_inserter(diff));
                // Accepts outlines whose crack sets differ by at most two, one left-out start
                // crack from each side.
                if (diff.size() <= 2 && (pb.size() < 3 || !diff.empty() || pb == pg)) {
                    matched = true;
                    used[g] = true;
                }
            }
            EXPECT_TRUE(matched) << "round " << round;
        }
        for (const auto& s : fromBits)
            for (const UT_Point2f& p : s->path.points) {
                // A crack midpoint has exactly one half-integer coordinate.
                const bool xHalf = p.x != std::floor(p.x), yHalf = p.y != std::floor(p.y);
                ASSERT_NE(xHalf, yHalf);
            }
        // Tracing a second time with the same mark map gives the same.
        auto grey2 = GreyRaster(rows);
        // The mark map now carries the size and marks of the first trace; the result must still be
        // the same points in the same order.
        const TracedStrokes again = TraceGrey(grey2, marks, 0, 0, w - 1, h - 1);
        ASSERT_EQ(again.size(), fromGrey.size());
        for (size_t i = 0; i < again.size(); ++i)
            EXPECT_EQ(again[i]->path.points, fromGrey[i]->path.points);
    }
}

TEST(GRBitmap2Vector, LongOutlineBecomesAChainOfStrokes)
{
    // A comb whose one outline has far more points than 16-bit anchors hold.
    const int w = 520, h = 300;
    std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
    // Teeth in the even columns joined by a base three rows deep along the bottom, with the
    // two-pixel frame left empty.
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x)
            if (y >= h - 5 || x % 2 == 0)
                rows[size_t(y)][size_t(x)] = '#';
    auto map = BitRaster(rows);
    const TracedStrokes s = TraceWhole(map);
    ASSERT_GT(s.size(), 2u);
    size_t total = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto& path = s[i]->path;
        ASSERT_LE(path.points.size(), GR_StrokeData::kMaxStoredPoints);
        for (size_t k = 0; k < path.anchors.size(); ++k)
            ASSERT_EQ(path.anchors[k], k);
        // The strokes form one ring: each ends where the next begins, and the last wraps to the
        // first.
        EXPECT_EQ(path.points.back(), s[(i + 1) % s.size()]->path.points.front());
        EXPECT_TRUE(HasColour77(s[i]->leftColor) || HasColour77(s[i]->rightColor));
        // Counts each stroke's points once, since its last point is the next stroke's first.
        total += path.points.size() - 1;
    }
    // One point per crack between a set and an empty pixel.
    size_t cracks = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Counts every crack in the raster, which here equals the traced cracks because the
            // frame is already empty.
            if (x + 1 < w && rows[size_t(y)][size_t(x)] != rows[size_t(y)][size_t(x) + 1])
                ++cracks;
            if (y + 1 < h && rows[size_t(y)][size_t(x)] != rows[size_t(y) + 1][size_t(x)])
                ++cracks;
        }
    // More than 131072 cracks, too many for one stroke's 16-bit anchors.
    EXPECT_GT(cracks, 65536u * 2);
    // The chain holds every crack but the walk's left-out start crack.
    EXPECT_EQ(total + 1, cracks);
}

TEST(GRBitmap2Vector, CairoDiscIsTracedSmoothedAndFittedIntoOneClosedStroke)
{
    const int size = 96;
    const double r = 36.0;
    // An A8 surface holds only alpha; filling with the default source makes the disc opaque.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_arc(cr, size / 2.0, size / 2.0, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Flushing before the pixel data is read directly.
    cairo_surface_flush(surface);
    BM_PixelMap<BM_PixelGray8> map(size, size);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            *map.GetPixelAddress(uint32_t(x), uint32_t(y)) = data[y * stride + x] >= 128 ? 255 : 0;
    cairo_surface_destroy(surface);

    BM_PixelMap<BM_Pixel2> marks;
    TracedStrokes s = TraceGrey(map, marks, 0, 0, size - 1, size - 1);
    ASSERT_EQ(s.size(), 1u);
    GR_BezierPath2d& path = s[0]->path;
    GR_SmoothPath(path, 1);
    GR_BezierPath2dFitter fitter(1.0, 3, 0, 1, 1, 1, 0, 3, 100.0);
    fitter.Fit(path, path, 0);
    ASSERT_GE(path.SegmentCount(), 2);
    // More points than anchors means the fitted segments are curves with control points.
    EXPECT_GT(path.PointCount(), path.AnchorCount());
    EXPECT_EQ(path.points.front(), path.points.back());
    std::vector<GR_Point2d> flat;
    GR_PathFlattener(4.0).Flatten(path, flat);
    const double area = std::fabs(ShoelaceArea(flat));
    // Flattened area within 2% of pi r squared, about 4071.5 for r = 36.
    EXPECT_NEAR(area / (M_PI * r * r), 1.0, 0.02);
}
