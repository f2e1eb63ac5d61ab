/*
 * Keeps one shared tool host in file-level state: the registered factory, the instance it made and
 * a count of users. AcquireInstance builds the host only when none exists and counts each
 * successful call. ReleaseInstance deletes the host when the count falls back to zero.
 */
#include "SceneLayer/SP_SceneToolHost.h"

namespace {

SP_SceneToolHost::Factory g_sceneToolHostFactory = nullptr;
SP_SceneToolHost* g_sceneToolHostInstance = nullptr;
int32_t g_sceneToolHostUsers = 0;

} // namespace

void SP_SceneToolHost::SetFactory(Factory factory) { g_sceneToolHostFactory = factory; }

SP_SceneToolHost* SP_SceneToolHost::AcquireInstance(CAnimationSetObj* document, SPO_SettingsMgr* settings)
{
    if (!g_sceneToolHostInstance) {
        if (!g_sceneToolHostFactory)
            return nullptr;
        g_sceneToolHostInstance = g_sceneToolHostFactory(document, settings);
        if (!g_sceneToolHostInstance)
            return nullptr;
    }
    ++g_sceneToolHostUsers;
    return g_sceneToolHostInstance;
}

void SP_SceneToolHost::ReleaseInstance()
{
    // A release with no user left is ignored, so the count never goes below zero.
    if (g_sceneToolHostUsers <= 0)
        return;
    if (--g_sceneToolHostUsers > 0)
        return;
    SP_SceneToolHost* instance = g_sceneToolHostInstance;
    g_sceneToolHostInstance = nullptr;
    delete instance;
}

SP_SceneToolHost* SP_SceneToolHost::GetInstance() { return g_sceneToolHostInstance; }
