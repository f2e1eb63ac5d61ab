#pragma once

#include "Recorders/DT_BezierPathRecorder.h"

#include "Geometry/UT_Rect.h"

// A rubber-band rectangle between the press point and the current point,
// drawn as a translucent blue area with a white outline over the view's
// saved background.
class DT_RectRecorder : public DT_BezierPathRecorder {
public:
    DT_RectRecorder() = default;
    ~DT_RectRecorder() override;

    void SetRectangle(const POINT& p1, const POINT& p2) override;
    void Show(DT_ToolContext& context, uint32_t passNumber) override;
    void Draw(CGraphicOps& ops) override;
    void Begin(const POINT& point) override;
    void AddPoints(const POINT* points, int32_t count) override;
    void End(const POINT& point) override;

    // Normalised: x0 <= x1, y0 <= y1, device pixels.
    const UT_Rect& GetDeviceRect() const { return m_deviceRect; }
    const POINT& GetStart() const { return m_start; }

private:
    POINT m_start{0, 0};
    UT_Rect m_deviceRect{0.0, 0.0, 0.0, 0.0};
};
