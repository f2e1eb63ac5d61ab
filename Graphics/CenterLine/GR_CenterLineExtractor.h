#pragma once

#include "CenterLine/GR_TriangulationData.h"
#include "Geometry/GR_Point2d.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

class GR_Contour;
class GR_DrawingEditAccess;
class GR_Layer;
class GR_LineStyle;

// A point of the skeleton of a filled region and the local thickness of the
// region there.
struct GR_SkeletonNode {
    static constexpr uint64_t kNoColor = ~uint64_t(0);

    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    uint64_t colorId = kNoColor;
};

// A run of equal colour along a chain of skeleton nodes, from `start`.
struct GR_ColorRun {
    int32_t start = 0;
    uint64_t colorId = 0;
};

// Turns filled regions into strokes along their middle, one per branch, with
// a line width taken from the thickness of the regions. Each region is cut
// into a constrained Delaunay triangulation of its outline points; the
// triangles, classed by how many neighbours they have, give a skeleton graph
// of side midpoints, whose short branches near the tips are trimmed before
// it is cut into chains, coloured from the regions under it and fitted.
class GR_CenterLineExtractor {
public:
    using Edge = std::pair<int32_t, int32_t>;
    using EdgeSet = std::set<Edge>;

    GR_CenterLineExtractor() = default;
    GR_CenterLineExtractor(const GR_CenterLineExtractor&) = delete;
    GR_CenterLineExtractor& operator=(const GR_CenterLineExtractor&) = delete;
    ~GR_CenterLineExtractor() = default;

    // Skeletonises every filled inner contour of `shapes` (its islands are
    // holes), colours the result from the fills of `colors` and adds the
    // strokes to `result` through the access with `lineStyle`, whose width is
    // set from the regions' thickness and whose colour is that of the last
    // stroke. Returns how many regions were skipped because they could not
    // be triangulated.
    int Extract(GR_Layer& colors, GR_Layer& shapes, GR_Layer& result, GR_LineStyle& lineStyle,
                GR_DrawingEditAccess& access, double fittingTolerance);

    // The steps of Extract, open to tests.

    // Appends the contour's outline as a closed polygon, and a point inside
    // it when one of its ears is free of other outline points. 1 when a hole
    // point was added.
    int AddContourOutline(GR_TriangulationData& data, const GR_Contour& contour);
    void Reset();
    // Builds the skeleton of one triangulation over the vertex list.
    void AddTriangles(const triangulateio& out);
    void PruneBranches();
    // 1 with the only continuation, or (a, b) itself at a dead end; 0 with
    // (a, b) itself where two or more edges go on.
    int NextEdge(const Edge& edge, Edge& next) const;
    void BuildStrokes(GR_Layer& colors, GR_Layer& result, GR_LineStyle& lineStyle, GR_DrawingEditAccess& access);
    void SplitIntoColorRuns(const std::deque<int32_t>& chain, std::vector<GR_ColorRun>& runs) const;

    std::vector<GR_Point2d>& Vertices() { return m_vertices; }
    const std::vector<GR_SkeletonNode>& Nodes() const { return m_nodes; }
    std::vector<GR_SkeletonNode>& Nodes() { return m_nodes; }
    const EdgeSet& Edges() const { return m_edges; }
    EdgeSet& Edges() { return m_edges; }
    const std::vector<int32_t>& Tips() const { return m_tips; }
    const std::set<int32_t>& Junctions() const { return m_junctions; }
    std::set<int32_t>& Junctions() { return m_junctions; }
    double GetMeanWidth() const { return m_meanWidth; }
    void SetFittingTolerance(double tolerance) { m_fittingTolerance = tolerance; }
    // Node number of a skeleton point, -1 when absent.
    int32_t FindNode(const GR_Point2d& point) const;

private:
    int CountNeighbors(int triangle) const;
    void AddTerminalTriangle(int32_t tip, int32_t b, int32_t c);
    void AddSleeveTriangle(int32_t apex, int32_t b, int32_t c);
    void AddJunctionTriangle(int32_t p1, int32_t p2, int32_t p3, int flag);
    void AddSkeletonEdge(GR_Point2d& p, GR_Point2d& q, double width);
    int32_t AddSkeletonPoint(const GR_Point2d& p, double width);
    static bool IsElongated(double l12, double l23, double l31);
    // Skips triangles that use vertices made where segments crossed.
    bool HasInputCorners(int triangle) const;

    void ColorNodes(GR_Layer& colors);
    void WalkChain(std::deque<int32_t>& chain, std::vector<Edge>& chainEdges, bool backward, bool& closed) const;
    void ColorChain(const std::deque<int32_t>& chain, const GR_LineStyle& lineStyle);
    void EmitRuns(const std::deque<int32_t>& chain, const std::vector<GR_ColorRun>& runs, GR_Layer& result,
                  GR_LineStyle& lineStyle, GR_DrawingEditAccess& access) const;

    std::vector<GR_Point2d> m_vertices;
    std::map<GR_Point2d, int32_t, GR_Point2dLess> m_pointIndex;
    std::vector<GR_SkeletonNode> m_nodes;
    EdgeSet m_edges;
    std::vector<int32_t> m_tips;
    std::set<int32_t> m_junctions;
    int32_t m_widthMode = 1;
    double m_meanWidth = 5.0;
    double m_fittingTolerance = 10.0;
    // The triangles being read, while AddTriangles runs.
    const triangulateio* m_out = nullptr;
    // Outline scratch, kept from call to call so that it does not regrow.
    std::vector<GR_Point2d> m_outline;
};
