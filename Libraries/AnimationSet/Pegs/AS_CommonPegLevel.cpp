/*
 * Keeps the motion curves that a peg and its clones share, and moves them to and from archives and
 * drag payloads. Init sets the defaults and, when asked, builds fresh curves keyed from frame 0 to
 * length - 1; the copy constructor builds no curves and fills in clones instead. The path's
 * velocity curve and the pivot path's linked path are plain pointers into the other curves, so
 * every step that replaces or clones curves ends by linking them again. Save writes the
 * shared-level part and then the peg record, and Load reads them back in that order.
 */
#include "Pegs/AS_CommonPegLevel.h"

#include "Archive/DB_Archive.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CFunctionBase.h"
#include "Curves/CSpline.h"
#include "Curves/CVelocityBased.h"
#include "Geometry/UT_Matrix4.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Store/DD_DragDataStore.h"

#include <memory>

namespace {

// Value passed to the path's Discretize after each load; ComputePathBox passes 0.0 instead.
constexpr double kPathSteps = 40.0;

// A tagged object of the expected family replaces the current one; anything
// else leaves it.
template <class Family> void ReplaceWithStored(DB_Archive& archive, Family*& current)
{
    // The unique_ptr deletes an object of the wrong family. Ownership is released only once the
    // type matches, and only then is the old curve deleted.
    std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
    auto* stored = dynamic_cast<Family*>(object.get());
    if (!stored)
        return;
    object.release();
    delete current;
    current = stored;
}

} // namespace

// Length 3 gives curves keyed at frames 0 and 2.
AS_CommonPegLevel::AS_CommonPegLevel() { Init(3, true); }

AS_CommonPegLevel::AS_CommonPegLevel(int32_t length) { Init(length, true); }

AS_CommonPegLevel::AS_CommonPegLevel(const AS_CommonPegLevel& other) : AS_CommonLevel()
{
    // Each pointer is set from a clone of the other's curve. The two calls at the end then point
    // the clones at each other rather than at the other level's curves.
    Init(other.m_length, false);
    m_rotationCurve = other.m_rotationCurve->Clone(1);
    m_scaleNSCurve = other.m_scaleNSCurve->Clone(1);
    m_scaleEWCurve = other.m_scaleEWCurve->Clone(1);
    m_velocityCurve = other.m_velocityCurve->Clone(1);
    m_path = static_cast<CCatmullCurve*>(other.m_path->Clone(1));
    m_pivotPath = static_cast<C3DInterpolation*>(other.m_pivotPath->Clone(1));
    m_pathOption = other.m_pathOption;
    m_baseAngle = other.m_baseAngle;
    m_baseScale.Set(other.m_baseScale.GetX(), other.m_baseScale.GetY());
    m_pivotType = other.m_pivotType;
    m_path->SetVelocity(m_velocityCurve);
    m_pivotPath->SetLinkedPath(m_path);
}

AS_CommonPegLevel::~AS_CommonPegLevel() { DeleteCurves(); }

void AS_CommonPegLevel::DeleteCurves()
{
    // The paths refer to the curves; they go first.
    delete m_pivotPath;
    delete m_path;
    delete m_rotationCurve;
    delete m_scaleNSCurve;
    delete m_scaleEWCurve;
    delete m_velocityCurve;
    m_pivotPath = nullptr;
    m_path = nullptr;
    m_rotationCurve = m_scaleNSCurve = m_scaleEWCurve = m_velocityCurve = nullptr;
}

void AS_CommonPegLevel::Init(int32_t length, bool withCurves)
{
    // A length of 1, 0 or below becomes 2, so last is at least 1 and the curves span two distinct
    // frames.
    m_length = length < 2 ? 2 : length;
    m_pathOption = 0;
    m_baseScale.Set(1.0, 1.0);
    m_baseAngle = 0.0;
    m_proportionalScaling = 0;
    m_pivotType = 0;
    m_pathBoxValid = 0;
    m_pathBox.SetEmpty();
    m_ownerLevelId = -1;
    if (!withCurves)
        return;
    // Key frames are 16-bit in the curves' stored forms.
    const auto last = static_cast<int16_t>(m_length - 1);
    // Defaults are no rotation, unit scales, a velocity rising from 0 to 100 over the span, and
    // both paths at the origin. The path is built on the velocity curve and the pivot path on the
    // path, which fixes this order.
    m_rotationCurve = new CSpline(0, 0.0, last, 0.0);
    m_scaleNSCurve = new CSpline(0, 1.0, last, 1.0);
    m_scaleEWCurve = new CSpline(0, 1.0, last, 1.0);
    m_velocityCurve = new CSpline(0, 0.0, last, 100.0);
    m_path = new CCatmullCurve(0, C3DPoint(0, 0, 0), last, C3DPoint(0, 0, 0), m_velocityCurve);
    m_pivotPath = new C3DInterpolation(0, C3DPoint(0, 0, 0), last, C3DPoint(0, 0, 0), m_path);
}

