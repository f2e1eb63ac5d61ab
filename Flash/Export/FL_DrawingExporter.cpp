/*
 * Exports the vector drawing cells of a level as movie shapes. ExportCell finds the level's cell
 * at a frame, and ExportDrawing keeps one shape per cell in m_cells: MakeShape builds it on the
 * cell's first exposure, and every exposure places that same shape in its frame. MakeShape copies
 * the drawing through an in-memory archive and runs the optimizer passes on the copy in a fixed
 * order. Each layer that yields edges then becomes a group, the first of them being the shape
 * itself, and EmitEdges writes those edges as styled paths. Fill and line styles are cached only
 * for the group being written and are emptied after it.
 */
#include "Export/FL_DrawingExporter.h"

#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Color/CM_Color.h"
#include "Color/CM_PaletteList.h"
#include "Color/GR_Color.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Export/FL_SizeReporter.h"
#include "Files/CMemFile.h"
#include "Geometry/GR_BezierFlattener.h"
#include "Movie/flaFrame.h"
#include "Movie/flaMovie.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaPlacement.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The colour id MakeStyle looks up in the palettes when a style's own colour id is not found
// there.
constexpr uint64_t kFallbackColorId = ~uint64_t(0);
// Gradient squares span 32,768 twips; in pixels, 1638.5, and the MATRIX
// scales the half of it.
constexpr double kGradientHalfSquare = 819.25;

// Whether a segment's styles call for a path of its own.
bool FL_PathStylesDiffer(const flaPathStyle& a, const flaPathStyle& b)
{
    // Fills and line come from FillStyleFor and LineStyleFor, which within a group hand out one
    // cached style per colour or per key, so equal colours give equal values here and the segments
    // can share a path.
    return a.GetKind() != b.GetKind() || a.GetFill0() != b.GetFill0() || a.GetFill1() != b.GetFill1() ||
           a.GetLine() != b.GetLine();
}

} // namespace

// The path being filled and its style, until it goes to the group.
struct FL_DrawingExporter::OpenPath {
    // Owned here until FlushTo hands it to a group; while it is null, no path is open.
    std::unique_ptr<flaPath> path;
    std::unique_ptr<flaPathStyle> style;
    bool IsOpen() const { return path != nullptr; }
    // Both pointers are released into the group, which then holds them; afterwards path is null,
    // so IsOpen is false and a second call adds nothing.
    void FlushTo(flaShapeGroup& group)
    {
        if (path)
            group.AddPath(path.release(), style.release());
    }
};

FL_DrawingExporter::FL_DrawingExporter(flaMovie* movie, CM_PaletteList* palettes, const UT_Matrix4& transform,
                                       FL_SizeReporter* reporter)
    : m_palettes(palettes), m_movie(movie), m_optimizer(palettes), m_transform(transform), m_reporter(reporter)
{
}

FL_DrawingExporter::~FL_DrawingExporter()
{
    // Every group's styles leave the caches with it: what is still cached
    // was made outside a group and never handed to one.
    for (auto& [key, style] : m_lineStyles)
        delete style;
    for (auto& [key, style] : m_fillStyles)
        delete style;
}

void FL_DrawingExporter::SetPaletteList(CM_PaletteList* palettes)
{
    m_palettes = palettes;
    // The optimizer is kept on the same palettes, since its graphic ops judge translucent fills
    // when layers are connected.
    m_optimizer.SetPaletteList(palettes);
}

int FL_DrawingExporter::MovieWidth() const
{
    // Without a movie, a 500 by 500 size is assumed, the same fallback MovieHeight uses.
    int width = 500;
    int height = 500;
    if (m_movie)
        m_movie->GetSize(width, height);
    return width;
}

int FL_DrawingExporter::MovieHeight() const
{
    int width = 500;
    int height = 500;
    if (m_movie)
        m_movie->GetSize(width, height);
    return height;
}

