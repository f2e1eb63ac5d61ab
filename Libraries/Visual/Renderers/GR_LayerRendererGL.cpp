/*
 * Renders vector layers through the generic canvas calls, recorded once into cached lists by
 * DrawCached. DrawLayerContent flattens every stroke's path into the shared point buffer m_points
 * and keeps each stroke's slice in m_strokeTable. Contour fills are then tessellated from those
 * slices, and strokes are drawn in reverse table order. On OpenGL canvases, strokes are batched
 * into a triangle "band" lane and a "line" lane; EndStrokeBatch emits the lanes. Translucent
 * strokes are drawn inside a depth mask. BuildStrokeMesh builds stroke outlines with mitre or
 * round joins and round caps. While a list is recorded, the colours used are noted as colour
 * sources, and a gradient marks the list's colours unknown.
 */
#include "Renderers/GR_LayerRendererGL.h"

#include "Canvas/VS_Canvas.h"
#include "Color/CM_Color.h"
#include "Color/GR_GraphicOpsColorTransform.h"
#include "Color/GR_PickingColorTransform.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_ManipulableObj.h"
#include "Vector/GR_StrokeAccess.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr double kGR_LayerRendererGLPi = 3.14159265358979323846;

VS_Color GR_LayerRendererGLColor(const CM_RGBA& c) { return VS_Color(c.r, c.g, c.b, c.a); }

UT_Vector3 GR_LayerRendererGLVertex(const GR_Point2d& p) { return UT_Vector3(p.x, p.y, 0.0); }

// The picking transform of a picking pass, with the pick colour to put back.
struct GR_LayerRendererGLPick
{
    GR_PickingColorTransform* picking = nullptr;
    CM_RGBA previous;

    // Without a picking transform, the pickable object is deleted here; otherwise it is handed to
    // PushPickable, which returns the pick colour that Restore puts back.
    void Push(CGraphicOps& ops, GR_PickableObj* object)
    {
        picking = ops.GetPickingColorTransform();
        if (picking)
            previous = picking->PushPickable(object);
        else
            delete object;
    }
    void Restore()
    {
        if (picking)
            picking->SetPickColor(previous);
    }
};

} // namespace

// A strict weak order: geometry first, then line type, colour id and width, then the pointer
// address. Distinct strokes therefore never compare equivalent, and a sorted container keeps both.
bool GR_LayerRendererGL::StrokeOrder::operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const
{
    GR_VectorStrokeLess geometry;
    if (geometry(a, b))
        return true;
    if (geometry(b, a))
        return false;
    const GR_LineStyle& sa = a->data.lineStyle;
    const GR_LineStyle& sb = b->data.lineStyle;
    if (sa.GetType() != sb.GetType())
        return sa.GetType() < sb.GetType();
    if (sa.GetColorId() != sb.GetColorId())
        return sa.GetColorId() < sb.GetColorId();
    if (sa.GetWidth() != sb.GetWidth())
        return sa.GetWidth() < sb.GetWidth();
    // Exact twins draw the same pixels whichever goes first.
    return std::less<const GR_VectorStroke*>()(a, b);
}

// The flattener's scale is overwritten by every FlattenPath call.
GR_LayerRendererGL::GR_LayerRendererGL() : m_flattener(0.1) {}

GR_LayerRendererGL::~GR_LayerRendererGL() = default;

// A stroke missing from the table yields a default-constructed Range.
GR_LayerRendererGL::Range GR_LayerRendererGL::RangeOf(const GR_VectorStroke* stroke) const
{
    const auto it = m_strokeTable.find(stroke);
    return it == m_strokeTable.end() ? Range() : it->second;
}

// ---- layers ----

void GR_LayerRendererGL::DrawLayer(GR_Layer* layer)
{
    // Returns without drawing when there are no ops, no layer or no canvas, or when the layer's
    // origin lies outside the depth range [-1, 1].
    if (!m_ops || !layer)
        return;
    VS_Canvas* canvas = m_ops->GetCanvas();
    if (!canvas)
        return;
    UT_Matrix4 modelView;
    UT_Matrix4 projection;
    canvas->GetModelViewMatrix(modelView);
    canvas->GetProjectionMatrix(projection);
    const UT_Vector3 origin = (modelView * projection).TransformPoint(UT_Vector3(0.0, 0.0, 0.0));
    if (origin.z < -1.0f || origin.z > 1.0f)
        return;
    m_layer = layer;
    // The layer id is the cache owner; the lambda runs only when a new list must be recorded, or
    // directly in a non-zero render mode.
    DrawCached(int32_t(layer->GetId()), [this, layer] { DrawLayerContent(layer); });
}

void GR_LayerRendererGL::DrawRecorded(const VS_CanvasObjRef& list)
{
    // A picture stands for the list only where compositing it gives the
    // same pixels: plain colours, blending on, no depth and no XOR, and
    // not while an outer list is being recorded.
    auto* gl = dynamic_cast<VS_CanvasGL*>(m_ops->GetCanvas());
    GR_GraphicOpsColorTransform* transform = m_ops->GetColorTransform();
    // Every condition must hold for a layer picture to be used; otherwise the list is replayed,
    // with any non-normal colour transform applied during the replay.
    if (gl && gl->UsesLayerPictures() && gl->IsDrawing() && !gl->IsRecording() && gl->GetBlending() == 1 &&
        !gl->IsDepthTestEnabled() && !gl->GetXorModeFlag() && (!transform || transform->IsNormal()))
        gl->LayerPictures().Draw(*gl, list);
    else
        ReplayThroughTransform(*list.Get());
    // A large layer goes to the rasteriser at once, so that on Mesa's
    // software rasteriser its threads paint it while the next layer is
    // recorded and sent (the frame's end would otherwise find it all
    // waiting); small ones are not worth a submission each.
    if (gl && gl->IsDrawing() && !gl->IsRecording() && list.Get()->ByteSize() >= kSubmitBytes)
        gl->SubmitDrawing();
}

