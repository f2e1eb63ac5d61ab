// The decomposition sweep of GR_FillTessellator: from the highest vertex to
// the lowest it keeps the open y-monotone regions of the filled area in
// left-to-right order and hands each one to the triangulation when it closes.

#include "Tessellation/GR_FillRegion.h"
#include "Tessellation/GR_FillTessellator.h"

#include <algorithm>

namespace {

// The z component of the cross product: positive when b turns counterclockwise from a, zero when
// the two are parallel.
inline double FillSweepCross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// GR_VectorAngleLess on (ux, uy) and (vx, vy): a strict order of directions
// by angle in (-pi, pi].
inline bool FillSweepAngleLess(double ux, double uy, double vx, double vy)
{
    // Directions with negative y have angles in (-pi, 0) and come before all others. Two
    // directions in the same half are ordered by the sign of their cross product.
    if (uy < 0) {
        if (vy >= 0)
            return true;
        return FillSweepCross(ux, uy, vx, vy) > 0;
    }
    if (uy > 0) {
        if (vy < 0)
            return false;
        return FillSweepCross(ux, uy, vx, vy) > 0;
    }
    // Here u lies on the x axis. With ux > 0 its angle is 0, which comes before every direction
    // with positive y. With ux < 0 its angle is pi, the largest, so it comes before nothing.
    if (vy < 0)
        return false;
    if (vy > 0)
        return ux > 0;
    return ux > 0 && vx < 0;
}

// Where v lies against a segment that runs down the sweep: > 0 right of it.
double FillSweepSide(const GR_FillSegment& s, const GR_FillVertex& v)
{
    // E.g. s from (0, 1) down to (0, 0) and v at (1, 0.5): the cross of (0, -1) and (1, -0.5) is
    // 1, so v lies right of s.
    return FillSweepCross(s.x1 - s.x0, s.y1 - s.y0, v.x - s.x0, v.y - s.y0);
}

} // namespace

void GR_FillTessellator::Tessellate()
{
    m_triangles.clear();
    m_triangles.reserve(m_vertices.size() * 2);
    const size_t n = m_vertices.size();
    // Fewer than three vertices enclose nothing. Exactly three are emitted as one triangle,
    // without resolving crossings or sweeping.
    if (n < 3)
        return;
    if (n == 3) {
        AddTriangle(0, 1, 2);
        return;
    }
    ResolveIntersections();
    Sweep();
}

