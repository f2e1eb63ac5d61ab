/*
 * Implements a value curve of cubic Bézier segments. Between neighbouring keys, the first key's
 * out-handle and the next key's in-handle are the inner control points, and handle kinds follow 2i
 * for a key's in-handle and 2i + 1 for its out-handle. Evaluation inverts each segment's frame
 * polynomial by bisection. AddPoint splits a segment at the parameter the cubic solver finds.
 * MoveHandle keeps each handle between its key and the neighbour's facing handle, honouring the
 * key's G1 or C1 mode. The code treats every key as a CSplinePoint and reaches its handles without
 * null checks.
 */
#include "Curves/CSpline.h"

#include "Curves/CDiscretizedCurve.h"
#include "Curves/CSplinePoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Holds the segment's four control points: key, out-handle, in-handle, next key.
struct SplineBezier {
    double x0, y0, x1, y1, x2, y2, x3, y3;
};

// Both handles must exist, since they are read without a check.
SplineBezier SplineSegmentOf(CSplinePoint& a, CSplinePoint& b)
{
    const CUIControlPoint* out = a.GetOutHandle();
    const CUIControlPoint* in = b.GetInHandle();
    return {a.GetX(), a.GetY(), out->GetX(), out->GetY(), in->GetX(), in->GetY(), b.GetX(), b.GetY()};
}

// Roots of the segment's frame equation in the order the solver finds them.
std::vector<double> SplineFrameRoots(double a, double b, double c, double d)
{
    // Cubic case: divided by a into monic form. When r² < q³, all three roots are real and come
    // from the trigonometric formula.
    if (a != 0.0) {
        const double a1 = b / a;
        const double a2 = c / a;
        const double a3 = d / a;
        const double q = (a1 * a1 - 3.0 * a2) / 9.0;
        const double r = (2.0 * a1 * a1 * a1 - 9.0 * a1 * a2 + 27.0 * a3) / 54.0;
        if (r * r < q * q * q) {
            const double theta = std::acos(r / std::sqrt(q * q * q));
            const double m = -2.0 * std::sqrt(q);
            const double pi = std::numbers::pi;
            return {m * std::cos(theta / 3.0) - a1 / 3.0, m * std::cos((theta + 2.0 * pi) / 3.0) - a1 / 3.0,
                    m * std::cos((theta - 2.0 * pi) / 3.0) - a1 / 3.0};
        }
        // Otherwise there is one real root. big takes the sign opposite to r, and small is q /
        // big, or 0 when big is 0.
        double big = std::cbrt(std::fabs(r) + std::sqrt(r * r - q * q * q));
        if (!(r < 0.0))
            big = -big;
        const double small = big == 0.0 ? 0.0 : q / big;
        return {big + small - a1 / 3.0};
    }
    // Quadratic case: the sign inside q follows c, so the roots q / b and d / q avoid
    // cancellation. A negative discriminant gives no roots, and q = 0 gives only one.
    if (b != 0.0) {
        const double disc = c * c - 4.0 * b * d;
        if (disc < 0.0)
            return {};
        const double root = std::sqrt(disc);
        const double q = c < 0.0 ? -0.5 * (c + root) : -0.5 * (c - root);
        std::vector<double> roots{q / b};
        if (q != 0.0)
            roots.push_back(d / q);
        return roots;
    }
    // Linear case.
    if (c != 0.0)
        return {-d / c};
    return {d};
}

