/*
 * Builds a peg's smooth motion path and times travel along it. Sample lays a fixed count of points
 * along each cubic segment built by SegmentPoint. TimeSamples then splits the keys into stretches
 * that end at keys locked in time, and TimeStretch gives each sample a frame from its share of the
 * stretch's arc length mapped through the velocity curve, recording a position for each whole
 * frame crossed. Edits only mark the path dirty; Discretize does the work on demand, and its
 * default-count pass writes times back into the keys that are not locked in time.
 */
#include "Curves/CCatmullCurve.h"

#include "Archive/DB_Archive.h"
#include "Curves/CCatmullPoint.h"
#include "Curves/CDiscretizedCurve.h"
#include "Curves/CFunctionBase.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCatmullDefaultSteps = 40.0;
constexpr double kCatmullMaxStoredSteps = 1000.0;
// Samples a stored path may ask for: far beyond any path drawn by hand, far
// below what would exhaust memory.
constexpr double kCatmullMaxStoredSamples = 4194304.0;

struct CatmullVec {
    double x, y, z;
};

// Coordinate differences are taken in single precision.
CatmullVec CatmullDiff(const C3DPoint& a, const C3DPoint& b)
{
    // Each difference is rounded to float and then widened back, so the tangents and the chord
    // carry single-precision error.
    return {static_cast<float>(a.GetX() - b.GetX()), static_cast<float>(a.GetY() - b.GetY()),
            static_cast<float>(a.GetZ() - b.GetZ())};
}

CatmullVec CatmullMix(double wa, CatmullVec a, double wb, CatmullVec b)
{
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z};
}

// The tension, continuity and bias of a key; 0 for keys of another class.
void CatmullParameters(const C3DFunctionPoint* key, double& t, double& c, double& b)
{
    const auto* catmull = dynamic_cast<const CCatmullPoint*>(key);
    t = catmull ? catmull->GetTension() : 0.0;
    c = catmull ? catmull->GetContinuity() : 0.0;
    b = catmull ? catmull->GetBias() : 0.0;
}

// The fraction is dropped, so 40.7 steps give 40 samples per segment; counts below 1, and NaN,
// give none.
size_t CatmullWholeSteps(double steps) { return steps >= 1.0 ? static_cast<size_t>(steps) : 0; }

} // namespace

CCatmullCurve::CCatmullCurve() { m_defaultSteps = kCatmullDefaultSteps; }

CCatmullCurve::CCatmullCurve(int32_t startFrame, const C3DPoint& start, int32_t endFrame, const C3DPoint& end,
                             CFunctionBase* velocity)
    : m_velocity(velocity)
{
    m_defaultSteps = kCatmullDefaultSteps;
    auto* first = new CCatmullPoint(true, true);
    first->SetPosition(start);
    first->SetIndex(0);
    first->SetTime(startFrame);
    m_points.push_back(first);
    auto* last = new CCatmullPoint(true, true);
    last->SetPosition(end);
    last->SetIndex(1);
    last->SetTime(endFrame);
    m_points.push_back(last);
}

CCatmullCurve::~CCatmullCurve() = default;

void CCatmullCurve::Load(DB_Archive& archive)
{
    C3DFunction::Load(archive);
    // The negated range test that follows rejects NaN as well as counts outside the range.
    archive >> m_defaultSteps;
    // The step count sizes the caches: only what the program writes passes.
    if (!(m_defaultSteps >= 1.0 && m_defaultSteps <= kCatmullMaxStoredSteps))
        archive.ThrowUnexpectedData();
    // Segments times steps bounds the sample count: 5,000 keys at 1,000 steps make 4,999,000
    // samples and are rejected, while 4,000 keys pass.
    if (!m_points.empty() && static_cast<double>(m_points.size() - 1) * m_defaultSteps > kCatmullMaxStoredSamples)
        archive.ThrowUnexpectedData();
}

void CCatmullCurve::Save(DB_Archive& archive) const
{
    C3DFunction::Save(archive);
    archive << m_defaultSteps;
}