void GR_FillTessellator::Sweep()
{
    const size_t count = m_vertices.size();
    // The first vertex in sweep order at each point: the sweep adds none.
    m_representatives.assign(count, -1);
    // Walks down from the top. A vertex at its predecessor's point takes the predecessor's
    // representative, so each run of equal points maps to its first vertex. The step count caps
    // the walk at one visit per vertex.
    for (int32_t v = m_orderTail, prev = -1, step = 0; v >= 0 && size_t(step) < count;
         prev = v, v = m_vertices[size_t(v)].orderDown, ++step)
        m_representatives[size_t(v)] = prev >= 0 && SamePoint(prev, v) ? m_representatives[size_t(prev)] : v;
    m_sweepCursor = m_orderTail;
    for (size_t step = 0; m_sweepCursor >= 0 && step < count; ++step) {
        const int32_t v = m_sweepCursor;
        GR_FillVertex& vv = m_vertices[size_t(v)];
        // Vertices that share a point are handled together by HandleJunction, which returns the
        // first vertex after the group.
        if (vv.coincident) {
            m_sweepCursor = HandleJunction(v);
            continue;
        }
        m_sweepCursor = vv.orderDown;
        const int32_t p = vv.ringPrev, nx = vv.ringNext;
        // A vertex that lacks a ring neighbour belongs to no closed contour and is skipped.
        if (p < 0 || nx < 0)
            continue;
        const GR_FillVertex& pv = m_vertices[size_t(p)];
        const GR_FillVertex& nv = m_vertices[size_t(nx)];
        const double dpx = pv.x - vv.x, dpy = pv.y - vv.y;
        const double dnx = nv.x - vv.x, dny = nv.y - vv.y;
        // Below means later in sweep order: lower y, or equal y and greater x.
        const bool pBelow = dpy < 0 || (dpy == 0 && dpx > 0);
        const bool nBelow = dny < 0 || (dny == 0 && dnx > 0);
        const bool sameNeighbour = dpx == dnx && dpy == dny;
        // With one neighbour above and one below, v is a regular vertex and gets its upper
        // neighbour first, then its lower one.
        if (!pBelow && nBelow) {
            HandleRegular(v, p, nx);
        } else if (pBelow && !nBelow) {
            HandleRegular(v, nx, p);
        } else if (!pBelow) {
            if (sameNeighbour)
                HandleSpikeEnd(v);
            else
                HandleEnd(v, 2);
        } else if (sameNeighbour) {
            // With both neighbours below at one point, the spike's top tip is cut out of the ring
            // by joining p straight to nx.
            m_vertices[size_t(p)].ringNext = nx;
            m_vertices[size_t(nx)].ringPrev = p;
        } else if (FillSweepCross(dpx, dpy, dnx, dny) > 0) {
            HandleStart(v, p, nx, -1);
        } else {
            HandleStart(v, nx, p, +1);
        }
    }
    // Regions still waiting or open when the sweep ends go back to the pool. Recycle skips a
    // region that is already pooled.
    for (auto& entry : m_waitingRight)
        Recycle(entry.second);
    m_waitingRight.clear();
    for (GR_FillRegion* r : m_openRegions) {
        r->m_open = false;
        Recycle(r);
    }
    m_openRegions.clear();
    m_representatives.clear();
}

// Regions -----------------------------------------------------------------

GR_FillRegion* GR_FillTessellator::NewRegion()
{
    // Reuses a pooled region or allocates a new one, which is recorded in m_allRegions for the
    // destructor to delete. Key, anchor and edges keep their old values until the caller sets
    // them.
    GR_FillRegion* r;
    if (!m_regionPool.empty()) {
        r = m_regionPool.back();
        m_regionPool.pop_back();
    } else {
        r = new GR_FillRegion(this);
        m_allRegions.push_back(r);
    }
    r->m_pooled = false;
    r->m_open = false;
    r->m_waiting = 0;
    r->m_winding = 0;
    r->m_chain.clear();
    return r;
}

void GR_FillTessellator::Recycle(GR_FillRegion* r)
{
    // A null region, or one already pooled, is ignored, so the pool never holds a region twice.
    if (!r || r->m_pooled)
        return;
    r->m_chain.clear();
    r->m_pooled = true;
    m_regionPool.push_back(r);
}

// The open regions are in order of their keys, which are distinct and kept
// up to date by InsertRegion: an open region is found at its key. Most
// regions removed were never open: their flag saves the search.
void GR_FillTessellator::RemoveOpen(GR_FillRegion* r)
{
    if (!r->m_open)
        return;
    r->m_open = false;
    const auto it = std::lower_bound(m_openRegions.begin(), m_openRegions.end(), r->m_key,
                                     [](const GR_FillRegion* o, int32_t key) { return o->m_key < key; });
    if (it != m_openRegions.end() && *it == r)
        m_openRegions.erase(it);
}

void GR_FillTessellator::RemoveWaiting(GR_FillRegion* r)
{
    // Erases every entry naming r. remove_if keeps the remaining entries sorted by vertex.
    m_waitingRight.erase(std::remove_if(m_waitingRight.begin(), m_waitingRight.end(),
                                        [r](const WaitingEntry& e) { return e.second == r; }),
                         m_waitingRight.end());
}

