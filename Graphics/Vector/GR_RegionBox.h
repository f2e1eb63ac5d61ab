#pragma once

#include "Geometry/GR_Box2d.h"

#include <cstdint>

// Each edge of inner no further out than outer's; where equal, inner's edge
// may be closed only if outer's is. The full nesting sweep and the update
// after an edit must use this one rule, or they would nest islands apart.
inline bool GR_RegionBoxWithin(const GR_Box2d& inner, const GR_Box2d& outer)
{
    auto lowOk = [](double i, int32_t ic, double o, int32_t oc) { return i > o || (i == o && (!ic || oc)); };
    auto highOk = [](double i, int32_t ic, double o, int32_t oc) { return i < o || (i == o && (!ic || oc)); };
    return lowOk(inner.minX, inner.minXClosed, outer.minX, outer.minXClosed) &&
           lowOk(inner.minY, inner.minYClosed, outer.minY, outer.minYClosed) &&
           highOk(inner.maxX, inner.maxXClosed, outer.maxX, outer.maxXClosed) &&
           highOk(inner.maxY, inner.maxYClosed, outer.maxY, outer.maxYClosed);
}
