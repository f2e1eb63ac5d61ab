#include "OpenGL/VS_LayerPictureCacheGL.h"

#include "DisplayList/VS_CanvasObj.h"
#include "OpenGL/VS_CanvasGL.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Pictures older than this many frames belong to layers no longer shown.
constexpr uint32_t kLayerPictureKeepFrames = 3;
// Beyond this many pictures (8 MB each at 1920 x 1080) the least recently
// drawn goes first.
constexpr size_t kLayerPictureMaxCount = 24;
// Runs with textures of their own; a view shows one or two at a time.
constexpr size_t kLayerPictureMaxRuns = 4;
// Textures of dropped pictures and runs kept for new ones: on Mesa's
// software rasteriser a new texture of a frame's size costs a fresh zeroed
// allocation, which in playback (a new picture every few frames) took
// longer than drawing the pictures.
constexpr size_t kLayerPictureMaxSpares = 4;

// Lays a texture of premultiplied colours over the whole viewport, texel
// for pixel.
void VS_LayerPictureLay(uint32_t texture)
{
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_COLOR_LOGIC_OP);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// The framebuffer bindings of the frame, put back when a picture is done.
struct VS_LayerPictureBindings
{
    GLint draw = 0;
    GLint read = 0;
    VS_LayerPictureBindings()
    {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    }
    ~VS_LayerPictureBindings()
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    }
};

} // namespace

VS_LayerPictureCacheGL::~VS_LayerPictureCacheGL() { Clear(); }

void VS_LayerPictureCacheGL::Clear()
{
    for (Picture& p : m_pictures)
        if (p.texture)
            glDeleteTextures(1, &p.texture);
    m_pictures.clear();
    for (Run& r : m_runs)
        if (r.texture)
            glDeleteTextures(1, &r.texture);
    m_runs.clear();
    for (Spare& spare : m_spares)
        glDeleteTextures(1, &spare.texture);
    m_spares.clear();
    m_waiting.clear();
    if (m_held.texture)
        glDeleteTextures(1, &m_held.texture);
    if (m_held.base)
        glDeleteTextures(1, &m_held.base);
    m_held = HeldFrame{};
    m_heldLive = m_prefixOpen = false;
    m_deferred.clear();
    m_prefix.clear();
    if (m_depth)
        glDeleteRenderbuffers(1, &m_depth);
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
    m_depth = m_framebuffer = 0;
    m_depthWidth = m_depthHeight = 0;
}

VS_LayerPictureCacheGL::Picture* VS_LayerPictureCacheGL::Find(const VS_CanvasObjRef& list, const UT_Matrix4& modelView,
                                                              const UT_Matrix4& projection, int32_t width,
                                                              int32_t height)
{
    for (Picture& p : m_pictures)
        if (p.list.GetControlBlock() == list.GetControlBlock() && p.width == width && p.height == height &&
            p.modelView == modelView && p.projection == projection)
            return &p;
    return nullptr;
}

VS_LayerPictureCacheGL::Picture* VS_LayerPictureCacheGL::FindById(uint64_t id)
{
    for (Picture& p : m_pictures)
        if (p.id == id)
            return &p;
    return nullptr;
}

VS_LayerPictureCacheGL::Run* VS_LayerPictureCacheGL::FindRun(const std::vector<uint64_t>& serials, int32_t width,
                                                             int32_t height, bool onPaper, uint32_t paper)
{
    for (Run& r : m_runs)
        if (r.width == width && r.height == height && r.onPaper == onPaper && (!onPaper || r.paper == paper) &&
            r.serials == serials)
            return &r;
    return nullptr;
}