// The regions after key k move up one key, as keys kept from before still
// name the regions up to k.
void GR_FillTessellator::InsertRegion(GR_FillRegion* r, int32_t k)
{
    // Taken out first so that an open region is never listed twice.
    RemoveOpen(r);
    // E.g. keys 0, 1, 2 and k = 0: the regions keyed 1 and 2 become 2 and 3, and r takes key 1
    // between them. With k = -1, r goes first with key 0.
    const auto at = std::upper_bound(m_openRegions.begin(), m_openRegions.end(), k,
                                     [](int32_t key, const GR_FillRegion* o) { return key < o->m_key; });
    for (auto it = at; it != m_openRegions.end(); ++it)
        ++(*it)->m_key;
    r->m_key = k + 1;
    r->m_open = true;
    m_openRegions.insert(at, r);
}

void GR_FillTessellator::SetWaiting(GR_FillRegion* r, int32_t v)
{
    // The waiting list is sorted by vertex and holds one region per vertex. A different region
    // already waiting at v is pooled and replaced.
    r->m_anchor = v;
    r->m_waiting = 1;
    RemoveOpen(r);
    RemoveWaiting(r);
    const auto it = std::lower_bound(m_waitingRight.begin(), m_waitingRight.end(), v,
                                     [](const WaitingEntry& e, int32_t key) { return e.first < key; });
    if (it != m_waitingRight.end() && it->first == v) {
        if (it->second && it->second != r)
            Recycle(it->second); // no longer reachable by the sweep
        it->second = r;
    } else {
        m_waitingRight.insert(it, WaitingEntry(v, r));
    }
}

GR_FillRegion* GR_FillTessellator::WaitingAt(int32_t m) const
{
    const auto it = std::lower_bound(m_waitingRight.begin(), m_waitingRight.end(), m,
                                     [](const WaitingEntry& e, int32_t key) { return e.first < key; });
    return it == m_waitingRight.end() || it->first != m ? nullptr : it->second;
}

// The last region whose left edge has v on its right and whose right edge
// (its partner's, when it waits) does not: found from the end of that run
// backwards, so most regions are tested on one side only.
GR_FillRegion* GR_FillTessellator::FindRegionLeftOf(int32_t v, int32_t& key, size_t* place) const
{
    const GR_FillVertex& vv = m_vertices[size_t(v)];
    size_t end = 0;
    // Counts the leading regions that have v strictly right of their left edge; the list runs from
    // left to right.
    while (end < m_openRegions.size() && FillSweepSide(m_openRegions[end]->m_leftEdge, vv) > 0)
        ++end;
    // key names the last of these regions, or -1 if there are none. It is set even when no region
    // is returned, and callers insert after it.
    key = end > 0 ? m_openRegions[end - 1]->m_key : -1;
    if (place)
        *place = end > 0 ? end - 1 : 0;
    for (size_t i = end; i-- > 0;) {
        GR_FillRegion* r = m_openRegions[i];
        const GR_FillSegment* right = &r->m_rightEdge;
        // A waiting region is bounded on the right by the region waiting at its anchor. A waiting
        // region with no such partner is passed over.
        if (r->m_waiting) {
            const GR_FillRegion* partner = WaitingAt(r->m_anchor);
            if (!partner)
                continue;
            right = &partner->m_rightEdge;
        }
        if (FillSweepSide(*right, vv) <= 0)
            return r;
    }
    return nullptr;
}

GR_FillRegion* GR_FillTessellator::FindRegionByLeftEdge(const GR_FillSegment& s) const
{
    for (GR_FillRegion* r : m_openRegions)
        if (r->m_leftEdge.SameEdge(s))
            return r;
    for (const auto& entry : m_waitingRight)
        if (entry.second->m_leftEdge.SameEdge(s))
            return entry.second;
    return nullptr;
}

// The edges met at a junction bound the regions next to it, if any: the
// search starts there and wraps around.
bool GR_FillTessellator::BoundsRegion(const GR_FillSegment& s) const
{
    const size_t count = m_openRegions.size();
    // E.g. five regions and start 3 give indices 3, 4, 0, 1, 2. With no region open the loop does
    // not run.
    const size_t start = std::min(m_junctionPlace, count);
    for (size_t i = 0; i < count; ++i) {
        const GR_FillRegion* r = m_openRegions[start + i < count ? start + i : start + i - count];
        if (r->m_rightEdge.SameEdge(s) || r->m_leftEdge.SameEdge(s))
            return true;
    }
    for (const auto& entry : m_waitingRight)
        if (entry.second->m_rightEdge.SameEdge(s) || entry.second->m_leftEdge.SameEdge(s))
            return true;
    return false;
}

