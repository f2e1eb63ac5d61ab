/*
 * Converts a shape's paths into the strokes of a new vector drawing. FL_PathPoints carries each
 * path's points through the matrix and marks anchors: every point of a polyline, and the two ends
 * of each three-point quadratic segment. CutAtAnchors splits those points into strokes that fit a
 * stroke's stored point count, and FL_AddShapeLayer adds them to one fresh layer per group inside
 * a single edit. FL_ShapeWithinDrawingRange builds the same points, so a range check sees exactly
 * what would become strokes. Colours and line styles come from the shared FL_StyleMap.
 */
#include "MovieImport/FL_ShapeToDrawing.h"

#include "MovieImport/FL_StyleMap.h"

#include "Access/DT_CurrentDrawingAccess.h"
#include "Geometry/UT_Matrix4.h"
#include "Records/flaPath.h"
#include "Records/flaPathStyle.h"
#include "Records/flaShape.h"
#include "Records/flaStyle.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "View/CGraphicOps.h"

#include <cstdint>

namespace {

// A path's points with anchor indices wider than a stroke stores.
struct FL_LongPath {
    std::vector<UT_Point2f> points;
    std::vector<uint32_t> anchors;

    // True when the last point added is an anchor. After a quadratic path's first segment this
    // always holds, so the previous end anchor stands in for each later segment's start point,
    // which is then not added.
    bool EndsOnAnchor() const { return !anchors.empty() && anchors.back() + 1 == points.size(); }
    void Add(const flaPoint& p, const UT_Matrix4& matrix, bool anchor)
    {
        double x = 0, y = 0;
        FL_TransformPoint(p, matrix, x, y);
        points.push_back(UT_Point2f{float(x), float(y)});
        if (anchor)
            anchors.push_back(uint32_t(points.size() - 1));
    }
};

// Pieces of at most a stroke's point count, each from one anchor to a later
// one; consecutive pieces share the anchor they are cut at.
void CutAtAnchors(const FL_LongPath& path, const GR_StrokeData& model, std::vector<GR_StrokeData>& strokes)
{
    // A path with fewer than two anchors has no segment, so it yields no stroke.
    if (path.anchors.size() < 2)
        return;
    const size_t limit = GR_StrokeData::kMaxStoredPoints;
    size_t from = 0;
    while (from + 1 < path.anchors.size()) {
        size_t to = from + 1;
        // Extends the piece greedily while anchors[from]..anchors[to + 1] still fits the limit.
        // Were the limit 5 with anchors 0, 2, 4, 6, the first piece holds points 0–4 with anchors
        // 0, 2, 4, and the next holds points 4–6.
        while (to + 1 < path.anchors.size() && path.anchors[to + 1] - path.anchors[from] + 1 <= limit)
            ++to;
        const uint32_t base = path.anchors[from];
        // A single segment never exceeds three points, so a piece always
        // fits.
        GR_StrokeData piece(model);
        // Copies points from the piece's first anchor through its last anchor, inclusive.
        piece.path.points.assign(path.points.begin() + base, path.points.begin() + path.anchors[to] + 1);
        piece.path.anchors.clear();
        for (size_t a = from; a <= to; ++a)
            piece.path.anchors.push_back(uint16_t(path.anchors[a] - base));
        strokes.push_back(std::move(piece));
        // The next piece starts on this piece's last anchor. The loop ends once that anchor is the
        // final one.
        from = to;
    }
}

} // namespace

void FL_TransformPoint(const flaPoint& point, const UT_Matrix4& matrix, double& x, double& y)
{
    // The point is taken with z = 0 and only x and y are kept.
    const UT_Vector3 p = matrix.TransformPoint(UT_Vector3(point.x, point.y, 0.0));
    x = p.x;
    y = p.y;
}

GR_LineStyle FL_ConvertLineStyle(const flaStyle* line, const UT_Matrix4& matrix, FL_StyleMap& styles)
{
    if (!line)
        return GR_LineStyle(GR_LineStyle::kNoLine, 0, 1.0);
    const GR_ColorRef color = styles.GetStrokeColor(line, matrix);
    // A style without a stroke colour gives colour id 0.
    const uint64_t id = color ? color->GetColorId() : 0;
    // A zero-width line keeps only its colour, with width 1.0.
    if (line->GetWidth() == 0.0f)
        return GR_LineStyle(GR_LineStyle::kColorOnly, id, 1.0);
    // Half the movie width, scaled by the matrix's (0,0) entry. For example, width 20 with an
    // entry of 0.01 gives 0.1.
    return GR_LineStyle(GR_LineStyle::kColorAndWidth, id, double(matrix(0, 0)) * line->GetWidth() * 0.5);
}

