// Cutting the pruned skeleton of one region into coloured strokes.

#include "CenterLine/GR_CenterLineExtractor.h"

#include "Fitting/GR_BezierPath2dFitter.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_DrawingEditAccess.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_StrokeData.h"

// Consumes m_edges: each pass grows one chain from the smallest remaining edge, removes the
// chain's edges and emits it, so the loop ends once every skeleton edge has been used.
void GR_CenterLineExtractor::BuildStrokes(GR_Layer& colors, GR_Layer& result, GR_LineStyle& lineStyle,
                                          GR_DrawingEditAccess& access)
{
    ColorNodes(colors);
    std::deque<int32_t> chain;
    std::vector<Edge> chainEdges;
    std::vector<GR_ColorRun> runs;
    while (!m_edges.empty()) {
        const Edge start = *m_edges.begin();
        // The chain starts as this edge's two nodes; the forward walk extends it at the back and
        // the backward walk at the front.
        chain.assign({start.first, start.second});
        chainEdges.assign({start});
        bool closed = false;
        // An end that is a junction is not walked through, so chains stop at junctions and each
        // branch becomes a stroke of its own.
        if (!m_junctions.count(start.second))
            WalkChain(chain, chainEdges, false, closed);
        // A closed loop already holds all of its edges, so no backward walk follows it.
        if (!m_junctions.count(start.first) && !closed)
            WalkChain(chain, chainEdges, true, closed);
        // Edges from a backward walk are stored reversed; erasing both orientations removes them
        // either way.
        for (const Edge& e : chainEdges) {
            m_edges.erase(e);
            m_edges.erase(Edge(e.second, e.first));
        }
        ColorChain(chain, lineStyle);
        if (chain.size() > 1) {
            SplitIntoColorRuns(chain, runs);
            EmitRuns(chain, runs, result, lineStyle, access);
        }
    }
}

// Probes only the first end of each edge, and a node that already has a colour is not probed
// again. A node over no filled contour keeps kNoColor, which ColorChain fills in later.
void GR_CenterLineExtractor::ColorNodes(GR_Layer& colors)
{
    // Probes that fall exactly on an outline are tried again a half grid
    // step off it.
    constexpr double kOffset = 0.00048828125;
    for (const Edge& e : m_edges) {
        GR_SkeletonNode& node = m_nodes[size_t(e.first)];
        if (node.colorId != GR_SkeletonNode::kNoColor)
            continue;
        GR_Contour* contour = colors.FindContourAt(GR_Point2d(node.x, node.y));
        if (!contour)
            contour = colors.FindContourAt(GR_Point2d(node.x + kOffset, node.y + kOffset));
        if (contour) {
            const GR_ColorRef fill = contour->GetFillColor();
            // A contour without a fill leaves the node uncoloured, so another edge from the same
            // node probes it again.
            if (fill)
                node.colorId = fill->GetColorId();
        }
    }
}

void GR_CenterLineExtractor::WalkChain(std::deque<int32_t>& chain, std::vector<Edge>& chainEdges, bool backward,
                                       bool& closed) const
{
    // Walking backward follows the first edge reversed, so the continuation found lies beyond the
    // chain's front node.
    const Edge start = backward ? Edge(chainEdges.front().second, chainEdges.front().first) : chainEdges.front();
    Edge current = start;
    // Every step takes a new edge of the set; the bound only guards a
    // broken set.
    for (size_t steps = 0; steps <= m_edges.size(); ++steps) {
        Edge next;
        const int r = NextEdge(current, next);
        // Returning to the starting edge means the chain is a loop. That edge is already in
        // chainEdges, so it is not added again.
        if (next == start) {
            closed = true;
            return;
        }
        // NextEdge hands back the edge itself at a dead end or a fork, which ends the walk.
        if (next == current)
            return;
        current = next;
        chainEdges.push_back(current);
        if (backward)
            chain.push_front(current.second);
        else
            chain.push_back(current.second);
        // A junction just reached stays in the chain but is not passed.
        if (m_junctions.count(current.second) || r == 0)
            return;
    }
}

