/*
 * Turns one edited field of the camera, drawing or peg property tab into one undoable update
 * command. Each entry point looks the field index up in its own table to get the command kind and
 * the undo title. It copies the typed value into the command's change record, adds any fields that
 * kind needs, and runs the command through the animation set's command history under the row's
 * title. The scene id comes from the current scene, or is 0 when there is none.
 */
#include "PropertyEditing/PropertyTabEdits.h"

#include "Camera/AS_CameraLevelObj.h"
#include "CameraCommands/DC_UpdateCameraCommand.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Curves/CFunctionBase.h"
#include "ElementCommands/DC_UpdateElementCommand.h"
#include "Levels/AS_BaseLevelElement.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

namespace {

// One tab field: the kind goes to the update command and the title names the undo step, so rows
// may share a title but differ in kind, or the reverse.
struct PropertyTabEditsRow {
    int32_t kind;
    const char* title;
};

// Indexed by the tab's field index; indices 3 and 4 both give kind 7 and differ only in title.
constexpr PropertyTabEditsRow PropertyTabEditsCamera[] = {
    {0, "MoveCameraNS"}, {1, "MoveCameraEW"}, {2, "MoveCameraFB"}, {7, "CameraMode"}, {7, "CameraZoom"},
};

// Field indices 0 to 11 map to kinds that skip values, e.g. index 3 gives kind 5 and index 8 gives
// kind 15.
constexpr PropertyTabEditsRow PropertyTabEditsDrawing[] = {
    {0, "DrawingMove"},
    {1, "DrawingMove"},
    {2, "DrawingMove"},
    {5, "DrawingRotate"},
    {6, "DrawingMoveRotationPivot"},
    {7, "DrawingMoveRotationPivot"},
    {10, "DrawingMoveScalingPivot"},
    {11, "DrawingMoveScalingPivot"},
    {15, "DrawingScale"},
    {16, "DrawingScale"},
    {17, "DrawingChangeType"},
    {18, "DrawingKeepProportions"},
};

constexpr PropertyTabEditsRow PropertyTabEditsPeg[] = {
    {DC_UpdatePegCommand::kStaticRotation, "ChangeRotationAngle"},
    {DC_UpdatePegCommand::kProportionalScaling, "ChangePegPropScaling"},
    {DC_UpdatePegCommand::kStaticScaleNS, "ChangeScaleNS"},
    {DC_UpdatePegCommand::kStaticScaleEW, "ChangeScaleEW"},
    {DC_UpdatePegCommand::kPivotType, "ChangePivotType"},
};

// Bounds-checked lookup: for the five-row peg table, index 4 gives the last row, while 5 or -1
// give null.
template <size_t N>
const PropertyTabEditsRow* PropertyTabEditsFind(const PropertyTabEditsRow (&table)[N], int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < N ? &table[index] : nullptr;
}

int32_t PropertyTabEditsSceneId(CAnimationSetObj* set)
{
    CDopeSheetObj* scene = set->GetCurrentScene();
    return scene ? scene->GetSceneId() : 0;
}

// Without a history the command is built but never run, and the caller still answers 1.
void PropertyTabEditsRun(CAnimationSetObj* set, UT_Command& command, const char* title)
{
    if (UT_UndoRedoManager* history = set->GetCommandHistory())
        history->Execute(command, title);
}

} // namespace

int32_t CameraTabView_changeProperty(AS_CameraLevelObj* camera, CAnimationSetObj* set, int32_t index,
                                     const PropertyTabValue* value)
{
    const PropertyTabEditsRow* row = PropertyTabEditsFind(PropertyTabEditsCamera, index);
    // A null level, set or value answers 0; an index outside the table answers 1 and records
    // nothing.
    if (!camera || !set || !value || !row)
        return !camera || !set || !value ? 0 : 1;
    DC_CameraChangeData d;
    d.value = value->value;
    // Both kind-7 rows send the flag as 0 or 1 along with a clone of the camera's current
    // field-of-view curve, or null when it has none.
    if (row->kind == 7) {
        d.staticFieldOfView = value->flag != 0 ? 1 : 0;
        const CFunctionBase* zoom = camera->GetFieldOfViewCurve();
        d.zoomCurve = zoom ? zoom->Clone(1) : nullptr;
    }
    DC_UpdateCameraCommand command(set, camera->GetLevelId(), row->kind, d, PropertyTabEditsSceneId(set));
    PropertyTabEditsRun(set, command, row->title);
    return 1;
}

int32_t DrawingTabView_changeProperty(AS_BaseLevelElement* element, CAnimationSetObj* set, int32_t index,
                                      const PropertyTabValue* value)
{
    const PropertyTabEditsRow* row = PropertyTabEditsFind(PropertyTabEditsDrawing, index);
    if (!element || !set || !value || !row)
        return !element || !set || !value ? 0 : 1;
    DC_ElementChangeData d;
    d.value = value->value;
    d.drawingType = value->drawingType;
    // Only a flag of exactly 1 keeps proportions; any other flag, such as 2, clears it, and the
    // typed value is then replaced by the element's current east-west scale.
    if (row->kind == 18) {
        d.keepProportions = value->flag == 1 ? 1 : 0;
        if (!d.keepProportions)
            d.value = element->GetScaleEW();
    }
    DC_UpdateElementCommand command(set, element->GetLevelId(), row->kind, d, PropertyTabEditsSceneId(set));
    PropertyTabEditsRun(set, command, row->title);
    return 1;
}

int32_t PegTabView_changeProperty(AS_PegLevelObj* peg, CAnimationSetObj* set, int32_t index,
                                  const PropertyTabValue* value)
{
    const PropertyTabEditsRow* row = PropertyTabEditsFind(PropertyTabEditsPeg, index);
    // Unlike the camera and drawing tabs, the peg tab also answers 0 for an index outside its
    // table.
    if (!peg || !set || !value || !row)
        return 0;
    // Value-initialised, so any field this kind does not set reaches the command zeroed.
    DC_PegChangeData d{};
    d.value = value->value;
    if (row->kind == DC_UpdatePegCommand::kProportionalScaling) {
        d.flag = value->flag != 0 ? 1 : 0;
        // Turning proportional scaling off sends the base east-west scale instead of the typed
        // value; with no common part the typed value is sent.
        if (!d.flag && peg->GetCommon())
            d.value = peg->GetCommon()->GetBaseScaleX();
    } else if (row->kind == DC_UpdatePegCommand::kPivotType) {
        d.flag = value->flag != 0 ? 1 : 0;
    }
    DC_UpdatePegCommand command(set, peg->GetLevelId(), row->kind, d, PropertyTabEditsSceneId(set));
    PropertyTabEditsRun(set, command, row->title);
    return 1;
}