// The parameter of the segment at `frame`: the first root in [0, 1]; rounding
// can push every root just outside, and then the nearest one is clamped in.
double SplineSplitParameter(const SplineBezier& s, double frame)
{
    // These are the power-form coefficients of x(t) - frame, where x(t) = x0(1-t)³ + 3x1 t(1-t)² +
    // 3x2 t²(1-t) + x3 t³.
    const double a = 3.0 * (s.x1 - s.x2) + s.x3 - s.x0;
    const double b = 3.0 * (s.x0 - 2.0 * s.x1 + s.x2);
    const double c = 3.0 * (s.x1 - s.x0);
    const double d = s.x0 - frame;
    std::optional<double> nearest;
    for (double t : SplineFrameRoots(a, b, c, d)) {
        if (!std::isfinite(t))
            continue;
        if (t >= 0.0 && t <= 1.0)
            return t;
        const double clamped = std::clamp(t, 0.0, 1.0);
        // Keeps the root that lies nearest to [0, 1].
        if (!nearest || std::fabs(t - clamped) < std::fabs(*nearest - std::clamp(*nearest, 0.0, 1.0)))
            nearest = t;
    }
    if (nearest)
        return std::clamp(*nearest, 0.0, 1.0);
    // With no finite root, the linear fraction of the frame span is used. Example: x0 = 0, x3 = 30
    // and frame 10 give 1/3; a zero-width segment gives 0.5.
    return s.x3 != s.x0 ? std::clamp((frame - s.x0) / (s.x3 - s.x0), 0.0, 1.0) : 0.5;
}

struct SplineVec {
    double x, y;
};

SplineVec SplineLerp(SplineVec p, SplineVec q, double t) { return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)}; }

// A handle position at `distance` from the key along `direction`.
SplineVec SplineAlong(SplineVec key, SplineVec direction, double distance)
{
    // A zero direction leaves the point on the key.
    const double length = std::hypot(direction.x, direction.y);
    if (length == 0.0)
        return key;
    return {key.x + direction.x / length * distance, key.y + direction.y / length * distance};
}

// Slides a handle along its line through the key until its frame is in range.
SplineVec SplineIntoRange(SplineVec key, SplineVec handle, double lo, double hi)
{
    // A handle straight above or below the key cannot be slid and comes back unchanged. Example:
    // key (10, 0), handle (25, 6) and hi 20 give factor 10 / 15, so the handle lands at (20, 4).
    const double dx = handle.x - key.x;
    if (dx == 0.0)
        return handle;
    double bound = handle.x;
    if (handle.x > hi)
        bound = hi;
    else if (handle.x < lo)
        bound = lo;
    else
        return handle;
    const double factor = (bound - key.x) / dx;
    return {bound, key.y + (handle.y - key.y) * factor};
}

} // namespace

CSpline::CSpline(int32_t frame1, double value1, int32_t frame2, double value2)
{
    // Integer division: frames 0 and 10 give third 3, so the handles sit at frames 3 and 7. The
    // outer handles of the two end keys sit at (-1, -1) with kinds 0 and 3.
    const int32_t third = (frame2 - frame1) / 3;
    auto* first = new CSplinePoint(frame1, value1);
    first->SetId(0);
    first->SetInHandle(CUIControlPoint(-1.0, -1.0, 0));
    first->SetOutHandle(CUIControlPoint(frame1 + third, value1, 1));
    m_points.push_back(first);
    auto* second = new CSplinePoint(frame2, value2);
    second->SetId(1);
    second->SetInHandle(CUIControlPoint(frame2 - third, value2, 2));
    second->SetOutHandle(CUIControlPoint(-1.0, -1.0, 3));
    m_points.push_back(second);
}

CSpline& CSpline::operator=(const CSpline& other)
{
    // Copies keys and handles through CopyFrom in mode 1.
    if (this != &other)
        CopyFrom(other, 1);
    return *this;
}

// Relies on every key being a CSplinePoint.
CSplinePoint* CSpline::KeyAt(size_t position) const { return static_cast<CSplinePoint*>(m_points[position]); }

// Unlike RenumberPoints, the end keys' outer handles get kinds too: 0 for the first key's
// in-handle and 2n - 1 for the last key's out-handle.
void CSpline::RenumberAll()
{
    for (size_t k = 0; k < m_points.size(); ++k) {
        m_points[k]->SetId(static_cast<int16_t>(k));
        m_points[k]->SetInHandleId(static_cast<int16_t>(2 * k));
        m_points[k]->SetOutHandleId(static_cast<int16_t>(2 * k + 1));
    }
}

