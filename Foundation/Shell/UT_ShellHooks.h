#pragma once

#include <cstdint>
#include <functional>

// The few services of the application shell and of the open project that the
// engine needs (the current mode, the document's change count, the current
// scene). The engine cannot link the shell or the document model, so those
// layers install plain functions here at start-up; tests install their own.
//
// Who installs what:
//   - the shell installs UT_ShellHooks when the application starts;
//   - the document implementation sets gCurrentAnimationSet when it takes or
//     drops its animation set, and the document model installs
//     UT_AnimationSetHooks, whose functions receive that pointer.
// A hook left empty makes its call do nothing (or answer "off mode", "no
// document", scene id -1), so engine code runs unchanged with no shell.

class CCorvaneDoc;      // the shell's document object (opaque here)
class CAnimationSetObj; // the open project's animation set (opaque here)
class CDopeSheetObj;    // one scene of an animation set (opaque here)
class SPO_SettingsMgr;  // the open project's scene-planning settings (opaque here)
class UT_UndoRedoManager;

// Application modes, as the shell numbers them.
enum UT_AppMode : int {
    kUT_OffMode = 0,
    kUT_DrawingMode = 1,
    kUT_ScenePlanningMode = 3,
};

struct UT_ShellHooks {
    // Active mode: kUT_DrawingMode, kUT_ScenePlanningMode or kUT_OffMode.
    std::function<int()> currentMode;
    // Activates a mode; a request for the off mode is refused by the shell.
    std::function<void(int mode)> activateMode;
    // The single open document, or null.
    std::function<CCorvaneDoc*()> currentDocument;
    // One change undone (the document's change count goes down by one).
    std::function<void(CCorvaneDoc*)> noteUndoDone;
    // One change done (the count goes up by one).
    std::function<void(CCorvaneDoc*)> noteRedoDone;
    // The open project's scene-planning settings (its playback range), or
    // null.
    std::function<SPO_SettingsMgr*()> currentSettingsMgr;
};

struct UT_AnimationSetHooks {
    // Id of the set's current scene.
    std::function<int32_t(CAnimationSetObj*)> currentSceneID;
    // Makes the scene with this id current; answers that scene (null when none).
    std::function<CDopeSheetObj*(CAnimationSetObj*, int32_t sceneID)> setCurrentSceneById;
    // Tells every observer of the set's notifier that the current scene was
    // switched to `scene` (no sender).
    std::function<void(CAnimationSetObj*, CDopeSheetObj* scene)> notifySceneSwitched;
    // The set's command history.
    std::function<UT_UndoRedoManager*(CAnimationSetObj*)> commandHistory;
};

// Replace the installed hooks; each returns the previous set so that a test
// can put it back.
UT_ShellHooks UT_InstallShellHooks(UT_ShellHooks hooks);
UT_AnimationSetHooks UT_InstallAnimationSetHooks(UT_AnimationSetHooks hooks);

// The animation set of the open document; null when no project is open.
extern CAnimationSetObj* gCurrentAnimationSet;

// Engine-side calls through the installed hooks.
int UT_Shell_currentMode();
void UT_Shell_activateMode(int mode);
CCorvaneDoc* UT_Shell_currentDocument();
// Both go to the current document; nothing happens when none is open.
void UT_Shell_noteUndoDone();
void UT_Shell_noteRedoDone();
// Null when no project is open or no hook is installed.
SPO_SettingsMgr* UT_Shell_currentSettingsMgr();

// Scene operations on an animation set (see UT_AnimationSetHooks).
int32_t UT_AnimationSet_currentSceneID(CAnimationSetObj* set);
CDopeSheetObj* UT_AnimationSet_setCurrentSceneById(CAnimationSetObj* set, int32_t sceneID);
void UT_AnimationSet_notifySceneSwitched(CAnimationSetObj* set, CDopeSheetObj* scene);
// Null for a null set or without the hook.
UT_UndoRedoManager* UT_AnimationSet_commandHistory(CAnimationSetObj* set);
