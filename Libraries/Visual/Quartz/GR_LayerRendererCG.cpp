/*
 * Draws a layer onto its CGraphicOps canvas as bezier paths. It fills the regions first, component
 * by component, with holes cut out by the outer contours of nested components. Then it draws the
 * strokes in a fixed sorted order, and then, if asked, overlays the stroke paths.
 * ResolveStrokeStyle turns a pen type and the ops' render mode into whether, how wide and in which
 * paint to draw, and DrawPath turns that into canvas calls. In render mode 2 each region and
 * stroke is bracketed by PushPickable and SetPickColor on the ops' picking transform.
 */
#include "Quartz/GR_LayerRendererCG.h"

#include "Canvas/VS_Canvas.h"
#include "Color/CM_Color.h"
#include "Color/GR_GraphicOpsColorTransform.h"
#include "Color/GR_PickingColorTransform.h"
#include "Quartz/VS_CoreCanvas.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Stroke/GR_LineStyle.h"
#include "Vector/GR_Component.h"
#include "Vector/GR_Contour.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_ManipulableObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

VS_Color LayerRendererCGColor(const CM_RGBA& c)
{
    return VS_Color(c.r, c.g, c.b, c.a);
}

// Sorts a copy; the layer's own stroke list keeps its order.
std::vector<GR_VectorStroke*> LayerRendererCGOrderedStrokes(const GR_Layer& layer)
{
    std::vector<GR_VectorStroke*> strokes(layer.Strokes().begin(), layer.Strokes().end());
    std::sort(strokes.begin(), strokes.end(), GR_LayerRendererCG::DrawsBefore);
    return strokes;
}

} // namespace

bool GR_LayerRendererCG::DrawsBefore(const GR_VectorStroke* a, const GR_VectorStroke* b)
{
    // Tuples compare member by member: two strokes starting at (0,5) with 3 and 5 points order by
    // count, the 3-point one first, and the serial settles strokes equal in all else. A stroke
    // with no points sorts as if it started at (0,0).
    auto key = [](const GR_VectorStroke* s) {
        const GR_BezierPath2d& p = s->GetPath();
        const float x = p.points.empty() ? 0.0f : p.points.front().x;
        const float y = p.points.empty() ? 0.0f : p.points.front().y;
        const GR_LineStyle& style = s->data.lineStyle;
        return std::make_tuple(x, y, p.points.size(), style.GetType(), style.GetColorId(), style.GetWidth(), s->serial);
    };
    return key(a) < key(b);
}

void GR_LayerRendererCG::DrawLayer(GR_Layer* layer)
{
    if (!layer || !m_ops || !m_ops->GetCanvas())
        return;
    // FillComponent reads m_layer for the owner id of each region's pickable.
    m_layer = layer;
    // The layer id and a callable drawing the content go to DrawCached; the callable captures this
    // and the layer.
    DrawCached(static_cast<int32_t>(layer->GetId()), [this, layer] { DrawLayerContent(layer); });
}

void GR_LayerRendererCG::DrawRecorded(const VS_CanvasObjRef& list)
{
    // Painting a picture gives the list's pixels only with plain colours,
    // blending on and no outer list being recorded.
    auto* cg = dynamic_cast<VS_CoreCanvas*>(m_ops->GetCanvas());
    GR_GraphicOpsColorTransform* transform = m_ops->GetColorTransform();
    // dynamic_cast gives null on canvases that are not VS_CoreCanvas, so those always take the
    // replay path.
    cairo_t* context = cg ? static_cast<cairo_t*>(cg->GetNativeContext()) : nullptr;
    if (context && cg->UsesLayerPictures() && !cg->IsRecording() && cg->GetBlending() == 1 &&
        (!transform || transform->IsNormal())) {
        cg->LayerPictures().Draw(*cg, context, list);
        return;
    }
    ReplayThroughTransform(*list.Get());
}

void GR_LayerRendererCG::DrawLayerContent(GR_Layer* layer)
{
    // Fills come first so that strokes are painted over them.
    for (GR_Component* component : layer->RootComponents())
        FillComponent(*component);
    // Only render mode 2 uses the ops' picking transform; every other mode draws plainly.
    GR_PickingColorTransform* picking = m_ops->GetRenderMode() == 2 ? m_ops->GetPickingColorTransform() : nullptr;
    const std::vector<GR_VectorStroke*> strokes = LayerRendererCGOrderedStrokes(*layer);
    for (GR_VectorStroke* stroke : strokes) {
        if (picking) {
            // PushPickable returns the colour in force before, and restoring it after the stroke
            // keeps one stroke's pick colour from staying in force for what follows.
            const CM_RGBA previous = picking->PushPickable(new GR_StyledStrokeData(stroke, layer->GetId()));
            DrawVectorStroke(*stroke);
            picking->SetPickColor(previous);
        } else {
            DrawVectorStroke(*stroke);
        }
    }
    // The paths are a view of the strokes, not objects of their own: in a
    // picking pass they would paint "nothing here" over the lines.
    if (m_ops->GetShowStrokePaths() && !picking) {
        // Drawn after all strokes, in the same sorted order, with outline 0.
        for (GR_VectorStroke* stroke : strokes)
            DrawStrokePath(*stroke, 0);
    }
}

