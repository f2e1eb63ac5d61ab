#pragma once

#include <cstdint>

class AS_PegLevelObj;
class CAnimationSetObj;
class C3DFunctionPoint;

// The values the trajectory tab shows for one point of a peg's motion path.
struct TrajectoryPointInfo {
    double frame = 0.0; // shown frame: scene frame + 1
    double rotation = 0.0;
    int32_t lockInTime = 0;
    double positionNS = 0.0;
    double positionEW = 0.0;
    double positionFB = 0.0;
    double pivotNS = 0.0;
    double pivotEW = 0.0;
    double scaleNS = 0.0;
    double scaleEW = 0.0;
    double tension = 0.0;
    double continuity = 0.0;
    double bias = 0.0;
    int32_t lockInTimeAgain = 0;
    int32_t first = 0;
    int32_t last = 0;
    int32_t proportionalScaling = 0;
};

// An edit typed into the tab. `frame` is a scene frame, used when a peg part
// rather than a path point is selected; a move or a pivot change takes
// `value` as its north-south coordinate.
struct TrajectoryValue {
    int32_t frame = 0;
    double value = 0.0;
    double ew = 0.0;
    double fb = 0.0;
};

// What the tab passes with every slider event. The start values are put back
// before a change is recorded; `tracking` is 1 while the values of all points
// are saved, and is written back by the tracking call.
struct TrajectorySliderState {
    double newValue = 0.0;
    double tensionStart = 0.0;
    double continuityStart = 0.0;
    double biasStart = 0.0;
    int32_t allPoints = 0;
    int32_t tracking = 0;
};

// Slider codes of the tab.
enum TrajectorySlider : int32_t { kTrajectoryTension = 1, kTrajectoryContinuity = 2, kTrajectoryBias = 3 };

// Status of adding a point.
enum TrajectoryAddStatus : int32_t {
    kTrajectoryAdded = 0,
    kTrajectoryNotValidFrame = 1,
    kTrajectoryLockedKeyExists = 2,
    kTrajectoryKeyExists = 3,
};

// 1, or 0 for a null peg or point; nothing is changed.
int32_t TrajectoryTabView_getPointInfo(AS_PegLevelObj* peg, C3DFunctionPoint* point, TrajectoryPointInfo* info);
// which: 0 rotation, 1 pivot, 2 north-south scale, 3 east-west scale. A key
// the edit needs at the frame is added in the same undo step, so undo gives
// the curve back as it was. 0, with nothing recorded, for a scale edit on a
// base scale of 0 and for a value that is not a number.
int32_t TrajectoryTabView_changeValue(AS_PegLevelObj* peg, CAnimationSetObj* animationSet, C3DFunctionPoint* point,
                                      int32_t which, const TrajectoryValue* value);
// which: 0 move, 1 tension, 2 continuity, 3 bias.
int32_t TrajectoryTabView_changePointProperty(AS_PegLevelObj* peg, CAnimationSetObj* animationSet,
                                              C3DFunctionPoint* point, int32_t which, const TrajectoryValue* value);
// 1 when recorded; 0 when locking finds both neighbouring whole frames taken.
int32_t TrajectoryTabView_lockInTime(AS_PegLevelObj* peg, CAnimationSetObj* animationSet, C3DFunctionPoint* point,
                                     int32_t lock);
void TrajectoryTabView_setLockInTime(AS_PegLevelObj* peg, CAnimationSetObj* animationSet, int16_t pointIndex,
                                     double sceneFrame, uint8_t lock);
// Live preview of a slider drag; no undo step. 0 for an unknown slider code.
int32_t TrajectoryTabView_trackSlider(AS_PegLevelObj* peg, CAnimationSetObj* animationSet, C3DFunctionPoint* point,
                                      int32_t slider, TrajectorySliderState* state);
// The release: one undo step from the values before the drag to the final
// value, for the point or for every point.
int32_t TrajectoryTabView_commitSlider(AS_PegLevelObj* peg, CAnimationSetObj* animationSet, C3DFunctionPoint* point,
                                       int32_t slider, TrajectorySliderState* state);
// pointValueCode: 1 bias, 2 tension, 3 continuity. Returns the new tracking
// flag.
int32_t TrajectoryTabView_trackAllPoints(int32_t pointValueCode, int32_t allPoints, int32_t tracking,
                                         AS_PegLevelObj* peg);
void TrajectoryTabView_notifyChanged(AS_PegLevelObj* peg, CAnimationSetObj* animationSet);
// Records removing the point; 1.
int32_t TrajectoryTabView_deletePoint(AS_PegLevelObj* peg, CAnimationSetObj* animationSet, C3DFunctionPoint* point);
// Adds a point at the shown frame (lock 1: locked in time at the whole frame
// below). The document's current peg and animation set are passed by the
// caller; `newIndex` receives the new point's index, for selecting it.
int32_t AddPointDialog_addPoint(AS_PegLevelObj* peg, CAnimationSetObj* animationSet, double shownFrame, int32_t lock,
                                int16_t* newIndex);
// Step the path-point selection to the neighbouring index (unchecked: the
// info record's first and last flags let the tab avoid stepping off the
// path), then tell the selection's observers.
void TrajectoryTabView_selectPreviousPoint(AS_PegLevelObj* peg);
void TrajectoryTabView_selectNextPoint(AS_PegLevelObj* peg);
// Selects the point at the scene frame, else the nearer of its neighbours
// (the later one on a tie). 0 for a null peg.
int32_t TrajectoryTabView_selectPointNearFrame(AS_PegLevelObj* peg, double sceneFrame);
// Start frame + 1: the peg's first shown frame; 1 for a null peg.
int32_t TrajectoryTabView_defaultAddFrame(AS_PegLevelObj* peg);
