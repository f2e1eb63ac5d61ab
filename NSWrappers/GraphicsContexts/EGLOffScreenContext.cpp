/*
 * Renders OpenGL off screen without a window. Create opens the process's one surfaceless EGL
 * display, makes a compatibility-profile context, then passes the caller's buffer and size to
 * SetOffScreen. GL objects can only be made or deleted while their context is current. So the
 * framebuffer object, with its colour and depth renderbuffers, is built in MakeCurrent, or at once
 * in SetOffScreen when this context is already current. Callers make the context current, draw,
 * then call Flush, which reads the framebuffer back into the buffer. The destructor and
 * SetOffScreen switch to this context for a moment to delete the framebuffer, then switch back.
 */
#include "GraphicsContexts/EGLOffScreenContext.h"

#define EGL_EGLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The EGL and GL names of one context. Zero and the EGL_NO_ values mean not yet made or already
// deleted, and DeleteFramebuffer and MakeCurrent test for them.
struct EGLOffScreenContext::Handles {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
};

namespace {

// The one surfaceless display of the process, opened on first use; stays
// open for the run (Mesa tears it down at exit).
EGLDisplay SurfacelessDisplay()
{
    // A function-local static is initialised only once. A failed eglInitialize is kept too, so
    // every later call answers EGL_NO_DISPLAY without trying again.
    static EGLDisplay display = [] {
        EGLDisplay opened = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (opened == EGL_NO_DISPLAY || !eglInitialize(opened, nullptr, nullptr))
            return EGL_NO_DISPLAY;
        return opened;
    }();
    return display;
}

// Binds desktop OpenGL, not GLES, for this thread, because eglCreateContext makes a context of the
// bound API. Answers EGL_NO_CONTEXT when the bind or the creation fails.
EGLContext NewCompatibilityContext(EGLDisplay display)
{
    if (!eglBindAPI(EGL_OPENGL_API))
        return EGL_NO_CONTEXT;
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Only the first matching config is taken. On failure, config is null and creation is still
    // tried.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1)
        config = nullptr;  // surfaceless contexts may do without a config
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
}

} // namespace

// Returns null when the display is missing or context creation fails; the Handles are then freed
// by their unique_ptr, and the shared display stays open.
std::unique_ptr<EGLOffScreenContext> EGLOffScreenContext::Create(void* buffer, int width, int height, int rowBytes)
{
    auto handles = std::make_unique<Handles>();
    handles->display = SurfacelessDisplay();
    if (handles->display == EGL_NO_DISPLAY)
        return nullptr;
    handles->context = NewCompatibilityContext(handles->display);
    if (handles->context == EGL_NO_CONTEXT)
        return nullptr;
    std::unique_ptr<EGLOffScreenContext> made(new EGLOffScreenContext(std::move(handles)));
    // A fresh context is not current and has no framebuffer yet, so this only stores the buffer
    // and the clamped size. The framebuffer is built on the first MakeCurrent.
    made->SetOffScreen(buffer, width, height, rowBytes);
    return made;
}

EGLOffScreenContext::EGLOffScreenContext(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

EGLOffScreenContext::~EGLOffScreenContext()
{
    // The framebuffer belongs to this context: it must be current to delete it.
    EGLContext previous = eglGetCurrentContext();
    // If this context cannot be made current, its GL objects are not deleted, but the context is
    // still destroyed below.
    if (eglMakeCurrent(m_handles->display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_handles->context))
        DeleteFramebuffer();
    // Gives the caller back its context when another one was current. When this one or none was
    // current, no context is left current, so the destroyed context is not left bound.
    if (previous != m_handles->context && previous != EGL_NO_CONTEXT)
        eglMakeCurrent(m_handles->display, EGL_NO_SURFACE, EGL_NO_SURFACE, previous);
    else
        eglMakeCurrent(m_handles->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_handles->display, m_handles->context);
}

bool EGLOffScreenContext::MakeCurrent()
{
    if (!eglMakeCurrent(m_handles->display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_handles->context))
        return false;
    // Builds the framebuffer here for a size that was set while the context was not current. With
    // a zero width or height the name stays 0, and framebuffer 0 is bound.
    if (m_handles->framebuffer == 0 && m_width > 0 && m_height > 0)
        ReplaceFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, m_handles->framebuffer);
    glViewport(0, 0, m_width, m_height);
    return true;
}

