#pragma once

#include "Color/CM_RGBA.h"

#include <cstdint>
#include <vector>

// One stop of a gradient: a place along it and the colour there.
struct CM_GradientData
{
    double position = 0.0;
    CM_RGBA color;
    int32_t id = 0;

    CM_GradientData() = default;
    CM_GradientData(double pos, CM_RGBA c) : position(pos), color(c) {}
};

// A palette colour: solid (type 0) or a linear (1) or radial (2) gradient
// described by its markers in position order.
class CM_Color
{
public:
    CM_Color() = default;
    explicit CM_Color(CM_RGBA solid);
    virtual ~CM_Color() = default;

    int32_t GetGradientType() const { return m_gradientType; }
    void SetGradientType(int32_t type) { m_gradientType = type; }

    const std::vector<CM_GradientData>& GetMarkers() const { return m_markers; }
    // Keeps the markers sorted by position; equal positions keep their order.
    void AddMarker(const CM_GradientData& marker);

    // The first marker's colour; black for a colour without markers.
    CM_RGBA GetColor() const;
    // Per-channel interpolation between the markers around t.
    CM_RGBA GetColorAt(double t) const;
    bool IsOpaque() const;

private:
    int32_t m_gradientType = 0;
    std::vector<CM_GradientData> m_markers;
};
