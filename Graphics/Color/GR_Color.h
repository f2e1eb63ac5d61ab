#pragma once

#include "Memory/UT_SharePtr.h"

#include <cstdint>

class CM_Color;
class CM_PaletteList;
struct CM_RGBA;

// Placement of a gradient on a region: the axis (for a radial gradient the
// centre and a point on the outer circle) and the two gradient flags.
struct GR_GradientGeometry {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    int32_t flags[2] = {1, 1};
};

class GR_Color;

// Shared holder of a colour reference (an intrusive share of a GR_Color).
class GR_ColorRef : public UT_SharePtr<GR_Color> {
public:
    GR_ColorRef() = default;
    explicit GR_ColorRef(GR_Color* color) : UT_SharePtr<GR_Color>(color) {}
    GR_ColorRef(const UT_SharePtr<GR_Color>& other) : UT_SharePtr<GR_Color>(other) {}
};

// The colour reference of a stroke side: a palette colour id with the
// gradient geometry that places it. Shared by every side bounding the region.
class GR_Color : public UT_ShareBase {
public:
    // Id "NoColor", no axis.
    GR_Color();
    explicit GR_Color(uint64_t colorId) : m_colorId(colorId) {}
    GR_Color(uint64_t colorId, const GR_GradientGeometry& geometry) : m_geometry(geometry), m_colorId(colorId) {}
    GR_Color(const GR_Color&) = delete;
    GR_Color& operator=(const GR_Color&) = delete;

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;

    uint64_t GetColorId() const { return m_colorId; }
    // Colour references in the order they were made in this run: where two
    // fills compete with nothing else to choose between them, the newer
    // wins, and it does so the same way in every run.
    uint64_t GetCreationSerial() const { return m_serial; }
    GR_GradientGeometry& GetGradientGeometry() { return m_geometry; }
    const GR_GradientGeometry& GetGradientGeometry() const { return m_geometry; }
    // False only for a colour made without geometry (both points at 0, 0).
    bool HasGradientAxis() const;

    // Fills `geometry` for a region's box (min x, min y, max x, max y).
    static void SetGradientFromRect(GR_GradientGeometry& geometry, const double bounds[4], int32_t gradientType);

    // The palette colour's first marker, whatever its type.
    CM_RGBA GetSolidColor(const CM_Color& color) const;
    CM_RGBA GetGradientColorAt(double x, double y, const CM_Color& color) const;
    double GetGradientPosition(double x, double y, const CM_Color& color) const;

    // Whether the two references paint the same. The identifiers are
    // resolved through the palette list the view draws with (the graphics
    // state's list; the graphics state lives above this library).
    static bool IsSame(const GR_ColorRef& a, const GR_ColorRef& b, const CM_PaletteList* palettes);

private:
    static uint64_t NextSerial();

    GR_GradientGeometry m_geometry;
    uint64_t m_colorId = ~uint64_t(0);
    uint64_t m_serial = NextSerial();
};
