// Pins the outlines that tracing, smoothing and fitting give on fixed
// bitmaps against a stored reference: the traced polygons must be the same
// point for point, and the fitted curves must stay within a stated distance
// of the reference's, so that work on the speed of these steps cannot
// quietly change what they draw.

#include "TestPaths.h"

#include "support/TracedOutlineFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <unordered_map>

namespace {

// How far (in pixels) a fitted outline may move from the reference: a
// twentieth of the smallest fitting tolerance used, far below what shows.
constexpr double kPinnedDistance = 0.05;

std::string ReferencePath() { return TestDataDir() + "/TracedOutlines.txt"; }

struct ReferenceOutline {
    size_t polygonPoints = 0;
    uint64_t polygonHash = 0;
    std::vector<uint16_t> anchors;
    std::vector<GR_Point2d> points;
};

struct ReferenceFixture {
    std::string name;
    std::vector<ReferenceOutline> outlines;
};

std::vector<ReferenceFixture> ParseReference(const std::string& text)
{
    std::istringstream in(text);
    std::vector<ReferenceFixture> fixtures;
    std::string word;
    while (in >> word) {
        if (word != "fixture")
            return {};
        ReferenceFixture f;
        size_t count = 0;
        in >> f.name >> count;
        for (size_t i = 0; i < count && in; ++i) {
            ReferenceOutline o;
            size_t anchors = 0, points = 0;
            in >> word >> o.polygonPoints >> o.polygonHash >> anchors >> points;
            o.anchors.resize(anchors);
            for (uint16_t& a : o.anchors)
                in >> a;
            o.points.resize(points);
            for (GR_Point2d& p : o.points)
                in >> p.x >> p.y;
            f.outlines.push_back(std::move(o));
        }
        fixtures.push_back(std::move(f));
    }
    return fixtures;
}

// Points along a path of lines, quadratics and cubics, no farther apart
// than a twentieth of a pixel on curves of the fixtures' sizes.
std::vector<GR_Point2d> Walk(const std::vector<uint16_t>& anchors, const std::vector<GR_Point2d>& points)
{
    std::vector<GR_Point2d> out;
    for (size_t s = 0; s + 1 < anchors.size(); ++s) {
        const size_t a = anchors[s], b = anchors[s + 1];
        if (b <= a || b >= points.size())
            continue;
        GR_Point2d c[4];
        const size_t degree = b - a;
        if (degree > 3)
            continue;
        for (size_t k = 0; k <= degree; ++k)
            c[k] = points[a + k];
        double length = 0;
        for (size_t k = 0; k < degree; ++k)
            length += std::hypot(c[k + 1].x - c[k].x, c[k + 1].y - c[k].y);
        const int steps = std::max(1, int(std::ceil(length / 0.05)));
        for (int j = 0; j <= steps; ++j) {
            const double t = double(j) / steps;
            GR_Point2d q[4];
            std::copy(c, c + degree + 1, q);
            for (size_t level = degree; level > 0; --level)
                for (size_t k = 0; k < level; ++k)
                    q[k] = (1.0 - t) * q[k] + t * q[k + 1];
            out.push_back(q[0]);
        }
    }
    return out;
}

// The farthest any point of `from` lies from its nearest point of `to`,
// found through square cells a fifth of a pixel wide: a point with none of
// `to` in its cell or the eight around it is measured against all of them.
double OneWay(const std::vector<GR_Point2d>& from, const std::vector<GR_Point2d>& to)
{
    constexpr double kCell = 0.2;
    auto key = [](int64_t x, int64_t y) { return (uint64_t(uint32_t(int32_t(x))) << 32) | uint32_t(int32_t(y)); };
    std::unordered_map<uint64_t, std::vector<GR_Point2d>> cells;
    for (const GR_Point2d& q : to)
        cells[key(int64_t(std::floor(q.x / kCell)), int64_t(std::floor(q.y / kCell)))].push_back(q);
    double worst = 0;
    for (const GR_Point2d& p : from) {
        const int64_t cx = int64_t(std::floor(p.x / kCell)), cy = int64_t(std::floor(p.y / kCell));
        double best = std::numeric_limits<double>::infinity();
        for (int64_t y = cy - 1; y <= cy + 1; ++y)
            for (int64_t x = cx - 1; x <= cx + 1; ++x) {
                const auto it = cells.find(key(x, y));
                if (it != cells.end())
                    for (const GR_Point2d& q : it->second)
                        best = std::min(best, (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
            }
        if (best > kCell * kCell)
            for (const GR_Point2d& q : to)
                best = std::min(best, (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
        worst = std::max(worst, best);
    }
    return std::sqrt(worst);
}

std::vector<GR_Point2d> PointsOf(const GR_BezierPath2d& path)
{
    std::vector<GR_Point2d> points;
    for (const UT_Point2f& p : path.points)
        points.emplace_back(p.x, p.y);
    return points;
}

} // namespace

// Set QUENLO_UPDATE_GOLDEN=1 to write the reference after a deliberate change.
TEST(TracedOutlinePin, OutlinesStayWhereTheReferenceHasThem)
{
    const std::vector<traced_outline::Fixture> fixtures = traced_outline::Fixtures();
    std::string text;
    for (const traced_outline::Fixture& f : fixtures)
        text += traced_outline::Describe(f, traced_outline::TraceAndFit(f));
    const char* update = std::getenv("QUENLO_UPDATE_GOLDEN");
    std::ifstream stored(ReferencePath());
    if ((update && std::string(update) == "1") || !stored) {
        std::ofstream(ReferencePath()) << text;
        GTEST_SKIP() << "reference written to " << ReferencePath();
    }
    const std::string reference((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    const std::vector<ReferenceFixture> expected = ParseReference(reference);
    ASSERT_EQ(expected.size(), fixtures.size()) << "unreadable reference? run with QUENLO_UPDATE_GOLDEN=1";
    for (size_t i = 0; i < fixtures.size(); ++i) {
        const traced_outline::Fixture& f = fixtures[i];
        const ReferenceFixture& e = expected[i];
        ASSERT_EQ(e.name, f.name);
        const traced_outline::Traced t = traced_outline::TraceAndFit(f);
        ASSERT_EQ(t.fitted.size(), e.outlines.size()) << f.name;
        double farthest = 0;
        for (size_t k = 0; k < t.fitted.size(); ++k) {
            const ReferenceOutline& o = e.outlines[k];
            // The traced polygons are exact: the same crack midpoints in
            // the same order.
            EXPECT_EQ(t.polygons[k]->path.points.size(), o.polygonPoints) << f.name << " outline " << k;
            EXPECT_EQ(traced_outline::PolygonHash(t.polygons[k]->path), o.polygonHash) << f.name << " outline " << k;
            const GR_BezierPath2d& path = t.fitted[k]->path;
            const std::vector<GR_Point2d> ours = Walk(path.anchors, PointsOf(path));
            const std::vector<GR_Point2d> theirs = Walk(o.anchors, o.points);
            ASSERT_FALSE(ours.empty()) << f.name << " outline " << k;
            ASSERT_FALSE(theirs.empty()) << f.name << " outline " << k;
            const double d = std::max(OneWay(ours, theirs), OneWay(theirs, ours));
            EXPECT_LE(d, kPinnedDistance) << f.name << " outline " << k;
            farthest = std::max(farthest, d);
        }
        RecordProperty(f.name + "_farthest", std::to_string(farthest));
    }
}
