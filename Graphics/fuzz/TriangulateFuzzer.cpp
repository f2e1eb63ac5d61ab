// Triangulates arbitrary small planar graphs: the first byte gives the point
// count, then two signed bytes per point (a coarse grid, so that repeated,
// collinear and crossing input is common), then one byte naming how many
// hole points follow as byte pairs, and the rest are segment ends, some of
// them out of range. A refusal is fine; a result must number only its own
// points, list mutual neighbours and turn every triangle counter-clockwise.

#include "CenterLine/Triangulate.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

double TriangulateFuzzerArea(const double* p, const int* c)
{
    return (p[2 * c[1]] - p[2 * c[0]]) * (p[2 * c[2] + 1] - p[2 * c[0] + 1]) -
           (p[2 * c[2]] - p[2 * c[0]]) * (p[2 * c[1] + 1] - p[2 * c[0] + 1]);
}

void TriangulateFuzzerCheck(const triangulateio& out, int inputPoints)
{
    const int n = out.numberoftriangles;
    for (int t = 0; t < n; ++t) {
        const int* c = out.trianglelist + 3 * t;
        for (int k = 0; k < 3; ++k)
            if (c[k] < 0 || c[k] >= out.numberofpoints)
                std::abort();
        // Input points lie on an integer grid, where the area is exact;
        // crossing vertices are rounded.
        if (c[0] < inputPoints && c[1] < inputPoints && c[2] < inputPoints &&
            TriangulateFuzzerArea(out.pointlist, c) <= 0.0)
            std::abort();
        for (int k = 0; k < 3; ++k) {
            const int u = out.neighborlist[3 * t + k];
            if (u < -1 || u >= n)
                std::abort();
            if (u >= 0 && out.neighborlist[3 * u] != t && out.neighborlist[3 * u + 1] != t &&
                out.neighborlist[3 * u + 2] != t)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t at = 0;
    const int count = data[at++] % 48;
    std::vector<double> points;
    for (int i = 0; i < count && at + 1 < size; ++i, at += 2) {
        points.push_back(double(int8_t(data[at])));
        points.push_back(double(int8_t(data[at + 1])));
    }
    std::vector<double> holes;
    const int holeCount = at < size ? data[at++] % 4 : 0;
    for (int i = 0; i < holeCount && at + 1 < size; ++i, at += 2) {
        holes.push_back(double(int8_t(data[at])) + 0.25);
        holes.push_back(double(int8_t(data[at + 1])) + 0.25);
    }
    std::vector<int> segments;
    const int points2 = int(points.size() / 2);
    for (; at + 1 < size; at += 2) {
        segments.push_back(int(data[at] % (points2 + 2)) - 1);
        segments.push_back(int(data[at + 1] % (points2 + 2)) - 1);
    }
    triangulateio in;
    in.pointlist = points.empty() ? nullptr : points.data();
    in.numberofpoints = points2;
    in.segmentlist = segments.empty() ? nullptr : segments.data();
    in.numberofsegments = int(segments.size() / 2);
    in.holelist = holes.empty() ? nullptr : holes.data();
    in.numberofholes = int(holes.size() / 2);
    triangulateio out;
    // The point list is asked for so that crossing vertices can be checked.
    if (triangulate("zpenPIQ", &in, &out, nullptr))
        TriangulateFuzzerCheck(out, points2);
    out.holelist = nullptr;
    out.regionlist = nullptr;
    GR_FreeTriangulateIO(out);
    return 0;
}
