/*
 * Undoable change of one peg property, chosen by kind. The constructor copies the change record,
 * and TakeOwnership moves the curves and paths that the kind uses into unique_ptr members. Execute
 * checks that a new name is free, then captures the inverse through MakeInverse and CaptureInto
 * before Apply writes the change. It then broadcasts an update whose code depends on the kind. A
 * length change stretches every curve, so its inverse is a restore kind (26 or 28) that carries
 * copies of all six curves; a restore kind inverts back into its plain kind.
 */
#include "PegCommands/DC_UpdatePegCommand.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Curves/C3DFunction.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CFunctionBase.h"
#include "Curves/CVelocityBased.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"

#include <cmath>

namespace {

// A null curve gives null; the clone is placed in the inverse's DC_PegChangeData, and the
// inverse's TakeOwnership adopts it.
template <class T> T* DC_UpdatePegCommandCopy(const T* curve) { return curve ? static_cast<T*>(curve->Clone(1)) : nullptr; }

} // namespace

DC_UpdatePegCommand::DC_UpdatePegCommand(CAnimationSetObj* animationSet, int32_t pegId, int32_t kind,
                                         DC_PegChangeData data, const int32_t& sceneId)
    : DC_LevelUpdateCommand(animationSet, pegId, sceneId), m_kind(kind)
{
    // A rename keeps only the string, and every other field stays at its default.
    if (kind == kName) {
        if (data.name)
            m_name = *data.name;
    } else {
        m_data = data;
    }
    // The name pointer can refer to a local, such as MakeInverse's oldName, so it is cleared once
    // the string has been copied.
    m_data.name = nullptr;
    TakeOwnership();
}

DC_UpdatePegCommand::~DC_UpdatePegCommand() = default;

void DC_UpdatePegCommand::TakeOwnership()
{
    DC_PegChangeData& d = m_data;
    // Each kind adopts only the pointers its Apply or RestoreCurves reads; e.g.
    // kProportionalScaling adopts savedScaleNS only when flag is 0, the one branch of Apply that
    // restores it.
    switch (m_kind) {
    case kRotationCurve:
    case kScaleNSCurve:
    case kVelocityCurve: m_curve.reset(d.curve); break;
    case kScaleEWCurve:
        m_curve.reset(d.curve);
        // Set by the inverse of a change that also replaced the vertical curve.
        m_savedScaleNS.reset(d.savedScaleNS);
        break;
    case kPivotPath:
    case kMotionPath: m_path.reset(d.path); break;
    case kProportionalScaling:
        if (d.flag == 0)
            m_savedScaleNS.reset(d.savedScaleNS);
        break;
    // Both restore kinds adopt all six saved curves, and RestoreCurves reads each one that is
    // non-null.
    case kRestoreLength:
    case kRestoreStartLengthAndLoop:
        m_savedMotionPath.reset(d.savedMotionPath);
        m_savedPivotPath.reset(d.savedPivotPath);
        m_savedRotation.reset(d.savedRotation);
        m_savedScaleEW.reset(d.savedScaleEW);
        m_savedScaleNS.reset(d.savedScaleNS);
        m_savedVelocity.reset(d.savedVelocity);
        break;
    default: break;
    }
    // What the command does not own is not kept either.
    d.curve = nullptr;
    d.path = nullptr;
    d.savedMotionPath = d.savedPivotPath = nullptr;
    d.savedRotation = d.savedScaleEW = d.savedScaleNS = d.savedVelocity = nullptr;
}

bool DC_UpdatePegCommand::CanExecute() { return m_kind != kName || AcceptsName(m_name); }

