#pragma once

#include <string>

// A global template folder as a user keeps one, written through the engine:
// the catalogs "Walks" and "Runs", and in "Walks" the template "walk.zvx"
// holding two drawing elements cut from a project, "Walk" (drawings w1 to
// w4) and "Shadow" (s1 and s2), each from its first frame. False with the
// reason in `why`.
bool WriteTemplateLibrary(const std::string& folder, std::string& why);

// Makes `folder` the global template folder in the user defaults kept under
// `config` (the session's XDG_CONFIG_HOME).
bool SetGlobalTemplateFolder(const std::string& config, const std::string& folder);