// Applies to every key with this index and marks the path dirty even when no key matches; locking
// at time 12.7 sets the key to frame 12.
void CCatmullCurve::SetLockInTime(int16_t index, double time, bool lock)
{
    for (C3DFunctionPoint* key : m_points) {
        if (key->GetIndex() != index)
            continue;
        key->SetLockedInTime(lock);
        if (lock)
            key->SetTime(std::floor(time));
    }
    m_dirty = true;
}

void CCatmullCurve::SetLockInSpace(int16_t index, double time, bool lock)
{
    for (C3DFunctionPoint* key : m_points) {
        if (key->GetIndex() != index)
            continue;
        key->SetLockedInSpace(lock);
        // Unlike a time lock, a space lock stores the time without rounding.
        if (lock)
            key->SetTime(time);
    }
    m_dirty = true;
}

C3DFunction* CCatmullCurve::Clone(int32_t mode) const
{
    auto* copy = new CCatmullCurve();
    copy->m_defaultSteps = m_defaultSteps;
    if (mode == 1) {
        copy->m_velocity = m_velocity;
        copy->CopyFrom(*this);
    }
    return copy;
}

void CCatmullCurve::CopyFrom(const C3DFunction& other)
{
    if (&other == this)
        return;
    DeletePoints();
    for (const C3DFunctionPoint* source : other.GetPoints()) {
        if (const auto* catmull = dynamic_cast<const CCatmullPoint*>(source)) {
            m_points.push_back(new CCatmullPoint(*catmull));
        } else {
            // A key of another class becomes a Catmull key holding the preference defaults, then
            // takes the source's base fields.
            auto* key = new CCatmullPoint();
            static_cast<C3DFunctionPoint&>(*key) = *source;
            m_points.push_back(key);
        }
    }
    CopyPathFields(other);
    // The frame positions are not copied: rebuild them for the new keys.
    m_dirty = true;
}

C3DPoint CCatmullCurve::SegmentPoint(size_t segment, double u) const
{
    const size_t n = m_points.size();
    const C3DFunctionPoint& p1 = *m_points[segment];
    const C3DFunctionPoint& p2 = *m_points[segment + 1];
    const C3DFunctionPoint& p0 = segment > 0 ? *m_points[segment - 1] : p1;
    const C3DFunctionPoint& p3 = segment + 2 < n ? *m_points[segment + 2] : p2;
    const double d0 = p1.Distance(p0), d1 = p2.Distance(p1), d2 = p3.Distance(p2);
    // These are chord-length weights: d0 = 1 and d1 = 3 give b = 0.75, and a zero total gives 0.
    // On the first segment d0 = 0 makes b = 1 and in1 zero, so the start tangent m1 is zero; the
    // last segment's end tangent is zero the same way.
    const double b = d0 + d1 == 0.0 ? 0.0 : d1 / (d0 + d1);
    const double a = d1 + d2 == 0.0 ? 0.0 : d2 / (d1 + d2);
    double t1, c1, b1, t2, c2, b2;
    CatmullParameters(&p1, t1, c1, b1);
    CatmullParameters(&p2, t2, c2, b2);
    const CatmullVec in1 = CatmullDiff(p1, p0), chord = CatmullDiff(p2, p1), out2 = CatmullDiff(p3, p2);
    const CatmullVec m1 = CatmullMix(b * (1 - t1) * (1 + c1) * (1 + b1), in1, (1 - b) * (1 - t1) * (1 - c1) * (1 - b1), chord);
    const CatmullVec m2 = CatmullMix(a * (1 - t2) * (1 - c2) * (1 + b2), chord, (1 - a) * (1 - t2) * (1 + c2) * (1 - b2), out2);
    const double u2 = u * u, u3 = u2 * u;
    // This is a Hermite cubic in power form: u = 0 gives p1, and u = 1 gives p1 plus the float
    // chord, because the m1 and m2 terms cancel.
    auto along = [&](double s1, double d, double m1c, double m2c) {
        return s1 + m1c * u + (3.0 * d - 2.0 * m1c - m2c) * u2 + (-2.0 * d + m1c + m2c) * u3;
    };
    return C3DPoint(along(p1.GetX(), chord.x, m1.x, m2.x), along(p1.GetY(), chord.y, m1.y, m2.y),
                    along(p1.GetZ(), chord.z, m1.z, m2.z));
}

