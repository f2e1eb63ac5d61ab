/*
 * Scales a drawing element live during a drag and records the result as one undoable step when the
 * drag ends. BeginTracking saves the static scales and the scaling pivot. SetScale and SetPivot
 * write straight into the element and broadcast the change. EndTracking puts the saved values back
 * before running the matching update command through the history, so that command applies the
 * dragged values and undo returns to the start. The element pointer is cleared at the end, so each
 * drag needs its own BeginTracking.
 */
#include "Interactive/DC_InteractiveScaleElementCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Commands/UT_UndoRedoManager.h"
#include "ElementCommands/DC_UpdateElementCommand.h"
#include "ElementCommands/DC_UpdateElementProportionalScaling.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Tools/SP_ToolContext.h"

DC_InteractiveScaleElementCommand::DC_InteractiveScaleElementCommand(SPO_SettingsMgr* settings,
                                                                     AS_BaseLevelElement* element)
    : DC_InteractiveScaleCommand(settings), m_element(element)
{
}

AS_DopeSheetLevelObj* DC_InteractiveScaleElementCommand::GetLevel() const { return m_element; }

void DC_InteractiveScaleElementCommand::BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level)
{
    // A level that is not a drawing element leaves m_element null, and every later call then does
    // nothing, though tracking still starts.
    m_element = dynamic_cast<AS_BaseLevelElement*>(level);
    SetDocument(document);
    if (m_element) {
        m_savedScaleNS = m_element->GetScaleNS();
        m_savedScaleEW = m_element->GetScaleEW();
        m_savedPivot = m_element->GetScalingPivot();
    }
    SetTracking(1);
}

void DC_InteractiveScaleElementCommand::SetScale(double vertical, double horizontal, int32_t)
{
    if (!m_element)
        return;
    m_element->SetScaleNS(vertical);
    m_element->SetScaleEW(horizontal);
    BroadcastChange(m_element, AS_DopeSheetUpdateData::kElementChanged);
}

void DC_InteractiveScaleElementCommand::SetPivot(const float* xy, int32_t)
{
    if (!m_element || !xy)
        return;
    // Only the element's plane is set: xy[0] is east-west and xy[1] north-south, while the
    // front-back part of the pivot stays as it was.
    m_element->SetScalingPivotEW(xy[0]);
    m_element->SetScalingPivotNS(xy[1]);
    BroadcastChange(m_element, AS_DopeSheetUpdateData::kElementChanged);
}

void DC_InteractiveScaleElementCommand::EndTracking(const SP_ToolContext& context)
{
    UT_UndoRedoManager* history = HistoryOf(context);
    if (m_element && history) {
        CAnimationSetObj* document = DocumentOf(context);
        const int32_t id = m_element->GetLevelId();
        const int32_t sceneId = CurrentSceneId(context);
        if (GetHandle() == kPivot) {
            DC_ElementChangeData d;
            d.x = m_element->GetScalingPivotEW();
            d.y = m_element->GetScalingPivotNS();
            d.z = m_element->GetScalingPivotFB();
            // The dragged pivot is read into d before the saved one is restored, so the update
            // command sees the start state as the value to return to.
            m_element->SetScalingPivot(m_savedPivot);
            DC_UpdateElementCommand move(document, id, DC_UpdateElementCommand::kScalingPivot, d, sceneId);
            history->Execute(move, "DrawingMoveScalingPivot");
        } else {
            const double ns = m_element->GetScaleNS(), ew = m_element->GetScaleEW();
            // An unchanged scale adds no step to the history.
            if (ns != m_savedScaleNS || ew != m_savedScaleEW) {
                m_element->SetScaleNS(m_savedScaleNS);
                m_element->SetScaleEW(m_savedScaleEW);
                DC_ElementChangeData d;
                // The single-axis handles record one scale each, chosen by the handle: for
                // kVertical, d.value is ns and the kind is kScaleNS, while kBoth records both
                // through the proportional-scaling command.
                if (GetHandle() == kVertical || GetHandle() == kHorizontal) {
                    d.value = GetHandle() == kVertical ? ns : ew;
                    const int32_t kind = GetHandle() == kVertical ? DC_UpdateElementCommand::kScaleNS
                                                                  : DC_UpdateElementCommand::kScaleEW;
                    DC_UpdateElementCommand scale(document, id, kind, d, sceneId);
                    history->Execute(scale, "DrawingScale");
                } else if (GetHandle() == kBoth) {
                    DC_UpdateElementProportionalScaling scale(document, id, ew, ns, sceneId);
                    history->Execute(scale, "DrawingScale");
                }
            }
        }
    }
    m_element = nullptr;
    SetTracking(0);
}