// Ranges index into m_points, so the points and the table are cleared together.
void GR_LayerRendererGL::BeginLayer(GR_Layer* layer)
{
    m_layer = layer;
    m_tessellator.Reset();
    m_points.clear();
    m_strokeTable.clear();
}

// CollectStrokes reads each stroke's points as the growth of m_points, so callers that want a
// single path clear m_points first.
void GR_LayerRendererGL::FlattenPath(double tolerance, const GR_BezierPath2d& path)
{
    m_flattener.scale = tolerance;
    m_flattener.Flatten(path, m_points);
}

void GR_LayerRendererGL::CollectStrokes(GR_Layer* layer)
{
    // The flattening tolerance is the view's pixel size.
    const double s = m_ops->GetPixelSizeLimited();
    for (auto it = layer->StrokesBegin(); it != layer->StrokesEnd(); ++it) {
        const int32_t first = int32_t(m_points.size());
        FlattenPath(s, (*it)->GetPath());
        // Example: strokes of 5 and 3 points get the ranges {0, 5} and {5, 3}. emplace leaves an
        // existing entry for the same stroke unchanged.
        m_strokeTable.emplace(*it, Range{first, int32_t(m_points.size()) - first});
    }
}

void GR_LayerRendererGL::DrawLayerContent(GR_Layer* layer)
{
    CGraphicOps& ops = *m_ops;
    VS_Canvas* canvas = ops.GetCanvas();
    const int32_t mode = ops.GetRenderMode();
    BeginLayer(layer);
    // Fill colours are noted first, and strokes are flattened before the fills, because
    // FillContour looks up stroke slices through RangeOf.
    NoteFillColors(ops, layer);
    CollectStrokes(layer);
    for (auto it = layer->ContoursBegin(); it != layer->ContoursEnd(); ++it)
        FillContour(ops, **it);

    // Render mode 2 is the picking pass; there m_blend stays 0, so strokes never grow the mask
    // bounds.
    m_blend = mode == 2 ? 0 : (canvas->GetBlending() != 0 ? 1 : 0);
    // Collects the area that EndDepthMask must cover.
    m_strokeBounds = GR_Box2d();
    // Outside picking (where every stroke has a pick colour of its own)
    // an OpenGL canvas gets runs of strokes as one primitive each.
    const bool batched = mode != 2 && canvas->GetCanvasKind() == VS_Canvas::kOpenGL;
    const double scale = ops.GetPixelSizeLimited();
    bool maskStarted = false;
    // Reverse table order; each skipped stroke gets neither a pick nor a colour note.
    for (auto it = m_strokeTable.rbegin(); it != m_strokeTable.rend(); ++it) {
        GR_VectorStroke* stroke = const_cast<GR_VectorStroke*>(it->first);
        const Resolved style = ResolveStrokeStyle(ops, stroke->data.lineStyle);
        if (!style.draw)
            continue;
        NoteStrokeColor(ops, stroke->data.lineStyle, style);
        GR_LayerRendererGLPick pick;
        // Each stroke gets its own pick colour, which is restored after the stroke is drawn.
        if (mode == 2)
            pick.Push(ops, new GR_StyledStrokeData(stroke, layer->GetId()));
        // Inside the mask every pixel is covered once, so overlapping
        // translucent strokes of one layer do not darken each other.
        if (!maskStarted && mode != 2 && style.color.a != 255) {
            // Strokes batched before the first translucent one are emitted outside the mask; every
            // stroke after that point, opaque or not, goes inside it.
            EndStrokeBatch();
            canvas->BeginDepthMask();
            maskStarted = true;
        }
        if (batched)
            BatchPolyline(it->second, style.color, style.hairline, style.width, scale);
        else
            DrawPolyline(ops, it->second, style.color, style.hairline, style.width);
        if (mode == 2)
            pick.Restore();
    }
    // Whatever is still batched must reach the canvas before the mask is used.
    EndStrokeBatch();
    if (maskStarted) {
        canvas->UseDepthMask();
        const GR_Box2d& b = m_strokeBounds;
        canvas->EndDepthMask(UT_Vector3(b.minX, b.minY, 0.0), UT_Vector3(b.maxX, b.maxY, 0.0));
    }
    m_blend = 0;

    // The path overlay is drawn after the mask has ended, in blue packed as 64 | 128 << 8 | 255 <<
    // 16.
    if (mode != 2 && ops.GetShowStrokePaths()) {
        const CM_RGBA blue = ops.ColorFromRGB(64 | 128 << 8 | 255 << 16);
        // Noted as a fixed word, so recolouring after a palette change leaves it alone.
        NoteFixedColor(blue);
        for (auto it = m_strokeTable.rbegin(); it != m_strokeTable.rend(); ++it) {
            canvas->Color(GR_LayerRendererGLColor(blue));
            LineStrip(it->second);
        }
    }
}

// ---- colour sources ----

bool GR_LayerRendererGL::PaletteColorWord(CGraphicOps& ops, uint64_t colorId, uint32_t& word)
{
    // Fails only for a gradient; a solid colour is turned into a word through the normal
    // transform, the same way it is recorded.
    const CM_Color* color = ops.FindColorObject(colorId);
    if (color && color->GetGradientType() != CM_Color::kSolid)
        return false;
    word = VS_ColorWord(GR_LayerRendererGLColor(GR_GraphicNormalColorTransform::Instance().TransformSolid(color)));
    return true;
}

void GR_LayerRendererGL::BeginColorSources()
{
    // A fresh collector for each recording; m_colorsUnknown is reset here.
    m_colorSources = std::make_unique<VS_CanvasObj::ColorSources>();
    m_colorsUnknown = false;
}

