/*
 * Replaces the animation-set and shell hooks with lambdas that read and write this object's
 * fields, so the code under test sees a history, a mode and a current scene that live here. The
 * destructor puts back the current set and the hooks in the reverse order they were installed.
 * Copying is deleted because every lambda captures this.
 */
#pragma once

#include "Commands/UT_UndoRedoManager.h"
#include "Shell/UT_ShellHooks.h"

#include <cstdint>

// The open project as the library's edits see it: its history, the mode
// and the current scene.
struct ProjectStandIn {
    ProjectStandIn()
    {
        UT_AnimationSetHooks hooks;
        hooks.currentSceneID = [this](CAnimationSetObj*) { return scene; };
        hooks.setCurrentSceneById = [this](CAnimationSetObj*, int32_t id) {
            scene = id;
            // Switching scenes records the new id and returns the address of token as the dope
            // sheet.
            return reinterpret_cast<CDopeSheetObj*>(&token);
        };
        hooks.notifySceneSwitched = [](CAnimationSetObj*, CDopeSheetObj*) {};
        hooks.commandHistory = [this](CAnimationSetObj*) { return &history; };
        previousHooks = UT_InstallAnimationSetHooks(std::move(hooks));
        UT_ShellHooks shell;
        shell.currentMode = [this] { return mode; };
        shell.activateMode = [this](int m) { mode = m; };
        previousShell = UT_InstallShellHooks(std::move(shell));
        previousSet = gCurrentAnimationSet;
        gCurrentAnimationSet = reinterpret_cast<CAnimationSetObj*>(&token);
    }
    ~ProjectStandIn()
    {
        gCurrentAnimationSet = previousSet;
        UT_InstallShellHooks(std::move(previousShell));
        UT_InstallAnimationSetHooks(std::move(previousHooks));
    }
    ProjectStandIn(const ProjectStandIn&) = delete;
    ProjectStandIn& operator=(const ProjectStandIn&) = delete;

    UT_UndoRedoManager history;
    int mode = kUT_DrawingMode;
    int32_t scene = 7;
    int token = 0;
    UT_AnimationSetHooks previousHooks;
    UT_ShellHooks previousShell;
    CAnimationSetObj* previousSet = nullptr;
};
