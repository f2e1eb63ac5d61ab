#include "Settings/SPO_SettingsMgr.h"

SPO_SettingsMgr::~SPO_SettingsMgr() = default;

void SPO_SettingsMgr::SetFrameRange(int32_t start, int32_t end)
{
    m_startFrame = start;
    m_endFrame = end < start ? start : end;
}