GR_FillRegion* GR_FillTessellator::FindRegionByRightEdge(const GR_FillSegment& s) const
{
    for (GR_FillRegion* r : m_openRegions)
        if (r->m_rightEdge.SameEdge(s))
            return r;
    for (const auto& entry : m_waitingRight)
        if (entry.second->m_rightEdge.SameEdge(s))
            return entry.second;
    return nullptr;
}

GR_FillRegion* GR_FillTessellator::FindByChainFront(int32_t v) const
{
    // The chain's front is the lower end of a region's left boundary, and its back is the lower
    // end of the right boundary.
    for (GR_FillRegion* r : m_openRegions)
        if (!r->m_chain.empty() && r->m_chain.front() == v)
            return r;
    for (const auto& entry : m_waitingRight)
        if (!entry.second->m_chain.empty() && entry.second->m_chain.front() == v)
            return entry.second;
    return nullptr;
}

GR_FillRegion* GR_FillTessellator::FindByChainBack(int32_t v) const
{
    for (GR_FillRegion* r : m_openRegions)
        if (!r->m_chain.empty() && r->m_chain.back() == v)
            return r;
    for (const auto& entry : m_waitingRight)
        if (!entry.second->m_chain.empty() && entry.second->m_chain.back() == v)
            return entry.second;
    return nullptr;
}

GR_FillSegment GR_FillTessellator::EdgeBetween(int32_t upper, int32_t lower) const
{
    GR_FillSegment s;
    s.x0 = m_vertices[size_t(upper)].x;
    s.y0 = m_vertices[size_t(upper)].y;
    s.x1 = m_vertices[size_t(lower)].x;
    s.y1 = m_vertices[size_t(lower)].y;
    return s;
}

GR_FillRegion* GR_FillTessellator::SplitRegion(GR_FillRegion* r, int32_t v)
{
    // A region waiting for a merge is not cut. v ends its right boundary and its partner's left
    // one, and the partner returns to the open list just after it. The partner is returned.
    if (r->m_waiting) {
        GR_FillRegion* right = WaitingAt(r->m_anchor);
        if (right) {
            r->PushRight(v);
            RemoveWaiting(right);
            right->PushLeft(v);
            InsertRegion(right, r->m_key);
            return right;
        }
        // A merge whose right region is gone: split as an ordinary region.
        r->m_waiting = 0;
    }
    // Otherwise a new region takes r's right side, cut off by a diagonal from the anchor to v. The
    // caller sets the new region's winding and inserts it.
    GR_FillRegion* r2 = NewRegion();
    r2->m_rightEdge = r->m_rightEdge;
    int32_t anchor = r->m_anchor;
    // E.g. chain a b c d e with anchor c: r2 gets v c d e and r keeps a b c v. An anchor missing
    // from the chain is replaced by the chain's back.
    auto k = std::find(r->m_chain.begin(), r->m_chain.end(), anchor);
    if (k == r->m_chain.end()) {
        k = r->m_chain.end() - 1;
        anchor = *k;
    }
    const GR_FillSegment diagonal = EdgeBetween(anchor, v);
    r->m_rightEdge = diagonal;
    r2->m_leftEdge = diagonal;
    r2->m_chain.assign(k, r->m_chain.end());
    r->m_chain.erase(k + 1, r->m_chain.end());
    r->m_chain.push_back(v);
    r2->m_chain.push_front(v);
    return r2;
}