// Shapes 0 to 6 place the segment's two inner handles. 0 puts them along the straight line at
// thirds, and 1 and 2 put them level with the keys at a quarter and a half of the span. 3 jumps to
// the end value just after the start, 4 holds the start value until just before the end, and 5 and
// 6 make the handles vertical at each key. Other shapes, or a start without a next key, do
// nothing.
void CSpline::ShapeSegment(size_t start, int32_t shape, bool forceG0)
{
    if (shape < 0 || shape > 6 || start + 1 >= m_points.size())
        return;
    CSplinePoint* a = KeyAt(start);
    CSplinePoint* b = KeyAt(start + 1);
    const double x0 = a->GetX(), y0 = a->GetY(), x3 = b->GetX(), y3 = b->GetY();
    const double dx = x3 - x0, dy = y3 - y0;
    CUIControlPoint* out = a->GetOutHandle();
    CUIControlPoint* in = b->GetInHandle();
    switch (shape) {
    case 0:
        out->Set(x0 + dx / 3.0, y0 + dy / 3.0);
        in->Set(x3 - dx / 3.0, y3 - dy / 3.0);
        break;
    case 1:
        out->Set(x0 + 0.25 * dx, y0);
        in->Set(x3 - 0.25 * dx, y3);
        break;
    case 2:
        out->Set(x0 + 0.5 * dx, y0);
        in->Set(x3 - 0.5 * dx, y3);
        break;
    case 3:
        out->Set(x0, y3);
        in->Set(0.9 * x0 + 0.1 * x3, y3);
        break;
    case 4:
        out->Set(0.1 * x0 + 0.9 * x3, y0);
        in->Set(x3, y0);
        break;
    case 5:
        out->Set(x0, y0 + 0.25 * dy);
        in->Set(x3, y3 - 0.25 * dy);
        break;
    default:
        out->Set(x0, y0 + 0.5 * dy);
        in->Set(x3, y3 - 0.5 * dy);
        break;
    }
    // Shapes 3 to 6, and every single-segment call, set both keys to G0, so MoveHandle no longer
    // ties their handles together.
    if (forceG0 || shape >= 3) {
        a->SetMode(kCurveModeG0);
        b->SetMode(kCurveModeG0);
    }
}

void CSpline::ApplyShape(int32_t shape)
{
    for (size_t i = 0; i + 1 < m_points.size(); ++i)
        ShapeSegment(i, shape, false);
}

void CSpline::ApplyShapeToSegment(int16_t id, int32_t shape)
{
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (m_points[i]->GetId() != id)
            continue;
        // Picks the segment after the key, or for the last key the segment before it. Example:
        // with three keys, id 2 gives segment 1..2.
        const size_t start = i + 1 < m_points.size() ? i : (i > 0 ? i - 1 : i);
        ShapeSegment(start, shape, true);
        return;
    }
}

void CSpline::SetAllValues(double value)
{
    // The first key's in-handle and the last key's out-handle keep their values.
    const size_t n = m_points.size();
    for (size_t i = 0; i < n; ++i) {
        CSplinePoint* key = KeyAt(i);
        key->SetY(value);
        if (i > 0)
            key->GetInHandle()->SetY(value);
        if (i + 1 < n)
            key->GetOutHandle()->SetY(value);
    }
}

void CSpline::FlattenSegment(int16_t id, double value)
{
    // The last key starts no segment, so its id matches nothing here.
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        if (m_points[i]->GetId() != id)
            continue;
        CSplinePoint* a = KeyAt(i);
        CSplinePoint* b = KeyAt(i + 1);
        a->SetY(value);
        b->SetY(value);
        a->SetMode(kCurveModeG0);
        b->SetMode(kCurveModeG0);
        a->GetOutHandle()->SetY(value);
        b->GetInHandle()->SetY(value);
        return;
    }
}