std::unique_ptr<VS_CanvasObj::ColorSources> GR_LayerRendererGL::EndColorSources()
{
    std::unique_ptr<VS_CanvasObj::ColorSources> sources = std::move(m_colorSources);
    // When colours are unknown, the list gets no sources.
    if (!sources || m_colorsUnknown)
        return nullptr;
    auto order = [](const VS_CanvasObj::ColorSource& a, const VS_CanvasObj::ColorSource& b) {
        return std::tie(a.colorId, a.word, a.forcedOpaque, a.shapeOnly) <
               std::tie(b.colorId, b.word, b.forcedOpaque, b.shapeOnly);
    };
    // Sorting and then unique removes duplicates that NoteColor's check on the last entry alone
    // lets through.
    std::sort(sources->sources.begin(), sources->sources.end(), order);
    sources->sources.erase(std::unique(sources->sources.begin(), sources->sources.end()), sources->sources.end());
    std::sort(sources->fixedWords.begin(), sources->fixedWords.end());
    sources->fixedWords.erase(std::unique(sources->fixedWords.begin(), sources->fixedWords.end()),
                              sources->fixedWords.end());
    return sources;
}

void GR_LayerRendererGL::NoteColor(uint64_t colorId, const CM_RGBA& recorded, bool forcedOpaque, bool shapeOnly)
{
    if (!m_colorSources)
        return;
    const VS_CanvasObj::ColorSource source{colorId, VS_ColorWord(GR_LayerRendererGLColor(recorded)), forcedOpaque,
                                           shapeOnly};
    // Strokes come in long runs of one colour.
    std::vector<VS_CanvasObj::ColorSource>& sources = m_colorSources->sources;
    // Only a repeat of the last entry is skipped here; other duplicates go in EndColorSources.
    if (sources.empty() || !(sources.back() == source))
        sources.push_back(source);
}

void GR_LayerRendererGL::NoteFixedColor(const CM_RGBA& recorded)
{
    if (m_colorSources)
        m_colorSources->fixedWords.push_back(VS_ColorWord(GR_LayerRendererGLColor(recorded)));
}

void GR_LayerRendererGL::NoteStrokeColor(CGraphicOps& ops, const GR_LineStyle& style, const Resolved& resolved)
{
    if (!m_colorSources)
        return;
    const int type = style.GetType();
    // Types other than 3 and 4 take no palette colour in a recording, so their colour is noted as
    // fixed.
    if (type != 3 && type != 4) {
        NoteFixedColor(resolved.color);
        return;
    }
    const CM_Color* palette = ops.FindColorObject(style.GetColorId());
    // A gradient stroke is drawn in its first stop's colour, which cannot be recomputed from the
    // colour id, so the whole list's colours become unknown.
    if (palette && palette->GetGradientType() != CM_Color::kSolid) {
        NoteUnknownColors();
        return;
    }
    VS_Canvas* canvas = ops.GetCanvas();
    // forcedOpaque records that alpha was forced to 255 because blending was off.
    NoteColor(style.GetColorId(), resolved.color, canvas && !canvas->GetBlending(), false);
}

void GR_LayerRendererGL::NoteFillColors(CGraphicOps& ops, GR_Layer* layer)
{
    // Whether a fill is opaque decides which islands are cut out of the
    // fills around them: every fill's opacity shapes the list.
    if (!m_colorSources)
        return;
    // Fill colours are noted as shape-only sources; a single gradient fill makes the whole list
    // unknown and ends the loop.
    for (auto it = layer->ContoursBegin(); it != layer->ContoursEnd(); ++it) {
        const GR_ColorRef fill = (*it)->GetFillColor();
        if (!fill)
            continue;
        uint32_t word = 0;
        if (!PaletteColorWord(ops, fill->GetColorId(), word)) {
            NoteUnknownColors();
            return;
        }
        m_colorSources->sources.push_back({fill->GetColorId(), word, false, true});
    }
}

// ---- strokes ----

GR_LayerRendererGL::Resolved GR_LayerRendererGL::ResolveStrokeStyle(CGraphicOps& ops, const GR_LineStyle& style)
{
    Resolved r;
    // The default width is one device pixel, expressed in world units.
    r.width = ops.DeviceLengthToWorld(UT_Point(0.0, 0.0), 1.0);
    const bool picking = ops.GetRenderMode() == 2;
    const int t = style.GetType();
    bool decided = true;
    bool colored = false;
    // Type 0 is never drawn when picking; otherwise it is a hairline only if stroke paths are
    // shown. Type 1 follows that show-paths rule in every mode. Type 2 is a coloured hairline when
    // picking and otherwise follows the show-paths rule. Type 3 is a coloured hairline. Type 4 is
    // coloured with the style's width. Any other type is never drawn.
    switch (t) {
    case 0:
        if (picking)
            r.draw = 0;
        else
            decided = false;
        break;
    case 1: decided = false; break;
    case 2:
        if (picking) {
            r.draw = 1;
            r.hairline = 1;
            colored = true;
        } else {
            decided = false;
        }
        break;
    case 3:
        r.draw = 1;
        r.hairline = 1;
        colored = true;
        break;
    case 4:
        r.draw = 1;
        r.width = style.GetWidth();
        colored = true;
        break;
    default: r.draw = 0; break;
    }
    if (!decided) {
        if (ops.GetShowStrokePaths()) {
            r.draw = 1;
            r.hairline = 1;
        } else {
            r.draw = 0;
        }
    }
    if (colored) {
        const uint64_t id = style.GetColorId();
        const CM_Color* palette = ops.FindColorObject(id);
        // A missing palette colour, a solid one, or any colour in picking takes the id's RGBA. A
        // gradient outside picking takes its first stop, passed through ColorFromRGB, with the
        // stop's alpha kept.
        if (!palette || palette->GetGradientType() == CM_Color::kSolid || picking) {
            r.color = ops.GetColorRGBA(id);
        } else {
            const CM_RGBA first = palette->GetColorAt(0.0);
            r.color = ops.ColorFromRGB(uint32_t(first.r) | uint32_t(first.g) << 8 | uint32_t(first.b) << 16);
            r.color.a = first.a;
        }
    }
    VS_Canvas* canvas = ops.GetCanvas();
    // Without blending, every stroke is drawn opaque.
    if (canvas && !canvas->GetBlending())
        r.color.a = 255;
    return r;
}

