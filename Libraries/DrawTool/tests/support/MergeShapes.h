#pragma once

// Stroke sets for the merge whose crossings are packed close or spread out:
// star polygons, lines through nearly one point, nearly parallel lines and
// grids. Shared by the merge's tests and its benchmark.

#include "Geometry/GR_Bezier2d.h"
#include "Geometry/GR_Point2d.h"
#include "Vector/GR_StrokeData.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

inline GR_StrokeData DT_MergeShapesPolyline(const std::vector<GR_Point2d>& points)
{
    GR_StrokeData data;
    for (size_t i = 0; i + 1 < points.size(); ++i)
        data.path.AddLine(points[i], points[i + 1]);
    data.lineStyle = GR_LineStyle(3, 5, 1.0);
    return data;
}

// A random stroke within extent of the origin: a polyline of four points,
// or when curved one cubic through four points drawn after them (the
// polyline's points are drawn either way).
inline GR_StrokeData DT_MergeShapesRandomStroke(std::mt19937& random, double extent, bool curved)
{
    std::uniform_real_distribution<double> coordinate(-extent, extent);
    std::vector<GR_Point2d> points;
    for (int p = 0; p < 4; ++p)
        points.emplace_back(coordinate(random), coordinate(random));
    GR_StrokeData data = DT_MergeShapesPolyline(points);
    if (curved) {
        data.path.Clear();
        GR_Bezier2d cubic;
        cubic.degree = 3;
        for (int c = 0; c < 4; ++c)
            cubic.points[c] = GR_Point2d(coordinate(random), coordinate(random));
        data.path.AddSegment(cubic);
    }
    return data;
}

// One closed polygon of n points on a circle, point k at angle
// k * step * 2 pi / n with step n / 2: every edge runs nearly through the
// centre, so the edges cross each other close to it.
inline std::vector<GR_StrokeData> DT_MergeShapesStar(int n, double radius)
{
    const int step = n / 2;
    std::vector<GR_Point2d> points;
    for (int k = 0; k <= n; ++k) {
        const double angle = double(k % n) * step * 2.0 * M_PI / n;
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    return {DT_MergeShapesPolyline(points)};
}

// `count` lines of `length` through the origin at random angles, each moved
// by up to `jitter` each way.
inline std::vector<GR_StrokeData> DT_MergeShapesThroughOnePoint(int count, double length, double jitter, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> angle(0.0, M_PI);
    std::uniform_real_distribution<double> shift(-jitter, jitter);
    std::vector<GR_StrokeData> lines;
    for (int i = 0; i < count; ++i) {
        const double a = angle(random);
        const GR_Point2d c(shift(random), shift(random));
        const GR_Point2d d(std::cos(a) * length * 0.5, std::sin(a) * length * 0.5);
        lines.push_back(DT_MergeShapesPolyline({c - d, c + d}));
    }
    return lines;
}

// `count` lines of `length` running nearly the same way, `spacing` apart,
// each tilted by a random fraction of `tilt` across its length, so that
// neighbours cross at tiny angles.
inline std::vector<GR_StrokeData> DT_MergeShapesNearlyParallel(int count, double length, double spacing, double tilt,
                                                               uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> lift(-tilt, tilt);
    std::vector<GR_StrokeData> lines;
    for (int i = 0; i < count; ++i) {
        const double y = (i - count / 2) * spacing;
        const double t = lift(random);
        lines.push_back(DT_MergeShapesPolyline({GR_Point2d(-length * 0.5, y - t), GR_Point2d(length * 0.5, y + t)}));
    }
    return lines;
}

// `count` lines of `length` at random angles through random points of a
// square of side `spread`: their crossings lie far apart.
inline std::vector<GR_StrokeData> DT_MergeShapesSpreadLines(int count, double length, double spread, uint32_t seed)
{
    return DT_MergeShapesThroughOnePoint(count, length, spread * 0.5, seed);
}

// `columns` vertical and `rows` horizontal lines `step` apart: every
// vertical line crosses every horizontal one.
inline std::vector<GR_StrokeData> DT_MergeShapesGrid(int columns, int rows, double step)
{
    std::vector<GR_StrokeData> lines;
    const double width = (columns + 1) * step;
    const double height = (rows + 1) * step;
    for (int i = 0; i < columns; ++i) {
        const double x = (i + 1) * step - width * 0.5;
        lines.push_back(DT_MergeShapesPolyline({GR_Point2d(x, -height * 0.5), GR_Point2d(x, height * 0.5)}));
    }
    for (int j = 0; j < rows; ++j) {
        const double y = (j + 1) * step - height * 0.5;
        lines.push_back(DT_MergeShapesPolyline({GR_Point2d(-width * 0.5, y), GR_Point2d(width * 0.5, y)}));
    }
    return lines;
}

// Three sets of three lines (x0, y0, x1, y1) crossing at tiny angles: each cut
// moves a piece's end onto the grid and with it the neighbours' crossings,
// so joining them takes more than two passes.
using DT_MergeShapesTriple = std::array<std::array<double, 4>, 3>;
inline const std::array<DT_MergeShapesTriple, 3>& DT_MergeShapesTightTriples()
{
    static const std::array<DT_MergeShapesTriple, 3> triples = {{
        {{{7.4689836502075195, 0.52958798408508301, -12.428062438964844, -1.4971214532852173},
          {7.4678521156311035, 0.54063606262207031, -12.424717903137207, -1.5091844797134399},
          {7.4701027870178223, 0.51883858442306519, -12.429182052612305, -1.4860720634460449}}},
        {{{0.2528633177280426, -11.961075782775879, -5.7771100997924805, 7.1082558631896973},
          {0.21561269462108612, -11.972775459289551, -5.738764762878418, 7.119966983795166},
          {0.29006797075271606, -11.948931694030762, -5.8143148422241211, 7.0964117050170898}}},
        {{{1.6695613861083984, -7.6871781349182129, -2.8874919414520264, 11.786733627319336},
          {1.7243561744689941, -7.6741929054260254, -2.9423105716705322, 11.773587226867676},
          {1.614694356918335, -7.6995549201965332, -2.8326249122619629, 11.799410820007324}}},
    }};
    return triples;
}