CUIControlPoint* CSpline::GetHandle(int16_t kind)
{
    // Returns the first handle of that kind in key order, checking each in-handle before its
    // out-handle.
    for (CFunctionPoint* key : m_points) {
        if (key->GetInHandle() && key->GetInHandle()->GetId() == kind)
            return key->GetInHandle();
        if (key->GetOutHandle() && key->GetOutHandle()->GetId() == kind)
            return key->GetOutHandle();
    }
    return nullptr;
}

C2DPoint CSpline::MoveHandle(int16_t kind, double frame, double value)
{
    const size_t n = m_points.size();
    size_t owner = n;
    bool incoming = false;
    // Finds the key that owns the kind. An unknown kind returns (-1, -1) and changes nothing.
    for (size_t i = 0; i < n && owner == n; ++i) {
        if (KeyAt(i)->GetInHandle()->GetId() == kind) {
            owner = i;
            incoming = true;
        } else if (KeyAt(i)->GetOutHandle()->GetId() == kind) {
            owner = i;
        }
    }
    if (owner == n)
        return C2DPoint(-1.0, -1.0);

    CSplinePoint* key = KeyAt(owner);
    const SplineVec k{key->GetX(), key->GetY()};
    // Each handle's frame range: between the neighbour's facing handle and
    // the key. The handles outside the curve have no neighbour to bound them.
    const double inLo = owner > 0 ? KeyAt(owner - 1)->GetOutHandle()->GetX() : -HUGE_VAL;
    const double outHi = owner + 1 < n ? KeyAt(owner + 1)->GetInHandle()->GetX() : HUGE_VAL;
    const double movedLo = incoming ? inLo : k.x;
    const double movedHi = incoming ? k.x : outHi;
    const double oppositeLo = incoming ? k.x : inLo;
    const double oppositeHi = incoming ? outHi : k.x;
    CUIControlPoint* moved = incoming ? key->GetInHandle() : key->GetOutHandle();
    CUIControlPoint* opposite = incoming ? key->GetOutHandle() : key->GetInHandle();

    // The moved handle's frame is kept between its bounds, so the segment's control frames stay in
    // order.
    const double clampedFrame = std::max(movedLo, std::min(frame, movedHi));
    const bool inner = owner > 0 && owner + 1 < n;
    const int16_t mode = key->GetMode();

    // C1 on an inner key: the opposite handle becomes the mirror of the request, slid into its
    // range, and both handles are cut to the shorter length. Example: key (10, 0), out-handle
    // asked at (16, 4), in-range starting at 6. The mirror (4, -4) slides to (6, -2.67), about
    // 4.81 from the key, so the out-handle is pulled back to that distance too.
    if (inner && mode == kCurveModeC1) {
        SplineVec m{clampedFrame, value};
        SplineVec o = SplineIntoRange(k, {2.0 * k.x - m.x, 2.0 * k.y - m.y}, oppositeLo, oppositeHi);
        const float dm = static_cast<float>(std::hypot(m.x - k.x, m.y - k.y));
        const float dopp = static_cast<float>(std::hypot(o.x - k.x, o.y - k.y));
        const float shorter = std::min(dm, dopp);
        m = SplineAlong(k, {m.x - k.x, m.y - k.y}, shorter);
        o = SplineAlong(k, {o.x - k.x, o.y - k.y}, shorter);
        moved->Set(m.x, m.y);
        opposite->Set(o.x, o.y);
        return C2DPoint(m.x, m.y);
    }

    // The requested distance, turned toward the clamped frame.
    const float distance = static_cast<float>(std::hypot(frame - k.x, value - k.y));
    const float ux = static_cast<float>(clampedFrame - k.x);
    const float uy = static_cast<float>(value - k.y);
    const float length = std::sqrt(ux * ux + uy * uy);
    const float unitY = length > 0.0f ? uy / length : 0.0f;
    // Example: key (10, 0) with the out-handle asked at (4, 3). The frame clamps to 10, the
    // direction (0, 3) is straight up, and the handle lands at (10, 6.71), the requested distance
    // above the key.
    const SplineVec m{clampedFrame, k.y + static_cast<double>(distance * unitY)};
    moved->Set(m.x, m.y);

    // G1 on an inner key: the opposite handle keeps its own length but turns to point straight
    // away from the moved handle, then slides into its range. A handle dropped onto the key gives
    // no direction, so the opposite handle stays put.
    if (inner && mode == kCurveModeG1 && (m.x != k.x || m.y != k.y)) {
        const double keep = std::hypot(opposite->GetX() - k.x, opposite->GetY() - k.y);
        SplineVec o = SplineAlong(k, {k.x - m.x, k.y - m.y}, keep);
        o = SplineIntoRange(k, o, oppositeLo, oppositeHi);
        opposite->Set(o.x, o.y);
    }
    return C2DPoint(m.x, m.y);
}

