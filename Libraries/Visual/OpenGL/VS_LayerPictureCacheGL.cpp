#include "OpenGL/VS_LayerPictureCacheGL.h"

#include "DisplayList/VS_CanvasObj.h"
#include "OpenGL/VS_CanvasGL.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace {

// Pictures older than this many frames belong to layers no longer shown.
constexpr uint32_t kLayerPictureKeepFrames = 3;
// Beyond this many pictures (8 MB each at 1920 x 1080) the least recently
// drawn goes first.
constexpr size_t kLayerPictureMaxCount = 24;

} // namespace

VS_LayerPictureCacheGL::~VS_LayerPictureCacheGL() { Clear(); }

void VS_LayerPictureCacheGL::Clear()
{
    for (Picture& p : m_pictures)
        if (p.texture)
            glDeleteTextures(1, &p.texture);
    m_pictures.clear();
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

void VS_LayerPictureCacheGL::DropUnused(uint32_t frame)
{
    auto stale = [frame](const Picture& p) {
        return !p.list.IsValid() || frame - p.lastFrame > kLayerPictureKeepFrames;
    };
    for (Picture& p : m_pictures)
        if (stale(p) && p.texture)
            glDeleteTextures(1, &p.texture);
    m_pictures.erase(std::remove_if(m_pictures.begin(), m_pictures.end(), stale), m_pictures.end());
    if (m_pictures.size() >= kLayerPictureMaxCount) {
        auto oldest = std::min_element(m_pictures.begin(), m_pictures.end(),
                                       [](const Picture& a, const Picture& b) { return a.lastFrame < b.lastFrame; });
        if (oldest->texture)
            glDeleteTextures(1, &oldest->texture);
        m_pictures.erase(oldest);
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
    DropUnused(frame);
    Picture* picture = Find(list, modelView, projection, viewport[2], viewport[3]);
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
        m_pictures.push_back(fresh);
        list.Get()->Replay(&canvas);
        return;
    }
    if (!picture->texture && picture->lastFrame != frame)
        Rasterise(canvas, *picture);
    picture->lastFrame = frame;
    if (picture->texture)
        Composite(*picture);
    else
        list.Get()->Replay(&canvas);
}

void VS_LayerPictureCacheGL::Rasterise(VS_CanvasGL& canvas, Picture& picture)
{
    if (picture.width <= 0 || picture.height <= 0 || !EnsureDepth(picture.width, picture.height))
        return;
    GLint drawFramebuffer = 0, readFramebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_TEXTURE_BIT);

    glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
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
        picture.list.Get()->Replay(&canvas);
        ++m_rasterised;
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
    glPopAttrib();
    if (!complete) {
        glDeleteTextures(1, &picture.texture);
        picture.texture = 0;
    }
}

void VS_LayerPictureCacheGL::Composite(const Picture& picture)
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
    glBindTexture(GL_TEXTURE_2D, picture.texture);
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