void FL_DrawingExporter::ExportCell(flaFrame* frame, int frameIndex, flaPlacement* placement,
                                    AS_DrawingLevelObj* level, int reportParent)
{
    if (!level)
        return;
    // A frame at which the level shows no cell places nothing.
    AS_DopeSheetDrawingObj* cell = level->GetDrawingAt(frameIndex);
    if (!cell)
        return;
    ExportDrawing(frame, cell->GetFileName(), cell, placement, reportParent);
}

flaShape* FL_DrawingExporter::ExportDrawing(flaFrame* frame, const UT_String& fileName, AS_DopeSheetDrawingObj* cell,
                                            flaPlacement* placement, int reportParent)
{
    if (!cell)
        return nullptr;
    // Only vector drawings with at least one layer are exported; any other drawing, or an empty
    // one, gives null and leaves the cache untouched.
    const auto* drawing = dynamic_cast<const GR_VectorDrawingObj*>(cell->GetDrawing());
    if (!drawing || drawing->GetLayerCount() == 0)
        return nullptr;
    flaShape* shape = nullptr;
    const auto cached = m_cells.find(cell);
    // A cell is built once: a cell whose shape came back null is cached as null too, so it is
    // never built again and never placed.
    if (cached != m_cells.end()) {
        shape = cached->second;
    } else {
        shape = MakeShape(*drawing, fileName, reportParent);
        if (shape && m_movie)
            m_movie->AddShape(shape);
        m_cells.emplace(cell, shape);
    }
    // Every exposure places the one cached shape, each time with the placement given for that
    // frame.
    if (shape && frame)
        frame->PlaceShape(shape, placement);
    return shape;
}

GR_VectorDrawingObj* FL_DrawingExporter::CopyDrawing(const GR_VectorDrawingObj& drawing) const
{
    // Writing the drawing into a memory archive and reading back a new object gives a copy the
    // optimizer may edit freely. The Detach guard is declared after the archive, so it runs first
    // on every exit, exceptions included, and detaches the file before the archive and the file
    // are destroyed.
    CMemFile file(1024);
    DB_Archive archive(&file, DB_Archive::kModeTransfer);
    struct Detach {
        DB_Archive& archive;
        ~Detach() { archive.DetachFile(); }
    } detach{archive};
    // The palette list is the archive's context for both the write and the read.
    archive.SetContext(m_palettes);
    try {
        archive.WriteObject(&drawing);
        archive.Rewind();
        std::unique_ptr<CPersistentObjBase> copy(archive.ReadNewObject());
        // An object read back that is not a vector drawing is deleted by the unique_ptr, and null
        // is returned.
        auto* vector = dynamic_cast<GR_VectorDrawingObj*>(copy.get());
        if (vector)
            copy.release();
        return vector;
    } catch (const DB_Exception&) {
        // What cannot be copied is not exported; the drawing itself stays.
        return nullptr;
    }
}

flaShape* FL_DrawingExporter::MakeShape(const GR_VectorDrawingObj& drawing, const UT_String& name, int reportParent)
{
    // The shape stays owned here until its release at the end, so every null return deletes it; a
    // report entry added before a failed copy remains with the reporter.
    auto shape = std::make_unique<flaShape>();
    shape->SetName(name.c_str());
    if (m_reporter)
        shape->SetReportEntry(m_reporter->AddItem(name, reportParent));
    std::unique_ptr<GR_VectorDrawingObj> copy(CopyDrawing(drawing));
    if (!copy)
        return nullptr;
    // The order matters: auxiliary strokes go before conversion so they are not converted, and the
    // pixel scales are set before the passes that measure in pixels; MergeLayers then fills the
    // merged layers from the converted paths.
    m_optimizer.SetDrawing(copy.get());
    m_optimizer.movieWidth = MovieWidth();
    m_optimizer.movieHeight = MovieHeight();
    m_optimizer.RemoveAuxiliaryStrokes();
    m_optimizer.ConvertStrokes();
    m_optimizer.horizontalScale = std::fabs(m_transform.m[0]);
    m_optimizer.verticalScale = std::fabs(m_transform.m[5]);
    m_optimizer.SimplifyQuadratics();
    m_optimizer.MergeStraightRuns();
    m_optimizer.MergeLayers();
    // first stays true until a layer yields an edge, so the first layer with edges fills the shape
    // itself and each later one gets a group of its own.
    bool first = true;
    for (size_t i = 0; i < copy->GetLayerCount(); ++i)
        if (ExportLayer(shape.get(), copy->GetLayer(uint32_t(i)), first))
            first = false;
    // The optimizer is detached before the copy is deleted at return.
    m_optimizer.SetDrawing(nullptr);
    // No layer gave an edge: the shape is deleted and null returned.
    if (first)
        return nullptr;
    return shape.release();
}

