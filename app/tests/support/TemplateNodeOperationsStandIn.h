#pragma once

// The engine's node operations as the template window's tests see them:
// the queries answered from the node itself, renames recorded.

#include <string>
#include <vector>

struct TemplateRenameCall {
    std::string name;
    bool refresh;
};

std::vector<TemplateRenameCall>& TemplateRenameCalls();
