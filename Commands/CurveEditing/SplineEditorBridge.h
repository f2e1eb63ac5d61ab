#pragma once

#include <cstdint>

class AS_DopeSheetLevelObj;
class C3DFunction;
class C3DFunctionAdapter;
class CAnimationSetObj;
class CFunctionBase;
class SPO_SettingsMgr;
class UT_String;
typedef struct _cairo cairo_t;

// The curve editors' way into the document. `which` names the curve: 0
// vertical scale, 1 horizontal scale, 2 velocity, 3 rotation (a peg's), 4 the
// camera's zoom, 5 the motion path, 6 the pivot path (a peg's). The level is
// the one the scene-planning selection holds and the settings are the
// document's scene-planning settings, both passed in by the caller. Display
// paths are Cairo paths built on the given context (null: not drawn).

// The frame scene planning edits; 0 without settings.
int32_t SplineEditor_currentFrame(const SPO_SettingsMgr* settings);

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
// editor and are given together or not at all. The level's own curve is
// drawn into `path`; a fixed field of view is drawn as a flat line over the
// scene-planning range and hands out no copy. Returns 0 for a curve that is
// not animated on its own (a fixed field of view, a vertical scale following
// the horizontal one), else 1. Null out-pointers are skipped.
int32_t SplineEditor_getFunction(AS_DopeSheetLevelObj* level, const SPO_SettingsMgr* settings, int32_t which,
                                 cairo_t* path, int32_t* start, int32_t* current, CFunctionBase** editCopy,
                                 CFunctionBase** adapter, UT_String* name, int32_t* isVelocity);

// Opens the 3D editor on one axis (0 east-west, 1 north-south, 2 front-back)
// of the peg's motion path (which 5) or pivot path (6). *editCopy receives a
// full copy of the path as it is now, the state Cancel returns to; the
// adapter works on the peg's own path, so that the views follow each drag.
// The axis is drawn into `path`. *offset is the peg's position on the axis
// for the motion path, 0 for the pivot path. Both outputs belong to the
// editor; a null adapter pointer drops the adapter. Nothing is handed out for
// another level or which.
void SplineEditor_get3DFunction(AS_DopeSheetLevelObj* level, const SPO_SettingsMgr* settings, int32_t which,
                                int32_t axis, cairo_t* path, int32_t* start, int32_t* current,
                                C3DFunction** editCopy, C3DFunctionAdapter** adapter, UT_String* name,
                                float* offset);

// The 1D editor's curve-type choice for a scale curve: type 0 plain, 1
// following the peg's velocity (over a copy of its velocity curve). *curve is
// replaced by a curve of that type carrying its keys, and *adapter by a new
// scale adapter over it; the old ones are deleted. The document is not
// touched. Another type, or type 1 without a peg, changes nothing.
void SplineEditor_changeCurveType(AS_DopeSheetLevelObj* level, int32_t type, CFunctionBase** curve,
                                  CFunctionBase** adapter);