void EGLOffScreenContext::DoneCurrent()
{
    // Releases only when this context is the thread's current one, so another context that is
    // current is left alone.
    if (eglGetCurrentContext() == m_handles->context)
        eglMakeCurrent(m_handles->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void EGLOffScreenContext::SetOffScreen(void* buffer, int width, int height, int rowBytes)
{
    m_buffer = buffer;
    // A negative size is clamped to 0, and ReplaceFramebuffer then makes no framebuffer. rowBytes
    // is stored as given; Flush checks it.
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    m_rowBytes = rowBytes;
    // The framebuffer follows the size; it is rebuilt when next made current.
    EGLContext previous = eglGetCurrentContext();
    // If current, the framebuffer is rebuilt now and bound again. If not, the old one is only
    // deleted, so that MakeCurrent rebuilds it at the new size. With no framebuffer yet, no switch
    // is made.
    if (previous == m_handles->context) {
        ReplaceFramebuffer();
        glBindFramebuffer(GL_FRAMEBUFFER, m_handles->framebuffer);
        glViewport(0, 0, m_width, m_height);
    } else if (m_handles->framebuffer != 0 &&
               eglMakeCurrent(m_handles->display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_handles->context)) {
        DeleteFramebuffer();
        // Switches back to the caller's context, which may be EGL_NO_CONTEXT.
        eglMakeCurrent(m_handles->display, EGL_NO_SURFACE, EGL_NO_SURFACE, previous);
    }
}

void EGLOffScreenContext::DeleteFramebuffer()
{
    if (m_handles->framebuffer == 0)
        return;
    // Unbinds first. Setting all three names to 0 makes a second call do nothing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_handles->framebuffer);
    glDeleteRenderbuffers(1, &m_handles->colour);
    glDeleteRenderbuffers(1, &m_handles->depth);
    m_handles->framebuffer = m_handles->colour = m_handles->depth = 0;
}

void EGLOffScreenContext::ReplaceFramebuffer()
{
    DeleteFramebuffer();
    if (m_width == 0 || m_height == 0)
        return;
    // RGBA8 colour matches the four bytes per pixel that Flush reads. For example, 640x480 gives
    // two 640x480 renderbuffers.
    glGenRenderbuffers(1, &m_handles->colour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_handles->colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, m_width, m_height);
    glGenRenderbuffers(1, &m_handles->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_handles->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m_width, m_height);
    glGenFramebuffers(1, &m_handles->framebuffer);
    // The framebuffer is left bound, so the drawing that follows goes into it.
    glBindFramebuffer(GL_FRAMEBUFFER, m_handles->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_handles->colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_handles->depth);
}

void EGLOffScreenContext::Flush()
{
    // Reads only when this context is current, a buffer was given and a framebuffer exists.
    // Otherwise the buffer keeps what it held.
    if (eglGetCurrentContext() != m_handles->context || !m_buffer || m_handles->framebuffer == 0)
        return;
    // Example: width 100 needs 400 bytes per row, so a rowBytes of 399 or a negative value writes
    // nothing.
    const std::size_t tightRow = std::size_t(m_width) * 4;
    if (m_rowBytes < 0 || std::size_t(m_rowBytes) < tightRow)
        return;  // rows that cannot hold a line of pixels: nothing safe to write
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_handles->framebuffer);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    // A multiple of four lets GL write straight into the buffer, with the row length given in
    // pixels. For example, rowBytes 416 at width 100 gives a row length of 104 and skips 16 bytes
    // per row. The row length goes back to 0 afterwards.
    if (m_rowBytes % 4 == 0) {
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, m_rowBytes / 4);
        glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_buffer);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        return;
    }
    // Row bytes that are no whole number of pixels: read tight, copy row by row.
    std::vector<std::uint8_t> tight(tightRow * std::size_t(m_height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, tight.data());
    auto* out = static_cast<std::uint8_t*>(m_buffer);
    for (int y = 0; y < m_height; ++y)
        std::memcpy(out + std::size_t(y) * std::size_t(m_rowBytes), tight.data() + std::size_t(y) * tightRow, tightRow);
    // Puts back the default pack alignment of 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

// The caller owns the raw reference and ends it with GLContext_Release. It is null when Create
// failed.
GLContextRef GLContext_CreateOffScreenContext(void* buffer, int width, int height, int rowBytes)
{
    return EGLOffScreenContext::Create(buffer, width, height, rowBytes).release();
}
