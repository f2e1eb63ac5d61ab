#pragma once
// The objects of one frame that belong to one element kind, as the depth
// slots see them: pairs of the shape's character id and its placement depth.

#include <cstdint>
#include <utility>
#include <vector>

class flaFrame;

using FL_DepthPair = std::pair<int32_t, int32_t>;

class FL_FrameDepthObjects {
public:
    virtual ~FL_FrameDepthObjects() = default;
    // Appends one pair per object, in the frame's order.
    virtual void GetFrameObjects(const flaFrame& frame, std::vector<FL_DepthPair>& pairs) const = 0;
    virtual int CountFrameObjects(const flaFrame& frame) const = 0;
};
