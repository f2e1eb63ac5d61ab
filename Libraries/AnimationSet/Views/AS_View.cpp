/*
 * Keeps a view's zoom and pan. Zoom changes only move an integer step. The zoom factor is
 * recomputed lazily from the base zoom and the step, which is clamped to the current state's
 * range. Every projection ends with a translation of the pan centre divided by that factor.
 */
#include "Views/AS_View.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr double kStepOut = 1.3333333333333333;
constexpr double kStepIn = 0.75;

// Repeated multiplication from the base: with base 1.01, step 2 gives about 1.796 and step -1
// gives about 0.758.
double ZoomOfStep(double baseZoom, int32_t step)
{
    double zoom = baseZoom;
    for (int32_t i = 0; i < step; ++i)
        zoom *= kStepOut;
    for (int32_t i = 0; i > step; --i)
        zoom *= kStepIn;
    return zoom;
}

} // namespace

AS_View::AS_View() = default;

void AS_View::SetViewSize(double width, double height)
{
    m_width = width;
    m_height = height;
    m_aspect = width / height;
}

void AS_View::ComputeZoom()
{
    AS_ViewState& state = m_current;
    // The clamped step is written back, so steps taken past the range are lost: step 12 with a
    // maximum of 10 becomes 10.
    if (state.zoomStep < state.minZoomStep)
        state.zoomStep = state.minZoomStep;
    if (state.zoomStep > state.maxZoomStep)
        state.zoomStep = state.maxZoomStep;
    m_zoom = ZoomOfStep(state.baseZoom, state.zoomStep);
    m_dirty = 0;
}

double AS_View::GetZoom()
{
    if (m_dirty)
        ComputeZoom();
    return m_zoom;
}

void AS_View::StepZoomOut()
{
    ++m_current.zoomStep;
    m_dirty = 1;
}

void AS_View::StepZoomIn()
{
    --m_current.zoomStep;
    m_dirty = 1;
}

void AS_View::ZoomBy(double ratio)
{
    // An infinite rest would never come down to one step.
    if (!std::isfinite(ratio) || !std::isfinite(1.0 / ratio))
        return;
    if (ratio == 1.0) {
        m_current.zoomStep = 0;
    } else if (ratio > 1.0) {
        // Each step taken divides the rest by 4/3 until it is 4/3 or less: ratio 2 takes two
        // steps, leaving 1.125, while ratio 1.2 takes none.
        for (double rest = ratio; rest > kStepOut; rest /= kStepOut)
            --m_current.zoomStep;
    } else if (ratio > 0.0) {
        for (double rest = 1.0 / ratio; rest > kStepOut; rest /= kStepOut)
            ++m_current.zoomStep;
    }
    m_dirty = 1;
    ComputeZoom();
}

void AS_View::SetZoomStep(int32_t step)
{
    m_current.zoomStep = step;
    m_dirty = 1;
}

void AS_View::RestoreZoom(double zoom)
{
    // Also rejects NaN. Each step in range is scored by its log distance, so the nearest ratio
    // wins and ties keep the lower step.
    if (!(zoom > 0.0))
        return;
    int32_t best = m_current.minZoomStep;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int32_t step = m_current.minZoomStep; step <= m_current.maxZoomStep; ++step) {
        const double distance = std::fabs(std::log(ZoomOfStep(m_current.baseZoom, step) / zoom));
        if (distance < bestDistance) {
            bestDistance = distance;
            best = step;
        }
    }
    SetZoomStep(best);
}

void AS_View::Pan(double dx, double dy)
{
    const double zoom = GetZoom();
    // Pan scales by the zoom and CentreTranslation divides by it, so at an unchanged zoom the
    // translation moves by exactly dx, dy.
    m_current.centre.Set(m_current.centre.GetX() + dx * zoom, m_current.centre.GetY() + dy * zoom);
}

void AS_View::ResetZoom()
{
    m_dirty = 1;
    m_current.zoomStep = 0;
    m_current.fieldOfView = 30.0;
}

void AS_View::ResetCentre() { m_current.centre.Set(0.0, 0.0); }

void AS_View::Reset()
{
    ResetZoom();
    ResetCentre();
    m_dirty = 1;
}

void AS_View::SetCentre(const C2DPoint& centre) { m_current.centre.Set(centre.GetX(), centre.GetY()); }

void AS_View::SwapStates()
{
    AS_ViewState held;
    held.CopyValuesFrom(m_current);
    m_current.CopyValuesFrom(m_stored);
    m_stored.CopyValuesFrom(held);
    // Either state may hold another step or base zoom, so the cached zoom must be recomputed.
    m_dirty = 1;
}

UT_Matrix4 AS_View::GetSceneProjection(double frame, const UT_Box3& box)
{
    return GetProjectionMatrix(nullptr, frame, box);
}

UT_Matrix4 AS_View::CentreTranslation()
{
    const double zoom = GetZoom();
    UT_Matrix4 translation;
    translation.SetTranslation(m_current.centre.GetX() / zoom, m_current.centre.GetY() / zoom, 0.0);
    return translation;
}
