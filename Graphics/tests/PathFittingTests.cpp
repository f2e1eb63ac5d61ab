/*
 * Tests path helpers (smoothing, resampling, degree limiting, binomial coefficients) and the
 * fitter that turns a run of samples into a chain of cubic Bézier segments. Helpers build
 * polylines in which every point is an anchor, fit them with one fixed set of fitter settings, and
 * measure how far fitted curves lie from their samples. When a fitter is passed in, it keeps its
 * samples, corners (sample indices) and spans (first and last sample with a max error) from the
 * last Fit for inspection. Fitting tests cover exact shapes on simple input, corner detection by
 * angle, degenerate input, fitting in place, and tolerance on random waves and traced noisy
 * rasters.
 */
#include "Fitting/GR_BezierPath2dFitter.h"
#include "Fitting/GR_PathUtilities.h"

#include "support/CurveTestSupport.h"
#include "support/PathTestSupport.h"
#include "support/TracingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Every point becomes an anchor, so n points give n-1 straight segments. Coordinates are narrowed
// to float.
GR_BezierPath2d Polyline(const std::vector<GR_Point2d>& pts)
{
    GR_BezierPath2d path;
    for (size_t i = 0; i < pts.size(); ++i) {
        path.points.push_back(UT_Point2f{float(pts[i].x), float(pts[i].y)});
        path.anchors.push_back(uint16_t(i));
    }
    return path;
}

// When keep is given it is used in place of the local fitter, so its own settings apply and
// tolerance goes unused. The caller can then read what it kept.
GR_BezierPath2d FitWithToolOptions(const GR_BezierPath2d& input, double tolerance,
                                   GR_BezierPath2dFitter* keep = nullptr)
{
    GR_BezierPath2dFitter local(tolerance, 3, 0, 1, 1, 1, 0, 3, 100.0);
    GR_BezierPath2dFitter& fitter = keep ? *keep : local;
    GR_BezierPath2d out;
    fitter.Fit(input, out, 0);
    return out;
}

// Two straight legs meeting at `turn` degrees of interior angle.
std::vector<GR_Point2d> Bend(double interiorDegrees, double leg)
{
    // a is the turn away from straight: a 90° interior angle turns 90°, putting the third point at
    // (leg, leg), while 120° turns only 60°.
    const double a = (180.0 - interiorDegrees) * M_PI / 180.0;
    return {{0, 0}, {leg, 0}, {leg + leg * std::cos(a), leg * std::sin(a)}};
}

} // namespace

TEST(GRPathUtilities, SmoothingAndResamplingExamples)
{
    GR_BezierPath2d zigzag = Polyline({{0, 0}, {4, 0}, {4, 4}, {8, 4}});
    // The expected points match weights ¼, ½, ¼ on each interior point and its neighbours, with
    // the ends fixed. (4,0) becomes ((0+8+4)/4, (0+0+4)/4) = (3,1).
    GR_SmoothPath(zigzag, 1);
    EXPECT_TRUE(SamePath(zigzag, Polyline({{0, 0}, {3, 1}, {5, 3}, {8, 4}})));
    // One or two points have no interior point, so any pass count leaves them unchanged.
    for (auto pts : {std::vector<GR_Point2d>{{1, 2}}, std::vector<GR_Point2d>{{1, 2}, {5, 7}}}) {
        GR_BezierPath2d p = Polyline(pts);
        GR_SmoothPath(p, 3);
        EXPECT_TRUE(SamePath(p, Polyline(pts)));
    }

    // out starts non-empty to show that resampling replaces its contents instead of appending.
    std::vector<GR_Point2d> out{{99, 99}};
    // The segment has length √6.5 ≈ 2.55, so spacing 1.0 needs three equal steps: both ends plus
    // points at thirds.
    GR_ResamplePath(1.0, Polyline({{0, 0}, {2.5, 0.5}}), out);
    ASSERT_EQ(out.size(), 4u);
    const GR_Point2d want[] = {{0, 0}, {2.5 / 3, 0.5 / 3}, {5.0 / 3, 1.0 / 3}, {2.5, 0.5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[i].x, want[i].x, 1e-6) << i;
        EXPECT_NEAR(out[i].y, want[i].y, 1e-6) << i;
    }
    // Spacing 0 returns the input points unchanged.
    GR_ResamplePath(0.0, Polyline({{0, 0}, {2.5, 0.5}, {7, 7}}), out);
    EXPECT_EQ(out, (std::vector<GR_Point2d>{{0, 0}, {2.5, 0.5}, {7, 7}}));

    // Every piece within the spacing in x and y, inputs kept, last once.
    GR_ResamplePolyline(2.0, {{0, 0}, {9, -3}, {9, 1}}, out);
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out.front(), GR_Point2d(0, 0));
    EXPECT_EQ(out.back(), GR_Point2d(9, 1));
    EXPECT_NE(out[out.size() - 2], out.back());
    EXPECT_NE(std::find(out.begin(), out.end(), GR_Point2d(9, -3)), out.end());
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        EXPECT_LE(std::fabs(out[i + 1].x - out[i].x), 2.0 + 1e-12);
        EXPECT_LE(std::fabs(out[i + 1].y - out[i].y), 2.0 + 1e-12);
    }
}