void GR_FillTessellator::EmitRegion(GR_FillRegion* r)
{
    // Only regions with a nonzero winding are filled, and a chain of fewer than three vertices has
    // no area.
    if (r->m_winding != 0 && r->m_chain.size() >= 3) {
        size_t n = r->m_chain.size();
        // A chain that closes back at its first point counts that point once.
        if (SamePoint(r->m_chain.back(), r->m_chain.front()))
            --n;
        // Most regions of crossing contours are triangles: no chains to build.
        if (n == 3)
            AddTriangle(r->m_chain[2], r->m_chain[1], r->m_chain[0]);
        else
            TriangulateChain(r->m_chain, n);
    }
    RemoveOpen(r);
    RemoveWaiting(r);
    Recycle(r);
}

// Triangulates the first n vertices of a closed region's chain.
void GR_FillTessellator::TriangulateChain(const std::deque<int32_t>& chain, size_t n)
{
    m_polygon.clear();
    m_topPosition = 0;
    m_bottomPosition = 0;
    // Copies the chain in reverse and tracks the highest vertex (smaller x on ties) and the lowest
    // (greater x on ties), the same order the sweep uses.
    for (size_t i = n; i-- > 0;) {
        const int32_t idx = chain[i];
        const int32_t pos = int32_t(m_polygon.size());
        m_polygon.push_back(idx);
        const GR_FillVertex& p = m_vertices[size_t(idx)];
        const GR_FillVertex& top = m_vertices[size_t(m_polygon[size_t(m_topPosition)])];
        const GR_FillVertex& bottom = m_vertices[size_t(m_polygon[size_t(m_bottomPosition)])];
        if (p.y > top.y || (p.y == top.y && p.x < top.x))
            m_topPosition = pos;
        if (p.y < bottom.y || (p.y == bottom.y && p.x > bottom.x))
            m_bottomPosition = pos;
    }
    TriangulateMonotone();
}

// Vertex events ---------------------------------------------------------

void GR_FillTessellator::HandleStart(int32_t v, int32_t left, int32_t right, int32_t direction)
{
    m_vertices[size_t(v)].eventKind = GR_FillVertex::kStart;
    int32_t key = -1;
    // A start inside an open region splits it: r0 goes on down to left and r2 down to right, both
    // anchored at v.
    GR_FillRegion* r0 = FindRegionLeftOf(v, key);
    int32_t w = 0;
    if (r0) {
        GR_FillRegion* r2 = SplitRegion(r0, v);
        r2->m_winding = r0->m_winding;
        w = r0->m_winding;
        r0->m_anchor = v;
        r0->m_waiting = 0;
        r0->PushRight(left);
        r2->m_waiting = 0;
        r2->m_anchor = v;
        r2->PushLeft(right);
        InsertRegion(r2, key);
    }
    // The region between the two new edges gets the outer winding plus the direction, and no
    // region is made when that sum is zero. E.g. w 1 and direction -1 leave an unfilled gap
    // between r0 and r2. Because it is inserted at the same key, the new region lands between
    // them.
    if (w + direction != 0) {
        GR_FillRegion* n = NewRegion();
        n->m_winding = w + direction;
        n->Init(left, v, right);
        InsertRegion(n, key);
    }
}

void GR_FillTessellator::HandleRegular(int32_t v, int32_t upper, int32_t lower)
{
    (void)upper;
    m_vertices[size_t(v)].eventKind = GR_FillVertex::kRegular;
    // v ends some region's left boundary, so that boundary goes on to lower.
    if (GR_FillRegion* r = FindByChainFront(v)) {
        if (!r->m_waiting) {
            r->PushLeft(lower);
            r->m_anchor = v;
        } else if (GR_FillRegion* p = WaitingAt(r->m_anchor)) {
            const int32_t k = r->m_key;
            EmitRegion(r);
            RemoveWaiting(p);
            p->PushLeft(v);
            p->PushLeft(lower);
            p->m_waiting = 0;
            p->m_anchor = v;
            InsertRegion(p, k);
        }
    }
    // v may also end a region's right boundary, which is checked separately.
    GR_FillRegion* r = FindByChainBack(v);
    if (!r)
        return;
    if (!r->m_waiting) {
        r->PushRight(lower);
        r->m_anchor = v;
        return;
    }
    // A waiting region is emitted, and the region whose right boundary ends at its anchor
    // continues through v to lower.
    const int32_t m = r->m_anchor;
    EmitRegion(r);
    if (GR_FillRegion* q = FindByChainBack(m)) {
        q->PushRight(v);
        q->PushRight(lower);
        q->m_anchor = v;
        q->m_waiting = 0;
    }
}