void GR_LayerRendererGL::LineStrip(Range range)
{
    VS_Canvas* canvas = m_ops->GetCanvas();
    canvas->BeginLineStrip();
    for (int32_t i = 0; i < range.count; ++i)
        canvas->Vertex(GR_LayerRendererGLVertex(m_points[size_t(range.first + i)]));
    canvas->End();
}

int32_t GR_LayerRendererGL::DrawPolyline(CGraphicOps& ops, Range range, CM_RGBA color, int32_t hairline, double w)
{
    // An empty range draws nothing and returns 0.
    if (range.count <= 0)
        return 0;
    VS_Canvas* canvas = ops.GetCanvas();
    const bool picking = ops.GetRenderMode() == 2;
    // In picking, the pick colour (index 0) replaces the stroke's colour.
    if (picking)
        color = ops.GetColorRGBA(0);
    canvas->Color(GR_LayerRendererGLColor(color));
    GR_Box2d box;
    for (int32_t i = 0; i < range.count; ++i)
        box.AddPoint(m_points[size_t(range.first + i)], 1);
    // A hairline grows the mask bounds by 1 on each side and returns 0.
    if (hairline) {
        LineStrip(range);
        box.minX -= 1.0, box.minY -= 1.0, box.maxX += 1.0, box.maxY += 1.0;
        m_strokeBounds.AddBox(box);
        return 0;
    }
    auto segments = [&] {
        canvas->BeginTriangles();
        AddStrokeMesh(range, w);
        canvas->End();
    };
    // Under the mask, the line is drawn before the band, the bounds grow by twice the width, and
    // the return value is 1; otherwise the band goes first and the result is 0.
    if (m_blend && !picking) {
        LineStrip(range);
        box.minX -= 2.0 * w, box.minY -= 2.0 * w, box.maxX += 2.0 * w, box.maxY += 2.0 * w;
        m_strokeBounds.AddBox(box);
        segments();
        return 1;
    }
    segments();
    LineStrip(range);
    return 0;
}

// n points give n - 1 segments and 2(n - 1) vertices; for example, 4 points give 6 vertices.
void GR_LayerRendererGL::BatchLineStrip(Range range)
{
    // A strip's segments drawn as separate lines cover the same pixels, and
    // separate lines of many strokes go into one primitive.
    for (int32_t i = 1; i < range.count; ++i) {
        PutVertex(m_points[size_t(range.first + i - 1)]);
        PutVertex(m_points[size_t(range.first + i)]);
    }
}

void GR_LayerRendererGL::BatchPolyline(Range range, CM_RGBA color, int32_t hairline, double w, double scale)
{
    if (range.count <= 0)
        return;
    const VS_Color ink = GR_LayerRendererGLColor(color);
    GR_Box2d box;
    for (int32_t i = 0; i < range.count; ++i)
        box.AddPoint(m_points[size_t(range.first + i)], 1);
    // The centre line only keeps a thin band visible. A band at least
    // kStripNeededBelow device pixels wide on either side covers every pixel
    // of its centre line, even at the smallest scale the recorded list
    // serves (half the recording scale).
    const bool band = !hairline;
    // A wide band also gets its centre line when, at the recording scale, it is narrower than
    // kStripNeededBelow device pixels.
    const bool line = hairline || w * scale / kPixelSizeFactor < kStripNeededBelow;
    if (hairline) {
        box.minX -= 1.0, box.minY -= 1.0, box.maxX += 1.0, box.maxY += 1.0;
        m_strokeBounds.AddBox(box);
    } else if (m_blend) {
        GR_Box2d grown = box;
        grown.minX -= 2.0 * w, grown.minY -= 2.0 * w, grown.maxX += 2.0 * w, grown.maxY += 2.0 * w;
        m_strokeBounds.AddBox(grown);
    }
    // Every pixel the stroke may touch: its band, or its line's pixels, and
    // a device pixel more.
    const double pixel = kPixelSizeFactor / scale;
    // A band reaches its width plus two device pixels; a line alone reaches only the two pixels.
    const double reach = (band ? w : 0.0) + 2.0 * pixel;
    box.minX -= reach, box.minY -= reach, box.maxX += reach, box.maxY += reach;
    // A band laid with the bands before lines drawn earlier than it must
    // not reach those lines. A stroke's own band and line have one colour:
    // their order does not show.
    if (band) {
        // EndStrokeBatch emits all bands before all lines, so a band overlapping a line already
        // batched would land under it; emitting the batch first keeps the paint order.
        for (const GR_Box2d& earlier : m_lineLane.boxes)
            if (earlier.Overlaps(box)) {
                EndStrokeBatch();
                break;
            }
        BuildStrokeMesh(range, w);
        BatchMesh(ink);
    }
    // A single point has no segment, so it adds no line.
    if (line && range.count > 1) {
        m_laneTarget = &m_lineLane;
        BatchLineStrip(range);
        m_lineLane.CloseColor(ink);
        m_lineLane.boxes.push_back(box);
    }
    // Cleared so that later PutVertex calls go straight to the canvas.
    m_laneTarget = nullptr;
}

