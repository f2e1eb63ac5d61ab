#pragma once

#include <cstdint>

class AS_DopeSheetLevelObj;
class C3DFunction;
class CAnimationSetObj;
class CFunctionBase;
class UT_String;

// The curve editors' way into the document. `which` names the curve: 0
// vertical scale, 1 horizontal scale, 2 velocity, 3 rotation (a peg's), 4 the
// camera's zoom, 5 the motion path, 6 the pivot path (a peg's). The level is
// the one the scene-planning selection holds, passed in by the caller.

// Commits an edited curve (which 0 to 4) or path (5, 6) as one undo step; the
// command takes the curve or path. Another which, or a level of the wrong
// kind, builds nothing and deletes what was given.
void SplineEditor_changeFunction(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level, int32_t which,
                                 CFunctionBase* curve, C3DFunction* path);
// OK and Cancel of the 3D editor: the peg's path goes back to the state in
// *edited (taken when the editor opened), and *edited receives the path as
// edited. Nothing else for another which.
void SplineEditor_swapPath(AS_DopeSheetLevelObj* level, int32_t which, C3DFunction** edited);
// Tells the views that the level changed while the 3D editor edits it live;
// no undo step.
void SplineEditor_notifyPathChanged(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level);

// Hands the 1D editor a full copy of the curve to edit and an adapter over
// the copy (the same object for the rotation curve); both belong to the
// editor and are given together or not at all. Returns 0 for a curve that is
// not animated on its own (a fixed field of view, a vertical scale following
// the horizontal one), else 1. Null out-pointers are skipped.
int32_t SplineEditor_getFunction(AS_DopeSheetLevelObj* level, int32_t which, int32_t currentFrame, int32_t* start,
                                 int32_t* current, CFunctionBase** editCopy, CFunctionBase** adapter, UT_String* name,
                                 int32_t* isVelocity);
