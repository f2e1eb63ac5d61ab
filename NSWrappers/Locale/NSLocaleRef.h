#pragma once

#include <string>
#include <vector>

// The user's number conventions and the bundle's language choice.

// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC, LANG as
// the C library reads them), "." when it cannot be told. Read once.
std::string NSLocale_decimalSeparator();
// Overrides the separator (tests); an empty text restores the user's one.
void NSLocale_setDecimalSeparator(const std::string& separator);

// The localizations of the bundle the application runs in, the user's
// preferred first. The bundle carries English texts only, so that is what
// it gives unless set otherwise.
std::vector<std::string> NSBundle_preferredLocalizations();
// Overrides the list (tests, and a bundle shipped with more languages);
// an empty list restores the default.
void NSBundle_setPreferredLocalizations(const std::vector<std::string>& localizations);
