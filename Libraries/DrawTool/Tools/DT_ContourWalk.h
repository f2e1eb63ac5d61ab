#pragma once

#include <functional>

class GR_BezierAccess;
class GR_Contour;

// Rings and contours come from the drawing's own graph; a broken link must
// not turn a walk into an endless loop.
constexpr int kDT_ContourWalkMaxSteps = 1 << 22;

// Calls `f` on the contour-direction segment at each anchor of `contour`.
void DT_ContourWalk(const GR_Contour* contour, const std::function<void(const GR_BezierAccess&)>& f);