void CCatmullCurve::Discretize(double steps) const
{
    // A clean path returns at once, even when the caller asks for a different step count than the
    // samples hold.
    if (!m_dirty)
        return;
    if (steps <= 0.0)
        steps = m_defaultSteps;
    // The keys not locked in time are timed on the path's own sampling,
    // whatever count the caller asks for: their times then follow from the
    // keys' positions, the locked keys' times and the velocity curve alone,
    // and timing the path again gives back the same bits.
    if (steps != m_defaultSteps)
        Sample(m_defaultSteps, true);
    Sample(steps, steps == m_defaultSteps);
    m_dirty = false;
}

void CCatmullCurve::Sample(double steps, bool timeKeys) const
{
    m_discretized.Clear();
    m_discretized.SetSteps(steps);
    m_framePositions.clear();
    const size_t n = m_points.size();
    if (n < 2)
        return;
    const size_t whole = CatmullWholeSteps(steps);
    m_discretized.GetPoints().reserve((n - 1) * whole + 1);
    // The first key opens the samples, and each segment then adds `whole` points at u = j/steps.
    // So 3 keys at 40 steps give 81 samples, with key 1 at index 40. A fractional count such as
    // 40.5 ends each segment at u = 40/40.5, short of its key.
    m_discretized.Append(C3DCurvePoint(*m_points.front(), m_points.front()->GetTime()));
    for (size_t segment = 0; segment + 1 < n; ++segment)
        for (size_t j = 1; j <= whole; ++j)
            m_discretized.Append(C3DCurvePoint(SegmentPoint(segment, static_cast<double>(j) / steps), 0.0));
    TimeSamples(timeKeys);
}

// Without a velocity curve both maps are the identity, so samples are timed in proportion to arc
// length.
double CCatmullCurve::Velocity(double frame) const { return m_velocity ? m_velocity->Evaluate(frame) : frame; }

double CCatmullCurve::VelocityInverse(double value, CDiscretizedCurve& velocityPolyline) const
{
    return m_velocity ? m_velocity->FindFrameForValue(value, velocityPolyline, 0.0) : value;
}

void CCatmullCurve::TimeSamples(bool timeKeys) const
{
    CDiscretizedCurve velocityPolyline;
    if (m_velocity)
        m_velocity->Discretize(velocityPolyline, 35.0);
    if (CatmullWholeSteps(m_discretized.GetSteps()) == 0)
        return;
    const size_t n = m_points.size();
    size_t a = 0;
    while (a + 1 < n) {
        // The last key ends the last stretch even when it is not locked.
        size_t b = a + 1;
        // Keys 0 to 4 with only key 2 locked in time give two stretches, 0 to 2 and 2 to 4.
        while (b + 1 < n && !m_points[b]->IsLockedInTime())
            ++b;
        TimeStretch(a, b, velocityPolyline, timeKeys);
        a = b;
    }
}

