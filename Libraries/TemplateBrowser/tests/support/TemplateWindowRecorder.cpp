#include "TemplateWindowRecorder.h"

#include "Bridges/TB_Bridges.h"
#include "Nodes/TB_CatalogNode.h"

std::vector<TemplateWindowCall>& TemplateWindowCalls()
{
    static std::vector<TemplateWindowCall> calls;
    return calls;
}

void TB_Controller_synchronizeLocal(void* controller, const char* folder)
{
    TemplateWindowCalls().push_back({controller, std::string("synchronizeLocal ") + (folder ? folder : "<none>")});
}

void TB_Controller_synchronizeGlobal(void* controller, const char* folder)
{
    TemplateWindowCalls().push_back({controller, std::string("synchronizeGlobal ") + (folder ? folder : "<none>")});
}

void TB_Browser_refreshColumn(void* browser, int column)
{
    TemplateWindowCalls().push_back({browser, "refreshColumn " + std::to_string(column)});
}

std::map<std::pair<int, int>, TB_Node*>& TemplateBrowserPoints()
{
    static std::map<std::pair<int, int>, TB_Node*> points;
    return points;
}

TB_Node* TB_Browser_nodeAtPoint(void*, int x, int y)
{
    const auto it = TemplateBrowserPoints().find({x, y});
    return it == TemplateBrowserPoints().end() ? nullptr : it->second;
}

TB_Node* TB_Browser_nodeAtDragPoint(void* browser, int x, int y)
{
    TB_Node* node = TB_Browser_nodeAtPoint(browser, x, y);
    return dynamic_cast<TB_CatalogNode*>(node) ? node : nullptr;
}

void TB_Browser_selectNodeNamed(void* browser, const UT_String& fileName, bool edit)
{
    TemplateWindowCalls().push_back(
        {browser, "selectNodeNamed " + fileName.str() + (edit ? " edit" : " noedit")});
}
