/*
 * Keeps the directed strokes leaving one joint in a circular list, linked through the strokes
 * themselves and sorted by GR_StrokeAccessAngleLess, with m_head at the front; Insert splices a
 * stroke in place and Remove unlinks it.
 */
#include "Vector/GR_Joint.h"

void GR_Joint::Insert(GR_VectorStroke* stroke, uint32_t reversed) const
{
    const GR_StrokeAccess a(stroke, reversed);
    if (m_head.IsNull()) {
        m_head = a;
        a.SetNext(a);
        return;
    }
    const GR_StrokeAccessAngleLess less;
    const GR_StrokeAccess head = m_head;
    GR_StrokeAccess prev = head.Previous();
    GR_StrokeAccess cur = head;
    for (;;) {
        if (less(a, cur))
            break;
        prev = cur;
        cur = cur.Next();
        if (cur == head)
            break;
    }
    prev.SetNext(a);
    a.SetNext(cur);
    // Only a stroke that sorts before the old head becomes the head; when the walk wraps with no
    // stop, cur is also head, but the first test already failed.
    if (cur == head && less(a, head))
        m_head = a;
}

void GR_Joint::Remove(GR_VectorStroke* stroke, uint32_t reversed) const
{
    const GR_StrokeAccess a(stroke, reversed);
    const GR_StrokeAccess n = a.Next();
    if (n == a || n.IsNull()) {
        m_head = GR_StrokeAccess();
    } else {
        const GR_StrokeAccess p = a.Previous();
        p.SetNext(n);
        if (m_head == a)
            m_head = GR_StrokeAccessAngleLess()(p, n) ? p : n;
    }
    a.SetNext(GR_StrokeAccess());
}
