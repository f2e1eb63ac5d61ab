/*
 * Stores a colour reference as its gradient axis and palette colour id, stamps each reference with
 * a serial shared across the run, maps drawing points to gradient positions, and decides whether
 * two references paint alike.
 */
#include "Color/GR_Color.h"

#include "Archive/DB_Archive.h"
#include "Color/CM_Color.h"
#include "Color/CM_PaletteList.h"

#include <cmath>

#include <atomic>

GR_Color::GR_Color() = default;

uint64_t GR_Color::NextSerial()
{
    // Drawings load on worker threads too.
    static std::atomic<uint64_t> next{0};
    // Relaxed order is enough: the counter only has to hand out distinct numbers, not order other
    // memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

void GR_Color::Load(DB_Archive& archive)
{
    // The flags are not stored: a loaded colour keeps the constructor's.
    archive >> m_geometry.x0 >> m_geometry.y0 >> m_geometry.x1 >> m_geometry.y1;
    m_colorId = static_cast<uint64_t>(archive.ReadInt64());
}

void GR_Color::Save(DB_Archive& archive) const
{
    archive << m_geometry.x0 << m_geometry.y0 << m_geometry.x1 << m_geometry.y1;
    // The id is written as a signed 64-bit value; the all-ones default id goes out as -1 and reads
    // back unchanged.
    archive.WriteInt64(static_cast<int64_t>(m_colorId));
}

bool GR_Color::HasGradientAxis() const
{
    return m_geometry.x0 != 0.0 || m_geometry.y0 != 0.0 || m_geometry.x1 != 0.0 || m_geometry.y1 != 0.0;
}

void GR_Color::SetGradientFromRect(GR_GradientGeometry& g, const double bounds[4], int32_t gradientType)
{
    const double minX = bounds[0], minY = bounds[1], maxX = bounds[2], maxY = bounds[3];
    // Box (0, 0, 10, 20): radial gives centre (5, 10) and outer point (10, 20); other types run
    // the axis from (0, 20) to (10, 20).
    if (gradientType == CM_Color::kRadial) {
        g.x0 = minX + (maxX - minX) * 0.5;
        g.y0 = minY + (maxY - minY) * 0.5;
    } else {
        g.x0 = minX;
        g.y0 = maxY;
    }
    g.x1 = maxX;
    g.y1 = maxY;
    g.flags[0] = 1;
    g.flags[1] = 1;
}

CM_RGBA GR_Color::GetSolidColor(const CM_Color& color) const { return color.GetColor(); }

double GR_Color::GetGradientPosition(double x, double y, const CM_Color& color) const
{
    const GR_GradientGeometry& g = m_geometry;
    const double dx = g.x1 - g.x0;
    const double dy = g.y1 - g.y0;
    // Linear projects the point onto the axis: axis (0, 0) to (10, 0) and point (5, 3) give 0.5;
    // positions run below 0 before the start and above 1 past the end.
    if (color.GetGradientType() == CM_Color::kLinear) {
        const double length2 = dx * dx + dy * dy;
        if (length2 == 0.0)
            return 0.0;
        return ((x - g.x0) * dx + (y - g.y0) * dy) / length2;
    }
    // Every other type is measured radially: centre (0, 0), outer point (3, 4), radius 5, point
    // (3, 0) gives 0.6.
    const double px = x - g.x0, py = y - g.y0;
    const double radius = std::sqrt(dx * dx + dy * dy);
    // A radial gradient without an axis puts every point, its centre
    // included, beyond the last marker.
    if (radius == 0.0)
        return HUGE_VAL;
    return std::sqrt(px * px + py * py) / radius;
}

CM_RGBA GR_Color::GetGradientColorAt(double x, double y, const CM_Color& color) const
{
    return color.GetColorAt(GetGradientPosition(x, y, color));
}

bool GR_Color::IsSame(const GR_ColorRef& a, const GR_ColorRef& b, const CM_PaletteList* palettes)
{
    // With a null reference or no palette list, only the pointers are compared.
    if (!a || !b || !palettes)
        return a == b;
    const CM_Color* ca = palettes->FindColorObject(a->GetColorId());
    const CM_Color* cb = palettes->FindColorObject(b->GetColorId());
    // Ids resolve with the default-colour fallback; a null result counts as type 0.
    const int32_t ta = ca ? ca->GetGradientType() : 0;
    const int32_t tb = cb ? cb->GetGradientType() : 0;
    // Different ids never match, even when both show the same colour.
    if (ta != tb || a->GetColorId() != b->GetColorId())
        return false;
    // Solid colours ignore geometry; gradients must match the axis and both flags exactly.
    if (ta == CM_Color::kSolid)
        return true;
    const GR_GradientGeometry& ga = a->GetGradientGeometry();
    const GR_GradientGeometry& gb = b->GetGradientGeometry();
    return ga.x0 == gb.x0 && ga.y0 == gb.y0 && ga.x1 == gb.x1 && ga.y1 == gb.y1 && ga.flags[0] == gb.flags[0] &&
           ga.flags[1] == gb.flags[1];
}
