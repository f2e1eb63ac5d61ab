#pragma once

#include <string>

// The user's private folder for temporary files: $XDG_CACHE_HOME/Quenlo/tmp
// (~/.cache/Quenlo/tmp without it), else "quenlo-<uid>" under $TMPDIR or
// /tmp. The folder is created with mode 0700 and used only when it is a
// real folder (not a link) owned by the user and closed to everyone else,
// so names made in it cannot be guessed or planted by another account.
// Empty when no such folder can be had. Ends without "/".
std::string NSTemporaryDirectory();

// A private folder of the user's cache for what the program can make again:
// $XDG_CACHE_HOME/Quenlo/<name> (~/.cache/Quenlo/<name> without it), made
// like the temporary folder on first use. Empty when it cannot be had.
// Ends without "/".
std::string NSUserCacheDirectory(const std::string& name);
