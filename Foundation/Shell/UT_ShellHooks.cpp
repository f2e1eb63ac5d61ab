/*
 * Forwards the engine's shell and animation-set calls to function objects that other layers
 * install, each set held in a function-local static so it exists on first use whatever the order
 * of static initialisation. Installing swaps a whole set and hands back the old one. Every
 * forwarding call checks its hook, and any set pointer or current document it needs, and answers a
 * fixed default instead of calling an empty hook.
 */
#include "Shell/UT_ShellHooks.h"

#include <utility>

CAnimationSetObj* gCurrentAnimationSet = nullptr;

namespace {

UT_ShellHooks& ShellHooks()
{
    static UT_ShellHooks hooks;
    return hooks;
}

UT_AnimationSetHooks& AnimationSetHooks()
{
    static UT_AnimationSetHooks hooks;
    return hooks;
}

} // namespace

// std::exchange stores the new set and returns the one it replaced, which a test can pass back
// here to restore it.
UT_ShellHooks UT_InstallShellHooks(UT_ShellHooks hooks) { return std::exchange(ShellHooks(), std::move(hooks)); }

UT_AnimationSetHooks UT_InstallAnimationSetHooks(UT_AnimationSetHooks hooks)
{
    return std::exchange(AnimationSetHooks(), std::move(hooks));
}

int UT_Shell_currentMode()
{
    const auto& hook = ShellHooks().currentMode;
    return hook ? hook() : kUT_OffMode;
}

void UT_Shell_activateMode(int mode)
{
    if (const auto& hook = ShellHooks().activateMode)
        hook(mode);
}

CCorvaneDoc* UT_Shell_currentDocument()
{
    const auto& hook = ShellHooks().currentDocument;
    return hook ? hook() : nullptr;
}

SPO_SettingsMgr* UT_Shell_currentSettingsMgr()
{
    const auto& hook = ShellHooks().currentSettingsMgr;
    return hook ? hook() : nullptr;
}

void UT_Shell_noteUndoDone()
{
    // The document comes through the currentDocument hook, so with that hook empty this call does
    // nothing even when noteUndoDone is installed.
    CCorvaneDoc* document = UT_Shell_currentDocument();
    if (const auto& hook = ShellHooks().noteUndoDone; hook && document)
        hook(document);
}

void UT_Shell_noteRedoDone()
{
    CCorvaneDoc* document = UT_Shell_currentDocument();
    if (const auto& hook = ShellHooks().noteRedoDone; hook && document)
        hook(document);
}

int32_t UT_AnimationSet_currentSceneID(CAnimationSetObj* set)
{
    const auto& hook = AnimationSetHooks().currentSceneID;
    return hook && set ? hook(set) : -1;
}

CDopeSheetObj* UT_AnimationSet_setCurrentSceneById(CAnimationSetObj* set, int32_t sceneID)
{
    const auto& hook = AnimationSetHooks().setCurrentSceneById;
    return hook && set ? hook(set, sceneID) : nullptr;
}

void UT_AnimationSet_notifySceneSwitched(CAnimationSetObj* set, CDopeSheetObj* scene)
{
    if (const auto& hook = AnimationSetHooks().notifySceneSwitched; hook && set)
        hook(set, scene);
}

UT_UndoRedoManager* UT_AnimationSet_commandHistory(CAnimationSetObj* set)
{
    const auto& hook = AnimationSetHooks().commandHistory;
    return hook && set ? hook(set) : nullptr;
}
