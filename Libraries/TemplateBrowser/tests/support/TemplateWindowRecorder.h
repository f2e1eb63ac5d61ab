#pragma once

// The template window's side of the bridge in the library's tests: the
// calls the engine makes on the controller and the browser, in order, as
// "synchronizeLocal <folder>", "synchronizeGlobal <folder>" and
// "refreshColumn <column>" (a null folder is "<none>"), and what the
// properties dialog is given, one field a call.

#include <string>
#include <vector>

struct TemplateWindowCall {
    void* target;
    std::string what;
};

std::vector<TemplateWindowCall>& TemplateWindowCalls();
