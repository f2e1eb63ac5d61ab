/*
 * Handle-free key curve whose segments follow an owned shape curve: SegmentValue scales each
 * segment by how far the shape has moved, or draws a straight line. Keys are heap objects in
 * m_points whose ids AddPoint and RemovePoint shift by one past the changed position, and GetPoint
 * first tries an id as an index. CopyFrom rebuilds the keys and, with mode 1, clones the shape;
 * BuildFromFunction copies only the keys.
 */
#include "Curves/CVelocityBased.h"

#include "Curves/CDiscretizedCurve.h"
#include "Curves/CVelocityBasedPoint.h"

CVelocityBased::CVelocityBased() = default;

CVelocityBased::~CVelocityBased()
{
    m_shape.reset();
    DeletePoints();
}

CVelocityBased& CVelocityBased::operator=(const CVelocityBased& other)
{
    if (this != &other)
        CopyFrom(other, 1);
    return *this;
}

void CVelocityBased::SetShape(CFunctionBase* shape) { m_shape.reset(shape); }

void CVelocityBased::SetLength(int32_t frames)
{
    if (m_shape)
        m_shape->SetLength(frames);
    CFunctionBase::SetLength(frames);
}

void CVelocityBased::SetAllValues(double value)
{
    for (CFunctionPoint* key : m_points)
        key->SetY(value);
}

void CVelocityBased::FlattenSegment(int16_t id, double value)
{
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        if (m_points[i]->GetId() != id)
            continue;
        for (CFunctionPoint* key : {m_points[i], m_points[i + 1]}) {
            key->SetY(value);
            key->SetMode(kCurveModeG0);
        }
        return;
    }
}

void CVelocityBased::AddPoint(double frame, double value)
{
    // A new key goes strictly inside the curve: a frame at or before the first key, past the last
    // key, or on an existing key is ignored, as is any frame on an empty curve.
    if (m_points.empty() || frame <= m_points.front()->GetX() || frame > m_points.back()->GetX() ||
        FindPointAtFrame(frame))
        return;
    size_t at = 0;
    while (at < m_points.size() && !(m_points[at]->GetX() > frame))
        ++at;
    if (at == m_points.size())
        return;
    auto* key = new CVelocityBasedPoint(frame, value);
    key->SetMode(kCurveModeG0);
    // The new key takes the id of the key it displaces, and that key and every later one move up
    // by one; for ids 0, 1, 2 and at 2, the new key gets 2 and the old key 2 becomes 3.
    key->SetId(m_points[at]->GetId());
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), key);
    for (size_t j = at + 1; j < m_points.size(); ++j)
        m_points[j]->SetId(static_cast<int16_t>(m_points[j]->GetId() + 1));
}

CFunctionBase* CVelocityBased::Clone(int32_t mode) const
{
    auto* copy = new CVelocityBased();
    copy->CopyFrom(*this, mode);
    return copy;
}

void CVelocityBased::CopyFrom(const CFunctionBase& other, int32_t mode)
{
    if (&other == this)
        return;
    // The old keys are deleted even when mode is not 1, which leaves the curve empty with its
    // shape unchanged.
    DeletePoints();
    if (mode != 1)
        return;
    for (const CFunctionPoint* source : other.GetPointList()) {
        auto* key = new CVelocityBasedPoint();
        key->Assign(*source);
        m_points.push_back(key);
    }
    // The shape is cloned only from another CVelocityBased; copying from any other curve kind
    // clears the shape.
    const auto* velocityBased = dynamic_cast<const CVelocityBased*>(&other);
    const CFunctionBase* shape = velocityBased ? velocityBased->m_shape.get() : nullptr;
    m_shape.reset(shape ? shape->Clone(1) : nullptr);
}

void CVelocityBased::RemovePoint(int16_t id)
{
    const size_t n = m_points.size();
    // The first and last keys cannot be removed, so curves with fewer than three keys stay as they
    // are.
    if (n < 3)
        return;
    for (size_t i = 1; i + 1 < n; ++i) {
        if (m_points[i]->GetId() != id)
            continue;
        delete m_points[i];
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i));
        for (size_t j = i; j < m_points.size(); ++j)
            m_points[j]->SetId(static_cast<int16_t>(m_points[j]->GetId() - 1));
        return;
    }
}

CFunctionPoint* CVelocityBased::GetPoint(int16_t id) const
{
    if (id >= 0 && static_cast<size_t>(id) < m_points.size() && m_points[static_cast<size_t>(id)]->GetId() == id)
        return m_points[static_cast<size_t>(id)];
    return FindPointById(id);
}

double CVelocityBased::SegmentValue(size_t i, size_t j, double frame) const
{
    // With a shape, the segment's value is y0 plus the key difference scaled by the shape's share
    // of change: shape 10 at x0, 30 at x1 and 15 at frame, with keys 0 and 100, gives 0 + 100 * 5
    // / 20 = 25.
    const double x0 = m_points[i]->GetX(), y0 = m_points[i]->GetY();
    const double x1 = m_points[j]->GetX(), y1 = m_points[j]->GetY();
    if (m_shape) {
        const double s0 = m_shape->Evaluate(x0);
        const double ds = m_shape->Evaluate(x1) - s0;
        // A shape with equal values at both ends would divide by zero, so the segment falls back
        // to the straight line.
        if (ds != 0.0)
            return y0 + (y1 - y0) * (m_shape->Evaluate(frame) - s0) / ds;
    }
    const double slope = x1 == x0 ? 0.0 : (y1 - y0) / (x1 - x0);
    return y0 + slope * (frame - x0);
}

double CVelocityBased::EvaluateSegment(int32_t i, int32_t j, double frame) const
{
    const int32_t n = static_cast<int32_t>(m_points.size());
    if (i < 0 || j < 0 || i >= n || j >= n)
        return 0.0;
    return SegmentValue(static_cast<size_t>(i), static_cast<size_t>(j), frame);
}

void CVelocityBased::Discretize(CDiscretizedCurve& polyline, double steps) const
{
    // The polyline is rebuilt as the first key, then steps samples per segment; with whole-number
    // steps, each segment ends on the next key, so n keys give 1 + (n - 1) * steps points.
    polyline.Clear();
    if (m_points.empty())
        return;
    polyline.Append(CCurvePoint(m_points.front()->GetX(), m_points.front()->GetY()));
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const double x0 = m_points[i]->GetX(), x1 = m_points[i + 1]->GetX();
        for (int32_t j = 1; j <= steps; ++j) {
            const double x = x0 + (1.0 / steps) * j * (x1 - x0);
            polyline.Append(CCurvePoint(x, SegmentValue(i, i + 1, x)));
        }
    }
}

void CVelocityBased::AddSample(CDiscretizedCurve& polyline, double frame, double value) const
{
    polyline.Append(CCurvePoint(frame, value));
}

void CVelocityBased::SetPointValue(int16_t id, double& value, double& frame)
{
    // Only the value changes; frame reports the key's frame back, and an unknown id leaves both
    // arguments untouched.
    if (CFunctionPoint* key = FindPointById(id)) {
        key->SetY(value);
        frame = key->GetX();
    }
}

CFunctionPoint* CVelocityBased::CreatePoint() const { return new CVelocityBasedPoint(); }

void CVelocityBased::BuildFromFunction(const CFunctionBase& other)
{
    if (&other == this)
        return;
    DeletePoints();
    for (const CFunctionPoint* source : other.GetPointList()) {
        auto* key = new CVelocityBasedPoint();
        key->Assign(*source);
        m_points.push_back(key);
    }
}
