#pragma once

#include "Geometry/GR_Point2d.h"
#include "Vector/GR_StrokeAccess.h"

// Where stroke ends meet: the head of the ring of directed strokes that
// start at one position, sorted by GR_StrokeAccessAngleLess. The position is
// kept beside the head so that the joint can still be found (and dropped)
// once its ring is empty.
class GR_Joint {
public:
    GR_Joint() = default;
    explicit GR_Joint(const GR_Point2d& position) : m_position(position) {}
    GR_Joint(const GR_Joint&) = default;
    GR_Joint& operator=(const GR_Joint&) = default;
    virtual ~GR_Joint() = default;

    const GR_Point2d& GetPosition() const { return m_position; }
    const GR_StrokeAccess& GetHead() const { return m_head; }
    bool IsEmpty() const { return m_head.IsNull(); }

    // The ring lives in the strokes' links and the head is no part of the
    // key, so a joint held in an ordered set can still change them.
    void Insert(GR_VectorStroke* stroke, uint32_t reversed) const;
    void Remove(GR_VectorStroke* stroke, uint32_t reversed) const;

private:
    GR_Point2d m_position;
    mutable GR_StrokeAccess m_head;
};

// By position, x first; equal positions are one joint.
struct GR_JointLess {
    using is_transparent = void;
    bool operator()(const GR_Joint& a, const GR_Joint& b) const { return Less(a.GetPosition(), b.GetPosition()); }
    bool operator()(const GR_Joint& a, const GR_Point2d& b) const { return Less(a.GetPosition(), b); }
    bool operator()(const GR_Point2d& a, const GR_Joint& b) const { return Less(a, b.GetPosition()); }
    static bool Less(const GR_Point2d& a, const GR_Point2d& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); }
};
