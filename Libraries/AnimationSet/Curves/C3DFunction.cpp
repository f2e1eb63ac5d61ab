/*
 * Keeps a motion path's keys as a vector of owned pointers in time order, reads and writes them,
 * and edits them in place. Load empties the list, fills it through ReadPoints, which makes each
 * key with the concrete path's CreatePoint, and then checks the keys. The edits that move, add or
 * remove keys set the dirty mark, so the caches are rebuilt on the next evaluation.
 * InsertPointSorted keeps time order but leaves indexes alone, so a caller must call
 * RenumberPoints to make each index equal its position again; RemovePoint renumbers by itself.
 */
#include "Curves/C3DFunction.h"

#include "Archive/DB_Archive.h"
#include "Curves/C3DFunctionPoint.h"
#include "Curves/CurveLimits.h"

#include <algorithm>
#include <cmath>

namespace {

// Position (12), index (2), time (8) and two flags.
constexpr uint32_t kStored3DKeySize = 24;

} // namespace

C3DFunction::C3DFunction() = default;

C3DFunction::~C3DFunction() { DeletePoints(); }

void C3DFunction::DeletePoints()
{
    for (C3DFunctionPoint* key : m_points)
        delete key;
    m_points.clear();
}

void C3DFunction::Load(DB_Archive& archive)
{
    DeletePoints();
    ReadPoints(archive);
    archive >> m_flag >> m_pathColour >> m_curveColour;
    // The caches, if any, were built from the keys just replaced.
    m_dirty = true;
    // Starting at minus infinity lets the first key pass whatever its time. Equal times pass and
    // only an earlier time fails: times 0, 5, 5 load, while 5, 3 throws.
    double previous = -HUGE_VAL;
    for (size_t i = 0; i < m_points.size(); ++i) {
        const double time = m_points[i]->GetTime();
        if (m_points[i]->GetIndex() != static_cast<int16_t>(i) || !CurveFrameIsSane(time) || time < previous)
            archive.ThrowUnexpectedData();
        previous = time;
    }
}

void C3DFunction::Save(DB_Archive& archive) const
{
    archive << static_cast<uint32_t>(m_points.size());
    for (const C3DFunctionPoint* key : m_points)
        key->Save(archive);
    archive << m_flag << m_pathColour << m_curveColour;
}

void C3DFunction::ReadPoints(DB_Archive& archive)
{
    int32_t count = 0;
    archive >> count;
    // The bound is checked before reserve, so a large stored count is refused before any memory is
    // asked for.
    if (count > kMaxCurveKeys)
        archive.ThrowUnexpectedData();
    archive.CheckCount(count, kStored3DKeySize);
    m_points.reserve(m_points.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // The unique_ptr frees the key if its Load throws; reserve above lets push_back add it
        // without reallocating.
        std::unique_ptr<C3DFunctionPoint> key(CreatePoint());
        key->Load(archive);
        m_points.push_back(key.release());
    }
}

bool C3DFunction::HasPointAtTime(double time) const { return FindPointAtTime(time) >= 0; }

// The base path has no locks, so both lock setters do nothing here.
void C3DFunction::SetLockInTime(int16_t, double, bool) {}

void C3DFunction::SetLockInSpace(int16_t, double, bool) {}

// Linear scan with exact equality; it returns the key's stored index, not its position.
int16_t C3DFunction::FindPointAtTime(double time) const
{
    for (size_t i = 0; i < m_points.size(); ++i)
        if (m_points[i]->GetTime() == time)
            return m_points[i]->GetIndex();
    return -1;
}

void C3DFunction::SetLength(int32_t frames)
{
    if (m_points.empty() || frames < 2)
        return;
    const int32_t first = SaturatedFrame(m_points.front()->GetTime());
    const int32_t last = SaturatedFrame(m_points.back()->GetTime());
    // Taken as 64 bits so that last minus first cannot overflow for frames far apart.
    const int64_t span = static_cast<int64_t>(last) - first;
    if (span + 1 == frames)
        return;
    // Keys within one frame keep their times: only the last one moves out.
    const double scale = span == 0 ? 1.0 : static_cast<double>(frames - 1) / static_cast<double>(span);
    // The first key never moves and inner keys lose their time lock. Example: keys at 10, 14 and
    // 20 with frames 21 give span 10 and scale 2, so 14 goes to 18 and the last key goes to 30.
    for (size_t i = 1; i + 1 < m_points.size(); ++i) {
        C3DFunctionPoint* key = m_points[i];
        key->SetLockedInTime(false);
        if (span != 0)
            key->SetTime(scale * (key->GetTime() - first) + first);
    }
    // The last key is placed from the first key's whole frame rather than scaled.
    m_points.back()->SetTime(static_cast<double>(first) + frames - 1);
    m_dirty = true;
}

