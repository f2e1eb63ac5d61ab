/*
 * Keeps a value curve's keys as owned raw pointers in frame order and implements what every kind
 * shares on top of the kinds' virtual hooks. Loading goes through ReadPoints, which builds keys
 * with CreatePoint, and then checks ids, frames and order. Evaluate looks keys up with GetPoint
 * and hands the bracketing pair to EvaluateSegment, while inversion walks a polyline that
 * Discretize fills. InsertPoint leaves ids as they are, so a caller calls RenumberPoints after a
 * batch of inserts.
 */
#include "Curves/CFunctionBase.h"

#include "Archive/DB_Archive.h"
#include "Curves/CDiscretizedCurve.h"
#include "Curves/CFunctionPoint.h"
#include "Curves/CUIControlPoint.h"
#include "Curves/CurveLimits.h"

#include <algorithm>
#include <cmath>

CFunctionBase::~CFunctionBase() { DeletePoints(); }

// The list holds owned raw pointers. Load and the destructor both come through here, and the list
// is left empty.
void CFunctionBase::DeletePoints()
{
    for (CFunctionPoint* key : m_points)
        delete key;
    m_points.clear();
}

void CFunctionBase::Load(DB_Archive& archive)
{
    DeletePoints();
    ReadPoints(archive);
    // -HUGE_VAL lets the first key pass the order check. Equal frames also pass, since only a drop
    // is rejected.
    double previous = -HUGE_VAL;
    for (size_t i = 0; i < m_points.size(); ++i) {
        const double frame = m_points[i]->GetX();
        // Ids must equal positions because Evaluate reaches keys by id through GetPoint.
        if (m_points[i]->GetId() != static_cast<int16_t>(i) || !CurveFrameIsSane(frame) || frame < previous)
            archive.ThrowUnexpectedData();
        previous = frame;
    }
}

void CFunctionBase::Save(DB_Archive& archive) const
{
    archive << static_cast<uint32_t>(m_points.size());
    for (const CFunctionPoint* key : m_points)
        key->Save(archive);
}

void CFunctionBase::ReadPoints(DB_Archive& archive)
{
    int32_t count = 0;
    archive >> count;
    // Ids are 16-bit: a longer list could never be addressed.
    if (count > kMaxCurveKeys)
        archive.ThrowUnexpectedData();
    // 12 matches a base key's stored size: two floats, the mode and the id.
    archive.CheckCount(count, 12);
    m_points.reserve(m_points.size() + static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // The unique_ptr frees the key if its Load throws before the key joins the list. A null
        // from CreatePoint counts as damaged data.
        std::unique_ptr<CFunctionPoint> key(CreatePoint());
        if (!key)
            archive.ThrowUnexpectedData();
        key->Load(archive);
        m_points.push_back(key.release());
    }
}

int32_t CFunctionBase::GetLength() const
{
    if (m_points.empty())
        return 0;
    // Example: a last key at frame 47.5 gives trunc(48.5), a length of 48.
    return SaturatedFrame(std::trunc(m_points.back()->GetX() + 1.0));
}

void CFunctionBase::SetLength(int32_t frames)
{
    if (frames <= 1 || m_points.size() < 2)
        return;
    const int32_t first = SaturatedShortFrame(m_points.front()->GetX());
    const int32_t last = SaturatedShortFrame(m_points.back()->GetX());
    // Keys within one frame have no span to stretch.
    if (last == first)
        return;
    // Maps first..last onto first..first + frames - 1. Example: keys from 0 to 10 stretched to 21
    // frames give scale 2, so a key at 5 goes to 5 * 2 + 0.5 before snapping.
    const double scale = static_cast<double>(frames - 1) / (last - first);
    size_t i = 0;
    while (i < m_points.size()) {
        CFunctionPoint* key = m_points[i];
        const double moved = SaturatedShortFrame(first + (key->GetX() - first) * scale + 0.5);
        CUIControlPoint* in = key->GetInHandle();
        CUIControlPoint* out = key->GetOutHandle();
        // Handle offsets are taken before the key moves and are scaled with it, so each handle
        // keeps its place relative to its key.
        const double inOffset = in ? (key->GetX() - in->GetX()) * scale : 0.0;
        const double outOffset = out ? (out->GetX() - key->GetX()) * scale : 0.0;
        key->SetX(moved);
        if (in)
            in->SetX(moved - inOffset);
        if (out)
            out->SetX(moved + outOffset);
        // When two keys now share one whole frame, an inner key is removed and the loop looks
        // again at position i, where the next key has slid. When the last key collides, the key
        // before it goes instead, unless that is the first key, and the pass ends.
        if (i > 0 && std::trunc(key->GetX() + 0.5) == std::trunc(m_points[i - 1]->GetX() + 0.5)) {
            const bool isLast = i + 1 == m_points.size();
            if (!isLast) {
                RemovePoint(key->GetId());
                // RemovePoint keeps the end keys; a kind that refuses must not loop.
                if (i < m_points.size() && m_points[i] == key)
                    ++i;
                continue;
            }
            if (i - 1 > 0)
                RemovePoint(m_points[i - 1]->GetId());
            break;
        }
        ++i;
    }
}

CFunctionPoint* CFunctionBase::FindPointById(int16_t id) const
{
    for (CFunctionPoint* key : m_points)
        if (key->GetId() == id)
            return key;
    return nullptr;
}

// With this answer, Evaluate returns 0, so a kind must override GetPoint for evaluation to work.
CFunctionPoint* CFunctionBase::GetPoint(int16_t) const { return nullptr; }

