#pragma once

#include <cstdint>

// The engine's integer rectangle, point and size, laid out as the Windows
// types it was written against. right and bottom are exclusive for point
// tests. They live with the platform layer because its view and window
// functions speak them; the rectangle functions are in Foundation.
struct RECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct POINT {
    int32_t x;
    int32_t y;
};

struct SIZE {
    int32_t cx;
    int32_t cy;
};
