/*
 * Keys a scalar curve or a 3D path at a frame for the scale commands: a point already at that
 * frame is moved, otherwise a new one is added, and the curve helper also refuses frames outside
 * its key range.
 */
#include "Interactive/DC_InteractiveScaleCommand.h"

#include "Curves/C3DFunction.h"
#include "Curves/CFunctionBase.h"
#include "Curves/CFunctionPoint.h"

void DC_InteractiveScaleCommand::KeyCurve(CFunctionBase& curve, double frame, double value)
{
    const std::vector<CFunctionPoint*>& keys = curve.GetPointList();
    // For example, with keys at frames 0 and 10, a frame of 12 returns without any change.
    if (keys.empty() || frame < keys.front()->GetX() || frame > keys.back()->GetX())
        return;
    const int16_t index = curve.FindPointIndexAtFrame(frame);
    if (index >= 0) {
        double at = frame;
        curve.SetPointValue(index, value, at);
    } else {
        curve.AddPoint(frame, value);
    }
}

void DC_InteractiveScaleCommand::KeyPath(C3DFunction& path, double frame, const C3DPoint& point)
{
    if (path.HasPointAtTime(frame)) {
        double time = frame;
        path.MovePoint(path.FindPointAtTime(frame), point, time);
    } else {
        int16_t index = -1;
        path.AddPoint(point, frame, index, false);
    }
}