int16_t CSpline::PickHandle(double frame, double value)
{
    for (CFunctionPoint* key : m_points) {
        for (const CUIControlPoint* handle : {key->GetInHandle(), key->GetOutHandle()}) {
            // A handle is picked when it is within 0.1 in both frame and value. The method returns
            // 0 when no handle is that near.
            if (handle && std::fabs(handle->GetX() - frame) < 0.1 && std::fabs(handle->GetY() - value) < 0.1)
                return handle->GetId();
        }
    }
    return 0;
}

void CSpline::AddPoint(double frame, double value)
{
    // A new key must lie after the first key and no later than the last. With fewer than two keys,
    // or with a key already at that frame, nothing is added.
    if (m_points.size() < 2 || frame <= m_points.front()->GetX() || frame > m_points.back()->GetX())
        return;
    if (FindPointAtFrame(frame))
        return;
    // at becomes the position of the first key after the frame.
    size_t at = 1;
    while (at < m_points.size() && !(m_points[at]->GetX() > frame))
        ++at;
    if (at == m_points.size())
        return;
    CSplinePoint* a = KeyAt(at - 1);
    CSplinePoint* b = KeyAt(at);
    const SplineBezier s = SplineSegmentOf(*a, *b);
    // The segment is split with de Casteljau at the frame's parameter: the outer handles shrink to
    // q0 and q2, and the new key gets r0 and r1. The key's value is the requested one, not the
    // curve's value at t.
    const double t = SplineSplitParameter(s, frame);
    const SplineVec p0{s.x0, s.y0}, p1{s.x1, s.y1}, p2{s.x2, s.y2}, p3{s.x3, s.y3};
    const SplineVec q0 = SplineLerp(p0, p1, t), q1 = SplineLerp(p1, p2, t), q2 = SplineLerp(p2, p3, t);
    const SplineVec r0 = SplineLerp(q0, q1, t), r1 = SplineLerp(q1, q2, t);

    auto* key = new CSplinePoint(frame, value);
    key->SetMode(kCurveModeG0);
    a->GetOutHandle()->Set(q0.x, q0.y);
    key->GetInHandle()->Set(r0.x, r0.y);
    key->GetOutHandle()->Set(r1.x, r1.y);
    b->GetInHandle()->Set(q2.x, q2.y);
    // RenumberAll brings the ids and handle kinds of every later key back in line with their
    // positions.
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), key);
    RenumberAll();
}

CFunctionBase* CSpline::Clone(int32_t mode) const
{
    auto* copy = new CSpline();
    // A mode other than 1 leaves the clone without keys.
    copy->CopyFrom(*this, mode);
    return copy;
}

void CSpline::CopyFrom(const CFunctionBase& other, int32_t mode)
{
    if (&other == this)
        return;
    DeletePoints();
    // Keys are cleared first, so any mode other than 1 leaves this curve empty.
    if (mode != 1)
        return;
    for (const CFunctionPoint* source : other.GetPointList()) {
        auto* key = new CSplinePoint();
        key->Assign(*source);
        // Handles are copied only from keys that have them. Otherwise the new key keeps the
        // handles a fresh CSplinePoint starts with.
        if (const CUIControlPoint* out = source->GetOutHandle())
            key->SetOutHandle(*out);
        if (const CUIControlPoint* in = source->GetInHandle())
            key->SetInHandle(*in);
        m_points.push_back(key);
    }
}

