#pragma once

class UT_String;

// The timeline window as its engine reaches it: the window controller
// implements it, tests record what is asked. The engine never calls it
// directly but goes through the TimelineControllerRef_ functions.
class TimelineControllerInterface {
public:
    virtual ~TimelineControllerInterface() = default;
    // True on OK; the name is filled in only then.
    virtual bool askForNewLevelName(UT_String& newName, const UT_String& title, const UT_String& oldName) = 0;
    // True on OK; the value goes in and comes out.
    virtual bool askForInteger(int* value, const UT_String& title, const UT_String& caption, int minValue,
                               int maxValue) = 0;
    virtual void update() = 0;
    virtual void updateTrackViews() = 0;
    virtual bool askForExposure(int* newExposure, int oldExposure) = 0;
    virtual void updateWindowTitle(int scenePosition) = 0;
    virtual void setupPlayBackRange() = 0;
};

// The handle the engine keeps; not owned. A null handle (no window yet)
// answers every question with Cancel and ignores the rest.
using TimelineControllerRef = TimelineControllerInterface*;

bool TimelineControllerRef_askForNewLevelName(TimelineControllerRef controller, UT_String& newName,
                                              const UT_String& title, const UT_String& oldName);
bool TimelineControllerRef_askForInteger(TimelineControllerRef controller, int* value, const UT_String& title,
                                         const UT_String& caption, int minValue, int maxValue);
void TimelineControllerRef_update(TimelineControllerRef controller);
void TimelineControllerRef_updateTrackViews(TimelineControllerRef controller);
bool TimelineControllerRef_askForExposure(TimelineControllerRef controller, int* newExposure, int oldExposure);
void TimelineControllerRef_updateWindowTitle(TimelineControllerRef controller, int scenePosition);
void TimelineControllerRef_setupPlayBackRange(TimelineControllerRef controller);
