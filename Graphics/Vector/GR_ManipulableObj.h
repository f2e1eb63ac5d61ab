#pragma once

#include "Color/GR_PickingColorTransform.h"

#include <cstdint>

class GR_Contour;
class GR_VectorStroke;

// What a picking pass over a vector layer registers: the renderer and the
// tools create these and hand them to the picking colour transform, which
// owns them. They point at regions and strokes without owning them and are
// valid only while the layer's derived data is.
class GR_ManipulableObj : public GR_PickableObj {
public:
    ~GR_ManipulableObj() override = default;
};

// A filled inner contour; the owner word is the creator's own.
class GR_SolidContourData : public GR_ManipulableObj {
public:
    GR_Contour* contour = nullptr;
    uint32_t owner = 0;

    GR_SolidContourData() = default;
    GR_SolidContourData(GR_Contour* aContour, uint32_t anOwner) : contour(aContour), owner(anOwner) {}
    GR_SolidContourData(const GR_SolidContourData&) = default;
};

// A drawn stroke; the owner word is the creator's own.
class GR_StyledStrokeData : public GR_ManipulableObj {
public:
    GR_VectorStroke* stroke = nullptr;
    uint32_t owner = 0;

    GR_StyledStrokeData() = default;
    GR_StyledStrokeData(GR_VectorStroke* aStroke, uint32_t anOwner) : stroke(aStroke), owner(anOwner) {}
    GR_StyledStrokeData(const GR_StyledStrokeData&) = default;
};

// A value of the tools' own (anchor points, picked lattice points, a layer
// and component) made pickable.
template <class T> class GR_AnchorData : public GR_ManipulableObj {
public:
    T value;

    explicit GR_AnchorData(const T& aValue) : value(aValue) {}
};