void CCatmullCurve::TimeStretch(size_t a, size_t b, CDiscretizedCurve& velocityPolyline, bool timeKeys) const
{
    std::vector<C3DCurvePoint>& samples = m_discretized.GetPoints();
    const size_t whole = CatmullWholeSteps(m_discretized.GetSteps());
    const size_t first = a * whole;
    const size_t last = std::min(b * whole, samples.size() - 1);
    const double f0 = std::trunc(m_points[a]->GetTime());
    // Frames are counted inclusively from the truncated start: keys at 10 and 30 give 21 frames
    // ending at 30.
    const double frames = std::trunc(m_points[b]->GetTime() - f0 + 1.0);
    const double endFrame = f0 + frames - 1.0;
    const double vStart = Velocity(f0);
    const double vEnd = Velocity(endFrame);
    double length = 0.0;
    for (size_t i = first + 1; i <= last; ++i)
        length += samples[i].Distance(samples[i - 1]);

    samples[first].SetTime(f0);
    double travelled = 0.0;
    for (size_t i = first + 1; i <= last; ++i) {
        travelled += samples[i].Distance(samples[i - 1]);
        const size_t walked = i - first;
        double time = f0;
        // A stretch within one frame has no frames to spread its samples over.
        if (frames > 1.0) {
            double fraction;
            if (!(length > 0.0))
                fraction = static_cast<double>(walked) / static_cast<double>(last - first);
            else if (i == last)
                fraction = 1.0;
            else
                fraction = (VelocityInverse(vStart + travelled / length * (vEnd - vStart), velocityPolyline) - f0) /
                           (frames - 1.0);
            time = fraction * (frames - 1.0) + f0;
            // A velocity curve that falls, or misses a value, must not send
            // samples back in time or past the stretch.
            time = std::min(std::max(time, samples[i - 1].GetTime()), endFrame);
            // A NaN passes through the std::min/std::max clamp unchanged, so it is caught here.
            if (std::isnan(time))
                time = samples[i - 1].GetTime();
        }
        samples[i].SetTime(time);

        const double previous = samples[i - 1].GetTime();
        double frame = std::floor(previous) + 1.0;
        // A stretch starting at frame 0 also gives frame 0 itself a position on its first step.
        if (f0 == 0.0 && previous <= 0.0 && i == first + 1)
            frame = std::floor(previous);
        const float vPrevious = static_cast<float>(Velocity(previous));
        const float span = static_cast<float>(Velocity(time)) - vPrevious;
        for (; frame <= time; frame += 1.0) {
            float g;
            // The blend between the two samples follows the share of velocity gained, or the share
            // of time when the velocity does not change.
            if (span != 0.0f)
                g = (static_cast<float>(Velocity(frame)) - vPrevious) / span;
            else
                g = time > previous ? static_cast<float>((frame - previous) / (time - previous)) : 1.0f;
            C3DPoint position;
            position.Interpolate(samples[i - 1], samples[i], g);
            m_framePositions.push_back(position);
        }

        // Every `whole` samples is a segment end, so key a + walked/whole takes this time while
        // key b keeps its own; with whole = 40 and a = 2, the 40th sample times key 3.
        if (timeKeys && walked % whole == 0) {
            const size_t key = a + walked / whole;
            if (key != b && key < m_points.size())
                m_points[key]->SetTime(time);
        }
    }
}

C3DPoint CCatmullCurve::GetPositionAt(double frame) const
{
    // Samples are rebuilt at the default count only when the path is dirty; otherwise the existing
    // samples are used as they stand.
    Discretize(0.0);
    const size_t n = m_points.size();
    if (n == 0)
        return C3DPoint();
    if (frame <= m_points.front()->GetTime())
        return *m_points.front();
    if (frame >= m_points.back()->GetTime())
        return *m_points.back();
    const std::vector<C3DCurvePoint>& samples = m_discretized.GetPoints();
    const size_t whole = CatmullWholeSteps(m_discretized.GetSteps());
    size_t segment = 0;
    while (segment + 1 < n && m_points[segment + 1]->GetTime() < frame)
        ++segment;
    for (; segment + 1 < n; ++segment) {
        const size_t start = segment * whole;
        for (size_t j = 1; j <= whole && start + j < samples.size(); ++j) {
            const C3DCurvePoint& p = samples[start + j - 1];
            const C3DCurvePoint& q = samples[start + j];
            // This finds the first sample of the segment timed at or after the frame; a NaN frame
            // matches none and yields the zero point.
            if (!(frame <= q.GetTime()))
                continue;
            const float tp = static_cast<float>(p.GetTime());
            const float tq = static_cast<float>(q.GetTime());
            const float vp = static_cast<float>(Velocity(tp));
            const float span = static_cast<float>(Velocity(tq)) - vp;
            float g;
            if (span != 0.0f)
                g = (static_cast<float>(Velocity(frame)) - vp) / span;
            else
                g = tq > tp ? static_cast<float>((frame - tp) / (tq - tp)) : 1.0f;
            C3DPoint position;
            position.Interpolate(p, q, g);
            return position;
        }
    }
    return C3DPoint();
}