void VS_LayerPictureCacheGL::DropUnused(uint32_t frame)
{
    auto stale = [frame](const Picture& p) {
        return !p.list.IsValid() || frame - p.lastFrame > kLayerPictureKeepFrames;
    };
    for (Picture& p : m_pictures)
        if (stale(p))
            Retire(p.texture, p.width, p.height);
    m_pictures.erase(std::remove_if(m_pictures.begin(), m_pictures.end(), stale), m_pictures.end());
    if (m_pictures.size() >= kLayerPictureMaxCount) {
        auto oldest = std::min_element(m_pictures.begin(), m_pictures.end(),
                                       [](const Picture& a, const Picture& b) { return a.lastFrame < b.lastFrame; });
        Retire(oldest->texture, oldest->width, oldest->height);
        m_pictures.erase(oldest);
    }
    // A run whose pictures went is never seen again and ages out too.
    auto staleRun = [frame](const Run& r) { return frame - r.lastFrame > kLayerPictureKeepFrames; };
    for (Run& r : m_runs)
        if (staleRun(r))
            Retire(r.texture, r.width, r.height);
    m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(), staleRun), m_runs.end());
    while (std::count_if(m_runs.begin(), m_runs.end(), [](const Run& r) { return r.texture != 0; }) >
           std::ptrdiff_t(kLayerPictureMaxRuns)) {
        auto oldest = m_runs.end();
        for (auto it = m_runs.begin(); it != m_runs.end(); ++it)
            if (it->texture && (oldest == m_runs.end() || it->lastFrame < oldest->lastFrame))
                oldest = it;
        Retire(oldest->texture, oldest->width, oldest->height);
        m_runs.erase(oldest);
    }
}

bool VS_LayerPictureCacheGL::EnsureDepth(int32_t width, int32_t height)
{
    if (!m_framebuffer)
        glGenFramebuffers(1, &m_framebuffer);
    if (!m_depth)
        glGenRenderbuffers(1, &m_depth);
    if (m_depthWidth != width || m_depthHeight != height) {
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        m_depthWidth = width;
        m_depthHeight = height;
    }
    return m_framebuffer && m_depth;
}

void VS_LayerPictureCacheGL::Retire(uint32_t texture, int32_t width, int32_t height)
{
    if (!texture)
        return;
    if (m_spares.size() < kLayerPictureMaxSpares) {
        m_spares.push_back(Spare{texture, width, height});
        return;
    }
    GLuint name = texture;
    glDeleteTextures(1, &name);
}

