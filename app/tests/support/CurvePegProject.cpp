/*
 * Writes the curve-peg project and reads its curves back. WriteProject starts a new project, adds
 * the named peg to the first scene, moves the path's two end points, adds four timed keys,
 * re-times the path, adds one rotation key, then saves and closes. SavedCurves loads a folder,
 * finds the peg by name in the first scene, and records the archived bytes and key values of both
 * curves. Each call works on its own ProjectOnItsOwn and closes its document before returning.
 */
#include "CurvePegProject.h"

#include "ProjectOnItsOwn.h"

#include "Foundation/tests/support/ArchiveTestHelpers.h"

#include "Curves/CCatmullCurve.h"
#include "Curves/CFunctionBase.h"
#include "Curves/CFunctionPoint.h"
#include "Document/CCorvaneDocImp.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "String/UT_String.h"

#include <tuple>
#include <utility>

namespace CurvePeg {
namespace {

// A null scene skips the loop and gives null; otherwise the first peg level whose name matches is
// returned.
AS_PegLevelObj* FindPeg(CDopeSheetObj* scene)
{
    for (int32_t i = 0; scene && i < scene->GetLevelCount(); ++i)
        if (auto* peg = dynamic_cast<AS_PegLevelObj*>(scene->GetLevelAtEntry(i)))
            if (peg->GetName().str() == kPegName)
                return peg;
    return nullptr;
}

// Serialises the curve through a memory archive, so the bytes are exactly what Save writes.
template <class Curve> std::vector<uint8_t> BytesOf(const Curve& curve)
{
    auto archive = NewMemoryArchive();
    curve.Save(*archive);
    return WrittenBytes(*archive);
}

} // namespace

bool WriteProject(const std::string& folder, std::string& why)
{
    ProjectOnItsOwn project;
    // On failure `why` holds whatever New put there.
    if (!project.New(why))
        return false;
    CCorvaneDocImp& doc = project.doc;
    CDopeSheetObj* scene = doc.GetAnimationSet()->GetSceneAt(0);
    AS_PegLevelObj* peg = AS_PegLevelObj::Create(UT_String(kPegName), scene->NewLevelId(), kPegLength);
    scene->AddLevel(peg);
    AS_CommonPegLevel* common = peg->GetCommon();
    CCatmullCurve* path = common->GetPath();
    double time = 0;
    path->MovePoint(0, C3DPoint(-300, -100, 0), time);
    path->MovePoint(1, C3DPoint(300, -50, 0), time);
    int16_t index = -1;
    // Keys at frames 5, 9, 13 and 16, alternately locked and free in time.
    for (auto [frame, x, y, locked] : {std::tuple{5.0, -150.0, 100.0, true}, std::tuple{9.0, 0.0, 150.0, false},
                                       std::tuple{13.0, 120.0, 60.0, true}, std::tuple{16.0, 220.0, 20.0, false}})
        path->AddPoint(C3DPoint(float(x), float(y), 0), frame, index, locked);
    // The keys not locked in time take the times the path gives them.
    path->Invalidate();
    // Discretizing after the invalidation lets the path give times to the unlocked keys.
    path->Discretize(0.0);
    common->GetRotationCurve()->AddPoint(kRotationKeyFrame, kRotationKeyValue);
    const bool saved = doc.Save(UT_String(folder), true);
    doc.Close();
    // The document is closed whether or not the save worked.
    if (!saved)
        why = "the project was not saved";
    return saved;
}

Curves SavedCurves(const std::string& folder)
{
    ProjectOnItsOwn project;
    CCorvaneDocImp& doc = project.doc;
    Curves curves;
    // A folder that does not load leaves loaded false and every list empty.
    if (!doc.Load(UT_String(folder)))
        return curves;
    CAnimationSetObj* set = doc.GetAnimationSet();
    AS_PegLevelObj* peg = FindPeg(set->GetSceneCount() > 0 ? set->GetSceneAt(0) : nullptr);
    if (peg) {
        AS_CommonPegLevel* common = peg->GetCommon();
        curves.loaded = true;
        curves.path = BytesOf(*common->GetPath());
        curves.rotation = BytesOf(*common->GetRotationCurve());
        for (const C3DFunctionPoint* key : common->GetPath()->GetPoints()) {
            // Flattened three values per key: x, y, z.
            curves.pathPositions.insert(curves.pathPositions.end(), {key->GetX(), key->GetY(), key->GetZ()});
            curves.pathTimes.push_back(key->GetTime());
        }
        for (const CFunctionPoint* key : common->GetRotationCurve()->GetPointList()) {
            curves.rotationFrames.push_back(key->GetX());
            curves.rotationValues.push_back(key->GetY());
        }
    }
    doc.Close();
    return curves;
}

} // namespace CurvePeg
