/*
 * Holds the outline points, segments and hole points of one triangulation call, and copies them
 * into malloc'd arrays of a triangulateio record. MergeEqualPoints renumbers points and segments
 * in place. FillTriangleIO copies the lists as they stand. Release, also run by the destructor,
 * frees the record through GR_FreeTriangulateIO and empties the lists.
 */
#include "CenterLine/GR_TriangulationData.h"

#include <cstdlib>
#include <new>

GR_TriangulationData::~GR_TriangulationData()
{
    Release();
}

void GR_TriangulationData::ClearTriangleIO()
{
    // The record returns to its default state, so a later Release does not free the arrays it
    // pointed to.
    io = triangulateio();
}

void GR_TriangulationData::Release()
{
    GR_FreeTriangulateIO(io);
    points.clear();
    segments.clear();
    holes.clear();
    pointIndex.clear();
}

void GR_TriangulationData::MergeEqualPoints()
{
    // i advances only when points[i] is new. After an erase, the next point has slid into slot i.
    size_t i = 0;
    while (i < points.size()) {
        auto hint = pointIndex.lower_bound(points[i]);
        if (hint == pointIndex.end() || GR_Point2dLess()(points[i], hint->first)) {
            pointIndex.emplace_hint(hint, points[i], int32_t(i));
            ++i;
            continue;
        }
        // Example: points (A, B, A, C) with segments (0,1), (1,2), (2,3). At i = 2, j = 0; the
        // segments become (0,1), (1,0), (0,2) and the points become (A, B, C).
        const int32_t j = hint->second;
        const int32_t gone = int32_t(i);
        size_t kept = 0;
        // Each segment is copied, renumbered and written back compacted. An end equal to gone
        // takes j, and ends above gone move down by one.
        for (auto s : segments) {
            for (int32_t* end : {&s.first, &s.second}) {
                if (*end == gone)
                    *end = j;
                else if (*end > gone)
                    --*end;
            }
            if (s.first != s.second)
                segments[kept++] = s;
        }
        segments.resize(kept);
        points.erase(points.begin() + ptrdiff_t(i));
    }
}

namespace {

template <class T> T* GR_TriangulationDataAllocate(size_t count)
{
    // At least one element is allocated, so an empty list still yields a non-null array.
    void* p = std::malloc((count ? count : 1) * sizeof(T));
    if (!p)
        throw std::bad_alloc();
    return static_cast<T*>(p);
}

} // namespace

void GR_TriangulationData::FillTriangleIO(size_t firstHole)
{
    io.numberofpoints = int(points.size());
    io.pointlist = GR_TriangulationDataAllocate<double>(points.size() * 2);
    for (size_t i = 0; i < points.size(); ++i) {
        io.pointlist[2 * i] = points[i].x;
        io.pointlist[2 * i + 1] = points[i].y;
    }
    io.numberofsegments = int(segments.size());
    io.segmentlist = GR_TriangulationDataAllocate<int>(segments.size() * 2);
    for (size_t s = 0; s < segments.size(); ++s) {
        io.segmentlist[2 * s] = segments[s].first;
        io.segmentlist[2 * s + 1] = segments[s].second;
    }
    // When no holes lie past firstHole, the record's hole fields are left as they were.
    if (holes.size() > firstHole) {
        const size_t n = holes.size() - firstHole;
        io.numberofholes = int(n);
        io.holelist = GR_TriangulationDataAllocate<double>(n * 2);
        for (size_t h = 0; h < n; ++h) {
            io.holelist[2 * h] = holes[firstHole + h].x;
            io.holelist[2 * h + 1] = holes[firstHole + h].y;
        }
    }
}