uint32_t VS_LayerPictureCacheGL::NewTexture(int32_t width, int32_t height)
{
    // Every use clears the texture before drawing into it, so a retired one
    // of the same size serves as it is.
    for (auto it = m_spares.begin(); it != m_spares.end(); ++it)
        if (it->width == width && it->height == height) {
            const uint32_t texture = it->texture;
            m_spares.erase(it);
            return texture;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ++m_texturesMade;
    return texture;
}

void VS_LayerPictureCacheGL::Draw(VS_CanvasGL& canvas, const VS_CanvasObjRef& list)
{
    if (!list.IsValid())
        return;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    UT_Matrix4 modelView, projection;
    canvas.GetModelViewMatrix(modelView);
    canvas.GetProjectionMatrix(projection);
    const uint32_t frame = canvas.GetFrameCount();
    m_canvas = &canvas;
    if (frame != m_frame) {
        m_frame = frame;
        StartFrame(canvas, viewport);
    }
    // Textures waiting to be laid must stay until they are.
    if (m_waiting.empty() && m_deferred.empty())
        DropUnused(frame);
    Picture* picture = Find(list, modelView, projection, viewport[2], viewport[3]);
    if (m_heldLive) {
        if (picture && m_deferred.size() < m_held.ids.size() && picture->id == m_held.ids[m_deferred.size()]) {
            picture->lastFrame = frame;
            m_deferred.push_back(picture->id);
            return;
        }
        EndHeld();
    }
    if (!picture) {
        // A list seen once is drawn as it is: playback that shows every
        // drawing for one frame only would pay for pictures never used.
        Picture fresh;
        fresh.list = list;
        fresh.modelView = modelView;
        fresh.projection = projection;
        fresh.width = viewport[2];
        fresh.height = viewport[3];
        fresh.lastFrame = frame;
        fresh.id = m_nextSerial++;
        m_pictures.push_back(fresh);
        ReplayIntoFrame(canvas, list, fresh.id);
        return;
    }
    // While playback runs, a list that stays over one that changed is drawn
    // again rather than given a picture: on Mesa's software rasteriser
    // laying a frame-sized picture cost more than drawing such a list.
    DrawPicture(canvas, *picture, !m_holdsFrames && picture->lastFrame != frame);
}

void VS_LayerPictureCacheGL::DrawPicture(VS_CanvasGL& canvas, Picture& picture, bool seenBefore)
{
    if (!picture.texture && seenBefore)
        Rasterise(canvas, picture);
    picture.lastFrame = m_frame;
    if (!picture.texture) {
        const VS_CanvasObjRef list = picture.list;
        ReplayIntoFrame(canvas, list, picture.id);
        return;
    }
    // Laid over the paper and lists before it, the picture makes what its
    // list would: the frame may still be held.
    if (m_prefixOpen)
        m_prefix.push_back(picture.id);
    if (!m_waiting.empty() && (m_waitingWidth != picture.width || m_waitingHeight != picture.height))
        LayWaiting();
    if (m_waiting.empty()) {
        // Nothing is drawn between waiting pictures (a drawing lays them
        // first): the first one decides whether the run lies on paper.
        m_waitingOnPaper = canvas.IsFrameFresh();
        std::memcpy(&m_waitingPaper, canvas.BackgroundRgba(), 4);
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        m_waitingX = viewport[0];
        m_waitingY = viewport[1];
    }
    m_waiting.push_back(Waiting{picture.serial, picture.texture});
    m_waitingWidth = picture.width;
    m_waitingHeight = picture.height;
}

void VS_LayerPictureCacheGL::ReplayIntoFrame(VS_CanvasGL& canvas, const VS_CanvasObjRef& list, uint64_t id)
{
    if (!m_waiting.empty())
        LayWaiting();
    m_replaying = true;
    list.Get()->Replay(&canvas);
    m_replaying = false;
    ++m_replayed;
    if (m_prefixOpen)
        m_prefix.push_back(id);
}

void VS_LayerPictureCacheGL::StartFrame(VS_CanvasGL& canvas, const int32_t viewport[4])
{
    std::memcpy(m_frameViewport, viewport, sizeof m_frameViewport);
    std::memcpy(&m_framePaper, canvas.BackgroundRgba(), 4);
    m_prefix.clear();
    m_deferred.clear();
    if (!m_holdsFrames && m_held.texture)
        DropHeld();
    m_prefixOpen = m_holdsFrames && canvas.IsFrameFresh() && m_waiting.empty();
    m_heldLive = m_prefixOpen && m_held.texture && m_held.x == viewport[0] && m_held.y == viewport[1] &&
                 m_held.width == viewport[2] && m_held.height == viewport[3] && m_held.paper == m_framePaper;
}

void VS_LayerPictureCacheGL::FlushFrame()
{
    if (m_heldLive)
        EndHeld();
    if (!m_waiting.empty())
        LayWaiting();
    if (m_prefixOpen) {
        m_prefixOpen = false;
        if (!m_prefix.empty())
            TakeHeld();
    }
}

void VS_LayerPictureCacheGL::EndHeld()
{
    m_heldLive = false;
    if (m_deferred.empty())
        return;
    if (m_deferred.size() == m_held.ids.size()) {
        m_deferred.clear();
        // The frame holds the held frame's pixels now, not plain lists.
        m_prefixOpen = false;
        CopyInto(m_held.texture, m_held.width, m_held.height, m_held.x, m_held.y);
        m_canvas->SetFrameFresh(false);
        ++m_heldCopied;
        return;
    }
    // Only the start of the held frame came again: the lists that stayed are
    // copied from the base where it holds them, drawn as they were
    // otherwise, and what the frame shows up to the first list that changed
    // becomes the base for the next change.
    const std::vector<uint64_t> came = std::move(m_deferred);
    m_deferred.clear();
    size_t from = 0;
    const std::vector<uint64_t>& base = m_held.baseIds;
    if (m_held.base && !base.empty() && base.size() <= came.size() &&
        std::equal(base.begin(), base.end(), came.begin())) {
        CopyInto(m_held.base, m_held.width, m_held.height, m_held.x, m_held.y);
        m_canvas->SetFrameFresh(false);
        m_prefix = base;
        from = base.size();
    }
    for (size_t i = from; i < came.size(); ++i)
        if (Picture* picture = FindById(came[i]))
            DrawPicture(*m_canvas, *picture, false);
    if (from != came.size())
        TakeBase();
}

void VS_LayerPictureCacheGL::TakeBase()
{
    if (!m_prefixOpen || m_prefix.empty())
        return;
    if (!m_waiting.empty())
        LayWaiting();
    if (!m_held.base)
        m_held.base = NewTexture(m_held.width, m_held.height);
    if (CopyFrameInto(m_held.base, m_held.x, m_held.y, m_held.width, m_held.height)) {
        m_held.baseIds = m_prefix;
        return;
    }
    Retire(m_held.base, m_held.width, m_held.height);
    m_held.base = 0;
    m_held.baseIds.clear();
}

bool VS_LayerPictureCacheGL::CopyFrameInto(uint32_t texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!m_framebuffer)
        glGenFramebuffers(1, &m_framebuffer);
    const VS_LayerPictureBindings bindings;
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(bindings.draw));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete)
        glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glPopAttrib();
    return complete;
}