bool FL_DrawingExporter::ExportLayer(flaShape* shape, GR_Layer* layer, bool first)
{
    // The shape is its own first group; any later layer asks for a new group, and a null group
    // counts as no edges.
    flaShapeGroup* group = first ? shape : shape->AddGroup();
    if (!group)
        return false;
    std::vector<GR_StrokeAccess> edges;
    m_optimizer.BuildEdgeOrder(layer, edges);
    EmitEdges(group, edges);
    // An empty edge list still passes through EmitEdges, which only empties the style caches.
    return !edges.empty();
}

void FL_DrawingExporter::EmptyStyleCaches(const flaShapeGroup& group)
{
    // A style counts as the group's when it appears in the group's fill or line style list.
    const auto owned = [&group](const flaStyle* style) {
        const auto& fills = group.GetFillStyles();
        const auto& lines = group.GetLineStyles();
        return std::find(fills.begin(), fills.end(), style) != fills.end() ||
               std::find(lines.begin(), lines.end(), style) != lines.end();
    };
    // Styles the group did not take are deleted and both caches cleared, so the next group makes
    // its own styles.
    for (auto& [key, style] : m_lineStyles)
        if (!owned(style))
            delete style;
    for (auto& [key, style] : m_fillStyles)
        if (!owned(style))
            delete style;
    m_lineStyles.clear();
    m_fillStyles.clear();
}

void FL_DrawingExporter::TransformPoint(double x, double y, float& outX, float& outY) const
{
    // The transform works in floats, so both coordinates are narrowed before it is applied.
    const UT_Vector3 p = m_transform.TransformPoint(UT_Vector3(float(x), float(y), 0.0f));
    outX = float(p.x);
    outY = float(p.y);
}

void FL_DrawingExporter::AddPoint(OpenPath& open, double x, double y) const
{
    float px = 0.0f;
    float py = 0.0f;
    TransformPoint(x, y, px, py);
    open.path->AddPoint(px, py);
}

void FL_DrawingExporter::AddFlattenedCubic(OpenPath& open, const GR_BezierPath2d& path, int anchor,
                                           double scale) const
{
    GR_BezierFlattener flattener(scale);
    GR_Bezier2d curve = path.GetSegment(anchor);
    // The path already ends on the curve's first point.
    curve.startIncluded = 0;
    flattener.Flatten(curve);
    GR_Point2d p;
    while (flattener.GetNextPoint(p))
        AddPoint(open, p.x, p.y);
}

