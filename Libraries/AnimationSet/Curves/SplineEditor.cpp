/*
 * Adapts a value curve to the editors' position-and-float interface: each call finds a key by its
 * position in GetPoints, converts the curve's doubles to and from floats, and forwards to the
 * curve. Handle moves switch the key's continuity mode only for the move, and locking applies only
 * when a dynamic_cast finds a motion-path adapter. Paths go into a Cairo context, as Bezier
 * segments through handles or as a sampled polyline.
 */
#include "Curves/SplineEditor.h"

#include "Curves/C3DFunctionAdapter.h"
#include "Curves/CDiscretizedCurve.h"
#include "Curves/CFunctionBase.h"
#include "Curves/CFunctionPoint.h"
#include "Curves/CUIControlPoint.h"

#include <cairo.h>

#include <cmath>

namespace {

// No range check: callers pass an existing position.
CFunctionPoint* SplineEditorKey(CFunctionBase* curve, int index)
{
    return curve->GetPoints()[static_cast<size_t>(index)];
}

CUIControlPoint* SplineEditorHandle(CFunctionPoint* key, bool incoming)
{
    return incoming ? key->GetInHandle() : key->GetOutHandle();
}

// Handle minus key, so a handle 2 frames after its key gives frameOffset 2; a missing handle gives
// 0, 0.
void SplineEditorHandleOffset(CFunctionBase* curve, int index, bool incoming, float* frameOffset, float* valueOffset)
{
    CFunctionPoint* key = SplineEditorKey(curve, index);
    const CUIControlPoint* handle = SplineEditorHandle(key, incoming);
    *frameOffset = handle ? static_cast<float>(handle->GetX() - key->GetX()) : 0.0f;
    *valueOffset = handle ? static_cast<float>(handle->GetY() - key->GetY()) : 0.0f;
}

// The editor's shape codes 1-7 in the curve's numbering.
constexpr int kSplineEditorShapes[] = {0, 1, 2, 5, 6, 4, 3};

// Coordinates pass through float so the path matches the single-precision values this interface
// hands out.
void SplineEditorPoint(cairo_t* path, double x, double y, bool move)
{
    const double fx = static_cast<float>(x);
    const double fy = static_cast<float>(y);
    if (move)
        cairo_move_to(path, fx, fy);
    else
        cairo_line_to(path, fx, fy);
}

} // namespace

int SplineEditor_getKeyCount(CFunctionBase* curve) { return static_cast<int>(curve->GetPoints().size()); }

float SplineEditor_evaluate(CFunctionBase* curve, float frame) { return static_cast<float>(curve->Evaluate(frame)); }

// The new key takes the value the curve had at *frame before it was added; the answer is evaluated
// again afterwards.
float SplineEditor_addKey(CFunctionBase* curve, float* frame)
{
    curve->AddPoint(*frame, curve->Evaluate(*frame));
    return static_cast<float>(curve->Evaluate(*frame));
}

void SplineEditor_removeKey(CFunctionBase* curve, int index)
{
    curve->RemovePoint(SplineEditorKey(curve, index)->GetId());
}

float SplineEditor_setKeyValue(CFunctionBase* curve, int index, float* value)
{
    CFunctionPoint* key = SplineEditorKey(curve, index);
    // The value and frame passed to SetPointValue are what go back to the caller, through *value
    // and the return.
    double kept = *value;
    double frame = key->GetX();
    curve->SetPointValue(key->GetId(), kept, frame);
    *value = static_cast<float>(kept);
    return static_cast<float>(frame);
}

void SplineEditor_getOutgoingHandleOffset(CFunctionBase* curve, int index, float* frameOffset, float* valueOffset)
{
    SplineEditorHandleOffset(curve, index, false, frameOffset, valueOffset);
}

void SplineEditor_getIncomingHandleOffset(CFunctionBase* curve, int index, float* frameOffset, float* valueOffset)
{
    SplineEditorHandleOffset(curve, index, true, frameOffset, valueOffset);
}

void SplineEditor_moveHandle(CFunctionBase* curve, int index, int incoming, float frame, float value, int constraint)
{
    CFunctionPoint* key = SplineEditorKey(curve, index);
    // Constraints 0, 1 and 2 switch the mode just for this move, and saved puts the key's mode
    // back afterwards; any other constraint uses the key's own mode.
    const int16_t saved = key->GetMode();
    if (constraint == 0)
        key->SetMode(kCurveModeG0);
    else if (constraint == 1)
        key->SetMode(kCurveModeC1);
    else if (constraint == 2)
        key->SetMode(kCurveModeG1);
    // The handle is named by its id; MoveHandle's answer is not used.
    const int16_t kind = incoming ? key->GetInHandleId() : key->GetOutHandleId();
    (void)curve->MoveHandle(kind, frame, value);
    key->SetMode(saved);
}

void SplineEditor_getHandleLimits(CFunctionBase* curve, int index, int incoming, float* frame1, float* value1,
                                  float* frame2, float* value2)
{
    CUIControlPoint* handle = SplineEditorHandle(SplineEditorKey(curve, index), incoming != 0);
    if (!handle)
        return;
    // Each probe moves the handle as a G0 key would and reads where it landed; Set then puts the
    // handle back. A key without that handle leaves all four outputs untouched.
    const double savedFrame = handle->GetX();
    const double savedValue = handle->GetY();
    SplineEditor_moveHandle(curve, index, incoming, *frame1, *value1, 0);
    *frame1 = static_cast<float>(handle->GetX());
    *value1 = static_cast<float>(handle->GetY());
    SplineEditor_moveHandle(curve, index, incoming, *frame2, *value2, 0);
    *frame2 = static_cast<float>(handle->GetX());
    *value2 = static_cast<float>(handle->GetY());
    handle->Set(savedFrame, savedValue);
}