void AS_CommonPegLevel::SetLength(int32_t length)
{
    const int32_t value = length < 2 ? 2 : length;
    if (value != m_length)
        m_length = value;
}

void AS_CommonPegLevel::SetScaleNSCurve(CFunctionBase* curve)
{
    // Passing the current curve again returns early, so it is not deleted while still held.
    if (curve == m_scaleNSCurve)
        return;
    delete m_scaleNSCurve;
    m_scaleNSCurve = curve;
}

void AS_CommonPegLevel::SetScaleEWCurve(CFunctionBase* curve)
{
    if (curve == m_scaleEWCurve)
        return;
    delete m_scaleEWCurve;
    m_scaleEWCurve = curve;
}

void AS_CommonPegLevel::Load(DB_Archive& archive)
{
    LoadCommon(archive);
    ReadPegData(archive);
}

void AS_CommonPegLevel::Save(DB_Archive& archive) const
{
    SaveCommon(archive);
    WritePegData(archive);
}

void AS_CommonPegLevel::WritePegData(DB_Archive& archive) const
{
    // This field order is the stored form and must match ReadPegData; the flags are written as
    // bools.
    archive << m_length;
    archive.WriteObject(m_rotationCurve);
    archive.WriteObject(m_scaleNSCurve);
    archive.WriteObject(m_scaleEWCurve);
    archive.WriteObject(m_velocityCurve);
    archive.WriteObject(m_path);
    archive.WriteObject(m_pivotPath);
    archive << (m_pathOption != 0);
    m_baseScale.Save(archive);
    archive << m_baseAngle << (m_proportionalScaling != 0);
    AS_WriteLevelId(archive, m_ownerLevelId);
    archive << (m_pivotType != 0);
}

void AS_CommonPegLevel::ReadPegData(DB_Archive& archive)
{
    int32_t length = 0;
    archive >> length;
    // Only a negative length is rejected; 0 and 1 are accepted and raised to 2.
    if (length < 0)
        archive.ThrowUnexpectedData();
    // Repetition runs in periods of length - 1 frames.
    m_length = length < 2 ? 2 : length;
    // The paths point into the curves: unlink them while the curves change,
    // and link them again even when the record ends early.
    m_path->SetVelocity(nullptr);
    m_pivotPath->SetLinkedPath(nullptr);
    try {
        // Each read deletes the curve it replaces, which is why the links were cleared first. A
        // stored object of the wrong family keeps the current curve.
        ReplaceWithStored(archive, m_rotationCurve);
        ReplaceWithStored(archive, m_scaleNSCurve);
        ReplaceWithStored(archive, m_scaleEWCurve);
        ReplaceWithStored(archive, m_velocityCurve);
        ReplaceWithStored(archive, m_path);
        ReplaceWithStored(archive, m_pivotPath);
    } catch (...) {
        Relink();
        throw;
    }
    Relink();
    bool pathOption = false, proportional = false, pivotType = false;
    archive >> pathOption;
    m_baseScale.Load(archive);
    archive >> m_baseAngle >> proportional;
    AS_ReadLevelId(archive, m_ownerLevelId);
    archive >> pivotType;
    // The flags were read as bools, so they become 0 or 1.
    m_pathOption = pathOption;
    m_proportionalScaling = proportional;
    m_pivotType = pivotType;
    // Velocity-based scale curves each get their own copy of the newly loaded velocity curve as
    // their shape.
    if (auto* scale = dynamic_cast<CVelocityBased*>(m_scaleNSCurve))
        scale->SetShape(m_velocityCurve->Clone(1));
    if (auto* scale = dynamic_cast<CVelocityBased*>(m_scaleEWCurve))
        scale->SetShape(m_velocityCurve->Clone(1));
    m_path->Discretize(kPathSteps);
}

void AS_CommonPegLevel::Relink()
{
    m_path->SetVelocity(m_velocityCurve);
    m_pivotPath->SetLinkedPath(m_path);
}

void AS_CommonPegLevel::SaveToDragData(DD_DragDataStore& store) const { Save(store.GetArchive()); }

void AS_CommonPegLevel::LoadFromDragData(DD_DragDataStore& store) { Load(store.GetArchive()); }

void AS_CommonPegLevel::ComputePathBox(const UT_Matrix4& matrix)
{
    // The box is rebuilt from empty on every call, so a path with no samples leaves it empty.
    m_pathBox.SetEmpty();
    m_path->Discretize(0.0);
    for (const C3DCurvePoint& sample : m_path->GetDiscretizedCurve().GetPoints()) {
        const UT_Vector3 point(sample.GetX(), sample.GetY(), sample.GetZ());
        m_pathBox.Extend(matrix.TransformPoint(point));
    }
    m_pathBoxValid = 1;
}

void AS_CommonPegLevel::GetPathBox(const UT_Matrix4& matrix, UT_Box3& box)
{
    // Recomputes on every call rather than reusing an earlier box.
    ComputePathBox(matrix);
    box = m_pathBox;
}