void FL_DrawingExporter::EmitEdges(flaShapeGroup* group, const std::vector<GR_StrokeAccess>& edges)
{
    // For a 500 by 500 movie whose transform scales are 0.5 and 2, scale is sqrt(250000 × 1) =
    // 500; it is passed to the flattener of every cubic in this group.
    const double area = double(MovieWidth()) * double(MovieHeight());
    const float scaleProduct = m_transform.m[0] * m_transform.m[5];
    const double scale = std::sqrt(area * std::fabs(double(scaleProduct)));
    OpenPath open;
    for (const GR_StrokeAccess& edge : edges) {
        GR_BezierPath2d copy = edge.stroke->data.path;
        // A path with fewer than two anchors has no segment to write.
        if (copy.AnchorCount() < 2)
            continue;
        // Written against the edge's direction: from its end to its start.
        if (edge.reversed == 0)
            copy.Reverse();
        // An open path is continued only when its last point equals the edge's transformed first
        // anchor exactly; otherwise a new path starts.
        bool newPath = true;
        if (open.IsOpen() && open.path->GetPointCount() > 0) {
            float fx = 0.0f;
            float fy = 0.0f;
            const GR_Point2d first = copy.GetAnchorPoint(0);
            TransformPoint(first.x, first.y, fx, fy);
            newPath = !(open.path->GetPoints().back() == flaPoint(fx, fy));
        }
        flaPathStyle segmentStyle;
        // A null colour gives a null fill on that side; the line is null for line types other than
        // colour-only and colour-with-width.
        segmentStyle.SetFill0(FillStyleFor(edge.GetRightColor().Get()));
        segmentStyle.SetFill1(FillStyleFor(edge.GetLeftColor().Get()));
        segmentStyle.SetLine(LineStyleFor(edge.stroke));
        for (int k = 0; k < copy.SegmentCount(); ++k) {
            // Anchors index into points, so n is the segment's degree: anchors 0, 1, 3 give a line
            // (n = 1) over points 0 and 1, then a quadratic (n = 2) over points 1, 2 and 3. Cubics
            // (n = 3) are flattened into polyline points.
            const int at = copy.anchors[size_t(k)];
            const int n = copy.anchors[size_t(k) + 1] - at;
            segmentStyle.SetKind(n == 2 ? flaPathStyle::kQuadratic : flaPathStyle::kPolyline);
            // A new path starts at a gap or whenever the kind, a fill or the line changes. Only a
            // polyline needs its start point added here; each quadratic writes its own start,
            // control and end.
            if (newPath || FL_PathStylesDiffer(segmentStyle, *open.style)) {
                open.FlushTo(*group);
                open.path = std::make_unique<flaPath>();
                open.style = std::make_unique<flaPathStyle>(segmentStyle);
                if (segmentStyle.GetKind() == flaPathStyle::kPolyline) {
                    const GR_Point2d start = copy.GetPoint(at);
                    AddPoint(open, start.x, start.y);
                }
                newPath = false;
            }
            if (n == 1) {
                const GR_Point2d end = copy.GetPoint(at + 1);
                AddPoint(open, end.x, end.y);
            } else if (n == 2) {
                for (int i = 0; i < 3; ++i) {
                    const GR_Point2d p = copy.GetPoint(at + i);
                    AddPoint(open, p.x, p.y);
                }
            } else if (n == 3) {
                AddFlattenedCubic(open, copy, k, scale);
            }
        }
    }
    // The last open path is flushed before the caches are emptied, so every style it uses is
    // already the group's.
    open.FlushTo(*group);
    EmptyStyleCaches(*group);
}

flaStyle* FL_DrawingExporter::FillStyleFor(GR_Color* color)
{
    if (!color)
        return nullptr;
    // Fills are keyed by the colour object, so every edge side with the same colour object shares
    // one style within the group.
    const auto it = m_fillStyles.find(color);
    if (it != m_fillStyles.end())
        return it->second;
    flaStyle* style = MakeStyle(0.0f, color->GetColorId(), color);
    m_fillStyles.emplace(color, style);
    return style;
}

flaStyle* FL_DrawingExporter::LineStyleFor(const GR_VectorStroke* stroke)
{
    const GR_LineStyle& line = stroke->data.lineStyle;
    float width = 0.0f;
    // The width is 2 × sqrt(|m[0] × m[5]|) × the line width; scales 0.5 and 2 with a width of 3
    // give 2 × 1 × 3 = 6. A colour-only line keeps width 0.
    if (line.GetType() == GR_LineStyle::kColorAndWidth)
        width = float(2.0 * std::sqrt(std::fabs(double(m_transform.m[0]) * m_transform.m[5])) * line.GetWidth());
    else if (line.GetType() != GR_LineStyle::kColorOnly)
        return nullptr;
    // Lines with the same colour id and scaled width share one style.
    const std::pair<uint64_t, float> key(line.GetColorId(), width);
    const auto it = m_lineStyles.find(key);
    if (it != m_lineStyles.end())
        return it->second;
    flaStyle* style = MakeStyle(width, line.GetColorId(), nullptr);
    m_lineStyles.emplace(key, style);
    return style;
}

