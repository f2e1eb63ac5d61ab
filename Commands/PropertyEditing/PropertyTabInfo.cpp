/*
 * Fills the camera, drawing and peg property-tab records from a level's getters. Each entry point
 * checks its two pointers, then writes every field, starting with a fresh heap copy of the display
 * name that the caller owns. Frames are shifted to count from 1, and the peg's values come from
 * its common part, with neutral defaults when that part is missing.
 */
#include "PropertyEditing/PropertyTabInfo.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "String/UT_String.h"

#include <cstring>

namespace {

// The text is copied with its terminator into a new[] array because the local string ends with
// this call; the copy stops at the first NUL.
char* PropertyTabInfoCopyName(const AS_DopeSheetLevelObj& level)
{
    const UT_String name = level.GetDisplayName();
    const char* text = name.c_str();
    const size_t size = std::strlen(text);
    char* copy = new char[size + 1];
    std::memcpy(copy, text, size + 1);
    return copy;
}

// Inclusive count of exposed frames: first 10 and last 14 give 5. A negative first frame or a
// reversed range gives 0.
int32_t PropertyTabInfoSpan(const AS_DopeSheetLevelObj& level)
{
    const int32_t first = level.GetFirstExposedFrame();
    const int32_t last = level.GetLastExposedFrame();
    return first < 0 || last < first ? 0 : last - first + 1;
}

} // namespace

int32_t CameraTabView_getCameraInfo(AS_CameraLevelObj* camera, CameraTabInfo* info)
{
    // Returns before any write, so no name array is allocated when a pointer is null.
    if (!camera || !info)
        return 0;
    info->displayName = PropertyTabInfoCopyName(*camera);
    info->width = camera->GetWidth();
    info->height = camera->GetHeight();
    info->fieldOfView = camera->GetFieldOfView();
    // The getter's result is narrowed to the record's 16-bit field.
    info->staticFieldOfView = static_cast<int16_t>(camera->IsFixedFieldOfView());
    info->positionNS = camera->GetPositionNS();
    info->positionEW = camera->GetPositionEW();
    info->positionFB = camera->GetPositionFB();
    return 1;
}

int32_t DrawingTabView_getDrawingInfo(AS_BaseLevelElement* element, DrawingTabInfo* info)
{
    if (!element || !info)
        return 0;
    info->displayName = PropertyTabInfoCopyName(*element);
    // A start frame of 0 is shown as 1.
    info->firstFrame = element->GetStartFrame() + 1;
    // The span comes from the exposed frames, not from the start frame.
    info->frameSpan = PropertyTabInfoSpan(*element);
    info->drawingType = element->GetType();
    info->keepProportions = element->GetKeepProportions();
    info->rotation = element->GetAngle();
    info->positionNS = element->GetPositionNS();
    info->positionEW = element->GetPositionEW();
    info->positionFB = element->GetPositionFB();
    info->rotationPivotNS = element->GetRotationPivotNS();
    info->rotationPivotEW = element->GetRotationPivotEW();
    info->scalingPivotNS = element->GetScalingPivotNS();
    info->scalingPivotEW = element->GetScalingPivotEW();
    info->scaleNS = element->GetScaleNS();
    info->scaleEW = element->GetScaleEW();
    return 1;
}

int32_t PegTabView_getPegInfo(AS_PegLevelObj* peg, PegTabInfo* info)
{
    if (!peg || !info)
        return 0;
    const AS_CommonPegLevel* shared = peg->GetCommon();
    info->displayName = PropertyTabInfoCopyName(*peg);
    info->startFrame = peg->GetStartFrame() + 1;
    // Without a common part the record gets length 0, angle 0, both scales 1, and proportional
    // scaling and pivot type 0.
    info->length = shared ? shared->GetLength() : 0;
    info->rotation = shared ? shared->GetBaseAngle() : 0.0;
    info->loop = peg->GetRepeat();
    info->frameSpan = peg->GetExposedSpan();
    // The north-south scale comes from the Y base, and the east-west scale from the X base.
    info->scaleNS = shared ? shared->GetBaseScaleY() : 1.0;
    info->scaleEW = shared ? shared->GetBaseScaleX() : 1.0;
    info->proportionalScaling = shared ? shared->GetProportionalScaling() : 0;
    info->pivotType = shared ? shared->GetPivotType() : 0;
    return 1;
}