namespace {

// The path's points in the drawing, with the anchors its kind gives them.
FL_LongPath FL_PathPoints(const flaPath& path, const flaPathStyle& pathStyle, const UT_Matrix4& matrix)
{
    FL_LongPath points;
    const std::vector<flaPoint>& source = path.GetPoints();
    // In a polyline, every point is an anchor.
    if (pathStyle.GetKind() == flaPathStyle::kPolyline) {
        for (const flaPoint& p : source)
            points.Add(p, matrix, true);
    } else if (pathStyle.GetKind() == flaPathStyle::kQuadratic) {
        // Only whole triples are read, so one or two trailing points are dropped. Kinds other than
        // polyline and quadratic give no points.
        for (size_t i = 0; i + 3 <= source.size(); i += 3) {
            if (!points.EndsOnAnchor())
                points.Add(source[i], matrix, true);
            points.Add(source[i + 1], matrix, false);
            points.Add(source[i + 2], matrix, true);
        }
    }
    return points;
}

bool FL_GroupWithinDrawingRange(const flaShapeGroup& group, const UT_Matrix4& matrix)
{
    const std::vector<flaPath*>& paths = group.GetPaths();
    const std::vector<flaPathStyle*>& pathStyles = group.GetPathStyles();
    for (size_t i = 0; i < paths.size() && i < pathStyles.size(); ++i) {
        GR_StrokeData stroke;
        // Only the points matter for the range check; no colours or styles are looked up.
        stroke.path.points = FL_PathPoints(*paths[i], *pathStyles[i], matrix).points;
        if (!stroke.IsWithinDrawingRange())
            return false;
    }
    return true;
}

} // namespace

bool FL_ShapeWithinDrawingRange(const flaShape& shape, const UT_Matrix4& matrix)
{
    // The shape is checked as a group first, then each nested group. Null groups are skipped.
    if (!FL_GroupWithinDrawingRange(shape, matrix))
        return false;
    for (const flaShapeGroup* group : shape.GetGroups())
        if (group && !FL_GroupWithinDrawingRange(*group, matrix))
            return false;
    return true;
}

void FL_PathToStrokeData(const flaPath& path, const flaPathStyle& pathStyle, const UT_Matrix4& matrix,
                         FL_StyleMap& styles, std::vector<GR_StrokeData>& strokes)
{
    const FL_LongPath points = FL_PathPoints(path, pathStyle, matrix);
    GR_StrokeData model;
    // Fill1 colours the stroke's right side and fill0 its left.
    model.rightColor = styles.GetStrokeColor(pathStyle.GetFill1(), matrix);
    model.leftColor = styles.GetStrokeColor(pathStyle.GetFill0(), matrix);
    model.lineStyle = FL_ConvertLineStyle(pathStyle.GetLine(), matrix, styles);
    CutAtAnchors(points, model, strokes);
}

void FL_AddShapeLayer(DT_CurrentDrawingAccess& access, const flaShapeGroup& group, FL_StyleMap& styles,
                      const UT_Matrix4& matrix)
{
    // All of a layer's strokes go into one edit, closed by EndEdit below.
    access.BeginEdit(1);
    GR_Layer* layer = access.InsertLayer(nullptr);
    const std::vector<flaPath*>& paths = group.GetPaths();
    const std::vector<flaPathStyle*>& pathStyles = group.GetPathStyles();
    std::vector<GR_StrokeData> strokes;
    for (size_t i = 0; i < paths.size() && i < pathStyles.size(); ++i) {
        // The buffer is reused per path, so only this path's strokes are added.
        strokes.clear();
        FL_PathToStrokeData(*paths[i], *pathStyles[i], matrix, styles, strokes);
        for (const GR_StrokeData& stroke : strokes)
            // The import refuses a movie that reaches beyond the drawing
            // range (FL_ShapeWithinDrawingRange); kept as the last guard.
            if (stroke.IsWithinDrawingRange())
                access.AddStroke(stroke, layer);
    }
    access.EndEdit();
}

GR_VectorDrawingObj* FL_ShapeToDrawing(const flaShape& shape, FL_StyleMap& styles, const UT_Matrix4& matrix)
{
    // The drawing is returned to the caller, who owns it.
    auto* drawing = new GR_VectorDrawingObj;
    CGraphicOps ops;
    ops.SetPaletteList(styles.GetPaletteList());
    DT_CurrentDrawingAccess access(&ops);
    access.SetDrawing(drawing);
    FL_AddShapeLayer(access, shape, styles, matrix);
    for (const flaShapeGroup* group : shape.GetGroups())
        FL_AddShapeLayer(access, *group, styles, matrix);
    // Detaches the drawing before the stack-held access goes away.
    access.SetDrawing(nullptr);
    return drawing;
}
