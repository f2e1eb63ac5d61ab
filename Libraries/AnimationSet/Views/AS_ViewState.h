#pragma once

#include "Points/C2DPoint.h"

#include <cstdint>

// What one scene view shows: pan centre, zoom in whole steps from a base
// zoom, and the field-of-view range of the camera view. A view holds two and
// can swap them.
struct AS_ViewState {
    C2DPoint centre{0.0, 0.0};
    double minFieldOfView = 1.0;
    double maxFieldOfView = 150.0;
    double fieldOfView = 30.0;
    int32_t minZoomStep = -10;
    int32_t maxZoomStep = 10;
    int32_t zoomStep = 0;
    double baseZoom = 1.01;

    // Every value, the centre's coordinates included.
    void CopyValuesFrom(const AS_ViewState& other)
    {
        centre.Set(other.centre.GetX(), other.centre.GetY());
        minFieldOfView = other.minFieldOfView;
        maxFieldOfView = other.maxFieldOfView;
        fieldOfView = other.fieldOfView;
        minZoomStep = other.minZoomStep;
        maxZoomStep = other.maxZoomStep;
        zoomStep = other.zoomStep;
        baseZoom = other.baseZoom;
    }
};