std::unique_ptr<UT_Command> DC_UpdatePegCommand::Execute()
{
    // A taken name makes Execute return null without changing the peg.
    if (m_kind == kName && !DC_IsLevelNameFree(GetAnimationSet(), GetLevelId(), m_name))
        return nullptr;
    auto* peg = dynamic_cast<AS_PegLevelObj*>(FindLevel());
    AS_CommonPegLevel* shared = peg ? peg->GetCommon() : nullptr;
    if (!shared)
        return nullptr;
    // The capture has to come before Apply, or the inverse would record the new values.
    std::unique_ptr<UT_Command> inverse = MakeInverse(*peg);
    Apply(*peg, *shared);
    // The pivot kinds broadcast code 30, a motion path change sends kPathPointChanged, and every
    // other kind sends kPegChanged.
    int32_t code = AS_DopeSheetUpdateData::kPegChanged;
    if (m_kind == kPivotPath || m_kind == kPivotType)
        code = 30;
    else if (m_kind == kMotionPath)
        code = AS_DopeSheetUpdateData::kPathPointChanged;
    BroadcastLevelChange(peg, code);
    return inverse;
}

std::unique_ptr<UT_Command> DC_UpdatePegCommand::MakeInverse(AS_PegLevelObj& peg) const
{
    // kind is passed by reference so that CaptureInto can give the inverse a different kind than
    // this one.
    int32_t kind = m_kind;
    DC_PegChangeData old;
    // Only kName reads this pointer, and the inverse's constructor copies the string before this
    // local goes out of scope.
    UT_String oldName = peg.GetName();
    old.name = &oldName;
    CaptureInto(peg, kind, old);
    const int32_t sceneId = GetSceneId();
    return std::make_unique<DC_UpdatePegCommand>(GetAnimationSet(), GetLevelId(), kind, old, sceneId);
}

