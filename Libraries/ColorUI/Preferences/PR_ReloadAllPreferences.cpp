#include "Preferences/PR_ReloadAllPreferences.h"

#include "Preferences/PR_Preferences.h"

// Forwards to the shared PR_Preferences instance, which does all the reloading.
void PR_ReloadAllPreferences() { PR_Preferences::Instance().ReloadAll(); }