void VS_LayerPictureCacheGL::TakeHeld()
{
    const int32_t x = m_frameViewport[0], y = m_frameViewport[1];
    const int32_t width = m_frameViewport[2], height = m_frameViewport[3];
    // A frame of several samples a pixel would come back through a blended
    // quad, not as the same pixels.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (width <= 0 || height <= 0 || samples != 0)
        return;
    if (m_held.texture && (m_held.width != width || m_held.height != height || m_held.x != x || m_held.y != y ||
                           m_held.paper != m_framePaper))
        DropHeld();
    // The base stays only under a frame that starts with its lists.
    const std::vector<uint64_t>& base = m_held.baseIds;
    if (m_held.base && (base.size() > m_prefix.size() || !std::equal(base.begin(), base.end(), m_prefix.begin())))
        DropBase();
    if (!m_held.texture)
        m_held.texture = NewTexture(width, height);
    if (!CopyFrameInto(m_held.texture, x, y, width, height)) {
        DropHeld();
        return;
    }
    m_held.ids = m_prefix;
    m_held.x = x;
    m_held.y = y;
    m_held.width = width;
    m_held.height = height;
    m_held.paper = m_framePaper;
}

void VS_LayerPictureCacheGL::DropHeld()
{
    DropBase();
    Retire(m_held.texture, m_held.width, m_held.height);
    m_held = HeldFrame{};
}

void VS_LayerPictureCacheGL::DropBase()
{
    Retire(m_held.base, m_held.width, m_held.height);
    m_held.base = 0;
    m_held.baseIds.clear();
}