void GR_LayerRendererCG::FillComponent(GR_Component& component)
{
    GR_PickingColorTransform* picking = m_ops->GetRenderMode() == 2 ? m_ops->GetPickingColorTransform() : nullptr;
    for (GR_Contour* contour : component.inner) {
        if (contour->GetFillColor()) {
            if (picking) {
                // Without a current layer the region's owner id is 0.
                const uint32_t owner = m_layer ? m_layer->GetId() : 0;
                const CM_RGBA previous = picking->PushPickable(new GR_SolidContourData(contour, owner));
                FillContour(*m_ops, *contour);
                picking->SetPickColor(previous);
            } else {
                FillContour(*m_ops, *contour);
            }
        }
        // Regions inside this one are painted after it.
        for (GR_Component* child : contour->nested)
            FillComponent(*child);
    }
}

// The ops argument is unused and drawing goes through m_ops; only inner contours with a fill
// colour reach DrawContour.
void GR_LayerRendererCG::FillContour(CGraphicOps&, const GR_Contour& contour)
{
    if (contour.IsOuter() || !contour.GetFillColor())
        return;
    DrawContour(contour, 0);
}

void GR_LayerRendererCG::DrawContour(const GR_Contour& contour, int32_t highlight)
{
    VS_Canvas* canvas = m_ops->GetCanvas();
    canvas->BeginPathFill();
    const GR_ColorRef fill = contour.GetFillColor();
    // A highlighted contour is drawn even when it has no fill colour.
    if (!fill && !highlight)
        return;
    GR_BezierPath2d path;
    contour.GetPath(path);
    canvas->AddBezierPath(path);
    // The holes: the outer contours of the components inside.
    for (const GR_Component* child : contour.nested) {
        if (!child->outer)
            continue;
        GR_BezierPath2d hole;
        child->outer->GetPath(hole);
        canvas->AddBezierPath(hole);
    }
    // Highlight takes precedence over render mode, and any non-zero render mode paints with
    // GetColorRGBA(0) instead of the fill's gradient.
    if (highlight)
        canvas->Color(LayerRendererCGColor(kTranslucentHighlightBlue));
    else if (m_ops->GetRenderMode() != 0)
        canvas->Color(LayerRendererCGColor(m_ops->GetColorRGBA(0)));
    else
        canvas->Color(VS_GradientData(fill, m_ops));
    canvas->End();
}

GR_LayerRendererCG::Resolved GR_LayerRendererCG::ResolveStrokeStyle(const GR_LineStyle& style)
{
    Resolved r;
    // Defaults are one device pixel at the origin, measured in world units, and the highlight blue
    // paint that uncoloured pens keep.
    r.width = m_ops->DeviceLengthToWorld(UT_Point(0.0, 0.0), 1.0);
    r.paint = VS_GradientData(LayerRendererCGColor(kHighlightBlue));
    const int32_t t = style.GetType();
    const int32_t m = m_ops->GetRenderMode();
    bool decided = true, coloured = false;
    // Type 0 is drawn only in render mode 0, and then like type 1; type 1 is a hairline only while
    // stroke paths are shown; type 2 is a coloured hairline in non-zero modes and like type 1 in
    // mode 0; type 3 is always a coloured hairline; type 4 uses the style's width. Any other type
    // is not drawn.
    if (t == 0) {
        decided = m != 0;
    } else if (t == 1) {
        decided = false;
    } else if (t == 2) {
        decided = m != 0;
        if (decided)
            r.draw = 1, r.hairline = 1, coloured = true;
    } else if (t == 3) {
        r.draw = 1, r.hairline = 1, coloured = true;
    } else if (t == 4) {
        r.draw = 1, r.width = style.GetWidth(), coloured = true;
    }
    if (!decided) {
        // Invisible pens show as hairlines only while stroke paths are shown.
        r.draw = m_ops->GetShowStrokePaths() ? 1 : 0;
        r.hairline = r.draw;
    }
    if (!coloured)
        return r;
    const uint64_t id = style.GetColorId();
    // Non-zero render modes use the solid RGBA the ops give for the colour id.
    if (m != 0) {
        r.paint = VS_GradientData(LayerRendererCGColor(m_ops->GetColorRGBA(id)));
        return r;
    }
    const CM_Color* color = m_ops->FindColorObject(id);
    // In mode 0 a gradient colour is reduced to its colour at position 0.0, so strokes never carry
    // a gradient; a missing colour object or gradient type 0 keeps the paint tied to the id.
    if (color && color->GetGradientType() != 0)
        r.paint = VS_GradientData(LayerRendererCGColor(color->GetColorAt(0.0)));
    else
        r.paint = VS_GradientData(id, m_ops);
    return r;
}

