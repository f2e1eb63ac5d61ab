#pragma once

#include "Access/DT_CurrentDrawingAccess.h"
#include "Export/FL_EdgeCandidateIndex.h"
#include "Geometry/GR_Box2d.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_StrokeAccess.h"
#include "Vector/GR_StrokeData.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_set>
#include <vector>

class CM_PaletteList;
class GR_BezierPath2d;
class GR_DrawingObj;
class GR_Layer;
class GR_VectorDrawingObj;

// Rewrites the export's private copy of a drawing into what a movie shape
// holds well: no cutter or boundary strokes, quadratic and straight segments
// only, simplified at the movie's resolution, and as few layers as keep the
// drawing looking the same. It also orders each layer's strokes so that the
// shape's edges run on from one another. Every edit goes through the drawing
// access, so strokes are merged exactly as the drawing tools merge them.
class FL_DrawingOptimizer {
public:
    // A set of layers bound for one merged layer, with the layers that must
    // end up above it (upper) and below it (lower). Weight 1: the upper one
    // must land in a higher merged layer; 0: not in a lower one.
    class LayerNode {
    public:
        std::vector<GR_Layer*> layers;
        std::map<LayerNode*, int> upper;
        std::map<LayerNode*, int> lower;
        int visited = 0;
        int level = 0;
        int remaining = 0;
    };

    class Graph {
    public:
        Graph() = default;
        Graph(const Graph&) = delete;
        Graph& operator=(const Graph&) = delete;
        virtual ~Graph() = default;

        void Clear();
        // A node for the layer, or the one it has already.
        LayerNode* AddLayer(GR_Layer* layer);
        LayerNode* FindNode(GR_Layer* layer) const;
        // Connecting a pair again keeps the larger weight.
        static void Connect(LayerNode* upper, LayerNode* lower, int weight);
        // In the order the nodes were added.
        const std::vector<std::unique_ptr<LayerNode>>& Nodes() const { return m_nodes; }

    private:
        std::vector<std::unique_ptr<LayerNode>> m_nodes;
        std::map<GR_Layer*, LayerNode*> m_nodeOf;
    };

    // Line styles by colour id (signed), type, then width.
    struct LineStyleLess {
        bool operator()(const GR_LineStyle& a, const GR_LineStyle& b) const;
    };

    // Bit widths of the current layer's fill and line style indices.
    int fillBits = 4;
    int lineBits = 4;
    // The movie's frame in pixels and the placement's scales: a drawing
    // coordinate x lies at x * movieWidth * horizontalScale pixels.
    int movieWidth = 500;
    int movieHeight = 500;
    double horizontalScale = 0.0002;
    double verticalScale = 0.0002;

    explicit FL_DrawingOptimizer(CM_PaletteList* palettes = nullptr);
    FL_DrawingOptimizer(const FL_DrawingOptimizer&) = delete;
    FL_DrawingOptimizer& operator=(const FL_DrawingOptimizer&) = delete;
    virtual ~FL_DrawingOptimizer() = default;

    void SetPaletteList(CM_PaletteList* palettes);
    void SetDrawing(GR_DrawingObj* drawing);
    GR_VectorDrawingObj* GetDrawing() const { return m_access.GetDrawing(); }

    // The steps, in this order; the size and scales are set before the
    // simplification.
    void RemoveAuxiliaryStrokes();
    void ConvertStrokes();
    void SimplifyQuadratics();
    void MergeStraightRuns();
    void MergeLayers();

    // The parts of the layer merge.
    void CollectLayers();
    void ConnectLayers();
    void AssignLevels();
    const Graph& GetGraph() const { return m_graph; }
    const std::vector<std::vector<GR_Layer*>>& GetGroups() const { return m_groups; }

    // The path to export for a stroke of the drawing, or null.
    const GR_StrokeData* GetConvertedData(GR_VectorStroke* stroke) const;

    // Thins a straight run to the points that turn it by more than a tenth
    // of a pixel; every point of the result is an anchor.
    void MergeCollinearPoints(const std::vector<GR_Point2d>& points, GR_BezierPath2d& out) const;

    // Every stroke of the layer once, directed so that each path written
    // (from the element's end to its start) ends where the next one starts
    // as often as can be.
    void BuildEdgeOrder(GR_Layer* layer, std::vector<GR_StrokeAccess>& list);
    GR_StrokeAccess NextEdge(GR_Layer* layer, const GR_StrokeAccess& current);
    // Bits spent to go on from the current directed stroke with the candidate.
    int EdgeCost(const GR_StrokeAccess& current, const GR_StrokeAccess& candidate) const;

private:
    // How a quadratic from p0 over c to p2 is written: as it is, as the
    // straight line, or as a polyline.
    void AppendQuadratic(const GR_Point2d& p0, const GR_Point2d& c, const GR_Point2d& p2, GR_BezierPath2d& out) const;
    GR_Point2d ToPixels(const GR_Point2d& p) const;
    bool IsPlaced(const GR_VectorStroke* stroke) const { return m_visited.count(stroke) != 0; }
    // Of two candidates of one cost, whether a goes before b.
    static bool StartsBefore(const GR_StrokeAccess& a, const GR_StrokeAccess& b);
    GR_StrokeAccess ScanUnconnected(GR_Layer* layer, const GR_StrokeAccess& current);

    // Declared before the access, whose owner it is.
    CGraphicOps m_graphicOps;
    DT_CurrentDrawingAccess m_access;
    Graph m_graph;
    std::vector<std::vector<GR_Layer*>> m_groups;
    // Position of each layer in the drawing when the merge began.
    std::map<const GR_Layer*, size_t> m_layerOrder;
    std::unordered_set<const GR_VectorStroke*> m_visited;
    std::map<GR_LineStyle, int, LineStyleLess> m_lineStyles;
    std::set<const GR_Color*> m_colors;
    std::map<GR_VectorStroke*, GR_StrokeData, GR_StrokeSerialLess> m_converted;
    FL_EdgeCandidateIndex m_candidates;
};
