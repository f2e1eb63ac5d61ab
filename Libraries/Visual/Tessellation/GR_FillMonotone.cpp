// Triangulation of one closed y-monotone region of GR_FillTessellator by the
// stack method: the two boundary chains are merged in sweep order and each
// vertex cuts off the triangles it can see on the stack.

#include "Tessellation/GR_FillTessellator.h"

#include "Geometry/GR_PlaneGeometry.h"

namespace {

// Records which boundary chain each polygon position was merged from. Each new vertex is compared
// with the stack top by this flag.
constexpr int32_t kFillRightChain = 0;
constexpr int32_t kFillLeftChain = 1;

} // namespace

void GR_FillTessellator::AddTriangle(int32_t a, int32_t b, int32_t c)
{
    GR_FillTriangle t;
    t.a = a;
    t.b = b;
    t.c = c;
    m_triangles.push_back(t);
}

// Sweep order runs top to bottom: higher y comes first, and on equal y the smaller x comes first.
bool GR_FillTessellator::SweepBefore(int32_t a, int32_t b) const
{
    const GR_FillVertex& va = m_vertices[size_t(m_polygon[size_t(a)])];
    const GR_FillVertex& vb = m_vertices[size_t(m_polygon[size_t(b)])];
    return va.y > vb.y || (va.y == vb.y && va.x < vb.x);
}

// Merges the two chains from the top position to the bottom position into m_sweepOrder. a walks
// backward through the polygon as the right chain and b walks forward as the left chain; each step
// takes whichever vertex comes first in sweep order. It fails when the cross product of the edges
// from the top to its two neighbours is positive, or when n passes leave the order unfinished.
bool GR_FillTessellator::BuildChains()
{
    const int32_t n = int32_t(m_polygon.size());
    m_chainFlags.assign(size_t(n), 0);
    m_sweepOrder.assign(size_t(n), 0);
    m_chainFlags[0] = kFillRightChain;
    const int32_t top = m_topPosition;
    const int32_t bottom = m_bottomPosition;
    m_sweepOrder[0] = top;
    int32_t a = (top + n - 1) % n;
    int32_t b = (top + 1) % n;
    const auto at = [&](int32_t pos) {
        const GR_FillVertex& v = m_vertices[size_t(m_polygon[size_t(pos)])];
        return GR_Point2d(v.x, v.y);
    };
    if (GR_CrossProduct(at(a) - at(top), at(b) - at(top)) > 0) {
        m_chainFlags[size_t(top)] = kFillLeftChain;
        return false;
    }
    int32_t k = 1;
    int32_t passes = 0;
    do {
        while (k < n - 1 && a != bottom && SweepBefore(a, b)) {
            m_chainFlags[size_t(a)] = kFillRightChain;
            m_sweepOrder[size_t(k++)] = a;
            a = (a + n - 1) % n;
        }
        while (k < n - 1 && b != bottom && SweepBefore(b, a)) {
            m_chainFlags[size_t(b)] = kFillLeftChain;
            m_sweepOrder[size_t(k++)] = b;
            b = (b + 1) % n;
        }
        // Bounds the loop when a pass adds no vertex.
        if (++passes >= n)
            return false;
    } while (k < n - 1);
    m_sweepOrder[size_t(k)] = bottom;
    m_chainFlags[size_t(bottom)] = kFillLeftChain;
    return true;
}

// Triangulates by a stack over the sweep order. A vertex on the other chain from the stack top is
// joined to every stacked pair, and the stack restarts with the previous vertex and the new one.
// For example, stack [p, q, r] with such a u gives (u, p, q) and (u, q, r). On the same chain,
// triangles are cut from the top while the cross product allows.
void GR_FillTessellator::TriangulateMonotone()
{
    const int32_t n = int32_t(m_polygon.size());
    if (n < 3)
        return;
    const auto vertex = [&](int32_t pos) { return m_polygon[size_t(pos)]; };
    if (n == 3) {
        AddTriangle(vertex(0), vertex(1), vertex(2));
        return;
    }
    if (!BuildChains())
        return;
    const auto at = [&](int32_t pos) {
        const GR_FillVertex& v = m_vertices[size_t(m_polygon[size_t(pos)])];
        return GR_Point2d(v.x, v.y);
    };
    m_stack.clear();
    m_stack.push_back(m_sweepOrder[0]);
    m_stack.push_back(m_sweepOrder[1]);
    int32_t j = 2;
    for (; j < n - 1; ++j) {
        const int32_t u = m_sweepOrder[size_t(j)];
        const int32_t t = m_stack.back();
        if (m_chainFlags[size_t(u)] != m_chainFlags[size_t(t)]) {
            for (size_t i = 1; i < m_stack.size(); ++i)
                AddTriangle(vertex(u), vertex(m_stack[i - 1]), vertex(m_stack[i]));
            m_stack.clear();
            m_stack.push_back(m_sweepOrder[size_t(j - 1)]);
            m_stack.push_back(u);
            continue;
        }
        m_stack.pop_back();
        int32_t last = t;
        const bool rightChain = m_chainFlags[size_t(t)] == kFillRightChain;
        while (!m_stack.empty()) {
            const int32_t w = m_stack.back();
            const double c = GR_CrossProduct(at(last) - at(u), at(w) - at(u));
            // On the right chain only a positive cross product continues the popping; on the left
            // chain a zero one continues as well.
            if (rightChain ? !(c > 0) : c > 0)
                break;
            AddTriangle(vertex(u), vertex(last), vertex(w));
            m_stack.pop_back();
            last = w;
        }
        m_stack.push_back(last);
        m_stack.push_back(u);
    }
    // The bottom vertex, last in sweep order, closes the region with a fan over what remains on
    // the stack.
    const int32_t u = m_sweepOrder[size_t(j)];
    for (size_t i = 1; i < m_stack.size(); ++i)
        AddTriangle(vertex(u), vertex(m_stack[i - 1]), vertex(m_stack[i]));
}