TEST(GRPathUtilities, DegreeLimitLowersOnlyWhatIsTooHigh)
{
    // Anchors 0, 1 and 3 make a line then a quadratic, so nothing exceeds degree 2, and the path
    // comes back unchanged.
    const GR_BezierPath2d lowDegree = MakePath({{0, 0}, {10, 0}, {20, 10}, {30, 0}}, {0, 1, 3});
    GR_BezierPath2d out;
    GR_LimitPathDegree(GR_DegreeLimit(2, 100.0), lowDegree, out);
    EXPECT_TRUE(SamePath(out, lowDegree));

    // Collinear, evenly spaced controls: the third difference is 0.
    const GR_BezierPath2d straightCubic = MakePath({{0, 0}, {10, 5}, {20, 10}, {30, 15}}, {0, 3});
    out.Clear();
    GR_LimitPathDegree(GR_DegreeLimit(2, 100.0), straightCubic, out);
    ASSERT_EQ(out.SegmentCount(), 1);
    EXPECT_EQ(out.anchors[1] - out.anchors[0], 2);
    EXPECT_EQ(out.GetAnchorPoint(1), GR_Point2d(30, 15));

    // A bent cubic becomes joined quadratics that follow it.
    const GR_BezierPath2d bent = MakePath({{0, 0}, {0, 300}, {300, 300}, {300, 0}}, {0, 3});
    out.Clear();
    // The cubic is split at equal parameter steps: the end anchor of quadratic s lies on the cubic
    // at t = (s+1)/count.
    GR_LimitPathDegree(GR_DegreeLimit(2, 1.0), bent, out);
    ASSERT_GT(out.SegmentCount(), 1);
    const GR_Bezier2d cubic = bent.GetSegment(0);
    for (int s = 0; s < out.SegmentCount(); ++s) {
        EXPECT_EQ(out.anchors[s + 1] - out.anchors[s], 2);
        const double t = double(s + 1) / out.SegmentCount();
        EXPECT_LT(Distance(out.GetAnchorPoint(s + 1), cubic.Evaluate(t)), 1e-3);
    }
}

TEST(GRPathUtilities, BinomialTableOnlyGrows)
{
    // Calls go up and down in n (5, 10, 3, 10, 33), so the results must not depend on call order.
    // C(33,16) = 1166803110 still fits in 32 bits.
    EXPECT_EQ(GR_Binomial(5, 2), 10);
    EXPECT_EQ(GR_Binomial(10, 3), 120);
    EXPECT_EQ(GR_Binomial(3, 1), 3);
    EXPECT_EQ(GR_Binomial(10, 10), 1);
    EXPECT_EQ(GR_Binomial(33, 16), 1166803110);
}

