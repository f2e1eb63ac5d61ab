#pragma once

#include "Canvas/VS_Color.h"
#include "Color/CM_RGBA.h"
#include "Color/GR_Color.h"
#include "Geometry/GR_Box2d.h"
#include "Geometry/GR_PathFlattener.h"
#include "Geometry/GR_Point2d.h"
#include "Renderers/GR_LayerRenderer.h"
#include "Geometry/UT_Vector3.h"
#include "Tessellation/GR_FillTessellator.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class GR_VectorStroke;

// Draws layers for the OpenGL canvas, which knows only triangles, lines and
// points: each stroke becomes one triangle mesh with round joins and caps
// over one flattened polyline per stroke, regions go through the fill
// tessellator over the same points (so edges and strokes meet exactly),
// gradients are drawn through a depth mask. A layer's strokes reach an
// OpenGL canvas in a few large primitives rather than one or two each: on
// Mesa's software rasteriser every primitive has a cost of its own. Not
// reentrant.
class GR_LayerRendererGL : public GR_LayerRenderer
{
public:
    struct Range
    {
        int32_t first = 0;
        int32_t count = 0;
    };
    // Strokes in an order that does not depend on where they live in
    // memory: by geometry, then pen, then (for exact twins) by address.
    struct StrokeOrder
    {
        bool operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const;
    };
    using StrokeTable = std::map<const GR_VectorStroke*, Range, StrokeOrder>;

    GR_LayerRendererGL();
    ~GR_LayerRendererGL() override;

    void DrawLayer(GR_Layer* layer) override;
    int32_t DrawStroke(const GR_BezierPath2d& path, const GR_LineStyle& style, double scale) override;
    int32_t DrawStrokeWithColor(const GR_BezierPath2d& path, CM_RGBA color, int32_t hairline, double width,
                                double scale) override;
    void DrawContours(const GR_ContourMap& contours) override;
    void DrawContour(const GR_Contour& contour, int32_t highlight) override;
    void DrawStrokePath(const GR_VectorStroke& stroke, int32_t outline) override;
    void FillContour(CGraphicOps& ops, const GR_Contour& contour) override;

    // The word a layer list holds for a palette colour, as recording it now
    // would give (blending on); false for a gradient, which is recorded
    // otherwise. The resolver of a colour change (VS_CanvasObj::Recolored).
    static bool PaletteColorWord(CGraphicOps& ops, uint64_t colorId, uint32_t& word);

protected:
    void DrawRecorded(const VS_CanvasObjRef& list) override;
    void BeginColorSources() override;
    std::unique_ptr<VS_CanvasObj::ColorSources> EndColorSources() override;

public:

    // What a stroke style resolves to for drawing.
    struct Resolved
    {
        int32_t draw = 0;
        CM_RGBA color = kHighlightBlue;
        int32_t hairline = 0;
        float width = 0.0f;
    };
    Resolved ResolveStrokeStyle(CGraphicOps& ops, const GR_LineStyle& style);
    // The triangles of one wide stroke: a band 2 w wide along the points,
    // round where it turns and at either end, drawn as one mesh (the
    // pieces meet edge to edge except inside turns too sharp for their
    // segments), put vertex by vertex (three a triangle).
    void AddStrokeMesh(Range range, double w);
    // The same mesh with shared vertices: MeshVertices, and MeshIndices in
    // threes. Where the band turns by so little that its corner lies within
    // kMiterPixels of the round join, both sides of the joint are one vertex
    // each (no join triangles); elsewhere the inside of the turn is one
    // vertex where the band's inner edges cross (when that lies within half
    // of either segment), and the outside a fan of sectors of at most 30
    // degrees. Caps are half discs of six sectors, fanned from a corner.
    void BuildStrokeMesh(Range range, double w);
    const std::vector<GR_Point2d>& MeshVertices() const { return m_meshVertices; }
    const std::vector<uint32_t>& MeshIndices() const { return m_meshIndices; }

