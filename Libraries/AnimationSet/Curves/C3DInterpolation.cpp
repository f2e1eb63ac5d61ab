/*
 * Keeps a path of keys joined by straight lines, with one sample per key. The constructor and
 * AddPoint keep the keys in time order, with indices counting up along the list. Edits that add
 * keys or move them rebuild the samples at once; SetLength only marks the path dirty.
 * GetPositionAt reads the keys directly, blending the two keys around a frame, and does not use
 * the samples.
 */
#include "Curves/C3DInterpolation.h"

#include "Curves/C3DInterpolationPoint.h"
#include "Curves/CurveLimits.h"

#include <cmath>

C3DInterpolation::C3DInterpolation() = default;

C3DInterpolation::C3DInterpolation(int32_t frame1, const C3DPoint& position1, int32_t frame2,
                                   const C3DPoint& position2, C3DFunction* linkedPath, bool flag)
    : m_linkedPath(linkedPath)
{
    m_flag = flag;
    // Discretize makes one sample per key whatever the count, so this value only travels into
    // clones.
    m_defaultSteps = 1.0;
    auto* first = new C3DInterpolationPoint();
    first->SetPosition(position1);
    first->SetTime(frame1);
    first->SetIndex(0);
    m_points.push_back(first);
    auto* second = new C3DInterpolationPoint();
    second->SetPosition(position2);
    second->SetTime(frame2);
    second->SetIndex(1);
    m_points.push_back(second);
    Discretize(0.0);
}

C3DInterpolation::~C3DInterpolation() = default;

C3DFunction* C3DInterpolation::Clone(int32_t mode) const
{
    auto* copy = new C3DInterpolation();
    copy->m_defaultSteps = m_defaultSteps;
    // Any other mode gives a keyless path with no linked path, keeping only the step count.
    if (mode == 1) {
        copy->m_linkedPath = m_linkedPath;
        copy->CopyFrom(*this);
    }
    return copy;
}

void C3DInterpolation::CopyFrom(const C3DFunction& other)
{
    // A self-copy must stop here, since DeletePoints would free the very keys the loop reads.
    if (&other == this)
        return;
    DeletePoints();
    for (const C3DFunctionPoint* source : other.GetPoints()) {
        auto* key = new C3DInterpolationPoint();
        // Only the base key part is assigned, so the copy is a straight-line key carrying the
        // source's position, index, time and both locks.
        static_cast<C3DFunctionPoint&>(*key) = *source;
        m_points.push_back(key);
    }
    CopyPathFields(other);
    m_dirty = other.IsDirty();
}

C3DPoint C3DInterpolation::GetPositionAt(double frame) const
{
    if (m_points.empty())
        return C3DPoint();
    if (frame >= m_points.back()->GetTime())
        return *m_points.back();
    if (frame <= m_points.front()->GetTime())
        return *m_points.front();
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const C3DFunctionPoint& p = *m_points[i];
        const C3DFunctionPoint& next = *m_points[i + 1];
        // The key's own time goes through SaturatedShortFrame before it is compared, while the
        // next key's time is used as it is.
        const double start = SaturatedShortFrame(p.GetTime());
        if (start == frame)
            return p;
        if (start < frame && frame < next.GetTime()) {
            // Keys at frames 10 and 20 with frame 15 give t = 0.5, the midpoint of the two
            // positions.
            const double t = (frame - start) / (next.GetTime() - start);
            C3DPoint position;
            position.Interpolate(p, next, t);
            return position;
        }
    }
    return *m_points.back();
}

void C3DInterpolation::Discretize(double) const
{
    m_discretized.Clear();
    for (const C3DFunctionPoint* key : m_points)
        m_discretized.Append(C3DCurvePoint(*key, key->GetTime()));
    m_dirty = false;
}

void C3DInterpolation::AddPoint(const C3DPoint& position, double time, int16_t& newIndex, bool)
{
    // A call is rejected when there are fewer than two keys, when the time is not strictly between
    // the end keys, or when a key already sits at that time; a rejected call leaves newIndex
    // untouched.
    if (m_points.size() < 2 || time <= m_points.front()->GetTime() || time >= m_points.back()->GetTime())
        return;
    size_t at = m_points.size();
    for (size_t i = 0; i + 1 < m_points.size(); ++i) {
        const double start = SaturatedShortFrame(m_points[i]->GetTime());
        if (start == time)
            return;
        if (start < time && time < m_points[i + 1]->GetTime()) {
            at = i + 1;
            break;
        }
    }
    if (at == m_points.size())
        return;
    auto* key = new C3DInterpolationPoint();
    key->SetPosition(position);
    key->SetTime(time);
    // The new key takes the index of the key it goes before, and that key and all later ones shift
    // up by one. For example, keys at frames 0, 10 and 20 plus a new key at 5 give the new key
    // index 1 and the old ones indices 2 and 3.
    key->SetIndex(m_points[at]->GetIndex());
    newIndex = key->GetIndex();
    m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(at), key);
    for (size_t j = at + 1; j < m_points.size(); ++j)
        m_points[j]->SetIndex(static_cast<int16_t>(m_points[j]->GetIndex() + 1));
    Discretize(0.0);
}

void C3DInterpolation::MovePoint(int16_t index, const C3DPoint& position, double& time)
{
    // A result of -1 means no key has this index; a match changes only the position, never the
    // time.
    time = -1.0;
    for (C3DFunctionPoint* key : m_points) {
        if (key->GetIndex() != index)
            continue;
        key->SetPosition(position);
        Discretize(0.0);
        time = key->GetTime();
        return;
    }
}

void C3DInterpolation::SetLength(int32_t frames)
{
    if (m_points.size() < 2 || frames <= 1)
        return;
    const int32_t first = SaturatedFrame(m_points.front()->GetTime());
    const int32_t last = SaturatedFrame(m_points.back()->GetTime());
    // Keys within one frame have no span to stretch.
    if (last == first || static_cast<int64_t>(last) - first + 1 == frames)
        return;
    // With the first key at 0, the last at 10 and 21 frames, the scale is 2: an inner key at 3
    // moves to floor(6 + 0.5) = 6, and the last key moves to 20.
    const double scale = static_cast<double>(frames - 1) / (static_cast<double>(last) - first);
    for (size_t i = 1; i + 1 < m_points.size(); ++i) {
        C3DFunctionPoint* key = m_points[i];
        key->SetTime(std::floor(first + (key->GetTime() - first) * scale + 0.5));
    }
    m_points.back()->SetTime(static_cast<double>(first) + frames - 1);
    // Keys that meet merge into one; the end keys always stay, so a key that
    // lands on the last frame gives way to the last key and its position.
    size_t i = 0;
    while (i + 1 < m_points.size()) {
        if (m_points[i]->GetTime() != m_points[i + 1]->GetTime()) {
            ++i;
            continue;
        }
        // When the later of two equal keys is the last key, the earlier one is erased and i steps
        // back to compare again; if only the two end keys are left, the loop stops.
        const bool laterIsLast = i + 2 == m_points.size();
        const size_t gone = laterIsLast && i > 0 ? i : i + 1;
        if (laterIsLast && i == 0)
            break;
        delete m_points[gone];
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(gone));
        if (gone == i && i > 0)
            --i;
    }
    RenumberPoints();
    // The samples are left as they were; only the dirty flag records the change.
    m_dirty = true;
}

C3DFunctionPoint* C3DInterpolation::CreatePoint() const { return new C3DInterpolationPoint(); }