void SplineEditor_reshape(CFunctionBase* curve, int index, float frame, int shape, int whole)
{
    // Codes outside 0-7 do nothing; a code c above 0 maps through the table at c - 1, so 4 applies
    // shape 5.
    if (shape < 0 || shape > 7)
        return;
    if (whole) {
        if (shape == 0)
            curve->SetAllValues(curve->Evaluate(frame));
        else
            curve->ApplyShape(kSplineEditorShapes[shape - 1]);
        return;
    }
    const std::vector<CFunctionPoint*>& keys = curve->GetPoints();
    const int count = static_cast<int>(keys.size());
    if (count < 2)
        return;
    // The last segment is the default: for an index at or past the last key, and for index -1 when
    // frame lies past the last key.
    int segment = count - 2;
    // Index -1 picks the first segment whose end key is at or after frame: keys at 0, 10, 20 and
    // frame 15 give segment 1.
    if (index == -1) {
        for (int s = 0; s + 1 < count; ++s)
            if (keys[static_cast<size_t>(s) + 1]->GetX() >= frame) {
                segment = s;
                break;
            }
    } else if (index < count - 1) {
        segment = index;
    }
    const int16_t id = keys[static_cast<size_t>(segment)]->GetId();
    if (shape == 0)
        curve->FlattenSegment(id, curve->Evaluate(frame));
    else
        curve->ApplyShapeToSegment(id, kSplineEditorShapes[shape - 1]);
}

float SplineEditor_setLockInTime(CFunctionBase* curve, int index, float* frame, int lock)
{
    auto* adapter = dynamic_cast<C3DFunctionAdapter*>(curve);
    CFunctionPoint* key = SplineEditorKey(curve, index);
    const int16_t id = key->GetId();
    const double keyFrame = key->GetX();
    // The lock frame is the key's frame rounded, 12.6 giving 13; a plain curve is left alone but
    // still answers its key's frame and value.
    if (adapter)
        adapter->SetLockInTime(id, std::trunc(keyFrame + 0.5), lock != 0);
    // The lock may have moved the key: read it again from the path.
    key = SplineEditorKey(curve, index);
    *frame = static_cast<float>(key->GetX());
    return static_cast<float>(key->GetY());
}

bool SplineEditor_isLockedInTime(CFunctionBase* curve, int index)
{
    auto* adapter = dynamic_cast<C3DFunctionAdapter*>(curve);
    // A plain curve is never locked.
    return adapter && adapter->IsPointLockedInTime(SplineEditorKey(curve, index)->GetId());
}

void SplineEditor_buildCurvePath(CFunctionBase* curve, cairo_t* path)
{
    if (!path)
        return;
    const std::vector<CFunctionPoint*>& keys = curve->GetPoints();
    if (keys.empty())
        return;
    cairo_new_path(path);
    // Only the first key's outgoing handle decides the style; a later key missing a handle serves
    // as its own control point.
    if (!keys.front()->GetOutHandle()) {
        SplineEditor_buildSampledPath(curve, path);
        return;
    }
    SplineEditorPoint(path, keys.front()->GetX(), keys.front()->GetY(), true);
    for (size_t i = 1; i < keys.size(); ++i) {
        const CFunctionPoint* previous = keys[i - 1];
        const CFunctionPoint* key = keys[i];
        const CUIControlPoint* out = previous->GetOutHandle();
        const CUIControlPoint* in = key->GetInHandle();
        const C2DPoint c1 = out ? C2DPoint(out->GetX(), out->GetY()) : C2DPoint(previous->GetX(), previous->GetY());
        const C2DPoint c2 = in ? C2DPoint(in->GetX(), in->GetY()) : C2DPoint(key->GetX(), key->GetY());
        cairo_curve_to(path, static_cast<float>(c1.GetX()), static_cast<float>(c1.GetY()),
                       static_cast<float>(c2.GetX()), static_cast<float>(c2.GetY()), static_cast<float>(key->GetX()),
                       static_cast<float>(key->GetY()));
    }
}

void SplineEditor_buildSampledPath(CFunctionBase* curve, cairo_t* path)
{
    CDiscretizedCurve samples;
    // The curve fills samples itself; with none, or no context, the path is left as it was.
    curve->Discretize(samples, 35.0);
    if (samples.IsEmpty() || !path)
        return;
    cairo_new_path(path);
    // A move and a line to the same point make a zero-length mark; the first sample line then
    // continues from the last key's mark.
    for (const CFunctionPoint* key : curve->GetPoints()) {
        SplineEditorPoint(path, key->GetX(), key->GetY(), true);
        SplineEditorPoint(path, key->GetX(), key->GetY(), false);
    }
    const std::vector<CCurvePoint>& points = samples.GetPoints();
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        SplineEditorPoint(path, it->GetX(), it->GetY(), false);
}

void SplineEditor_build3DCurvePath(C3DFunctionAdapter* adapter, cairo_t* path)
{
    if (adapter && path)
        SplineEditor_buildSampledPath(adapter, path);
}

// Both delete through the CFunctionBase pointer.
void SplineEditor_deleteFunction(CFunctionBase* curve) { delete curve; }

void SplineEditor_deletePath(CFunctionBase* curve) { delete curve; }
