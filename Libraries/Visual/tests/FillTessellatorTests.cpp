// The fill tessellator against an independent winding-number check: every
// sample point where the contours wind non-zero is covered by exactly one
// triangle, every other point by none.

#include "Tessellation/GR_FillTessellator.h"

#include "support/FillCoverage.h"

#include <gtest/gtest.h>

using FillCoverage::Contour;
using FillCoverage::Contours;

namespace {

Contour Square(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    Contour c{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    if (clockwise)
        std::reverse(c.begin(), c.end());
    return c;
}

std::string Tessellated(const Contours& contours, int samples = 4000, uint32_t seed = 7)
{
    GR_FillTessellator t;
    FillCoverage::Feed(t, contours);
    return FillCoverage::Check(t, contours, samples, seed);
}

} // namespace

TEST(FillTessellator, ShapesAreCoveredOnceWhereTheyWind)
{
    struct Case {
        const char* name;
        Contours contours;
    };
    const Case cases[] = {
        {"square ccw", {Square(0, 0, 10, 10)}},
        {"square cw", {Square(0, 0, 10, 10, true)}},
        {"hole of opposite orientation", {Square(0, 0, 10, 10), Square(3, 3, 7, 7, true)}},
        {"hole of the same orientation", {Square(0, 0, 10, 10), Square(3, 3, 7, 7)}},
        {"overlap same orientation", {Square(0, 0, 6, 6), Square(3, 3, 9, 9)}},
        {"overlap opposite orientation", {Square(0, 0, 6, 6), Square(3, 3, 9, 9, true)}},
        {"figure eight", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}},
        {"touching at a vertex", {Square(0, 0, 5, 5), Square(5, 5, 10, 10)}},
        {"spike", {{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 15}, {5, 10}, {0, 10}}}},
        {"inner spike", {{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {5, 4}, {5, 10}, {0, 10}}}},
        {"u opening upward", {{{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}}}},
        {"u opening downward", {{{0, 10}, {0, 0}, {3, 0}, {3, 7}, {7, 7}, {7, 0}, {10, 0}, {10, 10}}}},
        {"shared edge", {Square(0, 0, 5, 5), Square(5, 0, 10, 5)}},
        {"shared edge opposite", {Square(0, 0, 5, 5), Square(5, 0, 10, 5, true)}},
        {"identical squares", {Square(0, 0, 5, 5), Square(0, 0, 5, 5)}},
        {"identical squares cancel", {Square(0, 0, 5, 5), Square(0, 0, 5, 5, true)}},
        {"collinear overlap", {Square(0, 0, 6, 2), Square(3, 2, 9, 4)}},
        {"vertex on an edge", {Square(0, 0, 10, 10), {{{5, 10}, {8, 14}, {2, 14}}}}},
        {"horizontal edges", {{{0, 0}, {4, 0}, {4, 2}, {6, 2}, {6, 0}, {10, 0}, {10, 4}, {0, 4}}}},
        {"star", {{{5, 0}, {8, 10}, {0, 4}, {10, 4}, {2, 10}}}},
        {"repeated points", {{{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}}},
        {"diamond", {{{5, 0}, {10, 5}, {5, 10}, {0, 5}}}},
        {"comb", {{{0, 0}, {10, 0}, {10, 10}, {8, 10}, {8, 2}, {6, 2}, {6, 10}, {4, 10}, {4, 2}, {2, 2}, {2, 10},
                   {0, 10}}}},
        {"bowtie through a shared point",
         {{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tessellated(c.contours), "") << c.name;
}

TEST(FillTessellator, CheckerCatchesMissingAndDoubledTriangles)
{
    const Contours square{Square(0, 0, 10, 10)};
    GR_FillTessellator t;
    FillCoverage::Feed(t, square);
    EXPECT_EQ(t.Triangles().size(), 2u);
    EXPECT_EQ(FillCoverage::Check(t, square, 500, 1), "");
    EXPECT_NE(FillCoverage::Check(t, {Square(0, 0, 20, 10)}, 500, 1), "");
    EXPECT_NE(FillCoverage::Check(t, {Square(0, 0, 10, 10), Square(2, 2, 4, 4, true)}, 500, 1), "");
}

TEST(FillTessellator, RandomContoursAreCoveredOnceWhereTheyWind)
{
    std::mt19937 rng(20261214);
    struct Size {
        int contours;
        int points;
    };
    for (const Size& size : {Size{1, 5}, Size{1, 8}, Size{2, 6}, Size{3, 10}, Size{1, 30}, Size{4, 20}}) {
        for (int round = 0; round < 40; ++round) {
            const Contours contours = FillCoverage::RandomContours(rng, size.contours, size.points, 20);
            const std::string failures = Tessellated(contours, 1500, uint32_t(round));
            if (!failures.empty()) {
                std::string dump;
                for (const Contour& c : contours) {
                    dump += "{";
                    for (const auto& p : c)
                        dump += "{" + std::to_string(p.x) + "," + std::to_string(p.y) + "},";
                    dump += "}\n";
                }
                ADD_FAILURE() << failures << dump;
                return;
            }
        }
    }
}