void GR_FillTessellator::HandleEnd(int32_t v, int passes)
{
    m_vertices[size_t(v)].eventKind = passes == 1 ? GR_FillVertex::kSpikeEnd : GR_FillVertex::kEnd;
    // Each pass handles the region whose left boundary ends at v. If it is not waiting, it starts
    // waiting at v. If it is already waiting, it is emitted and its partner waits at v in its
    // place. A region whose chain closes at v is emitted and the next pass runs; otherwise the
    // passes stop.
    for (int pass = 0; pass < passes; ++pass) {
        GR_FillRegion* r = FindByChainFront(v);
        if (!r)
            continue;
        if (!r->m_waiting) {
            SetWaiting(r, v);
        } else if (GR_FillRegion* p = WaitingAt(r->m_anchor)) {
            EmitRegion(r);
            RemoveWaiting(p);
            p->PushLeft(v);
            SetWaiting(p, v);
            r = p;
        }
        if (!SamePoint(r->m_chain.back(), r->m_chain.front()))
            break;
        EmitRegion(r);
    }
    CloseBelow(v);
}

// After regions ended at v: the region around v now waits for the one that
// was set waiting at v, to be joined with it by the next vertex below.
void GR_FillTessellator::CloseBelow(int32_t v)
{
    // Without a region waiting at v nothing below v is to be joined: v is the
    // tip of a spike or a lone point inside the region around it, which
    // stays as it is.
    if (!WaitingAt(v))
        return;
    int32_t key = -1;
    GR_FillRegion* l = FindRegionLeftOf(v, key);
    if (!l)
        return;
    // A merge already pending in l now closes: l's right boundary and its partner's left boundary
    // both reach v, and the partner is emitted.
    if (l->m_waiting) {
        const int32_t m = l->m_anchor;
        l->PushRight(v);
        if (GR_FillRegion* p = WaitingAt(m)) {
            p->PushLeft(v);
            EmitRegion(p);
        }
    }
    // l stays open but now waits at v. Its partner is the region in the waiting list at v.
    l->m_waiting = 1;
    l->m_anchor = v;
}

void GR_FillTessellator::AddFanEdge(std::vector<GR_FillFanEdge>& fan, int32_t g, int32_t other, int32_t multiplicity)
{
    const GR_FillVertex& gv = m_vertices[size_t(g)];
    const GR_FillVertex& ov = m_vertices[size_t(other)];
    // An edge to a point already in the fan only adds its multiplicity. E.g. two contours running
    // opposite ways along one edge add +1 and -1, which cancel.
    for (GR_FillFanEdge& e : fan) {
        if (e.otherX == ov.x && e.otherY == ov.y) {
            e.multiplicity += multiplicity;
            return;
        }
    }
    GR_FillFanEdge e;
    e.dx = ov.x - gv.x;
    e.dy = ov.y - gv.y;
    e.vertex = g;
    e.other = other;
    e.otherX = ov.x;
    e.otherY = ov.y;
    e.multiplicity = multiplicity;
    // An edge of no length has no direction and is dropped.
    if (e.dx == 0.0 && e.dy == 0.0)
        return;
    // An upward edge is kept only if some region has it, running down into g, as a boundary.
    if (!e.GoesDown()) {
        GR_FillSegment s;
        s.x0 = ov.x;
        s.y0 = ov.y;
        s.x1 = gv.x;
        s.y1 = gv.y;
        if (!BoundsRegion(s))
            return;
    }
    // Clockwise from the direction (-1, 0).
    auto at = fan.begin();
    while (at != fan.end() && FillSweepAngleLess(e.dx, e.dy, at->dx, at->dy))
        ++at;
    if (at != fan.end() && !FillSweepAngleLess(at->dx, at->dy, e.dx, e.dy)) {
        at->multiplicity += multiplicity; // same direction, other length
        return;
    }
    fan.insert(at, e);
}

