#include "Color/CM_Color.h"

#include "Archive/DB_Archive.h"

#include <algorithm>
#include <cstdint>

template <> void CM_SaveVersionPayload<CM_MarkerList>(DB_Archive& archive, const CM_MarkerList& markers)
{
    archive << static_cast<int32_t>(markers.size());
    for (const CM_GradientData& m : markers)
        archive << m.position << m.color.r << m.color.g << m.color.b << m.color.a << m.id;
}

template <> void CM_LoadVersionPayload<CM_MarkerList>(DB_Archive& archive, CM_MarkerList& markers)
{
    int32_t count = 0;
    archive >> count;
    // position 8, colour 4, id 4
    archive.CheckCount(count, 16);
    markers.resize(static_cast<size_t>(count));
    for (CM_GradientData& m : markers)
        archive >> m.position >> m.color.r >> m.color.g >> m.color.b >> m.color.a >> m.id;
}

CM_Color::CM_Color() { AddVersion(CM_MarkerList()); }

CM_Color::CM_Color(const char* name, int32_t gradientType, int32_t id, int32_t keepId)
    : CM_ColorVersion(name, id, keepId), m_gradientType(gradientType)
{
    AddVersion(CM_MarkerList());
}

void CM_Color::Load(DB_Archive& archive)
{
    archive >> m_gradientType;
    CM_ColorVersion::Load(archive);
    // The counter is not stored: number new markers above every stored one,
    // in every version.
    const uint32_t current = GetCurrentVersionIndex();
    for (uint32_t v = 0; v < GetVersionCount(); ++v) {
        SetCurrentVersion(v);
        for (const CM_GradientData& m : GetCurrentVersion())
            ReserveMarkerId(m.id);
    }
    SetCurrentVersion(current);
}

void CM_Color::Save(DB_Archive& archive) const
{
    archive << m_gradientType;
    CM_ColorVersion::Save(archive);
}

bool CM_Color::IsOpaque() const
{
    const CM_MarkerList& markers = GetCurrentVersion();
    return std::all_of(markers.begin(), markers.end(), [](const CM_GradientData& m) { return m.color.a == 255; });
}

int32_t CM_Color::AddMarker(CM_GradientData marker)
{
    CM_MarkerList& markers = GetCurrentVersion();
    marker.id = NextMarkerId();
    if (m_gradientType == kSolid) {
        markers.push_back(marker);
        CM_GradientData twin(1.0, marker.color);
        twin.id = NextMarkerId();
        markers.push_back(twin);
        return twin.id;
    }
    // Equal positions go after the markers already there; a NaN moves on too.
    auto at = markers.begin();
    while (at != markers.end() && !(at->position > marker.position))
        ++at;
    markers.insert(at, marker);
    return marker.id;
}

int32_t CM_Color::NextMarkerId()
{
    // Wraps instead of overflowing after a stored id of INT32_MAX.
    m_lastMarkerId = static_cast<int32_t>(static_cast<uint32_t>(m_lastMarkerId) + 1u);
    return m_lastMarkerId;
}

int CM_Color::RemoveMarker(int32_t markerId)
{
    CM_MarkerList& markers = GetCurrentVersion();
    auto it = std::find_if(markers.begin(), markers.end(), [markerId](const CM_GradientData& m) { return m.id == markerId; });
    if (it == markers.end())
        return -1;
    const int index = static_cast<int>(it - markers.begin());
    markers.erase(it);
    return index;
}

CM_GradientData CM_Color::GetMarker(int32_t markerId) const
{
    const CM_MarkerList& markers = GetCurrentVersion();
    auto it = std::find_if(markers.begin(), markers.end(), [markerId](const CM_GradientData& m) { return m.id == markerId; });
    return it == markers.end() ? CM_GradientData() : *it;
}

void CM_Color::UpdateMarker(const CM_GradientData& marker)
{
    CM_MarkerList& markers = GetCurrentVersion();
    auto it = std::find_if(markers.begin(), markers.end(), [&](const CM_GradientData& m) { return m.id == marker.id; });
    if (it == markers.end())
        return;
    const bool moved = it->position != marker.position;
    it->position = marker.position;
    it->color = marker.color;
    if (moved)
        std::sort(markers.begin(), markers.end(), CM_GradientDataPositionLess());
}

CM_RGBA CM_Color::GetColor() const
{
    const CM_MarkerList& markers = GetCurrentVersion();
    return markers.empty() ? CM_RGBA() : markers.front().color;
}

CM_RGBA CM_Color::GetColorAt(double t) const
{
    const CM_MarkerList& markers = GetCurrentVersion();
    if (markers.empty())
        return CM_RGBA();
    if (t < 0.0)
        return markers.front().color;
    if (t > 1.0)
        return markers.back().color;

    auto right = std::find_if(markers.begin(), markers.end(), [t](const CM_GradientData& m) { return m.position > t; });
    CM_RGBA leftColor, rightColor;
    double leftPos, rightPos;
    if (right == markers.begin()) {
        leftColor = rightColor = right->color;
        leftPos = 0.0;
        rightPos = right->position;
    } else if (right == markers.end()) {
        leftColor = rightColor = markers.back().color;
        leftPos = markers.back().position;
        rightPos = 1.0;
    } else {
        const CM_GradientData& left = *(right - 1);
        leftColor = left.color;
        leftPos = left.position;
        rightColor = right->color;
        rightPos = right->position;
    }
    const double span = rightPos - leftPos;
    const double f = (span >= -1e-6 && span <= 1e-6) ? 1.0 : (t - leftPos) / span;
    auto mix = [f](uint8_t a, uint8_t b) {
        if (a == b)
            return a;
        const double v = a + (int(b) - int(a)) * f;
        // Only unsorted or out-of-range stored positions (or a NaN t) leave
        // the channel range; keep the conversion defined for them.
        if (!(v >= 0.0))
            return uint8_t(0);
        return v >= 255.0 ? uint8_t(255) : static_cast<uint8_t>(static_cast<int>(v));
    };
    return CM_RGBA(mix(leftColor.r, rightColor.r), mix(leftColor.g, rightColor.g), mix(leftColor.b, rightColor.b),
                   mix(leftColor.a, rightColor.a));
}

void CM_Color::CopyColorFrom(const CM_Color& other)
{
    GetCurrentVersion() = other.GetCurrentVersion();
    m_gradientType = other.m_gradientType;
    ReserveMarkerId(other.m_lastMarkerId);
}

void CM_Color::CopyAllVersionsFrom(const CM_Color& other)
{
    AssignVersions(other);
    ReserveMarkerId(other.m_lastMarkerId);
}

void CM_Color::DuplicateCurrentVersion()
{
    const CM_MarkerList copy = GetCurrentVersion();
    AddVersion(copy);
}

void CM_Color::KeepOnlyCurrentVersion()
{
    const CM_MarkerList copy = GetCurrentVersion();
    ClearVersions();
    AddVersion(copy);
}

void CM_Color::ReserveMarkerId(int32_t markerId)
{
    if (m_lastMarkerId < markerId)
        m_lastMarkerId = markerId == INT32_MAX ? markerId : markerId + 1;
}