void DC_UpdatePegCommand::CaptureInto(AS_PegLevelObj& peg, int32_t& kind, DC_PegChangeData& old) const
{
    const AS_CommonPegLevel& s = *peg.GetCommon();
    // Clones all six curves and paths (missing ones stay null) for the restore kinds, which put
    // them back as a whole.
    auto saveAll = [&] {
        old.savedMotionPath = DC_UpdatePegCommandCopy<C3DFunction>(s.GetPath());
        old.savedPivotPath = DC_UpdatePegCommandCopy<C3DFunction>(s.GetPivotPath());
        old.savedRotation = DC_UpdatePegCommandCopy(s.GetRotationCurve());
        old.savedScaleEW = DC_UpdatePegCommandCopy(s.GetScaleEWCurve());
        old.savedScaleNS = DC_UpdatePegCommandCopy(s.GetScaleNSCurve());
        old.savedVelocity = DC_UpdatePegCommandCopy(s.GetVelocityCurve());
    };
    switch (m_kind) {
    // The start frame goes into frames because Apply's kStartFrame case reads d.frames.
    case kStartFrame: old.frames = peg.GetStartFrame(); break;
    case kPositionNS: old.value = peg.GetOffsetNS(); break;
    case kPositionEW: old.value = peg.GetOffsetEW(); break;
    case kPositionFB: old.value = peg.GetOffsetFB(); break;
    case kPosition:
        old.x = peg.GetOffsetEW();
        old.y = peg.GetOffsetNS();
        old.z = peg.GetOffsetFB();
        break;
    case kOffsetNS: old.value = peg.GetExtraNS(); break;
    case kOffsetEW: old.value = peg.GetExtraEW(); break;
    case kOffsetFB: old.value = peg.GetExtraFB(); break;
    case kOffset:
        old.x = peg.GetExtraEW();
        old.y = peg.GetExtraNS();
        old.z = peg.GetExtraFB();
        break;
    case kLoop: old.flag = peg.GetRepeat(); break;
    case kLoopType: old.loopType = peg.GetRepeatMode(); break;
    case kLoopEnd: old.value = peg.GetRepeatValue(); break;
    // Stretching changes every curve, so the inverse becomes kRestoreLength with the old length
    // and copies of all six curves.
    case kLength:
        kind = kRestoreLength;
        old.frames = s.GetLength();
        saveAll();
        break;
    case kRotationCurve: old.curve = DC_UpdatePegCommandCopy(s.GetRotationCurve()); break;
    case kScaleNSCurve: old.curve = DC_UpdatePegCommandCopy(s.GetScaleNSCurve()); break;
    // The flag is passed on so the inverse also restores NS when this change replaced it; Apply
    // prefers savedScaleNS over the EW curve for that.
    case kScaleEWCurve:
        old.flag = m_data.flag;
        old.curve = DC_UpdatePegCommandCopy(s.GetScaleEWCurve());
        if (m_data.flag != 0)
            old.savedScaleNS = DC_UpdatePegCommandCopy(s.GetScaleNSCurve());
        break;
    case kVelocityCurve: old.curve = DC_UpdatePegCommandCopy(s.GetVelocityCurve()); break;
    case kPivotPath: old.path = DC_UpdatePegCommandCopy<C3DFunction>(s.GetPivotPath()); break;
    case kVelocityLink: old.flag = s.GetPathOption(); break;
    case kMotionPath: old.path = DC_UpdatePegCommandCopy<C3DFunction>(s.GetPath()); break;
    case kStaticScaleEW:
    case kStaticScaleNS:
        // The other scale may follow: undo sets both.
        if (s.GetProportionalScaling() == 1) {
            kind = kStaticScale;
            old.scaleEW = s.GetBaseScaleX();
            old.scaleNS = s.GetBaseScaleY();
        } else {
            old.value = m_kind == kStaticScaleEW ? s.GetBaseScaleX() : s.GetBaseScaleY();
        }
        break;
    case kStaticRotation: old.value = s.GetBaseAngle(); break;
    case kProportionalScaling:
        old.flag = s.GetProportionalScaling();
        // Turning proportions on overwrites base X and the NS curve, so when they are off now, the
        // inverse keeps base X and an NS copy, which Apply's flag-0 branch restores.
        if (old.flag == 0) {
            old.value = s.GetBaseScaleX();
            old.savedScaleNS = DC_UpdatePegCommandCopy(s.GetScaleNSCurve());
        } else {
            old.value = 1.0;
        }
        break;
    case kStaticScale:
        old.scaleEW = s.GetBaseScaleX();
        old.scaleNS = s.GetBaseScaleY();
        break;
    // Undoing a restore goes back to a plain kLength with the current length, which stretches
    // again instead of carrying curve copies.
    case kRestoreLength: kind = kLength; old.frames = s.GetLength(); break;
    case kStartLengthAndLoop:
    case kRestoreStartLengthAndLoop:
        // The two kinds swap. Only the forward kind saves curves, because only its Apply stretches
        // them.
        kind = m_kind == kStartLengthAndLoop ? kRestoreStartLengthAndLoop : kStartLengthAndLoop;
        old.startFrame = peg.GetStartFrame();
        old.frames = s.GetLength();
        old.flag = peg.GetRepeat();
        old.loopType = peg.GetRepeatMode();
        old.value = peg.GetRepeatValue();
        if (m_kind == kStartLengthAndLoop)
            saveAll();
        break;
    case kPivotType: old.flag = s.GetPivotType(); break;
    default: break;
    }
}

void DC_UpdatePegCommand::StretchCurves(AS_CommonPegLevel& shared, int32_t frames) const
{
    // The length passes through int16_t, so a value above 32767 wraps; e.g. 40000 becomes -25536.
    const int32_t length = static_cast<int16_t>(frames);
    // All four curves and both paths get the same length, and any that are null are skipped.
    for (CFunctionBase* curve :
         {shared.GetRotationCurve(), shared.GetScaleNSCurve(), shared.GetScaleEWCurve(), shared.GetVelocityCurve()})
        if (curve)
            curve->SetLength(length);
    if (shared.GetPath())
        shared.GetPath()->SetLength(length);
    if (shared.GetPivotPath())
        shared.GetPivotPath()->SetLength(length);
}

