#pragma once

#include <cstdint>

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_PegLevelObj;
class CAnimationSetObj;

// One edited field of the camera, drawing or peg tab, already converted from
// display units.
struct PropertyTabValue {
    double value = 0.0;
    int32_t flag = 0;
    int32_t drawingType = 0;
};

// Each turns one edited field into one undo step under the field's own title
// and answers 1; 0 when the level or the animation set is null, and for the
// peg tab also for an index outside its table. The tab refreshes itself from
// the broadcast the command sends.
int32_t CameraTabView_changeProperty(AS_CameraLevelObj* camera, CAnimationSetObj* animationSet, int32_t index,
                                     const PropertyTabValue* value);
int32_t DrawingTabView_changeProperty(AS_BaseLevelElement* element, CAnimationSetObj* animationSet, int32_t index,
                                      const PropertyTabValue* value);
int32_t PegTabView_changeProperty(AS_PegLevelObj* peg, CAnimationSetObj* animationSet, int32_t index,
                                  const PropertyTabValue* value);