TEST(GRBezierPath2dFitter, StraightRunIsOneCubicWithControlsAtThirds)
{
    // For collinear, evenly spaced samples the only corners are the first and last samples, the
    // controls sit at thirds of the chord, and the error is effectively zero.
    GR_BezierPath2dFitter fitter(1.0, 3, 0, 1, 1, 1, 0, 3, 100.0);
    GR_BezierPath2d out = FitWithToolOptions(Polyline({{0, 5}, {30, 5}, {60, 5}}), 1.0, &fitter);
    ASSERT_EQ(out.SegmentCount(), 1);
    ASSERT_EQ(out.PointCount(), 4);
    EXPECT_EQ(fitter.Corners(), (std::vector<int>{0, int(fitter.Samples().size()) - 1}));
    EXPECT_EQ(out.GetPoint(1), GR_Point2d(20, 5));
    EXPECT_EQ(out.GetPoint(2), GR_Point2d(40, 5));
    EXPECT_EQ(out.GetPoint(3), GR_Point2d(60, 5));
    EXPECT_LT(fitter.Spans()[0].maxError, 1e-20);

    // Slanted, the tangents carry the grid snapping of curve halving.
    out = FitWithToolOptions(Polyline({{0, 0}, {30, 40}, {60, 80}}), 1.0, &fitter);
    ASSERT_EQ(out.SegmentCount(), 1);
    EXPECT_EQ(fitter.Corners().size(), 2u);
    EXPECT_LT(Distance(out.GetPoint(1), GR_Point2d(20, 80.0 / 3)), 0.02);
    EXPECT_LT(Distance(out.GetPoint(2), GR_Point2d(40, 160.0 / 3)), 0.02);
    EXPECT_LT(fitter.Spans()[0].maxError, 1e-4);
}

TEST(GRBezierPath2dFitter, CornerAtAnLButNotAtAHundredAndTwentyDegrees)
{
    GR_BezierPath2dFitter fitter(1.0, 3, 0, 1, 1, 1, 0, 3, 100.0);
    // Bend(90, 60) is (0,0), (60,0), (60,60). A third corner near (60,0) splits the fit into two
    // segments.
    const GR_BezierPath2d l = FitWithToolOptions(Polyline(Bend(90, 60)), 1.0, &fitter);
    ASSERT_EQ(fitter.Corners().size(), 3u);
    const GR_Point2d corner = fitter.Samples()[size_t(fitter.Corners()[1])];
    EXPECT_LT(Distance(corner, GR_Point2d(60, 0)), 1.0);
    // The chain keeps the sharp turn: the tangents either side of the corner
    // follow their own legs.
    ASSERT_EQ(l.SegmentCount(), 2);
    // in is the last handle into the corner and out the first handle out of it. They follow the
    // horizontal and vertical legs.
    const GR_Point2d in = l.GetPoint(3) - l.GetPoint(2);
    const GR_Point2d out = l.GetPoint(4) - l.GetPoint(3);
    EXPECT_NEAR(in.y, 0.0, 1e-3);
    EXPECT_NEAR(out.x, 0.0, 1e-3);

    // A 120° interior angle is only a 60° turn, which does not make a corner, leaving just the two
    // end corners.
    FitWithToolOptions(Polyline(Bend(120, 60)), 1.0, &fitter);
    EXPECT_EQ(fitter.Corners().size(), 2u);
}

TEST(GRBezierPath2dFitter, FewSamplesAndDegenerateInput)
{
    // A single sample leaves the output as it was.
    GR_BezierPath2d out = MakePath({{1, 1}, {2, 2}}, {0, 1});
    const GR_BezierPath2d before = out;
    GR_BezierPath2dFitter fitter(1.0, 3, 0, 1, 1, 1, 0, 3, 100.0);
    // A single sample and an empty path both leave out exactly as it was.
    fitter.Fit(Polyline({{5, 5}}), out, 0);
    EXPECT_TRUE(SamePath(out, before));
    fitter.Fit(GR_BezierPath2d(), out, 0);
    EXPECT_TRUE(SamePath(out, before));

    // Two or three samples: one straight segment.
    fitter.Fit(Polyline({{0, 0}, {1, 1}, {2, 0}}), out, 0);
    EXPECT_TRUE(SamePath(out, MakePath({{0, 0}, {2, 0}}, {0, 1})));

    // Six samples of a sharp zigzag stay one span though over tolerance.
    const GR_BezierPath2d zig = Polyline({{0, 0}, {2, 2}, {4, 0}, {6, 2}, {8, 0}, {10, 2}});
    // The span's maxError exceeds 0.81, the square of the 0.9 tolerance, yet six samples are too
    // few to split.
    GR_BezierPath2dFitter fine(0.9, 3, 0, 1, 1, 1, 0, 3, 100.0);
    fine.Fit(zig, out, 0);
    ASSERT_EQ(fine.Samples().size(), 6u);
    ASSERT_EQ(fine.Spans().size(), 1u);
    EXPECT_GT(fine.Spans()[0].maxError, 0.81);
    EXPECT_EQ(out.SegmentCount(), 1);
}

