/*
 * Gives the settings page its title as a localized string.
 */
#include "Project/AS_Settings.h"

UT_String AS_Settings::GetTitle() { return UT_String::Localized("AS_SettingsTitle"); }
