#pragma once

#include "Color/CM_ColorVersion.h"
#include "Color/CM_GradientData.h"
#include "Color/CM_RGBA.h"

#include <cstdint>
#include <vector>

using CM_MarkerList = std::vector<CM_GradientData>;

// A palette colour: solid (type 0) or a linear (1) or radial (2) gradient,
// described by its markers. It keeps one marker list per palette flavour;
// marker operations act on the current one.
class CM_Color : public CM_ColorVersion<CM_MarkerList> {
public:
    enum GradientType : int32_t { kSolid = 0, kLinear = 1, kRadial = 2 };

    // Empty name, id "NoColor", solid, one empty version (read from archives).
    CM_Color();
    CM_Color(const char* name, int32_t gradientType, int32_t id, int32_t keepId);

    void Load(DB_Archive& archive) override;
    void Save(DB_Archive& archive) const override;
    bool IsSpecial() const override { return false; }
    // True unless a marker of the current version is translucent.
    bool IsOpaque() const override;

    // Numbers the marker and stores it; a solid colour also gets a twin at
    // 1.0. Returns the id of the last marker stored.
    int32_t AddMarker(CM_GradientData marker);
    // The index the marker held, or -1 when no marker has that id.
    int RemoveMarker(int32_t markerId);
    // A default marker when no marker has that id.
    CM_GradientData GetMarker(int32_t markerId) const;
    void UpdateMarker(const CM_GradientData& marker);
    const CM_MarkerList& GetMarkers() const { return GetCurrentVersion(); }

    // The first marker's colour (opaque black for a colour without markers).
    CM_RGBA GetColor() const;
    CM_RGBA GetColorAt(double t) const;

    int32_t GetGradientType() const { return m_gradientType; }
    void SetGradientType(int32_t type) { m_gradientType = type; }
    int32_t GetLastMarkerId() const { return m_lastMarkerId; }

    // Current markers, type and marker counter of `other`; name, id and the
    // other versions stay.
    void CopyColorFrom(const CM_Color& other);
    // Every version of `other` and its marker counter; not its type.
    void CopyAllVersionsFrom(const CM_Color& other);
    void DuplicateCurrentVersion();
    void KeepOnlyCurrentVersion();
    void ReserveMarkerId(int32_t markerId);

private:
    int32_t NextMarkerId();

    int32_t m_gradientType = kSolid;
    int32_t m_lastMarkerId = 0;
};