void CSpline::RemovePoint(int16_t id)
{
    const size_t n = m_points.size();
    // End keys are never removed, so a curve with fewer than three keys has nothing to remove.
    if (n < 3)
        return;
    for (size_t i = 1; i + 1 < n; ++i) {
        if (m_points[i]->GetId() != id)
            continue;
        delete m_points[i];
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i));
        // Each later key's id drops by one, and its handle kinds follow as 2id and 2id + 1. This
        // keeps ids equal to positions as long as they were before.
        for (size_t j = i; j < m_points.size(); ++j) {
            const int16_t newId = static_cast<int16_t>(m_points[j]->GetId() - 1);
            m_points[j]->SetId(newId);
            m_points[j]->SetInHandleId(static_cast<int16_t>(2 * newId));
            m_points[j]->SetOutHandleId(static_cast<int16_t>(2 * newId + 1));
        }
        return;
    }
}

CFunctionPoint* CSpline::GetPoint(int16_t id) const
{
    // Takes a fast path when the id equals the position, and searches linearly otherwise.
    if (id >= 0 && static_cast<size_t>(id) < m_points.size() && m_points[static_cast<size_t>(id)]->GetId() == id)
        return m_points[static_cast<size_t>(id)];
    return FindPointById(id);
}

void CSpline::Discretize(CDiscretizedCurve& polyline, double steps) const
{
    polyline.Clear();
    if (m_points.size() < 2)
        return;
    // Samples are spaced evenly in the parameter, not in frame. With whole steps, n keys give 1 +
    // (n - 1) × steps samples, so 3 keys at 35 steps give 71.
    polyline.Append(CCurvePoint(m_points.front()->GetX(), m_points.front()->GetY()));
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const SplineBezier s = SplineSegmentOf(*KeyAt(i), *KeyAt(i + 1));
        // Power-form coefficients, evaluated by Horner's rule.
        const double cx = 3.0 * (s.x1 - s.x0), bx = 3.0 * (s.x2 - s.x1) - cx, ax = s.x3 - s.x0 - cx - bx;
        const double cy = 3.0 * (s.y1 - s.y0), by = 3.0 * (s.y2 - s.y1) - cy, ay = s.y3 - s.y0 - cy - by;
        for (int32_t j = 1; j <= steps; ++j) {
            const double t = (1.0 / steps) * j;
            polyline.Append(CCurvePoint(s.x0 + (cx + (bx + ax * t) * t) * t, s.y0 + (cy + (by + ay * t) * t) * t));
        }
    }
}

double CSpline::EvaluateSegment(int32_t i, int32_t j, double frame) const
{
    // Only adjacent keys form a segment. Any other pair, or a frame outside the segment, gives 0.
    if (i < 0 || j != i + 1 || static_cast<size_t>(j) >= m_points.size())
        return 0.0;
    const SplineBezier s = SplineSegmentOf(*KeyAt(static_cast<size_t>(i)), *KeyAt(static_cast<size_t>(j)));
    // From here the segment is worked in float.
    const float f = static_cast<float>(frame);
    const float x0 = static_cast<float>(s.x0), y0 = static_cast<float>(s.y0);
    const float x1 = static_cast<float>(s.x1), y1 = static_cast<float>(s.y1);
    const float x2 = static_cast<float>(s.x2), y2 = static_cast<float>(s.y2);
    const float x3 = static_cast<float>(s.x3), y3 = static_cast<float>(s.y3);
    if (f < x0 || f > x3)
        return 0.0;
    if (f == x0)
        return y0;
    if (f == x3)
        return y3;
    const float cx = 3.0f * (x1 - x0), bx = 3.0f * (x2 - x1) - cx, ax = x3 - x0 - cx - bx;
    const float cy = 3.0f * (y1 - y0), by = 3.0f * (y2 - y1) - cy, ay = y3 - y0 - cy - by;
    auto xAt = [&](float t) { return x0 + (cx + (bx + ax * t) * t) * t; };
    auto yAt = [&](float t) { return y0 + (cy + (by + ay * t) * t) * t; };
    float lo = 0.0f, hi = 1.0f, xLo = x0, xHi = x3;
    // Seven halvings narrow the parameter to 1/128, assuming x grows with t. The value is then
    // interpolated linearly in frame between the two bracket ends.
    for (int iteration = 0; iteration < 7; ++iteration) {
        const float mid = lo + (hi - lo) * 0.5f;
        const float xMid = xAt(mid);
        if (f < xMid) {
            hi = mid;
            xHi = xMid;
        } else {
            lo = mid;
            xLo = xMid;
        }
    }
    const float yLo = yAt(lo), yHi = yAt(hi);
    if (xHi == xLo)
        return yLo;
    return yLo + (yHi - yLo) / (xHi - xLo) * (f - xLo);
}

