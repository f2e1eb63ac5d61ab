/*
 * Turns the ordered hits of a close-gap line into a plan of bridges. The hits are split into
 * groups wherever DT_IsDifferentGapHit sees a new place, and each pair of consecutive groups is
 * linked by its closest pair of hits. Each end of a link appends its position to its stroke's cut
 * list and keeps the index it got there. Lists of strokes with identical geometry are then merged
 * into the first such stroke in the map's order, and the link ends are rewritten to name their
 * entries in the merged list.
 */
#include "Tools/DT_GapBridgePlan.h"

#include <cmath>
#include <limits>

namespace {

bool DT_GapBridgePlanIsClosed(const GR_BezierPath2d& path)
{
    if (path.anchors.empty())
        return false;
    const UT_Point2f& first = path.points[path.anchors.front()];
    const UT_Point2f& last = path.points[path.anchors.back()];
    // Exact float comparison: the path is closed only when its last anchor lies on the very point
    // of its first.
    return first.x == last.x && first.y == last.y;
}

double DT_GapBridgePlanDistance2(const DT_CloseGapHit& a, const DT_CloseGapHit& b)
{
    const GR_Point2d pa = a.stroke->GetPath().PointAt(a.position);
    const GR_Point2d pb = b.stroke->GetPath().PointAt(b.position);
    const double dx = pa.x - pb.x;
    const double dy = pa.y - pb.y;
    // The squared distance is enough for comparing pairs, so no square root is taken.
    return dx * dx + dy * dy;
}

void DT_GapBridgePlanGroup(const std::vector<DT_CloseGapHit>& hits, DT_GapBridgePlan& plan)
{
    for (size_t i = 0; i < hits.size(); ++i) {
        // A group starts at the first hit and at each hit that differs from the one before it;
        // hits at 2.3 and 3.1 on stroke s, then one on stroke t, give groups {2.3, 3.1} and {t}.
        if (i == 0 || DT_IsDifferentGapHit(hits[i - 1], hits[i]))
            plan.groups.emplace_back();
        plan.groups.back().push_back(hits[i]);
    }
}

// The closest pair of two consecutive groups. The search over the first
// group's hits stops at the first one that comes no closer.
std::pair<DT_CloseGapHit, DT_CloseGapHit> DT_GapBridgePlanClosest(const std::vector<DT_CloseGapHit>& g,
                                                                  const std::vector<DT_CloseGapHit>& h)
{
    std::pair<DT_CloseGapHit, DT_CloseGapHit> link{g.front(), h.front()};
    // Starting at the largest double makes the first pair checked always become the link.
    double best = std::numeric_limits<double>::max();
    for (const DT_CloseGapHit& a : g) {
        bool lowered = false;
        for (const DT_CloseGapHit& b : h) {
            const double d = DT_GapBridgePlanDistance2(a, b);
            if (d < best) {
                best = d;
                link = {a, b};
                lowered = true;
            }
        }
        if (!lowered)
            break;
    }
    return link;
}

DT_GapBridgePlan::End DT_GapBridgePlanAppend(DT_GapBridgePlan::CutLists& cuts, const DT_CloseGapHit& hit)
{
    std::vector<double>& list = cuts[hit.stroke];
    list.push_back(hit.position);
    // The End names the index the position took, e.g. a stroke's third cut is entry 2.
    return DT_GapBridgePlan::End{hit.stroke, list.size() - 1};
}

// A later stroke of the same geometry as an earlier one hands its list to
// it; the ends that named its entries follow them.
void DT_GapBridgePlanMergeIdentical(DT_GapBridgePlan& plan)
{
    struct Moved {
        GR_VectorStroke* into;
        size_t offset;
    };
    std::map<GR_VectorStroke*, Moved> moved;
    for (auto it = plan.cuts.begin(); it != plan.cuts.end();) {
        auto earlier = plan.cuts.begin();
        // Only strokes earlier in the map's order are compared, so each stroke merges into the
        // first one of its geometry still present.
        for (; earlier != it; ++earlier) {
            if (DT_SameStrokeGeometry(earlier->first->GetPath(), it->first->GetPath()))
                break;
        }
        if (earlier == it) {
            ++it;
            continue;
        }
        std::vector<double>& target = earlier->second;
        // The offset is the target's size before appending: if the earlier list holds 2 cuts, the
        // moved stroke's entry 0 becomes entry 2.
        moved[it->first] = Moved{earlier->first, target.size()};
        target.insert(target.end(), it->second.begin(), it->second.end());
        // erase returns the next element, so the iterator is not advanced again here.
        it = plan.cuts.erase(it);
    }
    for (DT_GapBridgePlan::Link& link : plan.links) {
        for (DT_GapBridgePlan::End* end : {&link.a, &link.b}) {
            auto found = moved.find(end->stroke);
            if (found != moved.end())
                *end = DT_GapBridgePlan::End{found->second.into, found->second.offset + end->entry};
        }
    }
}

} // namespace

bool DT_SameStrokeGeometry(const GR_BezierPath2d& a, const GR_BezierPath2d& b)
{
    if (a.points.size() != b.points.size() || a.anchors != b.anchors)
        return false;
    for (size_t i = 0; i < a.points.size(); ++i) {
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y)
            return false;
    }
    return true;
}

bool DT_IsDifferentGapHit(const DT_CloseGapHit& a, const DT_CloseGapHit& b)
{
    if (a.stroke != b.stroke)
        return true;
    const double d = std::fabs(a.position - b.position);
    // Less than 1.0 apart on one stroke is one place, e.g. positions 2.3 and 3.1.
    if (d < 1.0)
        return false;
    const GR_BezierPath2d& path = a.stroke->GetPath();
    if (DT_GapBridgePlanIsClosed(path)) {
        // With 5 anchors n is 4: hits at 0.2 and 3.5 are 3.3 apart, more than n - 1 = 3, so they
        // lie on either side of the closing point and count as one place; hits at 1.0 and 3.5 do
        // not.
        const double n = double(path.AnchorCount() - 1);
        return !(d > n - 1.0);
    }
    // On an open path, hits 1.0 or more apart are always different places.
    return true;
}

void DT_PlanGapBridges(const std::vector<DT_CloseGapHit>& hits, DT_GapBridgePlan& plan)
{
    // The plan is reset first, so fewer than two hits leaves it empty.
    plan = DT_GapBridgePlan();
    if (hits.size() < 2)
        return;
    DT_GapBridgePlanGroup(hits, plan);
    // n groups give n - 1 links; a single group gives none.
    for (size_t i = 0; i + 1 < plan.groups.size(); ++i) {
        const auto pair = DT_GapBridgePlanClosest(plan.groups[i], plan.groups[i + 1]);
        DT_GapBridgePlan::Link link;
        link.a = DT_GapBridgePlanAppend(plan.cuts, pair.first);
        link.b = DT_GapBridgePlanAppend(plan.cuts, pair.second);
        plan.links.push_back(link);
    }
    DT_GapBridgePlanMergeIdentical(plan);
}