int32_t GR_FillTessellator::HandleJunction(int32_t v)
{
    const GR_FillVertex& vv = m_vertices[size_t(v)];
    const double vx = vv.x, vy = vv.y;
    std::vector<int32_t>& group = m_junctionGroup;
    group.clear();
    int32_t next = v;
    // Gathers the vertices at v's point, which are adjacent in sweep order, and marks them
    // regular.
    while (next >= 0 && m_vertices[size_t(next)].x == vx && m_vertices[size_t(next)].y == vy) {
        group.push_back(next);
        m_vertices[size_t(next)].eventKind = GR_FillVertex::kRegular;
        next = m_vertices[size_t(next)].orderDown;
    }
    int32_t key = -1;
    // Also records the region's place for BoundsRegion. w is the winding left of v, or 0 outside
    // every region.
    const GR_FillRegion* around = FindRegionLeftOf(v, key, &m_junctionPlace);
    int32_t w = around ? around->m_winding : 0;

    std::vector<GR_FillFanEdge>& fan = m_fan;
    fan.clear();
    for (int32_t g : group) {
        const int32_t p = m_vertices[size_t(g)].ringPrev, n = m_vertices[size_t(g)].ringNext;
        if (p < 0 || n < 0)
            continue;
        // When both neighbours are at one point, g is a spike tip through the junction and is cut
        // from its ring.
        if (SamePoint(p, n)) {
            m_vertices[size_t(p)].ringNext = n;
            m_vertices[size_t(n)].ringPrev = p;
            continue;
        }
        // The edge to the ring next counts -1 and the edge from the ring prev counts +1.
        AddFanEdge(fan, g, n, -1);
        AddFanEdge(fan, g, p, +1);
    }
    // Edges that the contours run along as often in both directions (a spike
    // and its way back) bound nothing: crossing them leaves the winding as it
    // is, and a sector that they cut would be handled as two.
    fan.erase(std::remove_if(fan.begin(), fan.end(), [](const GR_FillFanEdge& e) { return e.multiplicity == 0; }),
              fan.end());
    if (fan.empty())
        return next;
    // With a single edge, an upward one makes v a spike end and a downward one is left alone.
    if (fan.size() == 1) {
        if (!fan.front().GoesDown())
            HandleSpikeEnd(v);
        return next;
    }
    // The fan runs clockwise from (-1, 0), so the last edge and the first bound the sector left of
    // v, whose winding is w. Each later sector adds the multiplicity of the edge that opens it.
    GR_FillFanEdge pe = fan.back();
    bool first = true;
    for (const GR_FillFanEdge& e : fan) {
        HandleSector(pe, e, first, w);
        w += e.multiplicity;
        pe = e;
        first = false;
    }
    return next;
}