    const std::vector<GR_Point2d>& Points() const { return m_points; }
    const StrokeTable& Strokes() const { return m_strokeTable; }
    const GR_Box2d& StrokeBounds() const { return m_strokeBounds; }

private:
    void DrawLayerContent(GR_Layer* layer);
    void BeginLayer(GR_Layer* layer);
    void CollectStrokes(GR_Layer* layer);
    void FlattenPath(double tolerance, const GR_BezierPath2d& path);
    int32_t DrawPolyline(CGraphicOps& ops, Range range, CM_RGBA color, int32_t hairline, double width);
    void LineStrip(Range range);
    // Strokes of a layer go to an OpenGL canvas in few primitives: the
    // bands in one triangle list, then the lines in one list of lines,
    // every vertex with its stroke's colour. A band that would reach a line
    // drawn before it ends both lists first, so that overlapping strokes
    // keep their order.
    struct StrokeLane
    {
        std::vector<UT_Vector3> vertices;
        // Triangles over the vertices, in threes (bands only).
        std::vector<uint16_t> indices;
        // The end of each stroke's vertices with its colour.
        std::vector<std::pair<size_t, VS_Color>> colors;
        // Where the lines reach, stroke by stroke.
        std::vector<GR_Box2d> boxes;
        void CloseColor(const VS_Color& ink);
    };
    void BatchPolyline(Range range, CM_RGBA color, int32_t hairline, double w, double scale);
    void BatchLineStrip(Range range);
    void EndStrokeBatch();
    void PutVertex(double x, double y);
    void PutVertex(const GR_Point2d& p) { PutVertex(p.x, p.y); }
    // Mesh triangles fanning from vertex `hub` over the arc of radius w
    // round c from vertex `first` (at c + w from, from a unit vector)
    // through `turn` radians (cos, sin of each sector's step given) to
    // vertex `last`.
    void AddMeshArc(uint32_t hub, const GR_Point2d& c, uint32_t first, GR_Point2d from, int sectors, double cosStep,
                    double sinStep, uint32_t last, double w);
    // The half disc of radius w round c from vertex `first` (at c + w from)
    // through half a turn to vertex `last`: six sectors in five triangles.
    void AddMeshCap(const GR_Point2d& c, uint32_t first, GR_Point2d from, uint32_t last, double w);
    uint32_t AddMeshVertex(double x, double y)
    {
        m_meshVertices.emplace_back(x, y);
        return uint32_t(m_meshVertices.size() - 1);
    }
    void AddMeshTriangle(uint32_t a, uint32_t b, uint32_t c)
    {
        m_meshIndices.push_back(a);
        m_meshIndices.push_back(b);
        m_meshIndices.push_back(c);
    }
    // Puts the stroke's mesh into the band lane with its colour.
    void BatchMesh(const VS_Color& ink);
    void AddContourToFill(const GR_Contour& contour);
    void DrawFillTriangles(CGraphicOps& ops, const GR_Contour& contour);
    void DrawContourOutline(const GR_Contour& contour);
    void DrawGradientFill(CGraphicOps& ops, const GR_Contour& contour);
    void DrawGradient(CGraphicOps& ops, const GR_ColorRef& fill, const GR_Box2d& bounds, int32_t blending);
    void DrawLinearGradient(CGraphicOps& ops, const GR_ColorRef& fill, const GR_Box2d& bounds, int32_t blending);
    void DrawRadialGradient(CGraphicOps& ops, const GR_ColorRef& fill, const GR_Box2d& bounds, int32_t blending);
    Range RangeOf(const GR_VectorStroke* stroke) const;
    // What the list being recorded takes its colours from.
    void NoteStrokeColor(CGraphicOps& ops, const GR_LineStyle& style, const Resolved& resolved);
    void NoteFillColors(CGraphicOps& ops, GR_Layer* layer);
    void NoteColor(uint64_t colorId, const CM_RGBA& recorded, bool forcedOpaque, bool shapeOnly);
    void NoteFixedColor(const CM_RGBA& recorded);
    void NoteUnknownColors() { m_colorsUnknown = true; }

    std::vector<GR_Point2d> m_points;
    GR_FillTessellator m_tessellator;
    StrokeTable m_strokeTable;
    GR_PathFlattener m_flattener;
    int32_t m_blend = 0;
    GR_Box2d m_strokeBounds;
    std::vector<GR_Point2d> m_fillScratch;
    std::vector<GR_Point2d> m_meshScratch;
    std::vector<GR_Point2d> m_meshVertices;
    std::vector<uint32_t> m_meshIndices;
    StrokeLane m_bandLane;
    StrokeLane m_lineLane;
    // Where PutVertex puts vertices: a lane, or the canvas when null.
    StrokeLane* m_laneTarget = nullptr;
    // The colour sources of the list being recorded; null outside one.
    std::unique_ptr<VS_CanvasObj::ColorSources> m_colorSources;
    bool m_colorsUnknown = false;

    // The view's pixel size (GetPixelSizeLimited) is 1.25 times the device
    // pixels of a world unit. Bands at least this many device pixels wide on
    // either side of the centre line need no centre line.
    static constexpr double kPixelSizeFactor = 1.25;
    static constexpr double kStripNeededBelow = 2.0;
    // How far (device pixels) a mitred corner may stand beyond the round
    // join it stands for.
    static constexpr double kMiterPixels = 0.1;
    // Vertices one primitive of the band lane can index.
    static constexpr size_t kLaneVertexLimit = 65536;
    // Lists at least this large (a few thousand triangles) are submitted
    // to the rasteriser as soon as they are drawn.
    static constexpr uint32_t kSubmitBytes = 64 * 1024;
};
