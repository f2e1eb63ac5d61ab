/*
 * Keeps Cairo group patterns ("pictures") of replayed display lists, keyed by the list's control
 * block, the model-view and projection matrices and the viewport. Draw replays a list the first
 * time it meets a key, renders it into a pattern on a later frame, and from then on queues the
 * pattern in m_waiting. PaintWaiting, reached through Flush, paints the queue either picture by
 * picture or through a cached "run" pattern built for the same sequence of serials. DropUnused
 * ages out pictures and runs, but only while nothing waits, because waiting entries borrow the
 * patterns they point to.
 */
#include "Quartz/VS_LayerPictureCacheCG.h"

#include "DisplayList/VS_CanvasObj.h"
#include "Quartz/VS_CoreCanvas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Frames a picture or run may go undrawn and still be kept: one last drawn at frame 10 survives
// through frame 13 and is dropped at frame 14, since 14 - 10 = 4 > 3.
constexpr uint32_t kLayerPictureCGKeepFrames = 3;
// When 24 or more pictures remain after the stale ones go, one call drops only the single least
// recently drawn picture.
constexpr size_t kLayerPictureCGMaxCount = 24;
// Only runs that hold a pattern count toward this limit; runs still waiting for their second
// sighting cost no surface.
constexpr size_t kLayerPictureCGMaxRuns = 4;

// Over the frame; or, onto a frame that is still all transparent, as a copy
// (the same pixels, without reading the frame's).
void VS_LayerPictureCGPaint(cairo_t* context, cairo_pattern_t* pattern, bool copy = false)
{
    // Save and restore keep the operator and source from leaking into whatever the canvas draws
    // next.
    cairo_save(context);
    // SOURCE replaces the destination pixels, alpha included; on a fully transparent destination
    // this gives the same result as OVER, without blending against the frame.
    cairo_set_operator(context, copy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_source(context, pattern);
    cairo_paint(context);
    cairo_restore(context);
}

} // namespace

// Destroys every pattern that the pictures and runs own.
void VS_LayerPictureCacheCG::Clear()
{
    for (Picture& p : m_pictures)
        if (p.pattern)
            cairo_pattern_destroy(p.pattern);
    m_pictures.clear();
    for (Run& r : m_runs)
        if (r.pattern)
            cairo_pattern_destroy(r.pattern);
    m_runs.clear();
    // Waiting entries point at the patterns just destroyed, so they are dropped unpainted.
    m_waiting.clear();
    m_waitingContext = nullptr;
}

