#pragma once

#include <cstdint>
#include <memory>

// Placement of a gradient on a region: the axis (for a radial gradient the
// centre and a point on the outer circle) and the two gradient flags.
struct GR_GradientGeometry
{
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    int32_t flags[2] = {1, 1};
};

// The colour reference of a stroke side: a palette colour id with the
// gradient geometry that places it. Shared by every side bounding the region.
class GR_Color
{
public:
    explicit GR_Color(uint64_t colorId) : m_colorId(colorId) {}
    GR_Color(uint64_t colorId, const GR_GradientGeometry& geometry) : m_geometry(geometry), m_colorId(colorId) {}
    virtual ~GR_Color() = default;

    uint64_t GetColorId() const { return m_colorId; }
    GR_GradientGeometry& GetGradientGeometry() { return m_geometry; }
    const GR_GradientGeometry& GetGradientGeometry() const { return m_geometry; }

private:
    GR_GradientGeometry m_geometry;
    uint64_t m_colorId = 0;
};

// Shared holder of a colour reference.
using GR_ColorRef = std::shared_ptr<GR_Color>;
