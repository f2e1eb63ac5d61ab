#pragma once

#include <cstdint>

// The pixels around the pointer that the scene view's pick tries, in order,
// when the pointer's own pixel holds no pickable object: every pixel of the
// 5 x 5 square centred on the pointer except the centre, nearer ones first.
struct CSceneViewPickOffset {
    int32_t dx;
    int32_t dy;
};

constexpr int kCSceneViewPickOffsetCount = 24;
extern const CSceneViewPickOffset kCSceneViewPickOffsets[kCSceneViewPickOffsetCount];