void VS_LayerPictureCacheCG::DropUnused(uint32_t frame)
{
    auto stale = [frame](const Picture& p) {
        // Frames are compared by unsigned subtraction: if the frame count falls below lastFrame,
        // the difference wraps to a large value and the entry counts as stale.
        return !p.list.IsValid() || frame - p.lastFrame > kLayerPictureCGKeepFrames;
    };
    for (Picture& p : m_pictures)
        if (stale(p) && p.pattern)
            cairo_pattern_destroy(p.pattern);
    // The loop above already destroyed the patterns of exactly the entries this erase removes,
    // because both use the same predicate.
    m_pictures.erase(std::remove_if(m_pictures.begin(), m_pictures.end(), stale), m_pictures.end());
    if (m_pictures.size() >= kLayerPictureCGMaxCount) {
        // min_element returns the first entry with the smallest lastFrame.
        auto oldest = std::min_element(m_pictures.begin(), m_pictures.end(),
                                       [](const Picture& a, const Picture& b) { return a.lastFrame < b.lastFrame; });
        if (oldest->pattern)
            cairo_pattern_destroy(oldest->pattern);
        m_pictures.erase(oldest);
    }
    // A run whose pictures went is never seen again and ages out too.
    auto staleRun = [frame](const Run& r) { return frame - r.lastFrame > kLayerPictureCGKeepFrames; };
    for (Run& r : m_runs)
        if (staleRun(r) && r.pattern)
            cairo_pattern_destroy(r.pattern);
    m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(), staleRun), m_runs.end());
    // Inside the loop the count exceeds the limit, so at least one run with a pattern exists and
    // `oldest` always points at a real entry.
    while (std::count_if(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.pattern != nullptr; }) >
           std::ptrdiff_t(kLayerPictureCGMaxRuns)) {
        auto oldest = m_runs.end();
        for (auto it = m_runs.begin(); it != m_runs.end(); ++it)
            if (it->pattern && (oldest == m_runs.end() || it->lastFrame < oldest->lastFrame))
                oldest = it;
        cairo_pattern_destroy(oldest->pattern);
        m_runs.erase(oldest);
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
    // Stored for PaintWaiting, which runs later through Flush and stamps runs with this frame.
    const uint32_t frame = canvas.GetFrameCount();
    m_frame = frame;
    // Pictures queued on another context are painted there before anything is queued on this one.
    if (context != m_waitingContext)
        Flush();
    // Pictures waiting to be painted must stay until they are.
    if (m_waiting.empty())
        DropUnused(frame);
    // A key matches only the same list object, with equal matrices and identical viewport bytes.
    auto found = std::find_if(m_pictures.begin(), m_pictures.end(), [&](const Picture& p) {
        return p.list.GetControlBlock() == list.GetControlBlock() && p.modelView == key.modelView &&
               p.projection == key.projection && std::memcmp(p.viewport, key.viewport, sizeof key.viewport) == 0;
    });
    // First sighting: the entry is stored without a pattern, and the list is replayed after the
    // queue is painted, so drawing order is kept.
    if (found == m_pictures.end()) {
        // Seen once: drawn as it is, as on the OpenGL canvas.
        key.list = list;
        key.lastFrame = frame;
        m_pictures.push_back(key);
        Flush();
        list.Get()->Replay(&canvas);
        return;
    }
    Picture& picture = *found;
    // A picture is made only on a later frame than the one that last drew it, so a list drawn
    // twice within one frame is replayed both times.
    if (!picture.pattern && picture.lastFrame != frame) {
        // The list's drawing goes to the picture, not the frame.
        const bool clear = canvas.IsFrameClear();
        cairo_push_group(context);
        // While this is set, Flush does nothing, so a Flush reached during the replay cannot paint
        // queued pictures into the group.
        m_rasterising = true;
        list.Get()->Replay(&canvas);
        m_rasterising = false;
        canvas.SetFrameClear(clear);
        picture.pattern = cairo_pop_group(context);
        picture.serial = m_nextSerial++;
        ++m_rasterised;
    }
    picture.lastFrame = frame;
    // Reached when the key was seen earlier in this same frame and still has no pattern.
    if (!picture.pattern) {
        Flush();
        list.Get()->Replay(&canvas);
        return;
    }
    // Nothing is drawn between waiting pictures (a drawing paints them
    // first): the first one decides whether they lie on a clear frame.
    if (m_waiting.empty())
        m_waitingOnClear = canvas.IsFrameClear();
    // The entry borrows the picture's pattern; DropUnused is skipped while the queue is non-empty,
    // which keeps that pattern alive.
    m_waiting.push_back(Waiting{picture.serial, picture.pattern});
    m_waitingContext = context;
}

void VS_LayerPictureCacheCG::PaintWaiting()
{
    cairo_t* context = m_waitingContext;
    // A single waiting picture skips the run bookkeeping and is painted directly below.
    if (m_waiting.size() > 1) {
        std::vector<uint64_t> serials;
        serials.reserve(m_waiting.size());
        for (const Waiting& w : m_waiting)
            serials.push_back(w.serial);
        auto run = std::find_if(m_runs.begin(), m_runs.end(), [&](const Run& r) { return r.serials == serials; });
        if (run == m_runs.end()) {
            // The first time a sequence of serials is seen, it is only noted, and its pictures are
            // painted one by one below.
            m_runs.push_back(Run{std::move(serials), nullptr, m_frame});
        } else {
            // As with pictures, a run gets its pattern only on a frame after the one on which it
            // was first noted.
            if (!run->pattern && run->lastFrame != m_frame) {
                // Painted over a clear group one after another, the pictures
                // give what painting them over the frame one after another
                // would.
                cairo_push_group(context);
                for (const Waiting& w : m_waiting)
                    VS_LayerPictureCGPaint(context, w.pattern);
                run->pattern = cairo_pop_group(context);
                ++m_runsMade;
            }
            run->lastFrame = m_frame;
            if (run->pattern) {
                VS_LayerPictureCGPaint(context, run->pattern, m_waitingOnClear);
                // A run counts as one laid item, and as one copy if it went onto a clear frame.
                m_copied += m_waitingOnClear ? 1 : 0;
                ++m_laid;
                m_waiting.clear();
                return;
            }
        }
    }
    // Only the first picture can be copied into the clear frame; the rest go over it. For example,
    // three pictures on a clear frame give one SOURCE paint and two OVER paints, so m_copied grows
    // by 1 and m_laid by 3.
    bool copy = m_waitingOnClear;
    for (const Waiting& w : m_waiting) {
        VS_LayerPictureCGPaint(context, w.pattern, copy);
        m_copied += copy ? 1 : 0;
        copy = false;
        ++m_laid;
    }
    m_waiting.clear();
}