void GR_LayerRendererGL::StrokeLane::CloseColor(const VS_Color& ink)
{
    // Adds an (end, ink) entry only when vertices arrived since the previous entry, so a stroke
    // that added nothing leaves no entry.
    if (colors.empty() ? !vertices.empty() : colors.back().first < vertices.size())
        colors.emplace_back(vertices.size(), ink);
}

void GR_LayerRendererGL::EndStrokeBatch()
{
    VS_Canvas* canvas = m_ops->GetCanvas();
    auto emit = [canvas](StrokeLane& lane, bool triangles) {
        if (!lane.vertices.empty()) {
            if (triangles)
                canvas->BeginIndexedTriangles();
            else
                canvas->BeginLines();
            size_t at = 0;
            // Each colour entry gives its vertices, up to its end index, and then its ink through
            // ColorVertices; the lines lane has no indices, so its index loop does nothing.
            for (const auto& [end, ink] : lane.colors) {
                for (; at < end; ++at)
                    canvas->Vertex(lane.vertices[at]);
                canvas->ColorVertices(ink);
            }
            for (uint16_t i : lane.indices)
                canvas->Index(i);
            canvas->End();
        }
        // Both lanes are cleared even when empty, including the boxes used for overlap checks.
        lane.vertices.clear();
        lane.indices.clear();
        lane.colors.clear();
        lane.boxes.clear();
    };
    // Bands first, then lines, which BatchPolyline's overlap check relies on.
    emit(m_bandLane, true);
    emit(m_lineLane, false);
}

void GR_LayerRendererGL::PutVertex(double x, double y)
{
    if (m_laneTarget)
        m_laneTarget->vertices.emplace_back(x, y, 0.0);
    else
        m_ops->GetCanvas()->Vertex(UT_Vector3(x, y, 0.0));
}

namespace {

// Unit left normal of the segment a -> b.
GR_Point2d GR_LayerRendererGLNormal(const GR_Point2d& a, const GR_Point2d& b)
{
    // Left normal of the direction (-dy, dx), scaled to length 1: from (0, 0) to (2, 0) it is (0,
    // 1). BuildStrokeMesh drops repeated points first, so the length is never zero there.
    const double nx = -(b.y - a.y), ny = b.x - a.x;
    const double length = std::hypot(nx, ny);
    return GR_Point2d(nx / length, ny / length);
}

} // namespace

void GR_LayerRendererGL::AddMeshArc(uint32_t hub, const GR_Point2d& c, uint32_t first, GR_Point2d from, int sectors,
                                    double cosStep, double sinStep, uint32_t last, double w)
{
    uint32_t previous = first;
    // Rotates `from` sectors - 1 times, adding a rim vertex each time, and fans from `hub` from
    // `first` to `last`; 3 sectors give 2 new vertices and 3 triangles.
    for (int k = 1; k < sectors; ++k) {
        from = GR_Point2d(from.x * cosStep - from.y * sinStep, from.x * sinStep + from.y * cosStep);
        const uint32_t next = AddMeshVertex(c.x + w * from.x, c.y + w * from.y);
        AddMeshTriangle(previous, hub, next);
        previous = next;
    }
    AddMeshTriangle(previous, hub, last);
}

void GR_LayerRendererGL::AddMeshCap(const GR_Point2d& c, uint32_t first, GR_Point2d from, uint32_t last, double w)
{
    // A fan from the centre would put a vertex in the middle of the band's
    // end edge, where the rasteriser may leave a pixel between the cap and
    // the band; the half disc is convex, so a fan from its first corner
    // covers it, with a triangle fewer.
    const double cos30 = std::sqrt(3.0) / 2.0, sin30 = 0.5;
    uint32_t previous = 0;
    // Five 30-degree rotations give rim points at 30 to 150 degrees from `from`; k = 1 makes no
    // triangle, so the half disc takes 5 triangles, where a fan from the centre would take 6.
    for (int k = 1; k < 6; ++k) {
        from = GR_Point2d(from.x * cos30 - from.y * sin30, from.x * sin30 + from.y * cos30);
        const uint32_t next = AddMeshVertex(c.x + w * from.x, c.y + w * from.y);
        if (k > 1)
            AddMeshTriangle(previous, first, next);
        previous = next;
    }
    AddMeshTriangle(previous, first, last);
}