// Fills kNoColor nodes. A later node copies its predecessor; the first node copies the first
// coloured node after it, or takes the line style's colour when there is none. Example: colours
// (none, A, none, B) become (A, A, A, B).
void GR_CenterLineExtractor::ColorChain(const std::deque<int32_t>& chain, const GR_LineStyle& lineStyle)
{
    for (size_t u = 0; u < chain.size(); ++u) {
        GR_SkeletonNode& node = m_nodes[size_t(chain[u])];
        if (node.colorId != GR_SkeletonNode::kNoColor)
            continue;
        if (u > 0) {
            node.colorId = m_nodes[size_t(chain[u - 1])].colorId;
            continue;
        }
        node.colorId = lineStyle.GetColorId();
        for (size_t v = 1; v < chain.size(); ++v)
            if (m_nodes[size_t(chain[v])].colorId != GR_SkeletonNode::kNoColor) {
                node.colorId = m_nodes[size_t(chain[v])].colorId;
                break;
            }
    }
}

// The last entry in `runs` holds the chain length as an end marker, so run r covers nodes
// runs[r].start up to runs[r+1].start, exclusive.
void GR_CenterLineExtractor::SplitIntoColorRuns(const std::deque<int32_t>& chain, std::vector<GR_ColorRun>& runs) const
{
    runs.clear();
    const int32_t n = int32_t(chain.size());
    auto colorAt = [&](int32_t i) { return m_nodes[size_t(chain[size_t(i)])].colorId; };
    // A chain that starts at a junction does not take the junction's colour.
    const bool fromJunction = m_junctions.count(chain.front()) != 0;
    // Two nodes make a single run that holds both.
    if (n == 2) {
        const uint64_t c = colorAt(fromJunction ? 1 : 0);
        runs.push_back({0, c});
        runs.push_back({2, c});
        return;
    }
    uint64_t c = colorAt(fromJunction && n > 2 ? 2 : 0);
    runs.push_back({0, c});
    // Colour changes are sought only from node 2 to node n-3, so the two nodes at each end never
    // start a run of their own. Example: with n = 6, only nodes 2 and 3 can start a run.
    for (int32_t i = 2; i < n - 2; ++i)
        if (colorAt(i) != c) {
            c = colorAt(i);
            runs.push_back({i, c});
        }
    runs.push_back({n, c});
}

// Fits one curve per run of at least two nodes. Before fitting, each node becomes both a point and
// an anchor of the polyline.
void GR_CenterLineExtractor::EmitRuns(const std::deque<int32_t>& chain, const std::vector<GR_ColorRun>& runs,
                                      GR_Layer& result, GR_LineStyle& lineStyle, GR_DrawingEditAccess& access) const
{
    GR_StrokeData polyline;
    GR_StrokeData fitted;
    for (size_t r = 0; r + 1 < runs.size(); ++r) {
        // One node gives no line.
        if (runs[r + 1].start - runs[r].start < 2)
            continue;
        // Both paths are reused from run to run, so they are emptied first.
        polyline.path.Clear();
        fitted.path.Clear();
        for (int32_t p = runs[r].start; p < runs[r + 1].start; ++p) {
            const GR_SkeletonNode& node = m_nodes[size_t(chain[size_t(p)])];
            polyline.path.points.push_back(UT_Point2f{float(node.x), float(node.y)});
            polyline.path.anchors.push_back(uint16_t(polyline.path.points.size() - 1));
        }
        // The shared line style takes each emitted run's colour, so after the loop it holds the
        // colour of the last run that was emitted.
        lineStyle.SetColorId(runs[r].colorId);
        GR_BezierPath2dFitter fitter(m_fittingTolerance, 3, 0, 1, 1, 1, 0, 3, 100.0);
        fitter.Fit(polyline.path, fitted.path, 0);
        GR_VectorStroke* stroke = access.AddStroke(fitted, &result);
        // The style is applied only when the access returns a stroke.
        if (stroke)
            access.SetStrokeLineStyle(stroke, lineStyle);
    }
}
