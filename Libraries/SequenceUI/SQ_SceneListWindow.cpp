/*
 * Forwards the engine's one request to the window, ignoring null.
 */
#include "SQ_SceneListWindow.h"

void SQ_SceneListController_refresh(SQ_SceneListWindow* controller)
{
    if (controller)
        controller->refreshContent();
}
