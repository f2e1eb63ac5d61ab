#include "Controls/DS_StaticLightTableControl.h"

namespace {

DS_StaticLightTableControl* g_staticLightTable = nullptr;
int32_t g_staticLightTableReferences = 0;

} // namespace

DS_StaticLightTableControl::~DS_StaticLightTableControl() = default;

DS_StaticLightTableControl* DS_StaticLightTableControl::Acquire()
{
    if (!g_staticLightTable)
        g_staticLightTable = new DS_StaticLightTableControl();
    ++g_staticLightTableReferences;
    return g_staticLightTable;
}

void DS_StaticLightTableControl::Release()
{
    if (g_staticLightTableReferences <= 0)
        return;
    if (--g_staticLightTableReferences == 0) {
        delete g_staticLightTable;
        g_staticLightTable = nullptr;
    }
}

int32_t DS_StaticLightTableControl::GetReferenceCount() { return g_staticLightTableReferences; }