void GR_LayerRendererGL::BuildStrokeMesh(Range range, double w)
{
    m_meshVertices.clear();
    m_meshIndices.clear();
    // Repeated points have no direction: they add nothing to the outline.
    std::vector<GR_Point2d>& q = m_meshScratch;
    q.clear();
    for (int32_t i = 0; i < range.count; ++i) {
        const GR_Point2d& p = m_points[size_t(range.first + i)];
        if (q.empty() || p.x != q.back().x || p.y != q.back().y)
            q.push_back(p);
    }
    // Fewer than two distinct points leave the mesh empty, so BatchMesh and AddStrokeMesh add
    // nothing.
    if (q.size() < 2)
        return;
    // A corner stands w (1 / cos(turn / 2) - 1) beyond the round join.
    const double scale = m_ops ? m_ops->GetPixelSizeLimited() : 1.0;
    // The limit is kMiterPixels device pixels, expressed in world units; a non-positive scale is
    // treated as 1.
    const double overshootLimit = kMiterPixels * kPixelSizeFactor / (scale > 0.0 ? scale : 1.0);
    constexpr double kSector = kGR_LayerRendererGLPi / 6.0;
    auto quad = [this](uint32_t sL, uint32_t sR, uint32_t eL, uint32_t eR) {
        AddMeshTriangle(sL, sR, eL);
        AddMeshTriangle(eR, eL, sR);
    };
    // Sectors of at most 30 degrees through `turn` radians, with their step.
    auto arc = [&](uint32_t hub, const GR_Point2d& c, uint32_t first, const GR_Point2d& from, double turn,
                   uint32_t last) {
        // At least one sector; the small epsilon keeps exact multiples from getting an extra
        // sector. A 90-degree turn gives 3 sectors of 30 degrees, and a 100-degree turn gives 4 of
        // 25 degrees.
        const int sectors = std::max(1, int(std::ceil(std::abs(turn) / kSector - 1e-9)));
        const double step = turn / sectors;
        AddMeshArc(hub, c, first, from, sectors, std::cos(step), std::sin(step), last, w);
    };
    // The round outside of a turn about c from `outer`, the corner at c + w
    // `from`, to `nextOuter`, with the next band's start edge back to
    // `nextInner`, as a fan from `outer`.
    auto outerFan = [&](const GR_Point2d& c, uint32_t outer, GR_Point2d from, double turn, uint32_t nextOuter,
                        uint32_t nextInner) {
        const int sectors = std::max(1, int(std::ceil(std::abs(turn) / kSector - 1e-9)));
        const double cosStep = std::cos(turn / sectors), sinStep = std::sin(turn / sectors);
        uint32_t previous = 0;
        for (int k = 1; k < sectors; ++k) {
            from = GR_Point2d(from.x * cosStep - from.y * sinStep, from.x * sinStep + from.y * cosStep);
            const uint32_t rim = AddMeshVertex(c.x + w * from.x, c.y + w * from.y);
            if (k > 1)
                AddMeshTriangle(outer, previous, rim);
            previous = rim;
        }
        if (sectors > 1)
            AddMeshTriangle(outer, previous, nextOuter);
        AddMeshTriangle(outer, nextOuter, nextInner);
    };
    auto point = [&](const GR_Point2d& c, double s, const GR_Point2d& n) {
        return AddMeshVertex(c.x + s * n.x, c.y + s * n.y);
    };

    const size_t last = q.size() - 1;
    GR_Point2d n = GR_LayerRendererGLNormal(q[0], q[1]);
    double length = std::hypot(q[1].x - q[0].x, q[1].y - q[0].y);
    // sL and sR are the current band's start corners on the left and right; each join below moves
    // them to the next band's start.
    uint32_t sL = point(q[0], w, n), sR = point(q[0], -w, n);
    // The start cap: from the left side back round to the right.
    AddMeshCap(q[0], sL, n, sR, w);
    for (size_t i = 1;; ++i) {
        const GR_Point2d& c = q[i];
        // At the last point, the band is closed and the end cap runs from the right side (-n)
        // round to the left.
        if (i == last) {
            const uint32_t eL = point(c, w, n), eR = point(c, -w, n);
            quad(sL, sR, eL, eR);
            AddMeshCap(c, eR, GR_Point2d(-n.x, -n.y), eL, w);
            break;
        }
        const GR_Point2d next = GR_LayerRendererGLNormal(q[i], q[i + 1]);
        const double nextLength = std::hypot(q[i + 1].x - c.x, q[i + 1].y - c.y);
        // dot is the cosine of the turn and cross its sine, with a left turn positive.
        const double dot = n.x * next.x + n.y * next.y;
        const double cross = n.x * next.y - n.y * next.x;
        // The corner of the band's edges: c +- w m, |m| = 1 / cos(turn / 2),
        // cut back w tan(turn / 2) from c along either segment.
        bool inner = false, mitre = false;
        GR_Point2d m;
        // For turns close to 180 degrees, m is left unset, and both inner and mitre stay false, so
        // the join is rounded about the point.
        if (dot > -0.999) {
            // m = (n + next) / (1 + dot) has length 1 / cos(turn / 2). Example: n = (0, 1) and
            // next = (-1, 0) (a left turn of 90 degrees) give dot 0, cross 1 and m = (-1, 1), of
            // length √2.
            const double k = 1.0 / (1.0 + dot);
            m = GR_Point2d((n.x + next.x) * k, (n.y + next.y) * k);
            // The cut-back w tan(turn / 2) = w |cross| / (1 + dot) must fit within half the
            // shorter segment; at 90 degrees that means w <= half the shorter length.
            inner = w * std::abs(cross) * k <= 0.5 * std::min(length, nextLength);
            // The mitre's overshoot beyond the round join, w(|m| - 1), is about 0.414 w at 90
            // degrees; it must stay within the limit.
            mitre = inner && w * (std::sqrt(m.x * m.x + m.y * m.y) - 1.0) <= overshootLimit;
        }
        if (mitre) {
            const uint32_t eL = point(c, w, m), eR = point(c, -w, m);
            quad(sL, sR, eL, eR);
            sL = eL;
            sR = eR;
        } else if (inner) {
            const double turn = std::atan2(cross, dot);
            // Turning left puts the shared inner corner on the left; the right side is rounded
            // about that corner from -n to -next.
            if (turn > 0.0) {
                // Turning left: the inside is on the left.
                const uint32_t corner = point(c, w, m), a = point(c, -w, n), b = point(c, -w, next);
                quad(sL, sR, corner, a);
                arc(corner, c, a, GR_Point2d(-n.x, -n.y), turn, b);
                sL = corner;
                sR = b;
            } else {
                // The mirror case: the inner corner is on the right, and the left side is rounded
                // from n to next.
                const uint32_t corner = point(c, -w, m), a = point(c, w, n), b = point(c, w, next);
                quad(sL, sR, a, corner);
                arc(corner, c, a, n, turn, b);
                sL = b;
                sR = corner;
            }
        } else {
            // Segments too short for the corner: they overlap inside the
            // turn, and the outside is rounded about the point. A fan from
            // the point would put a vertex in the middle of both bands' end
            // edges, where the rasteriser may leave a pixel uncovered; a fan
            // from the outer corner of the band that ends here, closed by
            // the next band's start edge, has the same number of triangles
            // and shares whole edges with both bands.
            const uint32_t eL = point(c, w, n), eR = point(c, -w, n);
            quad(sL, sR, eL, eR);
            const uint32_t nL = point(c, w, next), nR = point(c, -w, next);
            const double turn = std::atan2(cross, dot);
            // A turn of exactly zero adds no fan; the next band then starts at nL and nR.
            if (turn > 0.0)
                outerFan(c, eR, GR_Point2d(-n.x, -n.y), turn, nR, nL);
            else if (turn < 0.0)
                outerFan(c, eL, n, turn, nL, nR);
            sL = nL;
            sR = nR;
        }
        n = next;
        length = nextLength;
    }
}

