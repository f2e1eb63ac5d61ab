/*
 * Shared zoom steps for the drawing view. Each step multiplies the current zoom, clamps the result
 * to [0.2, 100], sets it and recomputes the view matrices. For example, zooming in from 90 gives
 * 120, which is clamped to 100.
 */
#include "Tools/DT_ZoomSteps.h"

#include "View/CGraphicOps.h"

namespace {

constexpr double kDT_ZoomStepsMin = 0.2;
constexpr double kDT_ZoomStepsMax = 100.0;

void DT_ZoomStepsApply(CGraphicOps& ops, double zoom)
{
    ops.SetZoom(DT_ClampZoom(zoom));
    // The matrices are rebuilt after SetZoom, so device and world mapping match the new zoom.
    ops.UpdateViewMatrices();
}

} // namespace

double DT_ClampZoom(double zoom)
{
    if (zoom < kDT_ZoomStepsMin)
        return kDT_ZoomStepsMin;
    if (zoom > kDT_ZoomStepsMax)
        return kDT_ZoomStepsMax;
    return zoom;
}

void DT_ZoomInStep(CGraphicOps& ops) { DT_ZoomStepsApply(ops, ops.GetZoom() * 4.0 / 3.0); }

// Multiplies by 3 × 0.25 = 0.75; for example, 0.25 steps out to 0.1875, which is clamped to 0.2.
void DT_ZoomOutStep(CGraphicOps& ops) { DT_ZoomStepsApply(ops, ops.GetZoom() * 3.0 * 0.25); }
