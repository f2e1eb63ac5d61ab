#pragma once

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_PegLevelObj;
class C3DFunctionPoint;

// What the property bar's tabs show: the level the program's scene-planning
// selection holds, as the tab's own kind; null when nothing, or a level of
// another kind, is selected.
AS_CameraLevelObj* PropertyBar_selectedCamera();
AS_PegLevelObj* PropertyBar_selectedPeg();
AS_BaseLevelElement* PropertyBar_selectedElement();
// The selected key of the selected peg's motion path; null unless a path
// point is what is selected.
C3DFunctionPoint* PropertyBar_selectedPathPoint();
