#pragma once

// Has every preference group read the user defaults again (storing the
// groups whose dictionaries are missing). The preferences window calls it
// when the user confirms, before it posts "PreferencesChangedNotification".
void PR_ReloadAllPreferences();
