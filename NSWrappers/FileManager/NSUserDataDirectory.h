#pragma once

#include <string>

// The user's persistent folder for the program's own data:
// $XDG_DATA_HOME/Quenlo (~/.local/share/Quenlo without it), created (mode
// 0700 when new) on first use. Unlike the temporary folder it survives
// restarts, so what the user keeps there is not lost. Empty when it cannot
// be made. Ends without "/".
std::string NSUserDataDirectory();

// "Templates" in that folder, created on first use: where the user's
// shared templates live until the user picks another folder. Empty when it
// cannot be made.
std::string NSUserTemplatesDirectory();