int32_t GR_LayerRendererCG::DrawStroke(const GR_BezierPath2d& path, const GR_LineStyle& style, double)
{
    // The scale argument is unused; the return value tells whether anything was drawn.
    const Resolved r = ResolveStrokeStyle(style);
    if (r.draw)
        DrawPath(path, r.paint, r.hairline, r.width, 0);
    return r.draw;
}

int32_t GR_LayerRendererCG::DrawStrokeWithColor(const GR_BezierPath2d& path, CM_RGBA color, int32_t hairline,
                                                double width, double)
{
    // Always draws and returns 1; the width is narrowed to float.
    DrawPath(path, VS_GradientData(LayerRendererCGColor(color)), hairline, static_cast<float>(width), 0);
    return 1;
}

int32_t GR_LayerRendererCG::DrawVectorStroke(const GR_VectorStroke& stroke)
{
    return DrawStroke(stroke.GetPath(), stroke.data.lineStyle, 1.0);
}

void GR_LayerRendererCG::DrawPath(const GR_BezierPath2d& path, const VS_GradientData& paint, int32_t hairline,
                                  float width, int32_t outline)
{
    // An empty path draws nothing and leaves the line width as it was.
    if (path.points.empty())
        return;
    VS_Canvas* canvas = m_ops->GetCanvas();
    // A hairline keeps the canvas's current line width, which every DrawPath resets to 1; an
    // outlined hairline is filled, not stroked.
    if (hairline) {
        if (outline)
            canvas->BeginPathFill();
        else
            canvas->BeginPathStroke();
    } else {
        canvas->BeginPathStroke();
        // The width is doubled, so a style width of 1.5 gives 3.0 pixels. For an outline the
        // doubled value goes through GetPixelSize and is truncated to an integer, and a result of
        // 0 or less (e.g. width 0) becomes 1.
        double w = 2.0 * width;
        if (outline)
            w = m_ops->GetPixelSize(w);
        if (w <= 0.0)
            w = 1.0;
        if (outline)
            canvas->SetLineWidth(static_cast<int32_t>(w));
        else
            canvas->SetLineWidthInPixels(static_cast<float>(w));
    }
    // Outline paint takes precedence; in any non-zero render mode every path takes
    // GetColorRGBA(0), whatever paint was resolved for it.
    if (outline)
        canvas->Color(LayerRendererCGColor(kTranslucentHighlightBlue));
    else if (m_ops->GetRenderMode() != 0)
        canvas->Color(LayerRendererCGColor(m_ops->GetColorRGBA(0)));
    else
        canvas->Color(paint);
    canvas->AddBezierPath(path);
    canvas->End();
    // Reset so that the next path does not inherit this one's width.
    canvas->SetLineWidth(1);
}

void GR_LayerRendererCG::DrawStrokePath(const GR_VectorStroke& stroke, int32_t outline)
{
    const GR_LineStyle& style = stroke.data.lineStyle;
    const int32_t t = style.GetType();
    float width = 0.0f;
    int32_t hairline = 1;
    // Types 1 to 3 are never outlined, while type 0 keeps the caller's outline flag.
    if (t == 1 || t == 2 || t == 3)
        outline = 0;
    if (t >= 0 && t <= 3) {
        // Types 0 to 3 stay hairlines, which DrawPath draws without this width; type 4 is a
        // hairline only when not outlined, and other types keep width 0 as hairlines.
        width = m_ops->DeviceLengthToWorld(UT_Point(0.0, 0.0), 0.5);
    } else if (t == 4) {
        width = style.GetWidth();
        hairline = !outline;
    }
    DrawPath(stroke.GetPath(), VS_GradientData(LayerRendererCGColor(kHighlightBlue)), hairline, width, outline);
}
