#pragma once

#include <cstdint>

// The pointer and the modifier keys at one moment of a drag, in the
// receiving view's coordinates.
class DD_DragMessage {
public:
    DD_DragMessage() = default;
    DD_DragMessage(int32_t alt, int32_t other, int32_t shift, int32_t control, int32_t px, int32_t py)
        : altKey(alt), otherKey(other), shiftKey(shift), controlKey(control), x(px), y(py)
    {
    }
    virtual ~DD_DragMessage() = default;

    int32_t altKey = 0;
    int32_t otherKey = 0;
    int32_t shiftKey = 0;
    int32_t controlKey = 0;
    int32_t x = -1;
    int32_t y = -1;
    int32_t status = 1;
};