C3DFunctionPoint* C3DFunction::GetPoint(int32_t i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_points.size())
        return nullptr;
    return m_points[static_cast<size_t>(i)];
}

std::unique_ptr<C3DFunctionPoint> C3DFunction::InsertPointSorted(C3DFunctionPoint* point)
{
    std::unique_ptr<C3DFunctionPoint> owned(point);
    m_dirty = true;
    // In time order: found by halving, so that adding many keys in turn
    // stays linear in their number.
    const auto it = std::lower_bound(m_points.begin(), m_points.end(), point->GetTime(),
                                     [](const C3DFunctionPoint* p, double t) { return p->GetTime() < t; });
    // Example: with keys at 0, 10 and 20, a key at 10 takes the old one's slot and that one is
    // returned, while a key at 15 goes in before 20 and null is returned.
    if (it != m_points.end() && (*it)->GetTime() == point->GetTime()) {
        std::unique_ptr<C3DFunctionPoint> replaced(*it);
        *it = owned.release();
        return replaced;
    }
    m_points.insert(it, owned.release());
    return nullptr;
}

void C3DFunction::RemovePoint(int32_t index)
{
    // The argument is a key index, not a position; with fewer than three keys, or an index at or
    // beyond the first or last key's index, nothing happens.
    if (m_points.size() < 3 || index <= m_points.front()->GetIndex() || index >= m_points.back()->GetIndex())
        return;
    for (size_t i = 1; i < m_points.size(); ++i) {
        if (m_points[i]->GetIndex() != index)
            continue;
        delete m_points[i];
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i));
        // Later keys step down by one: removing index 2 from 0 to 4 turns 3 and 4 into 2 and 3.
        for (size_t j = i; j < m_points.size(); ++j)
            m_points[j]->SetIndex(static_cast<int16_t>(m_points[j]->GetIndex() - 1));
        m_dirty = true;
        return;
    }
}

void C3DFunction::RenumberPoints()
{
    for (size_t i = 0; i < m_points.size(); ++i)
        m_points[i]->SetIndex(static_cast<int16_t>(i));
}

void C3DFunction::ShiftFrames(int32_t fromFrame, int32_t delta)
{
    for (C3DFunctionPoint* key : m_points)
        if (key->GetTime() >= fromFrame)
            key->SetTime(key->GetTime() + delta);
    // Set even when no key reached fromFrame.
    m_dirty = true;
}

void C3DFunction::Translate(const C3DPoint& offset)
{
    for (C3DFunctionPoint* key : m_points)
        *key += offset;
    m_dirty = true;
}

int32_t C3DFunction::GetNextPointIndex(double time) const
{
    for (size_t i = 0; i < m_points.size(); ++i)
        if (m_points[i]->GetTime() > time)
            return static_cast<int32_t>(i);
    // Also -1 when time is at or after the last key, so GetPreviousPointIndex gives -1 there too,
    // as it does for a time before the first key.
    return -1;
}

int32_t C3DFunction::GetPreviousPointIndex(double time) const
{
    const int32_t next = GetNextPointIndex(time);
    return next < 0 ? -1 : next - 1;
}

const C3DPoint* C3DFunction::GetFramePosition(int32_t i) const
{
    const int64_t last = static_cast<int64_t>(m_framePositions.size()) - 1;
    // An index past the end clamps to the last frame: with 5 positions, i = 9 gives entry 4. An
    // empty cache or a negative i gives null.
    const int64_t at = std::min<int64_t>(i, last);
    if (at < 0)
        return nullptr;
    return &m_framePositions[static_cast<size_t>(at)];
}

// No keys are copied and the dirty mark is left as it was.
void C3DFunction::CopyPathFields(const C3DFunction& other)
{
    m_flag = other.m_flag;
    m_pathColour = other.m_pathColour;
    m_curveColour = other.m_curveColour;
    m_discretized = other.m_discretized;
}