void GR_LayerRendererGL::AddStrokeMesh(Range range, double w)
{
    // The indexed mesh is expanded into plain triangle vertices for the BeginTriangles call that
    // DrawPolyline opens.
    BuildStrokeMesh(range, w);
    for (uint32_t i : m_meshIndices)
        PutVertex(m_meshVertices[i]);
}

void GR_LayerRendererGL::BatchMesh(const VS_Color& ink)
{
    if (m_meshIndices.empty())
        return;
    StrokeLane& lane = m_bandLane;
    // A mesh over the limit does not fit in the lane: the lanes are emitted first, and the stroke
    // is drawn directly as unindexed triangles.
    if (m_meshVertices.size() > kLaneVertexLimit) {
        // Beyond what one primitive indexes: the stroke's triangles alone.
        EndStrokeBatch();
        VS_Canvas* canvas = m_ops->GetCanvas();
        canvas->BeginTriangles();
        for (uint32_t i : m_meshIndices)
            canvas->Vertex(GR_LayerRendererGLVertex(m_meshVertices[i]));
        canvas->ColorVertices(ink);
        canvas->End();
        return;
    }
    // When the mesh would push the lane past the limit, the lane is emitted first, so offset
    // indices stay within it.
    if (lane.vertices.size() + m_meshVertices.size() > kLaneVertexLimit)
        EndStrokeBatch();
    const size_t base = lane.vertices.size();
    for (const GR_Point2d& p : m_meshVertices)
        lane.vertices.emplace_back(p.x, p.y, 0.0);
    // Mesh indices are offset by the lane's earlier vertex count and stored as 16-bit values.
    for (uint32_t i : m_meshIndices)
        lane.indices.push_back(uint16_t(base + i));
    lane.CloseColor(ink);
}

int32_t GR_LayerRendererGL::DrawStroke(const GR_BezierPath2d& path, const GR_LineStyle& style, double scale)
{
    // Clearing the table drops the layer's ranges, so RangeOf finds nothing for strokes
    // afterwards.
    m_points.clear();
    m_strokeTable.clear();
    FlattenPath(m_ops->GetPixelSizeLimited() * scale, path);
    Resolved r = ResolveStrokeStyle(*m_ops, style);
    // The stroke is always drawn opaque, whatever its style's alpha.
    r.color.a = 255;
    return DrawPolyline(*m_ops, Range{0, int32_t(m_points.size())}, r.color, r.hairline, r.width);
}

int32_t GR_LayerRendererGL::DrawStrokeWithColor(const GR_BezierPath2d& path, CM_RGBA color, int32_t hairline,
                                                double width, double scale)
{
    m_points.clear();
    m_strokeTable.clear();
    FlattenPath(m_ops->GetPixelSizeLimited() * scale, path);
    VS_Canvas* canvas = m_ops->GetCanvas();
    // Translucent ink is laid once, also inside sharp turns and where the
    // stroke crosses itself, as in a layer.
    const bool masked = color.a != 255 && canvas->GetBlending() && m_ops->GetRenderMode() != 2 && !m_points.empty();
    if (!masked)
        return DrawPolyline(*m_ops, Range{0, int32_t(m_points.size())}, color, hairline, width);
    canvas->BeginDepthMask();
    // m_blend = 1 makes DrawPolyline grow m_strokeBounds, which EndDepthMask then covers.
    m_blend = 1;
    m_strokeBounds = GR_Box2d();
    const int32_t result = DrawPolyline(*m_ops, Range{0, int32_t(m_points.size())}, color, hairline, width);
    m_blend = 0;
    canvas->UseDepthMask();
    const GR_Box2d& b = m_strokeBounds;
    canvas->EndDepthMask(UT_Vector3(b.minX, b.minY, 0.0), UT_Vector3(b.maxX, b.maxY, 0.0));
    return result;
}

void GR_LayerRendererGL::DrawStrokePath(const GR_VectorStroke& stroke, int32_t /*outline*/)
{
    VS_Canvas* canvas = m_ops->GetCanvas();
    // Always highlight blue, whatever the render mode.
    canvas->Color(GR_LayerRendererGLColor(kHighlightBlue));
    m_points.clear();
    FlattenPath(m_ops->GetPixelSizeLimited(), stroke.GetPath());
    LineStrip(Range{0, int32_t(m_points.size())});
}

// ---- contours ----

void GR_LayerRendererGL::DrawContours(const GR_ContourMap& contours)
{
    // Visited in key order; null entries are skipped.
    for (const auto& [key, contour] : contours)
        if (contour)
            DrawContour(*contour, 0);
}

void GR_LayerRendererGL::DrawContour(const GR_Contour& contour, int32_t /*highlight*/)
{
    DrawContourOutline(contour);
    // Each nested child's outer contour is also outlined, one level deep.
    for (const GR_Component* child : contour.nested)
        if (child && child->outer)
            DrawContourOutline(*child->outer);
}

