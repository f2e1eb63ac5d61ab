#pragma once

#include <string>

// The full name of the account running the program: the first field of the
// passwd entry's GECOS text, else the login name, else empty.
std::string NSFullUserName();

// The same rule over given passwd fields (either may be null).
std::string NSFullUserNameFromEntry(const char* gecos, const char* loginName);
