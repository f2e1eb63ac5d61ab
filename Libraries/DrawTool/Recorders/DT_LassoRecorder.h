#pragma once

#include "Recorders/DT_BezierPathRecorder.h"

// A free-hand outline, closed at its start point when the gesture ends.
// Between two full redraws of the view only the segments added since the
// last Show are drawn, straight to the screen.
class DT_LassoRecorder : public DT_BezierPathRecorder {
public:
    DT_LassoRecorder() = default;
    ~DT_LassoRecorder() override;

    void Show(DT_ToolContext& context, uint32_t passNumber) override;
    void Draw(CGraphicOps& ops) override;
    void Begin(const POINT& point) override;
    void AddPoints(const POINT* points, int32_t count) override;
    // Closes the outline at the start point; the argument is not used.
    void End(const POINT& point) override;

    int32_t GetDrawnUpTo() const { return m_drawnUpTo; }

private:
    POINT m_start{0, 0};
    int32_t m_drawnUpTo = 0;
};
