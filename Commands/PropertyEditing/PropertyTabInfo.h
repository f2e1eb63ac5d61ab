#pragma once

#include <cstdint>

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_PegLevelObj;

// What the property tabs show of a level. Each display name is a new
// NUL-terminated UTF-8 array the caller deletes with delete[].
struct CameraTabInfo {
    char* displayName = nullptr;
    double width = 0.0;
    double height = 0.0;
    double fieldOfView = 0.0;
    int16_t staticFieldOfView = 0;
    double positionNS = 0.0;
    double positionEW = 0.0;
    double positionFB = 0.0;
};

struct DrawingTabInfo {
    char* displayName = nullptr;
    int32_t firstFrame = 0; // counted from 1
    int32_t frameSpan = 0;
    int32_t drawingType = 0;
    int32_t keepProportions = 0;
    double rotation = 0.0;
    double positionNS = 0.0;
    double positionEW = 0.0;
    double positionFB = 0.0;
    double rotationPivotNS = 0.0;
    double rotationPivotEW = 0.0;
    double scalingPivotNS = 0.0;
    double scalingPivotEW = 0.0;
    double scaleNS = 0.0;
    double scaleEW = 0.0;
};

struct PegTabInfo {
    char* displayName = nullptr;
    int32_t startFrame = 0; // counted from 1
    int32_t length = 0;
    double rotation = 0.0;
    int32_t loop = 0;
    int32_t frameSpan = 0;
    double scaleNS = 0.0;
    double scaleEW = 0.0;
    int32_t proportionalScaling = 0;
    int32_t pivotType = 0;
};

// 1 after filling every field; 0 for a null level, the record untouched.
int32_t CameraTabView_getCameraInfo(AS_CameraLevelObj* camera, CameraTabInfo* info);
int32_t DrawingTabView_getDrawingInfo(AS_BaseLevelElement* element, DrawingTabInfo* info);
int32_t PegTabView_getPegInfo(AS_PegLevelObj* peg, PegTabInfo* info);
