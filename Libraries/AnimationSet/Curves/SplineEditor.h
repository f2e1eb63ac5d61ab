#pragma once

// The plain functions through which the function-curve editors read and
// change their copy of a curve: keys by their position in the key list,
// values in single precision. Indices are not checked; the editors pass
// existing keys. Paths are Cairo paths built on the given context.

class C3DFunctionAdapter;
class CFunctionBase;
typedef struct _cairo cairo_t;

int SplineEditor_getKeyCount(CFunctionBase* curve);
float SplineEditor_evaluate(CFunctionBase* curve, float frame);
// Adds a key on the curve at *frame; answers the curve's value there.
float SplineEditor_addKey(CFunctionBase* curve, float* frame);
void SplineEditor_removeKey(CFunctionBase* curve, int index);
// Sets the key's value; writes back the value the curve kept and answers the
// key's frame.
float SplineEditor_setKeyValue(CFunctionBase* curve, int index, float* value);
// The handle minus its key; (0, 0) for keys without handles.
void SplineEditor_getOutgoingHandleOffset(CFunctionBase* curve, int index, float* frameOffset, float* valueOffset);
void SplineEditor_getIncomingHandleOffset(CFunctionBase* curve, int index, float* frameOffset, float* valueOffset);
// Moves a handle as a key of the constraint's mode would (0 "G0", 1 "C1",
// 2 "G1", others the key's own); the key keeps its mode.
void SplineEditor_moveHandle(CFunctionBase* curve, int index, int incoming, float frame, float value,
                             int constraint);
// Where the curve would let the handle go for two requested positions, each
// answered in place; the curve is left as it was.
void SplineEditor_getHandleLimits(CFunctionBase* curve, int index, int incoming, float* frame1, float* value1,
                                  float* frame2, float* value2);
// Codes 1-7 are the curve's shapes 0, 1, 2, 5, 6, 4, 3; 0 flattens at the
// curve's value at `frame`. For one segment: the key's (index -1: the one
// around `frame`).
void SplineEditor_reshape(CFunctionBase* curve, int index, float frame, int shape, int whole);
// For a motion-path adapter: locks or unlocks the key in time at its whole
// frame; writes the key's frame and answers its value.
float SplineEditor_setLockInTime(CFunctionBase* curve, int index, float* frame, int lock);
bool SplineEditor_isLockedInTime(CFunctionBase* curve, int index);
// The curve as Bezier segments through its handles, or sampled when its keys
// have none.
void SplineEditor_buildCurvePath(CFunctionBase* curve, cairo_t* path);
// A zero-length mark at each key, then the samples from last to first.
void SplineEditor_buildSampledPath(CFunctionBase* curve, cairo_t* path);
// One axis of a motion path, sampled, in the path's own units: a path has no
// value handles to draw through.
void SplineEditor_build3DCurvePath(C3DFunctionAdapter* adapter, cairo_t* path);
void SplineEditor_deleteFunction(CFunctionBase* curve);
void SplineEditor_deletePath(CFunctionBase* curve);
