/*
 * Command that sets one placement property of a drawing element, chosen by its kind, and answers
 * its inverse. Execute finds the level, requires it to be an element, builds the inverse from the
 * current values with MakeInverse, writes the new ones with Apply and broadcasts an element
 * change. The inverse is another command of the same kind, except that a scale change under keep
 * proportions is undone through DC_UpdateElementProportionalScaling. A name change keeps its text
 * in m_name; other kinds keep their values in m_data.
 */
#include "ElementCommands/DC_UpdateElementCommand.h"

#include "ElementCommands/DC_UpdateElementProportionalScaling.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Levels/AS_DopeSheetLevelObj.h"

#include <cmath>

DC_UpdateElementCommand::DC_UpdateElementCommand(CAnimationSetObj* animationSet, int32_t elementId, int32_t kind,
                                                 DC_ElementChangeData data, const int32_t& sceneId)
    : DC_LevelUpdateCommand(animationSet, elementId, sceneId), m_kind(kind)
{
    // For a name change only the name is copied into owned storage; m_data.name is cleared in
    // every case, so no pointer into the caller's data is kept.
    if (kind == kName) {
        if (data.name)
            m_name = *data.name;
    } else {
        m_data = data;
    }
    m_data.name = nullptr;
}

// Only name changes can be refused before execution.
bool DC_UpdateElementCommand::CanExecute() { return m_kind != kName || AcceptsName(m_name); }

std::unique_ptr<UT_Command> DC_UpdateElementCommand::Execute()
{
    // A name used by another level runs nothing and returns no inverse.
    if (m_kind == kName && !DC_IsLevelNameFree(GetAnimationSet(), GetLevelId(), m_name))
        return nullptr;
    AS_DopeSheetLevelObj* level = FindLevel();
    auto* element = dynamic_cast<AS_BaseLevelElement*>(level);
    if (!element)
        return nullptr;
    // The inverse is built before Apply so that it holds the values from before the change.
    std::unique_ptr<UT_Command> inverse = MakeInverse(*element);
    Apply(*element);
    BroadcastLevelChange(level, AS_DopeSheetUpdateData::kElementChanged);
    return inverse;
}

std::unique_ptr<UT_Command> DC_UpdateElementCommand::MakeInverse(AS_BaseLevelElement& e) const
{
    const int32_t sceneId = GetSceneId();
    // With keep proportions the other scale follows, and it may not have
    // been in proportion before: undo gives both back.
    if ((m_kind == kScaleNS || m_kind == kScaleEW) && e.GetKeepProportions() == 1)
        return std::make_unique<DC_UpdateElementProportionalScaling>(GetAnimationSet(), GetLevelId(), e.GetScaleEW(),
                                                                      e.GetScaleNS(), sceneId);
    DC_ElementChangeData old;
    UT_String oldName;
    auto point = [&old](const C3DPoint& p) {
        old.x = p.GetX();
        old.y = p.GetY();
        old.z = p.GetZ();
    };
    switch (m_kind) {
    case kPositionNS: old.value = e.GetPositionNS(); break;
    case kPositionEW: old.value = e.GetPositionEW(); break;
    case kPositionFB: old.value = e.GetPositionFB(); break;
    // Position is read as east-west, north-south, front-back, matching x, y and z in Apply.
    case kPosition: point(C3DPoint(e.GetPositionEW(), e.GetPositionNS(), e.GetPositionFB())); break;
    case kStartFrame: old.startFrame = e.GetStartFrame(); break;
    case kRotation: old.value = e.GetAngle(); break;
    case kRotationPivotNS: old.value = e.GetRotationPivotNS(); break;
    case kRotationPivotEW: old.value = e.GetRotationPivotEW(); break;
    case kRotationPivotFB: old.value = e.GetRotationPivotFB(); break;
    case kRotationPivot: point(e.GetRotationPivot()); break;
    case kScalingPivotNS: old.value = e.GetScalingPivotNS(); break;
    case kScalingPivotEW: old.value = e.GetScalingPivotEW(); break;
    case kScalingPivotFB: old.value = e.GetScalingPivotFB(); break;
    case kScalingPivot: point(e.GetScalingPivot()); break;
    case kPegGhost: point(e.GetAuxiliaryPoint()); break;
    case kScaleNS: old.value = e.GetScaleNS(); break;
    case kScaleEW: old.value = e.GetScaleEW(); break;
    case kDrawingType: old.drawingType = e.GetType(); break;
    case kKeepProportions:
        old.keepProportions = e.GetKeepProportions();
        // Undoing "keep proportions" on gives the east-west scale back.
        old.value = old.keepProportions == 0 ? e.GetScaleEW() : 1.0;
        break;
    case kName:
        oldName = e.GetName();
        // old.name points at a local, but the constructor copies it into m_name before this
        // function returns.
        old.name = &oldName;
        break;
    // An unknown kind gets no inverse.
    default: return nullptr;
    }
    return std::make_unique<DC_UpdateElementCommand>(GetAnimationSet(), GetLevelId(), m_kind, old, sceneId);
}

