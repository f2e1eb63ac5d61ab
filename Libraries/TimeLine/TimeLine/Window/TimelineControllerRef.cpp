/*
 * Forwards each TimelineControllerRef_ call to the controller it is handed, so the engine never
 * calls through the interface itself. With a null controller, the asking functions return false
 * and the others do nothing.
 */
#include "Window/TimelineControllerRef.h"

bool TimelineControllerRef_askForNewLevelName(TimelineControllerRef controller, UT_String& newName,
                                              const UT_String& title, const UT_String& oldName)
{
    // The && short-circuits on null and otherwise passes the controller's answer back unchanged.
    return controller && controller->askForNewLevelName(newName, title, oldName);
}

bool TimelineControllerRef_askForInteger(TimelineControllerRef controller, int* value, const UT_String& title,
                                         const UT_String& caption, int minValue, int maxValue)
{
    return controller && controller->askForInteger(value, title, caption, minValue, maxValue);
}

void TimelineControllerRef_update(TimelineControllerRef controller)
{
    if (controller)
        controller->update();
}

void TimelineControllerRef_updateTrackViews(TimelineControllerRef controller)
{
    if (controller)
        controller->updateTrackViews();
}

bool TimelineControllerRef_askForExposure(TimelineControllerRef controller, int* newExposure, int oldExposure)
{
    return controller && controller->askForExposure(newExposure, oldExposure);
}

void TimelineControllerRef_updateWindowTitle(TimelineControllerRef controller, int scenePosition)
{
    if (controller)
        controller->updateWindowTitle(scenePosition);
}

void TimelineControllerRef_setupPlayBackRange(TimelineControllerRef controller)
{
    if (controller)
        controller->setupPlayBackRange();
}
