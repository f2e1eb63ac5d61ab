/*
 * Places one peg level in the scene. Each peg holds its own start frame, offsets and repeat
 * settings, while its curves live in an AS_CommonPegLevel that clones share and duplicates copy.
 * Curve values are read at the frame relative to the start and folded into repeat periods, so each
 * full period adds the curve's change over one period. The matrix builders combine those values
 * through MatrixChain and keep the result in the level, and GetWorldMatrix multiplies them up the
 * parent chain of a composition order. Drag payloads hold a header, the shared record and the peg
 * record, in that order.
 */
#include "Pegs/AS_PegLevelObj.h"

#include "Broadcast/AS_ScenePlanningSelection.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Cells/DD_DragSequence.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CFunctionBase.h"
#include "Geometry/UT_Box3.h"
#include "Levels/AS_BaseLevelElement.h"
#include "Store/DD_DragDataStore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// Stored repetition values are not trusted to fit an integer.
int64_t TruncateSafely(double value)
{
    // NaN maps to 0. The clamp keeps the conversion within int64, where an out-of-range double
    // would make the conversion undefined.
    if (std::isnan(value))
        return 0;
    constexpr double kLimit = 9.0e15;
    return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

// Clamps a 64-bit frame count to the int32 range; for example, 3000000000 becomes INT32_MAX.
int32_t ToFrameCount(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// fmod keeps the sign, so 450 degrees gives pi/2 and -450 degrees gives -pi/2.
double Radians(double degrees) { return std::fmod(degrees, 360.0) * std::numbers::pi / 180.0; }

// Row-vector products: each step acts after the ones before.
class MatrixChain {
public:
    // Starts as the identity, so a chain with no steps is the identity.
    MatrixChain() { m_result.SetIdentity(); }
    MatrixChain& Translate(double x, double y, double z)
    {
        m_step.SetTranslation(x, y, z);
        return Apply();
    }
    MatrixChain& Scale(double sx, double sy)
    {
        m_step.SetScaling(sx, sy, 1.0);
        return Apply();
    }
    MatrixChain& Rotate(double radians)
    {
        m_step.SetRotationZ(radians);
        return Apply();
    }
    const UT_Matrix4& Result() const { return m_result; }

private:
    // Multiplies into a separate matrix and then copies it, so the output of SetProduct is never
    // one of its operands.
    MatrixChain& Apply()
    {
        UT_Matrix4 product;
        product.SetProduct(m_result, m_step);
        m_result = product;
        return *this;
    }

    UT_Matrix4 m_result;
    UT_Matrix4 m_step;
};

// A scale factor of exactly 0 would make the peg's matrix singular.
double NonZeroScale(double scale) { return scale == 0.0 ? 0.001 : scale; }

// Peg records of these two archive versions carry an extra bool after the start frame, which
// ReadPegRecord reads and discards.
bool PegRecordHasDroppedFlag(int32_t version) { return version == 25 || version == 27; }

} // namespace

// Has level id -1 and no shared data, so the evaluators below return their defaults.
AS_PegLevelObj::AS_PegLevelObj() : AS_ClonableLevel(-1, kAS_PegKind, nullptr)
{
    ResetRepeat();
    m_drawingObject.SetOwner(this);
}

AS_PegLevelObj::AS_PegLevelObj(const UT_String& name, int32_t levelId, AS_CommonPegLevel* shared)
    : AS_ClonableLevel(levelId, kAS_PegKind, shared)
{
    SetName(name);
    ResetRepeat();
    m_drawingObject.SetOwner(this);
}

// Shares the other's AS_CommonPegLevel rather than copying it, so the clone follows every later
// curve edit; Clone then copies the peg's own fields.
AS_PegLevelObj::AS_PegLevelObj(AS_PegLevelObj& other, int32_t levelId)
    : AS_ClonableLevel(levelId, kAS_PegKind, other.GetSharedData())
{
    ResetRepeat();
    m_drawingObject.SetOwner(this);
}

AS_PegLevelObj* AS_PegLevelObj::Create(const UT_String& name, int32_t levelId, int32_t length)
{
    // The new shared data records this level as its owner.
    auto* shared = new AS_CommonPegLevel(length);
    shared->SetOwnerLevelId(levelId);
    return new AS_PegLevelObj(name, levelId, shared);
}

void AS_PegLevelObj::ResetRepeat()
{
    // Starts not repeating, with repeat mode times and value 1, at start frame 0 and with zero
    // offsets.
    m_startFrame = 0;
    m_offsetNS = m_offsetEW = m_offsetFB = 0.0;
    m_extraNS = m_extraEW = m_extraFB = 0.0;
    m_repeat = 0;
    m_repeatMode = kRepeatTimes;
    m_repeatValue = 1.0;
}

void AS_PegLevelObj::CopyFrom(const AS_PegLevelObj& other)
{
    // Copies the note and folder plus the repeat, start and offset fields. Unlike CopyPegFields,
    // it leaves m_extraValue as it is.
    other.CopyNoteAndFolderTo(*this);
    m_repeatMode = other.m_repeatMode;
    m_repeatValue = other.m_repeatValue;
    m_repeat = other.m_repeat;
    m_startFrame = other.m_startFrame;
    m_offsetNS = other.m_offsetNS;
    m_offsetEW = other.m_offsetEW;
    m_offsetFB = other.m_offsetFB;
    m_extraNS = other.m_extraNS;
    m_extraEW = other.m_extraEW;
    m_extraFB = other.m_extraFB;
}

void AS_PegLevelObj::CopyPegFields(const AS_PegLevelObj& other)
{
    // Copies the same peg fields plus m_extraValue, but not the note or folder.
    m_startFrame = other.m_startFrame;
    m_offsetNS = other.m_offsetNS;
    m_offsetEW = other.m_offsetEW;
    m_offsetFB = other.m_offsetFB;
    m_extraNS = other.m_extraNS;
    m_extraEW = other.m_extraEW;
    m_extraFB = other.m_extraFB;
    m_repeat = other.m_repeat;
    m_repeatMode = other.m_repeatMode;
    m_repeatValue = other.m_repeatValue;
    m_extraValue = other.m_extraValue;
}

// ---- Stored forms and payloads ----

void AS_PegLevelObj::Load(DB_Archive& archive)
{
    // Reads the base level record first and then the peg record. SaveWithoutShared and
    // LoadWithoutShared keep the same order around the base's unshared form.
    AS_ClonableLevel::Load(archive);
    ReadPegRecord(archive);
}

void AS_PegLevelObj::Save(DB_Archive& archive) const
{
    AS_ClonableLevel::Save(archive);
    WritePegRecord(archive);
}

void AS_PegLevelObj::SaveWithoutShared(DB_Archive& archive) const
{
    AS_ClonableLevel::SaveWithoutShared(archive);
    WritePegRecord(archive);
}

void AS_PegLevelObj::LoadWithoutShared(DB_Archive& archive)
{
    AS_ClonableLevel::LoadWithoutShared(archive);
    ReadPegRecord(archive);
}

void AS_PegLevelObj::WritePegRecord(DB_Archive& archive) const
{
    // This field order is the stored form and must match ReadPegRecord; the repeat flag is written
    // as a bool.
    archive << m_startFrame;
    archive << m_offsetNS << m_offsetEW << m_offsetFB << m_extraNS << m_extraEW << m_extraFB;
    archive << (m_repeat != 0) << m_repeatMode << m_repeatValue << m_extraValue;
}

void AS_PegLevelObj::ReadPegRecord(DB_Archive& archive)
{
    archive >> m_startFrame;
    if (PegRecordHasDroppedFlag(archive.GetVersion())) {
        bool dropped = false;
        archive >> dropped;
    }
    archive >> m_offsetNS >> m_offsetEW >> m_offsetFB >> m_extraNS >> m_extraEW >> m_extraFB;
    bool repeat = false;
    archive >> repeat >> m_repeatMode >> m_repeatValue >> m_extraValue;
    // Any stored true becomes 1.
    m_repeat = repeat ? 1 : 0;
}

void AS_PegLevelObj::SaveDragData(DD_DragDataStore& store) const
{
    // Writes the header that CreateFromDragData reads first: stored level id, name and display
    // name, followed by the base level's drag data.
    store.GetArchive() << GetLevelId() << GetName() << GetDisplayName();
    AS_DopeSheetLevelObj::SaveDragData(store);
}

DD_DragDataStore* AS_PegLevelObj::CreateDragData() const
{
    // Without shared data no payload is made.
    if (!GetSharedData())
        return nullptr;
    auto store = std::make_unique<DD_DragDataStore>();
    SaveDragData(*store);
    // Writes the shared record second and the peg record last, the order in which
    // CreateFromDragData reads them.
    GetSharedData()->SaveToDragData(*store);
    WritePegRecord(store->GetArchive());
    return store.release();
}

AS_PegLevelObj* AS_PegLevelObj::CreateFromDragData(DD_DragDataStore& store, int32_t levelId)
{
    int32_t storedId = -1;
    UT_String name;
    UT_String displayName;
    store.GetArchive() >> storedId >> name >> displayName;
    // A levelId of -1 keeps the payload's id. The length given here does not last, because loading
    // the shared record below reads the stored length.
    std::unique_ptr<AS_PegLevelObj> peg(Create(name, levelId == -1 ? storedId : levelId, 10));
    peg->LoadDragData(store);
    AS_CommonPegLevel* shared = peg->GetSharedData();
    // The payload's use count describes the dragged peg, not this one.
    const int32_t shares = shared->GetShareCount();
    try {
        shared->LoadFromDragData(store);
    } catch (...) {
        shared->SetShareCount(shares);
        throw;
    }
    // Restoring the count both here and in the catch keeps loading from changing how many levels
    // share this data, whether or not the read succeeds.
    shared->SetShareCount(shares);
    // The peg record comes last in the payload.
    peg->ReadPegRecord(store.GetArchive());
    return peg.release();
}

void AS_PegLevelObj::LoadDragDataWithHeader(DD_DragDataStore& store)
{
    // Builds a temporary peg from the payload under its stored id, keeps only its peg fields, and
    // destroys it on return.
    std::unique_ptr<AS_PegLevelObj> dragged(CreateFromDragData(store, -1));
    CopyPegFields(*dragged);
}

// Always returns an empty sequence, whatever range is asked for.
CPersistentObjBase* AS_PegLevelObj::CopyCells(int32_t, int32_t) { return new DD_DragSequence(); }

AS_ClonableBase* AS_PegLevelObj::Duplicate(const UT_String& name, int32_t newLevelId, bool)
{
    if (!GetSharedData())
        return nullptr;
    // A duplicate gets its own copy of the shared curves, so later edits to one do not reach the
    // other, unlike Clone.
    auto* copy = new AS_PegLevelObj(name, newLevelId, new AS_CommonPegLevel(*GetSharedData()));
    copy->CopyFrom(*this);
    return copy;
}

AS_ClonableBase* AS_PegLevelObj::Clone(int32_t newLevelId, bool)
{
    auto* clone = new AS_PegLevelObj(*this, newLevelId);
    clone->CopyFrom(*this);
    return clone;
}

// ---- Span and length ----

int32_t AS_PegLevelObj::GetPegLength() const { return GetSharedData() ? GetSharedData()->GetLength() : 0; }

void AS_PegLevelObj::SetPegLength(int32_t length)
{
    if (GetSharedData())
        GetSharedData()->SetLength(length);
}

int32_t AS_PegLevelObj::GetOwnerLevelId() const { return GetSharedData() ? GetSharedData()->GetOwnerLevelId() : -1; }

int32_t AS_PegLevelObj::GetExposedSpan() const
{
    const int64_t length = GetPegLength();
    if (!m_repeat)
        return ToFrameCount(length);
    // Anything beyond the frame range gives the same clamped span, and keeps
    // the product with the length within 64 bits.
    const int64_t value = std::clamp<int64_t>(TruncateSafely(m_repeatValue), -(int64_t(1) << 32), int64_t(1) << 32);
    // Worked values: repeat times 3 on length 10 gives 9 * 3 + 1 = 28; until frame 50 from start
    // 10 gives 40; for frames gives the value itself.
    switch (m_repeatMode) {
    case kRepeatTimes:
        return ToFrameCount((length - 1) * value + 1);
    case kRepeatUntilFrame:
        return ToFrameCount(value - m_startFrame);
    case kRepeatForFrames:
        return ToFrameCount(value);
    default:
        return ToFrameCount(length);
    }
}

int32_t AS_PegLevelObj::GetLastExposedFrame() const
{
    // Start plus length minus 1, ignoring repeat: start 5 and length 10 give 14.
    return ToFrameCount(int64_t(m_startFrame) + GetPegLength() - 1);
}

// ---- Evaluation ----

double AS_PegLevelObj::ClampRepeatFrame(double relativeFrame, int32_t mode) const
{
    // Frames past the repeat limit hold at the limit, so times 3 on length 10 caps at 28. An
    // unknown mode leaves the frame unchanged.
    const double length = GetPegLength();
    double limit = 0.0;
    switch (mode) {
    case kRepeatTimes:
        limit = m_repeatValue * (length - 1.0) + 1.0;
        break;
    case kRepeatUntilFrame:
        // Until frame 50 from start 10 caps the relative frame at 50 - 11 = 39, one less than the
        // span GetExposedSpan reports.
        limit = m_repeatValue - (double(m_startFrame) + 1.0);
        break;
    case kRepeatForFrames:
        limit = m_repeatValue;
        break;
    default:
        return relativeFrame;
    }
    return std::min(relativeFrame, limit);
}

bool AS_PegLevelObj::RepeatPeriod(double relativeFrame, double& within, double& periods) const
{
    // A period needs two frames; shared data always has them, this guards
    // the arithmetic against anything else.
    const int64_t period = int64_t(GetPegLength()) - 1;
    if (!m_repeat || period < 1)
        return false;
    const double u = ClampRepeatFrame(relativeFrame, m_repeatMode);
    // Whole periods come from integer division of the truncated frame and the remainder from fmod.
    // Length 10 gives period 9, so u = 20.5 gives 2 periods and 2.5 within; a negative u gives 0
    // periods and a negative remainder.
    periods = static_cast<double>(TruncateSafely(u) / period);
    within = std::fmod(u, static_cast<double>(period));
    return true;
}

double AS_PegLevelObj::EvalFunction(const CFunctionBase& curve, double frame) const
{
    // Curves are read relative to the peg's start frame.
    const double t = frame - m_startFrame;
    double within = 0.0, n = 0.0;
    // Without repeat the curve is read directly. With 2 periods and 2.5 within, the result is
    // f(2.5) + 2 * (f(length) - f(0)).
    if (!RepeatPeriod(t, within, n))
        return curve.Evaluate(t);
    // Each completed period adds the curve's change over one period.
    return curve.Evaluate(within) + n * curve.Evaluate(GetPegLength()) - n * curve.Evaluate(0.0);
}

C3DPoint AS_PegLevelObj::Eval3DFunction(const C3DFunction& path, double frame) const
{
    const double t = frame - m_startFrame;
    double within = 0.0, n = 0.0;
    if (!RepeatPeriod(t, within, n))
        return path.GetPositionAt(t);
    // Applies the same rule as EvalFunction to each coordinate, but computes every term in float
    // precision.
    const C3DPoint end = path.GetPositionAt(GetPegLength());
    const C3DPoint at = path.GetPositionAt(within);
    const C3DPoint start = path.GetPositionAt(0.0);
    const auto component = [n](double e, double a, double s) {
        const float nf = static_cast<float>(n);
        return static_cast<double>(nf * float(e) + float(a) - nf * float(s));
    };
    return C3DPoint(component(end.GetX(), at.GetX(), start.GetX()), component(end.GetY(), at.GetY(), start.GetY()),
                    component(end.GetZ(), at.GetZ(), start.GetZ()));
}

double AS_PegLevelObj::GetRotationAt(double frame) const
{
    // Without shared data the results are rotation 0, scales 1, velocity 0 and positions at the
    // origin.
    return GetSharedData() ? EvalFunction(*GetSharedData()->GetRotationCurve(), frame) : 0.0;
}

double AS_PegLevelObj::GetScaleYAt(double frame) const
{
    // The NS curve gives the Y scale and the EW curve the X scale.
    return GetSharedData() ? EvalFunction(*GetSharedData()->GetScaleNSCurve(), frame) : 1.0;
}

double AS_PegLevelObj::GetScaleXAt(double frame) const
{
    return GetSharedData() ? EvalFunction(*GetSharedData()->GetScaleEWCurve(), frame) : 1.0;
}

double AS_PegLevelObj::GetVelocityAt(double frame) const
{
    return GetSharedData() ? EvalFunction(*GetSharedData()->GetVelocityCurve(), frame) : 0.0;
}

C3DPoint AS_PegLevelObj::GetPathPositionAt(double frame) const
{
    return GetSharedData() ? Eval3DFunction(*GetSharedData()->GetPath(), frame) : C3DPoint(0, 0, 0);
}

C3DPoint AS_PegLevelObj::GetInterpolatedPositionAt(double frame) const
{
    return GetSharedData() ? Eval3DFunction(*GetSharedData()->GetPivotPath(), frame) : C3DPoint(0, 0, 0);
}

// ---- Matrices ----

const UT_Matrix4& AS_PegLevelObj::Store(const UT_Matrix4& matrix)
{
    // Every matrix builder returns a reference to this one member, so the next builder call on the
    // same peg overwrites an earlier result. Callers that keep a matrix copy it, as GetWorldMatrix
    // does.
    m_transform = matrix;
    return m_transform;
}

const UT_Matrix4& AS_PegLevelObj::GetMatrixAt(double frame)
{
    // a is the motion path position and b the pivot path position. The EW, NS and FB offsets add
    // to x, y and z, and the pivot acts only in x and y.
    const C3DPoint a = GetPathPositionAt(frame);
    const C3DPoint b = GetInterpolatedPositionAt(frame);
    const AS_CommonPegLevel* shared = GetSharedData();
    const double baseX = shared ? shared->GetBaseScaleX() : 1.0;
    const double baseY = shared ? shared->GetBaseScaleY() : 1.0;
    const double baseAngle = shared ? shared->GetBaseAngle() : 0.0;
    // The base values multiply the curve scales and add to the curve angle; for example, base 2
    // times a curve value of 0 becomes 0.001.
    const double sx = NonZeroScale(baseX * GetScaleXAt(frame));
    const double sy = NonZeroScale(baseY * GetScaleYAt(frame));
    const double r = Radians(baseAngle + GetRotationAt(frame));
    const double ox = m_offsetEW + a.GetX(), oy = m_offsetNS + a.GetY(), oz = m_offsetFB + a.GetZ();
    MatrixChain chain;
    if (shared && shared->GetPivotType() != 0) {
        // The pivot is the centre of scaling; the turn is about the origin.
        chain.Translate(-b.GetX(), -b.GetY(), 0.0).Scale(sx, sy).Translate(b.GetX(), b.GetY(), 0.0);
        chain.Rotate(r).Translate(ox, oy, oz);
    } else {
        // The pivot is the centre of rotation; scaling is about the origin.
        chain.Scale(sx, sy).Translate(-b.GetX(), -b.GetY(), 0.0).Rotate(r);
        chain.Translate(ox + b.GetX(), oy + b.GetY(), oz);
    }
    return Store(chain.Result());
}

const UT_Matrix4& AS_PegLevelObj::GetMatrixWithoutScaleAt(double frame)
{
    const C3DPoint a = GetPathPositionAt(frame);
    const C3DPoint b = GetInterpolatedPositionAt(frame);
    const double baseAngle = GetSharedData() ? GetSharedData()->GetBaseAngle() : 0.0;
    MatrixChain chain;
    // The rotation-pivot chain of GetMatrixAt without the scale, used whatever the pivot type.
    chain.Translate(-b.GetX(), -b.GetY(), 0.0).Rotate(Radians(baseAngle + GetRotationAt(frame)));
    chain.Translate(m_offsetEW + a.GetX() + b.GetX(), m_offsetNS + a.GetY() + b.GetY(), m_offsetFB + a.GetZ());
    return Store(chain.Result());
}

const UT_Matrix4& AS_PegLevelObj::GetInverseMatrixWithoutScaleAt(double frame)
{
    const C3DPoint a = GetPathPositionAt(frame);
    const C3DPoint b = GetInterpolatedPositionAt(frame);
    const double baseAngle = GetSharedData() ? GetSharedData()->GetBaseAngle() : 0.0;
    MatrixChain chain;
    // Undoes GetMatrixWithoutScaleAt in reverse order: its last translation negated, the angle
    // negated, then the pivot shift reversed. Radians keeps the sign, so the two angles match
    // exactly.
    chain.Translate(-(m_offsetEW + a.GetX() + b.GetX()), -(m_offsetNS + a.GetY() + b.GetY()),
                    -(m_offsetFB + a.GetZ()));
    chain.Rotate(Radians(-baseAngle - GetRotationAt(frame))).Translate(b.GetX(), b.GetY(), 0.0);
    return Store(chain.Result());
}

const UT_Matrix4& AS_PegLevelObj::GetTranslationMatrixAt(double frame)
{
    const C3DPoint a = GetPathPositionAt(frame);
    MatrixChain chain;
    // Only the offsets plus the path position; no pivot, rotation or scale.
    chain.Translate(m_offsetEW + a.GetX(), m_offsetNS + a.GetY(), m_offsetFB + a.GetZ());
    return Store(chain.Result());
}

const UT_Matrix4& AS_PegLevelObj::GetOffsetMatrix()
{
    MatrixChain chain;
    // The offsets alone, the same at every frame.
    chain.Translate(m_offsetEW, m_offsetNS, m_offsetFB);
    return Store(chain.Result());
}

UT_Matrix4 AS_PegLevelObj::GetWorldMatrix(AS_SPCompositionOrder* order, int32_t frame, int32_t levelId, int32_t mode)
{
    UT_Matrix4 result;
    result.SetIdentity();
    // A null order falls back to the scene-planning selection's order; with none, the identity is
    // returned.
    if (!order) {
        const auto& selection = AS_GetScenePlanningSelection();
        order = selection.compositionOrder ? selection.compositionOrder() : nullptr;
        if (!order)
            return result;
    }
    // The inverse mode keeps itself up the chain and multiplies the other way.
    const bool reverse = mode == kInverseWithoutScale;
    const double at = frame;
    int32_t id = levelId;
    // Parents come before their children, so the walk ends within the nodes.
    for (int32_t steps = 0; steps < order->GetNodeCount(); ++steps) {
        // Each step climbs from the current level to its parent node and stops at the first parent
        // that is not a peg.
        auto* peg = dynamic_cast<AS_PegLevelObj*>(order->GetNodeLevel(order->GetParentNodeOfKey(id)));
        if (!peg)
            break;
        UT_Matrix4 own;
        switch (mode) {
        case kFullMotion:
            own = peg->GetMatrixAt(at);
            break;
        case kWithoutScale:
            own = peg->GetMatrixWithoutScaleAt(at);
            break;
        // The two translation-then modes take only the translation for the nearest peg and switch
        // to the named mode for every peg above it.
        case kTranslationThenWithoutScale:
            own = peg->GetTranslationMatrixAt(at);
            mode = kWithoutScale;
            break;
        case kInverseWithoutScale:
            own = peg->GetInverseMatrixWithoutScaleAt(at);
            break;
        case kTranslationOnly:
            own = peg->GetTranslationMatrixAt(at);
            break;
        case kTranslationThenFull:
            own = peg->GetTranslationMatrixAt(at);
            mode = kFullMotion;
            break;
        default:
            own = peg->GetMatrixAt(at);
            break;
        }
        UT_Matrix4 product;
        // Forward modes put each ancestor after the result, so the nearest peg acts first. The
        // inverse mode puts each ancestor's inverse first, which gives the inverse of the whole
        // chain.
        if (reverse)
            product.SetProduct(own, result);
        else
            product.SetProduct(result, own);
        result = product;
        id = peg->GetLevelId();
    }
    return result;
}

UT_Matrix4 AS_PegLevelObj::GetParentMatrix(int32_t frame, AS_DopeSheetLevelObj* level)
{
    // A null level falls back to the selection's selected level; with none, the identity is
    // returned. Otherwise the result is the full-motion chain of pegs above the level.
    if (!level) {
        const auto& selection = AS_GetScenePlanningSelection();
        level = selection.selectedLevel ? selection.selectedLevel() : nullptr;
    }
    if (!level) {
        UT_Matrix4 identity;
        identity.SetIdentity();
        return identity;
    }
    return GetWorldMatrix(nullptr, frame, level->GetLevelId(), kFullMotion);
}

bool AS_PegLevelObj::GetLevelPosition(AS_DopeSheetLevelObj* level, C3DPoint& position)
{
    // Elements and cameras report their positions and pegs their offsets; any other level returns
    // false and leaves position unchanged.
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level)) {
        position.Set(element->GetPositionEW(), element->GetPositionNS(), element->GetPositionFB());
        return true;
    }
    if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level)) {
        position.Set(peg->m_offsetEW, peg->m_offsetNS, peg->m_offsetFB);
        return true;
    }
    if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level)) {
        position.Set(camera->GetPositionEW(), camera->GetPositionNS(), camera->GetPositionFB());
        return true;
    }
    return false;
}

void AS_PegLevelObj::GetPathBox(const UT_Matrix4& matrix, UT_Box3& box)
{
    // Without shared data the box is left as passed in.
    if (GetSharedData())
        GetSharedData()->GetPathBox(matrix, box);
}

void AS_PegLevelObj::ComputePathBox(const UT_Matrix4& matrix)
{
    if (GetSharedData())
        GetSharedData()->ComputePathBox(matrix);
}