void DC_UpdateElementCommand::Apply(AS_BaseLevelElement& e) const
{
    const double v = m_data.value;
    switch (m_kind) {
    case kPositionNS: e.SetPositionNS(v); break;
    case kPositionEW: e.SetPositionEW(v); break;
    case kPositionFB: e.SetPositionFB(v); break;
    case kPosition:
        e.SetPositionEW(m_data.x);
        e.SetPositionNS(m_data.y);
        e.SetPositionFB(m_data.z);
        break;
    case kStartFrame: e.SetStartFrame(m_data.startFrame); break;
    case kRotation: e.SetAngle(v); break;
    case kRotationPivotNS: e.SetRotationPivotNS(v); break;
    case kRotationPivotEW: e.SetRotationPivotEW(v); break;
    case kRotationPivotFB: e.SetRotationPivotFB(v); break;
    case kRotationPivot: e.SetRotationPivot(C3DPoint(m_data.x, m_data.y, m_data.z)); break;
    case kScalingPivotNS: e.SetScalingPivotNS(v); break;
    case kScalingPivotEW: e.SetScalingPivotEW(v); break;
    case kScalingPivotFB: e.SetScalingPivotFB(v); break;
    case kScalingPivot: e.SetScalingPivot(C3DPoint(m_data.x, m_data.y, m_data.z)); break;
    case kPegGhost: e.SetAuxiliaryPoint(C3DPoint(m_data.x, m_data.y, m_data.z)); break;
    case kScaleNS:
        e.SetScaleNS(v);
        // The follower keeps its sign: a mirrored axis stays mirrored.
        if (e.GetKeepProportions() == 1)
            e.SetScaleEW(std::fabs(v) * Sign(e.GetScaleEW()));
        break;
    case kScaleEW:
        e.SetScaleEW(v);
        if (e.GetKeepProportions() == 1)
            e.SetScaleNS(std::fabs(v) * Sign(e.GetScaleNS()));
        break;
    case kDrawingType: e.SetType(m_data.drawingType); break;
    case kKeepProportions:
        e.SetKeepProportions(m_data.keepProportions);
        if (m_data.keepProportions == 1)
            e.SetScaleEW(std::fabs(e.GetScaleNS()) * Sign(e.GetScaleEW()));
        else
            e.SetScaleEW(std::fabs(v) * Sign(e.GetScaleEW()));
        break;
    case kName: e.SetName(m_name); break;
    default: break;
    }
}

UT_String DC_UpdateElementCommand::GetTitle() const
{
    // Kinds are grouped into undo titles; drawing type and keep proportions share the scale title,
    // and a name change falls to the default.
    switch (m_kind) {
    case kPositionNS:
    case kPositionEW:
    case kPositionFB:
    case kPosition: return "Move Drawing";
    case kStartFrame: return "Change Start Frame";
    case kRotation: return "Rotate Drawing";
    case kRotationPivotNS:
    case kRotationPivotEW:
    case kRotationPivotFB:
    case kRotationPivot: return "Move Rotation Pivot";
    case kScalingPivotNS:
    case kScalingPivotEW:
    case kScalingPivotFB:
    case kScalingPivot: return "Move Scaling Pivot";
    case kPegGhost: return "Move Peg Ghost";
    case kScaleNS:
    case kScaleEW:
    case kDrawingType:
    case kKeepProportions: return "Scale Drawing";
    default: return "Unknown";
    }
}