void GR_LayerRendererGL::DrawContourOutline(const GR_Contour& contour)
{
    CGraphicOps& ops = *m_ops;
    VS_Canvas* canvas = ops.GetCanvas();
    // Picking uses the pick colour; otherwise the outline is blue, packed as 64 | 128 << 8 | 255
    // << 16.
    const CM_RGBA color = ops.GetRenderMode() == 2 ? ops.GetColorRGBA(0) : ops.ColorFromRGB(64 | 128 << 8 | 255 << 16);
    const double tolerance = ops.GetPixelSizeLimited();
    contour.ForEach([&](const GR_StrokeAccess& access) {
        m_points.clear();
        FlattenPath(tolerance, access.stroke->GetPath());
        canvas->Color(GR_LayerRendererGLColor(color));
        LineStrip(Range{0, int32_t(m_points.size())});
    });
}

void GR_LayerRendererGL::FillContour(CGraphicOps& ops, const GR_Contour& contour)
{
    // Outer contours and unfilled ones return before the marker is placed; every other contour
    // gets one, whether visible or not.
    if (contour.IsOuter() || !contour.GetFillColor())
        return;
    VS_Canvas* canvas = ops.GetCanvas();
    const GR_Box2d& b = contour.bounds;
    if (canvas->IsBoxVisible(UT_Vector3(b.minX, b.minY, 0.0), UT_Vector3(b.maxX, b.maxY, 0.0))) {
        const bool picking = ops.GetRenderMode() == 2;
        GR_LayerRendererGLPick pick;
        if (picking)
            pick.Push(ops, new GR_SolidContourData(const_cast<GR_Contour*>(&contour), m_layer ? m_layer->GetId() : 0));
        m_tessellator.Reset();
        // The tessellator is reset per contour; the contour itself must add at least 3 vertices
        // before any islands are cut out.
        AddContourToFill(contour);
        if (m_tessellator.Vertices().size() > 2) {
            // An island painted entirely opaquely covers this region anyway.
            for (const GR_Component* child : contour.nested)
                if (child && child->outer && !child->IsOpaqueFilled(ops))
                    AddContourToFill(*child->outer);
            // The islands that were not opaquely filled were added as extra contours, so the
            // tessellation leaves holes for them.
            m_tessellator.Tessellate();
            DrawFillTriangles(ops, contour);
        }
        if (picking)
            pick.Restore();
    }
    canvas->Marker();
}

void GR_LayerRendererGL::AddContourToFill(const GR_Contour& contour)
{
    int32_t total = 0;
    bool enough = false;
    // The first pass only checks that the slices have more than 2 segments in all: two 2-point
    // strokes give 2 and add nothing.
    contour.ForEach([&](const GR_StrokeAccess& access) {
        if (enough)
            return;
        total += RangeOf(access.stroke).count - 1;
        enough = total > 2;
    });
    if (!enough)
        return;
    m_fillScratch.clear();
    contour.ForEach([&](const GR_StrokeAccess& access) {
        const Range r = RangeOf(access.stroke);
        if (r.count < 2)
            return;
        // Each stroke gives all its points but the one shared with the next stroke: 4 points
        // forward give 0, 1, 2, and reversed give 3, 2, 1.
        if (!access.reversed) {
            for (int32_t i = 0; i <= r.count - 2; ++i)
                m_fillScratch.push_back(m_points[size_t(r.first + i)]);
        } else {
            for (int32_t i = r.count - 1; i >= 1; --i)
                m_fillScratch.push_back(m_points[size_t(r.first + i)]);
        }
    });
    // A closing point equal to the first point is dropped, so the outline does not repeat its
    // start.
    if (m_fillScratch.size() > 1 && m_fillScratch.back().x == m_fillScratch.front().x &&
        m_fillScratch.back().y == m_fillScratch.front().y)
        m_fillScratch.pop_back();
    if (m_fillScratch.size() <= 2)
        return;
    m_tessellator.BeginContour();
    // Vertices go to the tessellator in reverse of the walked order.
    for (auto it = m_fillScratch.rbegin(); it != m_fillScratch.rend(); ++it)
        m_tessellator.AddVertex(it->x, it->y);
    m_tessellator.EndContour();
}

void GR_LayerRendererGL::DrawFillTriangles(CGraphicOps& ops, const GR_Contour& contour)
{
    const GR_ColorRef fill = contour.GetFillColor();
    const CM_Color* palette = ops.FindColorObject(fill->GetColorId());
    const bool gradient = palette && palette->GetGradientType() != CM_Color::kSolid;
    // A gradient fill with no tessellated vertices draws nothing.
    if (gradient && m_tessellator.Vertices().empty())
        return;
    // Only in render mode 0 is a gradient drawn as a gradient, and that marks the list's colours
    // unknown; in other modes it falls through to a solid colour.
    if (gradient && ops.GetRenderMode() == 0) {
        NoteUnknownColors();
        DrawGradientFill(ops, contour);
        return;
    }
    VS_Canvas* canvas = ops.GetCanvas();
    const std::vector<GR_FillVertex>& v = m_tessellator.Vertices();
    canvas->BeginTriangles();
    const CM_RGBA color = ops.GetColor(fill);
    // The fill colour is noted as a full source, not a shape-only one.
    NoteColor(fill->GetColorId(), color, false, false);
    canvas->Color(GR_LayerRendererGLColor(color));
    for (const GR_FillTriangle& t : m_tessellator.Triangles()) {
        canvas->Vertex(UT_Vector3(v[size_t(t.a)].x, v[size_t(t.a)].y, 0.0));
        canvas->Vertex(UT_Vector3(v[size_t(t.b)].x, v[size_t(t.b)].y, 0.0));
        canvas->Vertex(UT_Vector3(v[size_t(t.c)].x, v[size_t(t.c)].y, 0.0));
    }
    canvas->End();
}