TEST(GRBezierPath2dFitter, SamePathInAndOutAndCurvedInput)
{
    GR_BezierPath2d path = Polyline(Bend(90, 40));
    const GR_BezierPath2d separate = FitWithToolOptions(path, 1.0);
    GR_BezierPath2dFitter fitter(1.0, 3, 0, 1, 1, 1, 0, 3, 100.0);
    // Fitting with the same path as input and output must match fitting into a separate path.
    fitter.Fit(path, path, 0);
    EXPECT_TRUE(SamePath(path, separate));
    // A path with control points is flattened first; a refit of a fitted
    // chain stays close to it.
    const GR_BezierPath2d again = FitWithToolOptions(path, 1.0);
    for (int i = 0; i <= 20; ++i) {
        // Positions along path by parameter, 21 of them spread evenly over all its segments;
        // FindNearest returns a squared distance, hence the square root.
        const GR_Point2d q = path.PointAt(i * path.SegmentCount() / 20.0);
        double best = 1e300, t = 0;
        again.FindNearest(q, best, t);
        EXPECT_LT(std::sqrt(best), 1.0) << i;
    }
}

TEST(GRBezierPath2dFitter, RandomSmoothInputsStayWithinTolerance)
{
    // A fixed seed makes the 40 rounds repeatable.
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> amp(5.0, 60.0);
    std::uniform_real_distribution<double> phase(0.0, 2 * M_PI);
    for (int round = 0; round < 40; ++round) {
        const double a1 = amp(rng), a2 = amp(rng) / 3, p1 = phase(rng), p2 = phase(rng);
        // Odd rounds use tolerance 0.5 and even rounds 2.0.
        const double tol = round % 2 ? 0.5 : 2.0;
        std::vector<GR_Point2d> pts;
        for (int i = 0; i <= 200; ++i) {
            const double x = i * 2.0;
            // Two sine waves summed, sampled every 2 units for x from 0 to 400.
            pts.emplace_back(x, a1 * std::sin(x / 60.0 + p1) + a2 * std::sin(x / 25.0 + p2));
        }
        const GR_BezierPath2d input = Polyline(pts);
        GR_BezierPath2dFitter fitter(tol, 3, 0, 1, 1, 1, 0, 3, 100.0);
        GR_BezierPath2d out;
        fitter.Fit(input, out, 0);
        ASSERT_GE(out.SegmentCount(), 1);
        // The chain must start and end exactly on the first and last samples.
        EXPECT_EQ(out.GetAnchorPoint(0), input.GetPoint(0));
        EXPECT_EQ(out.GetAnchorPoint(out.AnchorCount() - 1), input.GetPoint(input.PointCount() - 1));
        for (const GR_Point2d& q : pts) {
            double best = 1e300, t = 0;
            out.FindNearest(q, best, t);
            // Every sample must lie within the tolerance of the chain, allowing 0.1% slack.
            ASSERT_LE(std::sqrt(best), tol * 1.001) << "round " << round << " at " << q.x;
        }
    }
}

namespace {

// Projects p onto each segment, clamping to its ends. A zero-length segment uses its start, and a
// one-point line gives the distance to that point.
double DistanceToPolyline(const GR_Point2d& p, const std::vector<GR_Point2d>& line)
{
    double best = Distance(p, line.front());
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const GR_Point2d ab = line[i + 1] - line[i];
        const double len2 = ab.Dot(ab);
        const double t = len2 > 0.0 ? std::clamp((p - line[i]).Dot(ab) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, Distance(p, line[i] + t * ab));
    }
    return best;
}

// The farthest any point of the fitted chain lies from the samples its
// curve was fitted to, each curve sampled densely.
double FarthestFromSamples(const GR_BezierPath2d& fitted, const GR_BezierPath2dFitter& fitter)
{
    // Segments and spans correspond one to one. Segment k is evaluated at 65 parameter values
    // against samples first to last of span k, inclusive.
    const std::vector<GR_BezierPath2dFitter::Span>& spans = fitter.Spans();
    EXPECT_EQ(size_t(fitted.SegmentCount()), spans.size());
    double worst = 0.0;
    for (int k = 0; k < fitted.SegmentCount() && size_t(k) < spans.size(); ++k) {
        const std::vector<GR_Point2d> own(fitter.Samples().begin() + spans[size_t(k)].first,
                                          fitter.Samples().begin() + spans[size_t(k)].last + 1);
        const GR_Bezier2d segment = fitted.GetSegment(k);
        for (int j = 0; j <= 64; ++j)
            worst = std::max(worst, DistanceToPolyline(segment.Evaluate(j / 64.0), own));
    }
    return worst;
}

