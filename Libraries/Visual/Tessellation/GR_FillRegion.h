#pragma once

#include "Tessellation/GR_FillVertex.h"

#include <cstdint>
#include <deque>

class GR_FillTessellator;

// A y-monotone piece of the filled area that the sweep line crosses. Its
// chain runs up the left boundary (front), over the top and down the right
// boundary (back); the edges are the boundary edges at the sweep line.
class GR_FillRegion
{
public:
    explicit GR_FillRegion(GR_FillTessellator* owner) : m_owner(owner) {}

    void Init(int32_t left, int32_t top, int32_t right);
    void PushLeft(int32_t vertex);
    void PushRight(int32_t vertex);

    // What the sweep's searches read first, together.
    int32_t m_key = -1;
    int32_t m_anchor = -1;
    int32_t m_waiting = 0;
    int32_t m_winding = 0;
    GR_FillSegment m_leftEdge;
    GR_FillSegment m_rightEdge;
    GR_FillTessellator* m_owner;
    std::deque<int32_t> m_chain;
    // In the pool: guards against handing one region out twice.
    bool m_pooled = false;
    // In the tessellator's list of open regions.
    bool m_open = false;
};
