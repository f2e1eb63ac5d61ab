/*
 * Scales a peg during a drag by keying its scale curves and pivot path at the current frame, then
 * records the change through the history. BeginTracking clones both scale curves and the pivot
 * path. SetScale and SetPivot key the live curves relative to the peg's start frame and broadcast.
 * EndTracking clones the edited curves, copies the saved ones back, and hands the new ones to
 * update commands, so the history applies them and can undo to the saved state. The copies are
 * freed and the peg cleared after every drag.
 */
#include "Interactive/DC_InteractiveScalePegCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Commands/UT_UndoRedoManager.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CFunctionBase.h"
#include "PegCommands/DC_UpdatePegCommand.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Tools/SP_ToolContext.h"

DC_InteractiveScalePegCommand::DC_InteractiveScalePegCommand(SPO_SettingsMgr* settings, AS_PegLevelObj* peg)
    : DC_InteractiveScaleCommand(settings), m_peg(peg)
{
}

DC_InteractiveScalePegCommand::~DC_InteractiveScalePegCommand() = default;

AS_DopeSheetLevelObj* DC_InteractiveScalePegCommand::GetLevel() const { return m_peg; }

void DC_InteractiveScalePegCommand::BeginTracking(CAnimationSetObj* document, AS_DopeSheetLevelObj* level)
{
    m_peg = dynamic_cast<AS_PegLevelObj*>(level);
    SetDocument(document);
    // Without a peg or its common data nothing is saved, and EndTracking then records nothing.
    if (AS_CommonPegLevel* s = m_peg ? m_peg->GetCommon() : nullptr) {
        m_savedScaleEW.reset(s->GetScaleEWCurve()->Clone(1));
        m_savedScaleNS.reset(s->GetScaleNSCurve()->Clone(1));
        m_savedPivotPath.reset(s->GetPivotPath()->Clone(1));
    }
    SetTracking(1);
}

void DC_InteractiveScalePegCommand::SetScale(double vertical, double horizontal, int32_t frame)
{
    AS_CommonPegLevel* s = m_peg ? m_peg->GetCommon() : nullptr;
    if (!s)
        return;
    // Curves are keyed in frames relative to the peg's start: a peg starting at frame 10 and
    // dragged at frame 14 is keyed at r = 4.
    const double r = frame - m_peg->GetStartFrame();
    KeyCurve(*s->GetScaleEWCurve(), r, horizontal);
    KeyCurve(*s->GetScaleNSCurve(), r, vertical);
    BroadcastChange(m_peg, AS_DopeSheetUpdateData::kPegChanged);
}

void DC_InteractiveScalePegCommand::SetPivot(const float* xy, int32_t frame)
{
    AS_CommonPegLevel* s = m_peg ? m_peg->GetCommon() : nullptr;
    if (!s || !xy)
        return;
    KeyPath(*s->GetPivotPath(), frame - m_peg->GetStartFrame(), C3DPoint(xy[0], xy[1], 0));
    BroadcastChange(m_peg, AS_DopeSheetUpdateData::kPegChanged);
}

void DC_InteractiveScalePegCommand::EndTracking(const SP_ToolContext& context)
{
    AS_CommonPegLevel* s = m_peg ? m_peg->GetCommon() : nullptr;
    UT_UndoRedoManager* history = HistoryOf(context);
    // All three saved copies must exist; they are made together in BeginTracking, so a drag begun
    // without a peg records nothing.
    if (s && m_savedScaleEW && m_savedScaleNS && m_savedPivotPath && history) {
        std::unique_ptr<CFunctionBase> newEW(s->GetScaleEWCurve()->Clone(1));
        std::unique_ptr<CFunctionBase> newNS(s->GetScaleNSCurve()->Clone(1));
        std::unique_ptr<C3DFunction> newPivot(s->GetPivotPath()->Clone(1));
        s->GetScaleEWCurve()->CopyFrom(*m_savedScaleEW, 1);
        s->GetScaleNSCurve()->CopyFrom(*m_savedScaleNS, 1);
        s->GetPivotPath()->CopyFrom(*m_savedPivotPath);
        const int32_t sceneId = CurrentSceneId(context);
        CAnimationSetObj* document = DocumentOf(context);
        // Handles 0 to 2 all record both scale curves, grouped so that one undo reverts the pair.
        if (GetHandle() >= kVertical && GetHandle() < kPivot) {
            history->BeginGroup();
            DC_PegChangeData vertical;
            // After release the clone is no longer freed here; the change data carries the pointer
            // on.
            vertical.curve = newNS.release();
            DC_UpdatePegCommand scaleNS(document, m_peg->GetLevelId(), DC_UpdatePegCommand::kScaleNSCurve, vertical,
                                        sceneId);
            history->Execute(scaleNS, "Scale Peg");
            DC_PegChangeData horizontal;
            horizontal.curve = newEW.release();
            DC_UpdatePegCommand scaleEW(document, m_peg->GetLevelId(), DC_UpdatePegCommand::kScaleEWCurve,
                                        horizontal, sceneId);
            history->Execute(scaleEW, "Scale Peg");
            history->EndGroup("Scale Peg");
        } else if (GetHandle() == kPivot) {
            DC_PegChangeData pivot;
            pivot.path = newPivot.release();
            DC_UpdatePegCommand move(document, m_peg->GetLevelId(), DC_UpdatePegCommand::kPivotPath, pivot, sceneId);
            history->Execute(move, "DrawingMoveScalingPivot");
        }
    }
    FreeCopies();
    m_peg = nullptr;
    SetTracking(0);
}

void DC_InteractiveScalePegCommand::FreeCopies()
{
    m_savedScaleEW.reset();
    m_savedScaleNS.reset();
    m_savedPivotPath.reset();
}