void DC_UpdatePegCommand::RestoreCurves(AS_CommonPegLevel& shared) const
{
    // Rotation, velocity and both paths are copied into the peg's existing objects, if it has
    // them. The scale curves are set from clones even when the peg has none. Cloning leaves the
    // saved copies in the command.
    if (m_savedRotation && shared.GetRotationCurve())
        shared.GetRotationCurve()->CopyFrom(*m_savedRotation, 1);
    if (m_savedVelocity && shared.GetVelocityCurve())
        shared.GetVelocityCurve()->CopyFrom(*m_savedVelocity, 1);
    if (m_savedMotionPath && shared.GetPath())
        shared.GetPath()->CopyFrom(*m_savedMotionPath);
    if (m_savedPivotPath && shared.GetPivotPath())
        shared.GetPivotPath()->CopyFrom(*m_savedPivotPath);
    if (m_savedScaleEW)
        shared.SetScaleEWCurve(m_savedScaleEW->Clone(1));
    if (m_savedScaleNS)
        shared.SetScaleNSCurve(m_savedScaleNS->Clone(1));
}

void DC_UpdatePegCommand::Apply(AS_PegLevelObj& peg, AS_CommonPegLevel& s)
{
    const DC_PegChangeData& d = m_data;
    switch (m_kind) {
    case kName: peg.SetName(m_name); break;
    case kStartFrame: peg.SetStartFrame(d.frames); break;
    case kPositionNS: peg.SetOffsetNS(d.value); break;
    case kPositionEW: peg.SetOffsetEW(d.value); break;
    case kPositionFB: peg.SetOffsetFB(d.value); break;
    case kPosition:
        peg.SetOffsetEW(d.x);
        peg.SetOffsetNS(d.y);
        peg.SetOffsetFB(d.z);
        break;
    case kOffsetNS: peg.SetExtraNS(d.value); break;
    case kOffsetEW: peg.SetExtraEW(d.value); break;
    case kOffsetFB: peg.SetExtraFB(d.value); break;
    case kOffset:
        peg.SetExtraEW(d.x);
        peg.SetExtraNS(d.y);
        peg.SetExtraFB(d.z);
        break;
    case kLoop: peg.SetRepeat(d.flag); break;
    case kLoopType: peg.SetRepeatMode(d.loopType); break;
    case kLoopEnd: peg.SetRepeatValue(d.value); break;
    case kLength:
        s.SetLength(d.frames);
        StretchCurves(s, d.frames);
        break;
    case kRotationCurve:
        // The rotation is copied into the existing curve, so a peg without a rotation curve is
        // left unchanged.
        if (m_curve && s.GetRotationCurve())
            s.GetRotationCurve()->CopyFrom(*m_curve, 1);
        break;
    case kScaleNSCurve:
        // Setting a clone leaves m_curve with the command.
        if (m_curve)
            s.SetScaleNSCurve(m_curve->Clone(1));
        break;
    case kScaleEWCurve:
        if (m_curve)
            s.SetScaleEWCurve(m_curve->Clone(1));
        // With the flag set, NS follows: it takes the saved NS copy when an inverse carries one,
        // and otherwise a second clone of the new EW curve.
        if (d.flag != 0 && (m_savedScaleNS || m_curve))
            s.SetScaleNSCurve((m_savedScaleNS ? m_savedScaleNS : m_curve)->Clone(1));
        break;
    case kVelocityCurve:
        // The new velocity is also cloned as the shape of each scale curve that is CVelocityBased.
        if (m_curve && s.GetVelocityCurve()) {
            s.GetVelocityCurve()->CopyFrom(*m_curve, 1);
            for (CFunctionBase* scale : {s.GetScaleEWCurve(), s.GetScaleNSCurve()})
                if (auto* linked = dynamic_cast<CVelocityBased*>(scale))
                    linked->SetShape(s.GetVelocityCurve()->Clone(1));
        }
        break;
    case kPivotPath:
        if (m_path && s.GetPivotPath())
            s.GetPivotPath()->CopyFrom(*m_path);
        break;
    case kVelocityLink: s.SetPathOption(d.flag); break;
    case kMotionPath:
        if (m_path && s.GetPath())
            s.GetPath()->CopyFrom(*m_path);
        break;
    // When proportions are kept, both base scales take the same value; the NS case mirrors this
    // one.
    case kStaticScaleEW:
        s.SetBaseScaleX(d.value);
        if (s.GetProportionalScaling() == 1)
            s.SetBaseScaleY(d.value);
        break;
    case kStaticScaleNS:
        s.SetBaseScaleY(d.value);
        if (s.GetProportionalScaling() == 1)
            s.SetBaseScaleX(d.value);
        break;
    case kStaticRotation: s.SetBaseAngle(d.value); break;
    case kProportionalScaling:
        s.SetProportionalScaling(d.flag);
        // Turning proportions on copies base Y into base X and a clone of the EW curve into NS;
        // turning them off restores base X and the saved NS curve.
        if (d.flag == 1) {
            s.SetBaseScaleX(s.GetBaseScaleY());
            if (s.GetScaleEWCurve())
                s.SetScaleNSCurve(s.GetScaleEWCurve()->Clone(1));
        } else {
            s.SetBaseScaleX(d.value);
            if (m_savedScaleNS)
                s.SetScaleNSCurve(m_savedScaleNS->Clone(1));
        }
        break;
    case kStaticScale:
        s.SetBaseScaleX(d.scaleEW);
        s.SetBaseScaleY(d.scaleNS);
        break;
    case kRestoreLength:
        s.SetLength(d.frames);
        RestoreCurves(s);
        break;
    case kStartLengthAndLoop:
    case kRestoreStartLengthAndLoop:
        // Looping is switched off while start, length and curves change, and it is set again at
        // the end of this case.
        peg.SetRepeat(0);
        peg.SetStartFrame(d.startFrame);
        s.SetLength(d.frames);
        // The forward kind stretches the curves to the new length, and the restore kind puts back
        // the saved copies instead.
        if (m_kind == kStartLengthAndLoop)
            StretchCurves(s, d.frames);
        else
            RestoreCurves(s);
        peg.SetRepeatMode(d.loopType);
        peg.SetRepeatValue(d.value);
        // The restore kind sets the saved loop flag. The forward kind loops only when the loop
        // end, rounded half up, differs from start plus length; e.g. start 1 and 24 frames with
        // end 25.4 gives 25 and no loop, while end 30 loops.
        if (m_kind == kRestoreStartLengthAndLoop)
            peg.SetRepeat(d.flag);
        else if (static_cast<int32_t>(std::trunc(d.value + 0.5)) != d.startFrame + d.frames)
            peg.SetRepeat(1);
        break;
    case kPivotType: s.SetPivotType(d.flag); break;
    default: break;
    }
}

