#include "PropertyEditing/PropertyTabUnits.h"

#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Scene.h"

namespace {

// The registry always files the group; were it missing, the group's
// defaults answer.
const PR_Scene* PropertyTabUnitsScene()
{
    return dynamic_cast<const PR_Scene*>(PR_Preferences::Instance().Find("PR_Scene"));
}

} // namespace

int32_t PR_Scene_GetMode()
{
    const PR_Scene* scene = PropertyTabUnitsScene();
    return scene ? scene->GetCoordinateUnit() : PR_Scene().GetCoordinateUnit();
}

int32_t PR_Scene_GetFlag()
{
    const PR_Scene* scene = PropertyTabUnitsScene();
    return scene ? scene->GetAngleUnit() : PR_Scene().GetAngleUnit();
}
