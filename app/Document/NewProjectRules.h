#pragma once

#include <string>

// The checks of the new-project dialog, apart from its window.

// The name as the dialog returns it: empty stays empty, a name ending in
// "zvpd" in any capitals is kept, anything else gets ".zvpd".
std::string NewProjectRules_nameWithExtension(const std::string& text);

struct NewProjectVerdict {
    // The string-table key of the refusal; empty when the name may be used.
    std::string alertKey;
    // The text the refusal's format is filled with.
    std::string argument;
    // Something already stands at the path: ask before replacing it.
    bool askReplace = false;
};

// Whether the text can be a file-system path: well-formed UTF-8 (no lone
// surrogate) without a NUL character.
bool NewProjectRules_isFileSystemText(const std::string& text);

// `name` carries its extension. Byte limits: the name 1 to 199 bytes, the
// location not empty and location plus name at most 1023; no / \ : * < > "
// or | in the name; both texts file-system text; the location must be
// writable.
NewProjectVerdict NewProjectRules_check(const std::string& location, const std::string& name);
// After the user chose to replace: refused when the existing item cannot be
// removed whole.
NewProjectVerdict NewProjectRules_checkReplace(const std::string& location, const std::string& name);
std::string NewProjectRules_projectPath(const std::string& location, const std::string& name);
