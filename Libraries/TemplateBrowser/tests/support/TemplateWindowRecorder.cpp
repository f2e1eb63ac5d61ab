#include "TemplateWindowRecorder.h"

#include "Bridges/TB_Bridges.h"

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
