/*
 * The key handlers only record whether space is held and report every key as handled; tool
 * commands start out disabled.
 */
#include "Tool/DT_ToolManager.h"

#include "Interface/CCmdUI.h"

bool DT_ToolManager::OnKeyUp(uint16_t keyCode, int32_t, uint32_t)
{
    if (keyCode == kDT_KeySpace)
        m_spaceHeld = false;
    return true;
}

bool DT_ToolManager::OnKeyDown(uint16_t keyCode, int32_t, uint32_t)
{
    if (keyCode == kDT_KeySpace)
        m_spaceHeld = true;
    return true;
}

void DT_ToolManager::ValidateToolCommand(CCmdUI& item) { item.Enable(false); }
