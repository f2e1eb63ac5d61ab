/*
 * Keeps one registry of preference groups, built on the first Instance() call and filed in a map
 * by each group's key. Every group is loaded as it is added, the whole-registry calls walk the map
 * in key order, and the destructor deletes every filed group.
 */
#include "Preferences/PR_Preferences.h"

#include "Preferences/PR_Color.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Preferences/PR_Renderer.h"
#include "Preferences/PR_Scene.h"
#include "Preferences/PR_TemplatePref.h"
#include "Preferences/PR_Units.h"

#include <memory>

namespace {

std::unique_ptr<PR_Preferences>& Registry()
{
    // Destroyed at exit, which deletes every group once.
    static std::unique_ptr<PR_Preferences> registry;
    return registry;
}

std::function<void()>& ShowWindowHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

PR_Preferences& PR_Preferences::Instance()
{
    std::unique_ptr<PR_Preferences>& registry = Registry();
    if (!registry) {
        // Groups load in this order as they are added, but later lookups and ReloadAll follow key
        // order instead.
        registry.reset(new PR_Preferences());
        registry->Add(&PR_Color::Instance());
        registry->Add(new PR_PlaybackPref());
        registry->Add(new PR_TemplatePref());
        registry->Add(new PR_Units());
        registry->Add(new PR_Scene());
        registry->Add(&PR_Renderer::Instance());
    }
    return *registry;
}

void PR_Preferences::DestroyInstance() { Registry().reset(); }

PR_Preferences::~PR_Preferences()
{
    // This also deletes the PR_Color and PR_Renderer instances. PR_Renderer's destructor clears
    // its own global pointer, so a PR_Renderer::Instance() call after DestroyInstance builds a new
    // one.
    for (auto& [key, group] : m_groups)
        delete group;
}

void PR_Preferences::Add(PR_Base* group)
{
    group->Load();
    m_groups.emplace(group->GetKey(), group);
}

PR_Base* PR_Preferences::Find(const UT_String& key) const
{
    const auto it = m_groups.find(key);
    return it == m_groups.end() ? nullptr : it->second;
}

bool PR_Preferences::ReloadAll()
{
    for (auto& [key, group] : m_groups) {
        // Only a failed load stores. Scene and Units return false when their dictionary is
        // missing, so their current values get written. Renderer and Template always load true.
        if (!group->Load())
            group->Store();
    }
    return true;
}

bool PR_Preferences::StoreAll()
{
    for (auto& [key, group] : m_groups)
        group->Store();
    return true;
}

void PR_Preferences::ResetAllStatus()
{
    for (auto& [key, group] : m_groups)
        group->ResetStatus();
}

bool PR_Preferences::ShowDialog()
{
    PR_ShowPreferencesWindow();
    return true;
}

int PR_ShowPreferencesWindow()
{
    // An empty std::function tests false, so nothing is shown until the shell sets a handler.
    if (ShowWindowHandler())
        ShowWindowHandler()();
    return 1;
}

void PR_SetShowPreferencesWindowHandler(std::function<void()> handler) { ShowWindowHandler() = std::move(handler); }
