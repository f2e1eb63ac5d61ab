#pragma once

#include "Preferences/PR_Base.h"

#include <functional>
#include <map>

// Posted by the preferences window once the user's changes are in the user
// defaults and the groups have reloaded them.
inline constexpr const char* kPreferencesChangedNotification = "PreferencesChangedNotification";

// The registry of preference groups, filed under their class names. Made on
// first use with the six groups of the engine (each loaded as it is added)
// and deleted, groups and all, at exit. Main thread only.
class PR_Preferences {
public:
    static PR_Preferences& Instance();
    // Deletes the registry and its groups now; the next Instance() builds a
    // fresh one. Done at exit; tests use it to start afresh.
    static void DestroyInstance();

    virtual ~PR_Preferences();
    PR_Preferences(const PR_Preferences&) = delete;
    PR_Preferences& operator=(const PR_Preferences&) = delete;

    // Loads the group and files it under its key, taking ownership. When the
    // key is filed already the registry keeps its entry (the load has still
    // happened) and `group`, when it is another object, stays the caller's.
    void Add(PR_Base* group);
    // The group filed under `key`, or null.
    PR_Base* Find(const UT_String& key) const;
    // Reloads every group in key order, storing each whose dictionary was
    // missing or unusable so that it exists afterwards.
    bool ReloadAll();
    bool StoreAll();
    void ResetAllStatus();
    // Asks the shell to show the preferences window.
    bool ShowDialog();

    // The number of groups filed.
    std::size_t GetCount() const { return m_groups.size(); }

private:
    PR_Preferences() = default;

    std::map<UT_String, PR_Base*> m_groups;
};

// Shows the preferences window through the handler the shell installed
// (nothing without one); returns 1.
int PR_ShowPreferencesWindow();
// The shell's way of showing its preferences window; an empty handler removes it.
void PR_SetShowPreferencesWindowHandler(std::function<void()> handler);
