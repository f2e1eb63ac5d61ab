/*
 * Holds the renderer code that both back ends share. Create picks the renderer type from the
 * target canvas kind. DrawCached either replays the owner's cached display list or records new
 * content, stores it and replays it. ReplayThroughTransform applies any installed non-normal
 * colour transform at replay time. RecordLayer runs a full DrawLayer with m_recordOnly set, so
 * lists are cached but nothing is drawn.
 */
#include "Renderers/GR_LayerRenderer.h"

#include "Renderers/GR_LayerRendererGL.h"
#include "Quartz/GR_LayerRendererCG.h"
#include "Vector/GR_VectorStroke.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Canvas/VS_Canvas.h"
#include "Color/GR_GraphicOpsColorTransform.h"
#include "View/CGraphicOps.h"

namespace {

// Passed to the cache lookup as the allowed ratio between the recording scale and the view's
// scale.
constexpr float kScaleTolerance = 2.0f;

}

void GR_LayerRenderer::ReplayThroughTransform(VS_CanvasObj& list)
{
    VS_Canvas* canvas = m_ops->GetCanvas();
    GR_GraphicOpsColorTransform* transform = m_ops->GetColorTransform();
    // With no transform, or the normal one, the list is replayed as recorded.
    if (!transform || transform->IsNormal()) {
        list.Replay(canvas);
        return;
    }
    VS_CanvasObj::ColorTransformAdapter<GR_GraphicOpsColorTransform> adapter(transform);
    list.ReplayWithColorTransform(canvas, adapter);
}

void GR_LayerRenderer::DrawCached(int32_t ownerId, const std::function<void()>& drawContent)
{
    CGraphicOps& ops = *m_ops;
    VS_Canvas* canvas = ops.GetCanvas();
    const int32_t mode = ops.GetRenderMode();
    const float scale = static_cast<float>(ops.GetPixelSizeLimited());
    VS_CanvasObjManager& cache = VS_CanvasObjManager::Instance();

    // The lookup happens before the mode check, but in a non-zero render mode its result is not
    // used.
    const VS_CanvasObjRef cached = cache.Find(ownerId, canvas, scale, kScaleTolerance);
    // Any non-zero render mode draws the content directly and caches nothing; in record-only mode
    // nothing happens at all.
    if (mode != 0) {
        if (!m_recordOnly)
            drawContent();
        return;
    }
    if (cached.IsValid()) {
        if (!m_recordOnly)
            DrawRecorded(cached);
        return;
    }

    // The list is recorded under the normal transform; an onion skin or a
    // light table applies its own at replay instead of forcing a new list.
    GR_GraphicOpsColorTransform* installed = ops.GetColorTransform();
    // The installed transform is replaced by the normal one for the recording and put back
    // afterwards, even if no list was produced.
    const bool swapped = installed && !installed->IsNormal();
    if (swapped)
        ops.SetColorTransform(&GR_GraphicNormalColorTransform::Instance());
    // Colour-source collection is bracketed inside the canvas's recording, so it sees exactly what
    // drawContent records.
    canvas->BeginCanvasObj();
    BeginColorSources();
    drawContent();
    std::unique_ptr<VS_CanvasObj::ColorSources> sources = EndColorSources();
    const VS_CanvasObjRef recorded(canvas->DetachCanvasObj());
    // If the canvas produced no list, the collected sources are discarded, and nothing is stored
    // or drawn.
    if (recorded.IsValid())
        recorded.Get()->SetColorSources(std::move(sources));
    if (swapped)
        ops.SetColorTransform(installed);
    if (recorded.IsValid()) {
        cache.Store(ownerId, canvas, recorded, scale);
        if (!m_recordOnly)
            DrawRecorded(recorded);
    }
}

void GR_LayerRenderer::RecordLayer(GR_Layer* layer)
{
    VS_Canvas* canvas = m_ops ? m_ops->GetCanvas() : nullptr;
    // Returns while the canvas is already recording, so this pass does not start a list inside the
    // canvas's own list.
    if (!canvas || canvas->IsRecording())
        return;
    // The flag covers only this DrawLayer call; it is cleared afterwards, so later draws behave
    // normally again.
    m_recordOnly = true;
    DrawLayer(layer);
    m_recordOnly = false;
}

int32_t GR_LayerRenderer::DrawVectorStroke(const GR_VectorStroke& stroke)
{
    return DrawStroke(stroke.GetPath(), stroke.data.lineStyle, 1.0);
}

GR_LayerRenderer* GR_LayerRenderer::Create(CGraphicOps& ops)
{
    VS_Canvas* canvas = ops.GetCanvas();
    GR_LayerRenderer* renderer = nullptr;
    // Every canvas kind other than kQuartz, including a missing canvas, gets the OpenGL renderer,
    // so the result here is never null.
    if (canvas && canvas->GetCanvasKind() == VS_Canvas::kQuartz)
        renderer = new GR_LayerRendererCG();
    else
        renderer = new GR_LayerRendererGL();
    renderer->SetGraphicOps(&ops);
    return renderer;
}