double CFunctionBase::Evaluate(double frame) const
{
    const int32_t n = static_cast<int32_t>(m_points.size());
    if (n == 0)
        return 0.0;
    const CFunctionPoint* last = GetPoint(static_cast<int16_t>(n - 1));
    const CFunctionPoint* first = GetPoint(0);
    if (!last || !first)
        return 0.0;
    // Frames past either end hold the end key's value rather than extrapolating.
    if (frame > last->GetX())
        return last->GetY();
    if (frame < first->GetX())
        return first->GetY();
    int32_t lo = 0;
    int32_t hi = n - 1;
    // Example: keys at 0, 10 and 20 with frame 15. Mid 1 has 10 < 15, so lo becomes 1 and segment
    // 1..2 is evaluated. A frame exactly on any key but the first falls in the segment that ends
    // at it.
    while (lo < hi - 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        const CFunctionPoint* key = GetPoint(static_cast<int16_t>(mid));
        // A missing key counts as not before the frame, so the search narrows from above.
        if (key && key->GetX() < frame)
            lo = mid;
        else
            hi = mid;
    }
    return EvaluateSegment(lo, hi, frame);
}

double CFunctionBase::FindFrameForValue(double value, CDiscretizedCurve& polyline, double startFrame) const
{
    if (polyline.IsEmpty())
        Discretize(polyline, 35.0);
    const std::vector<CCurvePoint>& samples = polyline.GetPoints();
    const int32_t n = static_cast<int32_t>(samples.size());
    int32_t start = 0;
    // A start frame of 0 scans from the first sample. Otherwise the search finds the last sample
    // before startFrame, or sample 0, so a crossing inside the segment that holds startFrame can
    // still be found.
    if (startFrame != 0.0 && n > 0) {
        int32_t lo = 0;
        int32_t hi = n - 1;
        while (lo < hi - 1) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (samples[static_cast<size_t>(mid)].GetX() < startFrame)
                lo = mid;
            else
                hi = mid;
        }
        start = lo;
    }
    for (int32_t i = start; i + 1 < n; ++i) {
        const CCurvePoint& a = samples[static_cast<size_t>(i)];
        const CCurvePoint& b = samples[static_cast<size_t>(i) + 1];
        const double y0 = a.GetY();
        const double y1 = b.GetY();
        // The first segment whose value range holds the value wins, endpoints included, so a value
        // at a shared sample is found in the earlier segment.
        if (std::min(y0, y1) <= value && value <= std::max(y0, y1)) {
            // A flat segment gives t = 0 and its start frame. Example: samples (10, 2) and (20, 6)
            // with value 3 give t = 0.25 and frame 12.5.
            const double t = y1 == y0 ? 0.0 : (value - y0) / (y1 - y0);
            return a.GetX() + t * (b.GetX() - a.GetX());
        }
    }
    return -1.0;
}

int16_t CFunctionBase::FindPointIndexAtFrame(double frame) const
{
    // Frames are compared exactly, so a key at 12.0001 is not found at 12.
    for (const CFunctionPoint* key : m_points)
        if (key->GetX() == frame)
            return key->GetId();
    return -1;
}

bool CFunctionBase::FindPointAtFrame(double frame) const
{
    return std::any_of(m_points.begin(), m_points.end(), [frame](const CFunctionPoint* key) { return key->GetX() == frame; });
}

void CFunctionBase::SetCurveColour(uint32_t) {}

void CFunctionBase::ConvertFrom(const CFunctionBase& other)
{
    // In CSpline's CopyFrom, mode 1 is the mode that copies the keys.
    if (&other != this)
        CopyFrom(other, 1);
}

uint32_t CFunctionBase::GetCurveColour() const { return 0; }

std::vector<CFunctionPoint*>& CFunctionBase::GetPoints() { return m_points; }

void CFunctionBase::OffsetValues(double delta)
{
    for (CFunctionPoint* key : m_points)
        key->SetY(key->GetY() + delta);
}

void CFunctionBase::ShiftKeys(int32_t fromFrame, int32_t delta)
{
    for (CFunctionPoint* key : m_points)
        if (key->GetX() >= fromFrame)
            key->SetX(key->GetX() + delta);
}

std::unique_ptr<CFunctionPoint> CFunctionBase::InsertPoint(CFunctionPoint* key)
{
    // Ownership is taken at once, so the key is freed if the insert throws.
    std::unique_ptr<CFunctionPoint> owned(key);
    // The keys are in frame order: an importer adds thousands, one after the
    // other, and a scan from the start would make that quadratic.
    const auto it = std::lower_bound(m_points.begin(), m_points.end(), key->GetX(),
                                     [](const CFunctionPoint* p, double x) { return p->GetX() < x; });
    // A key at an equal frame is replaced in place, and the old key goes back to the caller. The
    // new key's id stays as given, so renumber afterwards.
    if (it != m_points.end() && (*it)->GetX() == key->GetX()) {
        std::unique_ptr<CFunctionPoint> replaced(*it);
        *it = owned.release();
        return replaced;
    }
    // lower_bound finds the right place only while the list is sorted by frame.
    m_points.insert(it, owned.release());
    return nullptr;
}

void CFunctionBase::RenumberPoints()
{
    const size_t n = m_points.size();
    // Example with three keys: ids 0, 1 and 2. Key 0 gets out 1, key 1 gets in 2 and out 3, and
    // key 2 gets in 4. The first key's in-handle and the last key's out-handle keep their kinds.
    for (size_t i = 0; i < n; ++i) {
        CFunctionPoint* key = m_points[i];
        key->SetId(static_cast<int16_t>(i));
        if (i > 0)
            key->SetInHandleId(static_cast<int16_t>(2 * i));
        if (i + 1 < n)
            key->SetOutHandleId(static_cast<int16_t>(2 * i + 1));
    }
}