void CSpline::AddSample(CDiscretizedCurve& polyline, double frame, double value) const
{
    // The sample is appended unchanged.
    polyline.Append(CCurvePoint(frame, value));
}

void CSpline::SetPointValue(int16_t id, double& value, double& frame)
{
    CFunctionPoint* key = FindPointById(id);
    // An unknown id changes nothing and leaves frame as passed.
    if (!key)
        return;
    const double delta = value - key->GetY();
    key->SetY(value);
    // Both handles move with the key by the same delta, keeping the segment shapes. The passed
    // frame is ignored, and frame comes back as the key's own frame.
    key->GetInHandle()->SetY(key->GetInHandle()->GetY() + delta);
    key->GetOutHandle()->SetY(key->GetOutHandle()->GetY() + delta);
    frame = key->GetX();
}

CFunctionPoint* CSpline::CreatePoint() const { return new CSplinePoint(); }

void CSpline::BuildFromFunction(const CFunctionBase& other)
{
    // Rebuilds this spline from another curve's keys. Handles go at a third of each segment, with
    // slopes sampled from the other curve half a frame inside the segment.
    DeletePoints();
    for (const CFunctionPoint* source : other.GetPointList()) {
        auto* key = new CSplinePoint();
        key->Assign(*source);
        m_points.push_back(key);
    }
    const size_t n = m_points.size();
    if (n == 0)
        return;
    // Kinds run 0, 1, 2 and on in key order, which gives 2i and 2i + 1. The end keys' outer
    // handles sit at (0, 0).
    int16_t kind = 0;
    KeyAt(0)->GetInHandle()->Set(0.0, 0.0);
    KeyAt(0)->SetInHandleId(kind++);
    for (size_t i = 1; i < n; ++i) {
        CSplinePoint* p = KeyAt(i - 1);
        CSplinePoint* k = KeyAt(i);
        const double third = (k->GetX() - p->GetX()) / 3.0;
        // The slope per frame comes from a half-frame difference. Example: p at (0, 0), the other
        // curve at 1 at frame 0.5, and the next key 30 frames on give slopeOut 2 and third 10, so
        // the out-handle lands at (10, 20).
        const double slopeOut = 2.0 * (other.Evaluate(p->GetX() + 0.5) - p->GetY());
        const double slopeIn = 2.0 * (k->GetY() - other.Evaluate(k->GetX() - 0.5));
        p->GetOutHandle()->Set(p->GetX() + third, p->GetY() + slopeOut * third);
        p->SetOutHandleId(kind++);
        k->GetInHandle()->Set(k->GetX() - third, k->GetY() - slopeIn * third);
        k->SetInHandleId(kind++);
    }
    KeyAt(n - 1)->GetOutHandle()->Set(0.0, 0.0);
    KeyAt(n - 1)->SetOutHandleId(kind);
    // Ids are set last, because Assign copied the source keys' ids.
    for (size_t i = 0; i < n; ++i)
        m_points[i]->SetId(static_cast<int16_t>(i));
}