void GR_FillTessellator::HandleSector(const GR_FillFanEdge& pe, const GR_FillFanEdge& e, bool first, int32_t w)
{
    // Regions name vertices by their representative, so the whole junction is worked on as its
    // first vertex.
    const int32_t v = Representative(e.vertex);
    // The edges of the fan to and from v, from the points it keeps.
    const GR_FillVertex& vv = m_vertices[size_t(v)];
    // Runs from upper to lower, the direction in which regions store their edges.
    const auto toV = [&](const GR_FillFanEdge& f) {
        GR_FillSegment s;
        s.x0 = f.otherX;
        s.y0 = f.otherY;
        s.x1 = vv.x;
        s.y1 = vv.y;
        return s;
    };
    const bool peDown = pe.GoesDown(), eDown = e.GoesDown();
    // The sector lies above v. The region whose left boundary is pe ends here: it is emitted if
    // its chain closes, and otherwise waits at v.
    if (!peDown && !eDown) {
        GR_FillRegion* r = FindRegionByLeftEdge(toV(pe));
        if (r) {
            if (r->m_waiting) {
                if (GR_FillRegion* p = WaitingAt(r->m_anchor)) {
                    const int32_t k = r->m_key;
                    EmitRegion(r);
                    RemoveWaiting(p);
                    p->PushLeft(v);
                    p->m_anchor = v;
                    p->m_waiting = 1;
                    InsertRegion(p, k);
                    r = p;
                }
            }
            if (SamePoint(r->m_chain.back(), r->m_chain.front()))
                EmitRegion(r);
            else
                SetWaiting(r, v);
        }
        // Runs only for the first sector, so at most once per junction.
        if (first)
            CloseBelow(v);
        return;
    }
    // The region whose left boundary is pe continues that boundary down along e.
    if (!peDown && eDown) {
        GR_FillRegion* r = FindRegionByLeftEdge(toV(pe));
        if (!r)
            return;
        if (!r->m_waiting) {
            r->PushLeft(e.other);
            r->m_anchor = v;
            return;
        }
        // The key is taken before EmitRegion removes r, so the partner can take r's place.
        const int32_t k = r->m_key;
        GR_FillRegion* p = WaitingAt(r->m_anchor);
        EmitRegion(r);
        if (p) {
            RemoveWaiting(p);
            p->PushLeft(v);
            p->m_anchor = v;
            p->m_waiting = 0;
            InsertRegion(p, k);
            p->PushLeft(e.other);
        }
        return;
    }
    // The region whose right boundary is e continues that boundary down along pe.
    if (peDown && !eDown) {
        GR_FillRegion* l = FindRegionByRightEdge(toV(e));
        if (!l)
            return;
        if (!l->m_waiting) {
            l->m_anchor = v;
            l->PushRight(pe.other);
            return;
        }
        const int32_t m = l->m_anchor;
        EmitRegion(l);
        if (GR_FillRegion* q = FindByChainBack(m)) {
            q->PushRight(v);
            q->m_anchor = v;
            q->m_waiting = 0;
            q->PushRight(pe.other);
        }
        return;
    }
    // Both edges go down. E.g. pe (1, -1) and e (-1, -1) give c = 2, so the sector below v between
    // them starts a new region, with its left boundary toward e.other and its right toward
    // pe.other.
    const double c = e.dx * pe.dy - e.dy * pe.dx;
    if (c > 0) {
        if (w == 0)
            return;
        GR_FillRegion* n = NewRegion();
        n->m_winding = w;
        n->Init(e.other, v, pe.other);
        int32_t key = -1;
        GR_FillSegment fromV;
        fromV.x0 = vv.x;
        fromV.y0 = vv.y;
        fromV.x1 = e.otherX;
        fromV.y1 = e.otherY;
        // The new region goes just right of the region whose right boundary leaves v along e, or
        // else after the region left of v.
        if (const GR_FillRegion* left = FindRegionByRightEdge(fromV))
            key = left->m_key;
        else
            FindRegionLeftOf(v, key);
        InsertRegion(n, key);
        return;
    }
    // Otherwise the sector reaches above v into an open region, which is split at v. If an earlier
    // sector already anchored that region at v, its right boundary simply goes on along e instead.
    int32_t key = -1;
    GR_FillRegion* l = FindRegionLeftOf(v, key);
    if (!l)
        return;
    if (l->m_anchor == v) {
        l->m_waiting = 0;
        l->PushRight(e.other);
        return;
    }
    GR_FillRegion* r2 = SplitRegion(l, v);
    r2->m_winding = l->m_winding;
    l->m_anchor = v;
    l->m_waiting = 0;
    l->PushRight(pe.other);
    r2->m_anchor = v;
    r2->m_waiting = 0;
    r2->PushLeft(e.other);
    InsertRegion(r2, key);
}
