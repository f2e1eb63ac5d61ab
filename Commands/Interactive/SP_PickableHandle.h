#pragma once

#include "Color/GR_PickingColorTransform.h"

#include <cstdint>

// One numbered handle of the current scene-planning tool as the picking pass
// sees it: a hit names the handle by its index. The scene-planning tools ask
// the picked object for its index and pass it to their command. (It sits with
// the commands that draw the handles because the scene-planning library lies
// below the graphics library that defines what can be picked.)
class SP_PickableHandle : public GR_PickableObj {
public:
    explicit SP_PickableHandle(int32_t index) : m_index(index) {}
    int32_t GetHandleIndex() const { return m_index; }

private:
    int32_t m_index;
};