flaStyle* FL_DrawingExporter::MakeStyle(float width, uint64_t colorId, const GR_Color* axis)
{
    const CM_Color* color = nullptr;
    // Without palettes the colour stays null, and the style keeps its default colour.
    if (m_palettes) {
        color = m_palettes->FindColor(colorId);
        if (!color)
            color = m_palettes->FindColor(kFallbackColorId);
    }
    auto* style = new flaStyle();
    // A colour object makes a fill, which may turn into a gradient below; without one the style is
    // a line of the given width.
    if (axis) {
        style->SetKind(flaStyle::kSolid);
    } else {
        style->SetKind(flaStyle::kLine);
        style->SetWidth(width);
    }
    // A colour the palettes do not know stays 0, 0, 0, 0.
    if (!color)
        return style;
    switch (color->GetGradientType()) {
    case CM_Color::kSolid: {
        const CM_RGBA rgba = color->GetColor();
        style->SetColor(rgba.r, rgba.g, rgba.b, rgba.a);
        break;
    }
    case CM_Color::kLinear:
    case CM_Color::kRadial:
        if (axis) {
            style->SetKind(flaStyle::kGradient);
            // The linear flag is 1 for a linear gradient and 0 for a radial one.
            style->SetLinear(color->GetGradientType() == CM_Color::kLinear ? 1 : 0);
            MakeGradient(*color, *axis, *style);
        } else {
            // A line cannot carry a gradient, so it takes the gradient's colour at position 0.
            const CM_RGBA rgba = color->GetColorAt(0.0);
            style->SetColor(rgba.r, rgba.g, rgba.b, rgba.a);
        }
        break;
    default:
        break;
    }
    return style;
}

void FL_DrawingExporter::MakeGradient(const CM_Color& color, const GR_Color& axis, flaStyle& style) const
{
    const GR_GradientGeometry& g = axis.GetGradientGeometry();
    float ax = 0.0f;
    float ay = 0.0f;
    float bx = 0.0f;
    float by = 0.0f;
    TransformPoint(float(g.x0), float(g.y0), ax, ay);
    TransformPoint(float(g.x1), float(g.y1), bx, by);
    const bool linear = color.GetGradientType() == CM_Color::kLinear;
    // A linear gradient is centred halfway along its axis, a radial one on the axis' first point;
    // d runs from that centre to the second point.
    const float cx = linear ? (ax + bx) * 0.5f : ax;
    const float cy = linear ? (ay + by) * 0.5f : ay;
    const float dx = bx - cx;
    const float dy = by - cy;
    flaPlacement placement;
    // For |d| = 0.5 in a 500-wide movie, scale = 250 / 819.25 ≈ 0.305.
    const float scale = float(std::sqrt(dx * dx + dy * dy) * float(MovieWidth())) / float(kGradientHalfSquare);
    placement.SetScaleX(scale);
    placement.SetScaleY(scale);
    // Only a linear gradient has a direction to rotate to.
    if (linear)
        placement.SetRotation(std::atan2(dy, dx));
    placement.SetX(cx);
    placement.SetY(cy);
    style.SetPlacement(placement);
    for (const CM_GradientData& marker : color.GetMarkers()) {
        auto* entry = new flaStyle();
        entry->SetColor(marker.color.r, marker.color.g, marker.color.b, marker.color.a);
        // Marker positions from 0 to 1 become 0 to 255 by truncation: 1.0 gives 255 and 0.5 gives
        // 127. An entry the style refuses is deleted here.
        if (!style.AddGradientEntry(entry, int(marker.position * 255.9999)))
            delete entry;
    }
}
