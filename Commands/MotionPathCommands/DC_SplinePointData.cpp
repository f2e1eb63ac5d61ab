/*
 * Reads and writes the bias, tension or continuity value of a whole list of path points through a
 * `which` code. Commands use it to save every point's value as records and later put those values
 * back. Records match points by their position in the list, so the list must keep the same order
 * between collecting and applying. DC_SetAllPointValues first writes the records it is given, and
 * only then turns them into one uniform value.
 */
#include "MotionPathCommands/DC_SplinePointData.h"

#include "Curves/CCatmullPoint.h"

namespace {

float DC_SplinePointDataGet(const C3DFunctionPoint* point, int32_t which)
{
    // Only CCatmullPoint carries these values; any other point reads as 0 and is left unchanged by
    // the setter below.
    const auto* p = dynamic_cast<const CCatmullPoint*>(point);
    if (!p)
        return 0.0f;
    // The codes match DC_UpdateSplinePointCommand's kBias 1, kTension 2 and kContinuity 3; any
    // other code reads 0 and writes nothing.
    switch (which) {
    case 1: return p->GetBias();
    case 2: return p->GetTension();
    case 3: return p->GetContinuity();
    default: return 0.0f;
    }
}

void DC_SplinePointDataSet(C3DFunctionPoint* point, int32_t which, float value)
{
    auto* p = dynamic_cast<CCatmullPoint*>(point);
    if (!p)
        return;
    switch (which) {
    case 1: p->SetBias(value); break;
    case 2: p->SetTension(value); break;
    case 3: p->SetContinuity(value); break;
    default: break;
    }
}

} // namespace

void DC_CollectPointValues(const std::vector<C3DFunctionPoint*>& points, std::vector<DC_SplinePointData>& records,
                           int32_t which)
{
    records.clear();
    records.reserve(points.size());
    for (const C3DFunctionPoint* point : points) {
        DC_SplinePointData record;
        // The index is stored but never used for matching, because DC_ApplyPointValues pairs
        // records with points by position.
        record.index = point->GetIndex();
        record.value = DC_SplinePointDataGet(point, which);
        records.push_back(record);
    }
}

void DC_ApplyPointValues(const std::vector<C3DFunctionPoint*>& points, const std::vector<DC_SplinePointData>& records,
                         int32_t which)
{
    // A shorter list leaves the remaining points as they are.
    for (size_t i = 0; i < points.size() && i < records.size(); ++i)
        DC_SplinePointDataSet(points[i], which, records[i].value);
}

void DC_SetAllPointValues(const std::vector<C3DFunctionPoint*>& points, std::vector<DC_SplinePointData>& records,
                          int32_t which, float value)
{
    // Example: records {0.5, 0.2} and value 1 give the points 0.5 and 0.2, then the records become
    // {1, 1}; with empty records no point changes.
    DC_ApplyPointValues(points, records, which);
    records.clear();
    for (const C3DFunctionPoint* point : points) {
        DC_SplinePointData record;
        record.index = point->GetIndex();
        record.value = value;
        records.push_back(record);
    }
}