void CCatmullCurve::AddPoint(const C3DPoint& position, double time, int16_t& newIndex, bool lockedInTime)
{
    // A call is rejected unless the time lies strictly between the end keys and HasPointAtTime
    // finds no key there; a rejected call leaves newIndex untouched.
    if (m_points.size() < 2 || !(time > m_points.front()->GetTime() && time < m_points.back()->GetTime()) ||
        HasPointAtTime(time))
        return;
    size_t at = 0;
    while (at < m_points.size() && !(m_points[at]->GetTime() > time))
        ++at;
    if (at == m_points.size())
        return;
    auto* key = new CCatmullPoint();
    // A Catmull key passed as the position supplies its tension, continuity and bias; otherwise
    // the preference defaults stay.
    if (const auto* catmull = dynamic_cast<const CCatmullPoint*>(&position)) {
        key->SetBias(catmull->GetBias());
        key->SetContinuity(catmull->GetContinuity());
        key->SetTension(catmull->GetTension());
    }
    key->SetPosition(position);
    key->SetLockedInTime(lockedInTime);
    key->SetTime(time);
    // The index scheme matches the straight-line path: the new key takes the index of the key it
    // precedes, and every later key shifts up by one.
    key->SetIndex(m_points[at]->GetIndex());
    newIndex = key->GetIndex();
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), key);
    for (size_t j = at + 1; j < m_points.size(); ++j)
        m_points[j]->SetIndex(static_cast<int16_t>(m_points[j]->GetIndex() + 1));
    m_dirty = true;
}

void CCatmullCurve::MovePoint(int16_t index, const C3DPoint& position, double& time)
{
    time = -1.0;
    for (C3DFunctionPoint* key : m_points) {
        if (key->GetIndex() != index)
            continue;
        key->SetPosition(position);
        m_dirty = true;
        // The time reported is the key's current one; the next Discretize may change it when the
        // key is not locked in time.
        time = key->GetTime();
        return;
    }
}

C3DFunctionPoint* CCatmullCurve::CreatePoint() const { return new CCatmullPoint(); }

double CCatmullCurve::ArcLengthTo(const C3DPoint& position) const
{
    Discretize(0.0);
    const std::vector<C3DCurvePoint>& samples = m_discretized.GetPoints();
    if (samples.size() < 2)
        return 0.0;
    auto same = [&position](const C3DPoint& p) {
        return p.GetX() == position.GetX() && p.GetY() == position.GetY() && p.GetZ() == position.GetZ();
    };
    double length = 0.0;
    // Coordinates must match exactly, and the sum stops once the previous sample matches, so the
    // first sample gives 0 and an unmatched position gives the full length.
    for (size_t i = 1; i < samples.size() && !same(samples[i - 1]); ++i)
        length += samples[i].Distance(samples[i - 1]);
    return length;
}

void CCatmullCurve::FindLockedNeighbours(const C3DPoint& position, C3DFunctionPoint*& after,
                                         C3DFunctionPoint*& before) const
{
    const double target = ArcLengthTo(position);
    after = nullptr;
    before = nullptr;
    // `after` takes each key visited, so when no locked key reaches the target it ends as the last
    // key, locked or not; with no keys both stay null.
    for (C3DFunctionPoint* key : m_points) {
        after = key;
        if (!key->IsLockedInTime() || !key->IsLockedInSpace())
            continue;
        if (ArcLengthTo(*key) >= target)
            return;
        before = key;
    }
}
