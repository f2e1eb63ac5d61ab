/*
 * Each accessor forwards to the scene-planning selection manager's singleton, so the property bar
 * always reads whatever that selection holds at the moment of the call.
 */
#include "PropertyEditing/PropertyBarSelection.h"

#include "Selection/SP_SelectionManager.h"

AS_CameraLevelObj* PropertyBar_selectedCamera() { return SP_SelectionMgrObservable::Instance().GetSelectedCamera(); }

AS_PegLevelObj* PropertyBar_selectedPeg() { return SP_SelectionMgrObservable::Instance().GetSelectedPeg(); }

AS_BaseLevelElement* PropertyBar_selectedElement() { return SP_SelectionMgrObservable::Instance().GetSelectedElement(); }

C3DFunctionPoint* PropertyBar_selectedPathPoint()
{
    return SP_SelectionMgrObservable::Instance().GetSelectedPathPoint();
}