UT_String DC_UpdatePegCommand::GetTitle() const
{
    switch (m_kind) {
    case kName: return "Rename Peg";
    case kStartFrame: return "Change Start Frame";
    case kPositionNS:
    case kPositionEW:
    case kPositionFB:
    case kPosition: return "Move Peg";
    case kOffsetNS:
    case kOffsetEW:
    case kOffsetFB:
    case kOffset: return "Offset Peg";
    case kLoop: return "Loop Peg";
    case kLoopType: return "Change Loop Type";
    case kLoopEnd: return "Change Loop";
    case kLength: return "Change Duration";
    case kRotationCurve:
    case kStaticRotation: return "Rotate Peg";
    case kScaleNSCurve:
    case kScaleEWCurve:
    case kStaticScaleEW:
    case kStaticScaleNS:
    case kStaticScale: return "Scale Peg";
    case kVelocityCurve: return "Change Velocity";
    case kPivotPath: return "Move Pivot Point";
    case kVelocityLink: return m_data.flag != 0 ? "Link Velocity To Scaling" : "Unlink Velocity To Scaling";
    case kMotionPath: return "Change Motion";
    case kProportionalScaling: return "Keep Proportions";
    case kPivotType: return "Change Pivot Type";
    // Kinds 26 to 28 have no case of their own, so they get this title.
    default: return "Unknown";
    }
}
