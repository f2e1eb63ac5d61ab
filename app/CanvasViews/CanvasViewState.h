#pragma once

#include "PropertyList/PlistValue.h"

#include <optional>

// What a canvas window keeps of its view across mode switches, in the open
// document's in-memory state table (never written to disk): the canvas
// centre, the zoom and the rotation. The zoom is kept as the engine view
// answers it and given back unchanged; a view whose zoom the engine can
// only set relatively (a scene view) keeps its zoom step as well.
struct CanvasViewState {
    float centreHorizontal = 0.0f;
    float centreVertical = 0.0f;
    std::optional<double> zoom;
    double rotation = 0.0;
    std::optional<int> zoomStep;

    // "canvasCenter" (two reals), "zoomLevel", "rotation" and, when kept,
    // "zoomStep".
    PlistValue ToPlist() const;
    // Empty for anything that is not a dictionary. A missing centre reads
    // as (0, 0), a missing rotation as 0; a missing zoom stays unset.
    static std::optional<CanvasViewState> FromPlist(const PlistValue* value);
};
