#pragma once

// The template window's side of the bridge in the library's tests: the
// calls the engine makes on the controller and the browser, in order, as
// "synchronizeLocal <folder>", "synchronizeGlobal <folder>" and
// "refreshColumn <column>" (a null folder is "<none>"), "letGo <name>" for
// each row's node given up when the local root goes (the rows are emptied),
// "selectNodeNamed <file name> edit|noedit", and what the properties
// dialog is given, one field a call.

#include <map>
#include <string>
#include <utility>
#include <vector>

class TB_Node;

struct TemplateWindowCall {
    void* target;
    std::string what;
};

std::vector<TemplateWindowCall>& TemplateWindowCalls();

// What the browser shows at a point of its view: the row's node (a
// catalog, template or file). Asked for the node under a drop point, the
// browser answers that node; asked during a drag, only a catalog (files and
// templates answer none).
std::map<std::pair<int, int>, TB_Node*>& TemplateBrowserPoints();