// The smoothed outline of a traced speck cluster, pixel centres on whole
// numbers. Its tiny loops used to give a span of one pixel chord a handle
// more than a hundred pixels long.
const std::vector<GR_Point2d> kSpeckOutline = {
    {460.625, 252.125}, {461, 251.5},       {461.375, 250.875}, {461.375, 250.125}, {461, 249.5},
    {460.625, 248.875}, {460.625, 248.125}, {461, 247.75},      {461.5, 248},       {462, 248.5},
    {462.5, 249},       {463, 249.25},      {463.25, 249},      {463, 248.5},       {462.5, 248},
    {462, 247.5},       {461.75, 247},      {462.125, 246.625}, {463, 246.5},       {464, 246.5},
    {464.875, 246.625}, {465.5, 247},       {466, 247.25},      {466.5, 247},       {467, 246.5},
    {467.375, 245.875}, {467.375, 245.125}, {467, 244.75},      {466.625, 245.125}, {466.375, 245.875},
};

} // namespace

TEST(GRBezierPath2dFitter, TinyLoopsGiveNoSpikes)
{
    GR_BezierPath2dFitter fitter(1.0, 3, 0, 1, 1, 1, 0, 3, 100.0);
    const GR_BezierPath2d fitted = FitWithToolOptions(Polyline(kSpeckOutline), 1.0, &fitter);
    ASSERT_GE(fitted.SegmentCount(), 1);
    // The bound of 3.0 allows the fit to go past the 1.0 tolerance where a span is too short to
    // split.
    EXPECT_LE(FarthestFromSamples(fitted, fitter), 3.0);
    // No handle reaches past the samples' own extent.
    for (const UT_Point2f& p : fitted.points) {
        // The samples span x 460.625 to 467.375 and y 244.75 to 252.125. These bounds add a few
        // pixels of margin on each side.
        EXPECT_GT(p.x, 455.0);
        EXPECT_LT(p.x, 472.0);
        EXPECT_GT(p.y, 240.0);
        EXPECT_LT(p.y, 258.0);
    }
}

// Noisy rasters trace into many small outlines full of one-pixel loops, the
// input that exposed the long handles. Every fitted curve stays near its
// samples: within the tolerance, or a little beyond where a span too short to
// split keeps the third-of-chord handles.
TEST(GRBezierPath2dFitter, NoisyOutlinesNeverStrayFarFromTheirSamples)
{
    struct Case {
        unsigned seed;
        int percent;
        double tolerance;
    };
    // Each case is a seed, a fill percentage and a tolerance.
    const Case cases[] = {{2, 30, 1.0}, {5, 30, 1.0}, {7, 45, 1.0}, {11, 20, 1.0},
                          {13, 30, 2.5}, {17, 45, 2.5}, {19, 30, 0.5}, {23, 55, 1.0}};
    const int size = 160;
    for (const Case& c : cases) {
        BM_PixelMap<BM_Pixel1> map{uint32_t(size), uint32_t(size)};
        std::mt19937 rng(c.seed);
        std::uniform_int_distribution<int> coin(0, 99);
        // Leaves a two-pixel clear border. A pixel is set by its bit within its byte, most
        // significant first, so x = 10 sets 0x80 >> 2 = 0x20.
        for (int y = 2; y < size - 2; ++y)
            for (int x = 2; x < size - 2; ++x)
                if (coin(rng) < c.percent)
                    *map.GetPixelAddress(uint32_t(x), uint32_t(y)) |= uint8_t(0x80u >> (x & 7));
        double worst = 0.0;
        for (const auto& stroke : TraceWhole(map)) {
            GR_SmoothPath(stroke->path, 1);
            GR_BezierPath2dFitter fitter(c.tolerance, 3, 0, 1, 1, 1, 0, 3, 100.0);
            const GR_BezierPath2d fitted = FitWithToolOptions(stroke->path, c.tolerance, &fitter);
            // Outlines of three or fewer samples are skipped, since they fit to one straight
            // segment.
            if (fitter.Samples().size() > 3)
                worst = std::max(worst, FarthestFromSamples(fitted, fitter));
        }
        // The worst curve over all outlines may reach three times the tolerance.
        EXPECT_LE(worst, 3.0 * c.tolerance) << "seed " << c.seed << " fill " << c.percent << "% tolerance "
                                            << c.tolerance;
    }
}