void VS_LayerPictureCacheGL::Rasterise(VS_CanvasGL& canvas, Picture& picture)
{
    if (picture.width <= 0 || picture.height <= 0 || !EnsureDepth(picture.width, picture.height))
        return;
    const VS_LayerPictureBindings bindings;
    // The list's drawing goes to the picture, not to the frame.
    const bool fresh = canvas.IsFrameFresh();
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_TEXTURE_BIT);

    picture.texture = NewTexture(picture.width, picture.height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(0, 0, picture.width, picture.height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearDepth(1.0);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthMask(GL_FALSE);
        // The picture keeps its colours multiplied by their coverage, so
        // that laying it over the frame later gives what drawing the list
        // there would have.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        m_rasterising = true;
        picture.list.Get()->Replay(&canvas);
        m_rasterising = false;
        picture.serial = m_nextSerial++;
        ++m_rasterised;
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glPopAttrib();
    canvas.SetFrameFresh(fresh);
    if (!complete) {
        glDeleteTextures(1, &picture.texture);
        picture.texture = 0;
    }
}

void VS_LayerPictureCacheGL::MakeRun(Run& run)
{
    // Laying the pictures over a clear texture one after another, colours
    // premultiplied, gives what laying them over the frame one after
    // another would; over an opaque clear to the frame's paper, exactly the
    // frame they make.
    if (!m_framebuffer)
        glGenFramebuffers(1, &m_framebuffer);
    const VS_LayerPictureBindings bindings;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_TEXTURE_BIT);
    run.texture = NewTexture(run.width, run.height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, run.texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glViewport(0, 0, run.width, run.height);
        if (run.onPaper) {
            uint8_t paper[4];
            std::memcpy(paper, &run.paper, 4);
            // The frame's clear: its colour, always opaque.
            glClearColor(paper[0] / 255.0f, paper[1] / 255.0f, paper[2] / 255.0f, 1.0f);
        } else {
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        }
        glClear(GL_COLOR_BUFFER_BIT);
        for (const Waiting& w : m_waiting)
            VS_LayerPictureLay(w.texture);
        ++m_runsMade;
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glPopAttrib();
    if (!complete) {
        glDeleteTextures(1, &run.texture);
        run.texture = 0;
    }
}

void VS_LayerPictureCacheGL::CopyRun(const Run& run)
{
    if (CopyInto(run.texture, run.width, run.height, m_waitingX, m_waitingY))
        ++m_copied;
}

bool VS_LayerPictureCacheGL::CopyInto(uint32_t texture, int32_t width, int32_t height, int32_t x, int32_t y)
{
    const VS_LayerPictureBindings bindings;
    // A copy cannot go into a frame of several samples a pixel: the texture
    // is opaque, so laying it gives the same pixels there.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(bindings.draw));
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples != 0) {
        VS_LayerPictureLay(texture);
        return false;
    }
    bool copied = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glBlitFramebuffer(0, 0, width, height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        copied = true;
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(bindings.read));
        VS_LayerPictureLay(texture);
    }
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    return copied;
}

void VS_LayerPictureCacheGL::LayWaiting()
{
    // Pictures first on a cleared frame make a run on its paper, even one
    // alone; elsewhere two or more make a run.
    const bool onPaper = m_waitingOnPaper;
    if (onPaper || m_waiting.size() > 1) {
        std::vector<uint64_t> serials;
        serials.reserve(m_waiting.size());
        for (const Waiting& w : m_waiting)
            serials.push_back(w.serial);
        const uint32_t paper = onPaper ? m_waitingPaper : 0;
        Run* run = FindRun(serials, m_waitingWidth, m_waitingHeight, onPaper, paper);
        if (!run) {
            m_runs.push_back(Run{std::move(serials), m_waitingWidth, m_waitingHeight, 0, m_frame, onPaper, paper});
        } else {
            if (!run->texture && run->lastFrame != m_frame)
                MakeRun(*run);
            run->lastFrame = m_frame;
            if (run->texture) {
                if (run->onPaper)
                    CopyRun(*run);
                else
                    VS_LayerPictureLay(run->texture);
                ++m_laid;
                m_waiting.clear();
                return;
            }
        }
    }
    for (const Waiting& w : m_waiting) {
        VS_LayerPictureLay(w.texture);
        ++m_laid;
    }
    m_waiting.clear();
}
