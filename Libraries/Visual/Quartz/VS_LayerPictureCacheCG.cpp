#include "Quartz/VS_LayerPictureCacheCG.h"

#include "DisplayList/VS_CanvasObj.h"
#include "Quartz/VS_CoreCanvas.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kLayerPictureCGKeepFrames = 3;
constexpr size_t kLayerPictureCGMaxCount = 24;

} // namespace

void VS_LayerPictureCacheCG::Clear()
{
    for (Picture& p : m_pictures)
        if (p.pattern)
            cairo_pattern_destroy(p.pattern);
    m_pictures.clear();
}

void VS_LayerPictureCacheCG::DropUnused(uint32_t frame)
{
    auto stale = [frame](const Picture& p) {
        return !p.list.IsValid() || frame - p.lastFrame > kLayerPictureCGKeepFrames;
    };
    for (Picture& p : m_pictures)
        if (stale(p) && p.pattern)
            cairo_pattern_destroy(p.pattern);
    m_pictures.erase(std::remove_if(m_pictures.begin(), m_pictures.end(), stale), m_pictures.end());
    if (m_pictures.size() >= kLayerPictureCGMaxCount) {
        auto oldest = std::min_element(m_pictures.begin(), m_pictures.end(),
                                       [](const Picture& a, const Picture& b) { return a.lastFrame < b.lastFrame; });
        if (oldest->pattern)
            cairo_pattern_destroy(oldest->pattern);
        m_pictures.erase(oldest);
    }
}

void VS_LayerPictureCacheCG::Draw(VS_CoreCanvas& canvas, cairo_t* context, const VS_CanvasObjRef& list)
{
    if (!list.IsValid())
        return;
    Picture key;
    canvas.GetModelViewMatrix(key.modelView);
    canvas.GetProjectionMatrix(key.projection);
    canvas.GetViewport(&key.viewport[0], &key.viewport[1], &key.viewport[2], &key.viewport[3]);
    const uint32_t frame = canvas.GetFrameCount();
    DropUnused(frame);
    auto found = std::find_if(m_pictures.begin(), m_pictures.end(), [&](const Picture& p) {
        return p.list.GetControlBlock() == list.GetControlBlock() && p.modelView == key.modelView &&
               p.projection == key.projection && std::memcmp(p.viewport, key.viewport, sizeof key.viewport) == 0;
    });
    if (found == m_pictures.end()) {
        // Seen once: drawn as it is, as on the OpenGL canvas.
        key.list = list;
        key.lastFrame = frame;
        m_pictures.push_back(key);
        list.Get()->Replay(&canvas);
        return;
    }
    Picture& picture = *found;
    if (!picture.pattern && picture.lastFrame != frame) {
        cairo_push_group(context);
        list.Get()->Replay(&canvas);
        picture.pattern = cairo_pop_group(context);
        ++m_rasterised;
    }
    picture.lastFrame = frame;
    if (!picture.pattern) {
        list.Get()->Replay(&canvas);
        return;
    }
    cairo_save(context);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    cairo_set_source(context, picture.pattern);
    cairo_paint(context);
    cairo_restore(context);
}
