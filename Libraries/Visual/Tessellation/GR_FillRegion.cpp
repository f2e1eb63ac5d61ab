/*
 * Keeps a region's boundary chain and its current left and right edges. Init seeds the chain with
 * the top vertex and collapses both edges to its point. PushLeft grows the chain's front and
 * PushRight its back. Every index is first mapped to its representative.
 */
#include "Tessellation/GR_FillRegion.h"

#include "Tessellation/GR_FillTessellator.h"

void GR_FillRegion::Init(int32_t left, int32_t top, int32_t right)
{
    top = m_owner->Representative(top);
    m_chain.clear();
    m_chain.push_back(top);
    m_anchor = top;
    const GR_FillVertex& t = m_owner->m_vertices[size_t(top)];
    GR_FillSegment point;
    point.x0 = point.x1 = t.x;
    point.y0 = point.y1 = t.y;
    m_leftEdge = point;
    m_rightEdge = point;
    PushLeft(left);
    PushRight(right);
}

void GR_FillRegion::PushLeft(int32_t vertex)
{
    vertex = m_owner->Representative(vertex);
    const GR_FillVertex& v = m_owner->m_vertices[size_t(vertex)];
    // The old lower end becomes the upper end, so after Init the edge runs from the top to this
    // vertex.
    m_leftEdge.x0 = m_leftEdge.x1;
    m_leftEdge.y0 = m_leftEdge.y1;
    m_leftEdge.x1 = v.x;
    m_leftEdge.y1 = v.y;
    m_chain.push_front(vertex);
}

void GR_FillRegion::PushRight(int32_t vertex)
{
    vertex = m_owner->Representative(vertex);
    const GR_FillVertex& v = m_owner->m_vertices[size_t(vertex)];
    m_rightEdge.x0 = m_rightEdge.x1;
    m_rightEdge.y0 = m_rightEdge.y1;
    m_rightEdge.x1 = v.x;
    m_rightEdge.y1 = v.y;
    m_chain.push_back(vertex);
}
