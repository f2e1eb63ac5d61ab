#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

class GR_FillTessellator;

// An independent check of a fill tessellation: at sample points it compares
// how many output triangles cover the point with the non-zero winding rule
// evaluated on the input contours themselves.
namespace FillCoverage {

struct Point {
    double x;
    double y;
};
using Contour = std::vector<Point>;
using Contours = std::vector<Contour>;

// Reset, every contour in turn, Tessellate.
void Feed(GR_FillTessellator& t, const Contours& contours);

int32_t Winding(const Contours& contours, double x, double y);

// Sample points farther than `margin` from every input edge, where the
// winding is non-zero, that lie in no triangle or in more than one; and, with
// the winding zero, in any triangle. Empty when every sample agrees. Points
// on a triangle's edge are skipped.
std::string Check(const GR_FillTessellator& t, const Contours& contours, int samples, uint32_t seed,
                  double margin = 0.004);

// Random contours with coordinates on a 1/8 grid inside [0, size]^2.
Contours RandomContours(std::mt19937& rng, int contours, int points, double size);

// Proper crossings between edges of the contours (a measure of difficulty).
int64_t CountCrossings(const Contours& contours);

} // namespace FillCoverage
