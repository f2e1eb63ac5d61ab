/*
 * Draws a canvas's primitives through OpenGL, into a window view's on-screen context or into an
 * off-screen context over m_pixelBuffer. Drawing state (blending, XOR, antialiasing, depth test
 * and function, matrices) lives in fields. The setters pass it to OpenGL only while m_drawing is
 * set, and BeginDrawing loads all of it into the context, so calls made between frames take effect
 * at the next frame. A frame runs BeginDrawing, then immediate primitives or vertex-array draws,
 * then EndDrawing, and the waiting pictures are laid before GL work. g_currentCanvasGL names the
 * canvas whose context was made current last.
 */
#include "OpenGL/VS_CanvasGL.h"

#include "Cache/VS_CanvasObjManager.h"
#include "GraphicsContexts/NSViewGraphics.h"
#include "OpenGL/VS_BitmapTextureDrawer.h"
#include "OpenGL/VS_CanvasTextureObjGL.h"
#include "Renderers/GR_LayerRendererGL.h"
#include "Views/NSViewRef.h"

#include <cairo.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Set by MakeCurrent and HoldsCurrentContext; cleared when that canvas releases its context or is
// destroyed.
VS_CanvasGL* g_currentCanvasGL = nullptr;

// Depth codes 0 to 4 index this table; GetDepthFunc maps the context's function back to the same
// codes.
const GLenum kVS_CanvasGLDepthFuncs[5] = {GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GREATER, GL_ALWAYS};

} // namespace

VS_CanvasGL* VS_CanvasGL::CurrentCanvas() { return g_currentCanvasGL; }

VS_CanvasGL::VS_CanvasGL()
    : m_projection(UT_Matrix4::Identity()), m_modelView(UT_Matrix4::Identity())
{
    // The view's layer list redraws whole frames on this canvas.
    m_canSaveBackground = 0;
    SetLayerRenderer(new GR_LayerRendererGL());
}

VS_CanvasGL::~VS_CanvasGL()
{
    // Makes this context current first, so that the GL objects cleared and removed below are
    // deleted in the context that made them.
    MakeCurrent();
    if (m_context)
        m_layerPictures.Clear();
    if (m_hasCachedObjects) {
        VS_CanvasObjManager::Instance().RemoveCanvas(this);
        m_hasCachedObjects = 0;
    }
    if (m_context) {
        // Copied to the view while the context still exists, since the copy reads its pixels back.
        CopyToView();
        if (m_view)
            NSOpenGLView_clearGLContext(static_cast<NSViewRef>(m_view));
        GLContext_Release(m_context);
        m_context = nullptr;
    }
    m_view = nullptr;
    if (g_currentCanvasGL == this)
        g_currentCanvasGL = nullptr;
    std::free(m_backgroundPixels);
    m_backgroundPixels = nullptr;
    ClearArrays();
}

// ---- immediate primitives ----

void VS_CanvasGL::Color(const uint8_t* rgba) { glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]); }
void VS_CanvasGL::Vertex(const UT_Vector3& p) { glVertex3f(p.x, p.y, p.z); }
// Smooth shading again, so colours set per vertex between glBegin and End are interpolated even
// after a flat-shaded array draw.
void VS_CanvasGL::BeginTriangleFan()
{
    LayWaitingPictures();
    UseFlatShading(false);
    glBegin(GL_TRIANGLE_FAN);
}
void VS_CanvasGL::BeginTriangleStrip()
{
    LayWaitingPictures();
    UseFlatShading(false);
    glBegin(GL_TRIANGLE_STRIP);
}
void VS_CanvasGL::BeginTriangles()
{
    LayWaitingPictures();
    UseFlatShading(false);
    glBegin(GL_TRIANGLES);
}
void VS_CanvasGL::BeginLineStrip()
{
    LayWaitingPictures();
    UseFlatShading(false);
    glBegin(GL_LINE_STRIP);
}
void VS_CanvasGL::BeginPoints()
{
    LayWaitingPictures();
    UseFlatShading(false);
    glBegin(GL_POINTS);
}
void VS_CanvasGL::BeginLines()
{
    LayWaitingPictures();
    UseFlatShading(false);
    glBegin(GL_LINES);
}
void VS_CanvasGL::End() { glEnd(); }

// ---- contexts ----

bool VS_CanvasGL::MakeCurrent()
{
    // Without a context nothing changes, and the current canvas stays as it was.
    if (!m_context)
        return false;
    GLContext_MakeCurrentContext(m_context);
    g_currentCanvasGL = this;
    return true;
}

bool VS_CanvasGL::HoldsCurrentContext()
{
    // Someone may have made another context current behind the canvas's
    // back: what counts is the context, not the canvas made current last.
    if (m_context && GLContext_CurrentContext() == m_context) {
        g_currentCanvasGL = this;
        return true;
    }
    // Otherwise the canvas makes its own context current; false only when it has none.
    return MakeCurrent();
}

bool VS_CanvasGL::CreateOnScreenContext(void* view)
{
    m_context = GLContext_CreateOnScreenContext(static_cast<NSViewRef>(view));
    // The depth is 32 even when no context is made.
    m_depth = 32;
    if (!m_context)
        return false;
    return MakeCurrent();
}

void VS_CanvasGL::ReleaseContext()
{
    if (!m_context)
        return;
    // The record is forgotten only when it points at this canvas, since another canvas may have
    // been made current since.
    if (g_currentCanvasGL == this)
        g_currentCanvasGL = nullptr;
    GLContext_Release(m_context);
    m_context = nullptr;
}

bool VS_CanvasGL::CreateOffScreenContext()
{
    ReleaseContext();
    // The context renders into m_pixelBuffer at the viewport's size, so AttachToBitmap stores the
    // size and allocates the buffer before calling this.
    m_context = GLContext_CreateOffScreenContext(m_pixelBuffer.Pixels(), m_viewport[2], m_viewport[3],
                                                 int(m_pixelBuffer.BytesPerRow()));
    if (!m_context)
        return false;
    return MakeCurrent();
}

uint32_t VS_CanvasGL::ColorBuffer() const
{
    // The off-screen context draws into a framebuffer object, whose only
    // colour buffer stands for the front buffer of a window.
    return m_offScreen ? GL_COLOR_ATTACHMENT0 : GL_BACK;
}

bool VS_CanvasGL::InitGLState()
{
    // Passing fragments write 1 into the stencil, and the test passes only where the stencil is
    // not yet 1. While the stencil test is on, each pixel is drawn at most once until
    // EnableStencil clears it.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilFunc(GL_NOTEQUAL, 1, 1);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // XOR takes effect only while GL_COLOR_LOGIC_OP is enabled, which follows m_xorMode.
    glLogicOp(GL_XOR);
    glReadBuffer(ColorBuffer());
    glDepthFunc(GL_LEQUAL);
    return true;
}

void VS_CanvasGL::AttachToView(void* view)
{
    m_view = view;
    if (!CreateOnScreenContext(view))
        return;
    NSViewRef_setUpForGLDrawing(static_cast<NSViewRef>(view));
    if (!InitGLState())
        return;
    // A failed attach leaves m_offScreen as it was.
    m_offScreen = 0;
}

bool VS_CanvasGL::AttachToBitmap(int32_t width, int32_t height, int32_t depth)
{
    // Marked off-screen before the size is checked, so a rejected size still leaves the canvas
    // off-screen.
    m_offScreen = 1;
    if (width <= 0 || height <= 0)
        return false;
    if (!m_pixelBuffer.Allocate(uint32_t(width), uint32_t(height), uint32_t(depth), 1))
        return false;
    m_viewport[2] = width;
    m_viewport[3] = height;
    m_depth = depth;
    if (!CreateOffScreenContext())
        return false;
    return InitGLState();
}

// ---- state ----

void VS_CanvasGL::SetCapability(uint32_t capability, int32_t value)
{
    // Only 1 enables; 0 and any other value disable.
    if (value == 1)
        glEnable(capability);
    else
        glDisable(capability);
}

void VS_CanvasGL::ApplyLineSmoothing(int32_t flag)
{
    // GL_RENDERER needs a current context, which the callers hold while drawing.
    if (!AllowsLineSmoothing(reinterpret_cast<const char*>(glGetString(GL_RENDERER))))
        return;
    SetCapability(GL_LINE_SMOOTH, flag);
}

bool VS_CanvasGL::AllowsLineSmoothing(const char* rendererName)
{
    // An unknown renderer is allowed smoothing.
    if (!rendererName)
        return true;
    // Mesa's software rasterizers cover each smoothed line with coverage
    // computed per fragment: a frame of strokes then takes several times the
    // frame budget, so their lines stay aliased.
    for (const char* refused : {"GeForce", "llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (std::strstr(rendererName, refused))
            return false;
    return true;
}

void VS_CanvasGL::LoadMatrix(const UT_Matrix4& m) { glLoadMatrixf(m.m); }

void VS_CanvasGL::ApplyDepthFunc(int32_t code)
{
    // A code outside 0 to 4 leaves the context's function as it was.
    if (code >= 0 && code <= 4)
        glDepthFunc(kVS_CanvasGLDepthFuncs[code]);
}

void VS_CanvasGL::SetDepthTest(int32_t enable, int32_t compare)
{
    // Depth counts as written once the test is turned on inside a frame, except inside a levelled
    // mask.
    if (m_drawing && enable && !InLevelledMask())
        m_depthWritten = true;
    if (m_drawing) {
        if (enable != m_depthTest) {
            SetCapability(GL_DEPTH_TEST, enable);
            // The depth mask follows the test, so turning the test off also stops depth writes.
            glDepthMask(enable != 0 ? GL_TRUE : GL_FALSE);
        }
        if (compare != m_depthCompare) {
            if (!compare)
                glDepthFunc(GL_ALWAYS);
            else
                ApplyDepthFunc(m_depthFunc);
        }
    }
    // Outside a frame the flags are only recorded; BeginDrawing applies them.
    m_depthTest = enable;
    m_depthCompare = compare;
}

bool VS_CanvasGL::TakeMaskDepth(float& depth)
{
    // A mask depth is refused while the depth test is on or depth has been written in this frame,
    // and when no level is left.
    if (!m_drawing || m_depthTest || m_depthWritten || m_maskLevels + 1 >= kMaskLevelCount)
        return false;
    ++m_maskLevels;
    // Each level lies nearer than the one before: were kMaskLevelCount 4, the first two calls give
    // 0.75 and 0.5, and a third is refused since 2 + 1 >= 4. ClearToBackground resets the count.
    depth = 1.0f - float(m_maskLevels) / float(kMaskLevelCount);
    return true;
}

void VS_CanvasGL::SetProjectionMatrixNow(const UT_Matrix4& m)
{
    m_projection = m;
    if (m_drawing) {
        glMatrixMode(GL_PROJECTION);
        LoadMatrix(m);
        // The matrix mode is left at MODELVIEW, which the other matrix loads here rely on.
        glMatrixMode(GL_MODELVIEW);
    }
}

void VS_CanvasGL::SetModelViewMatrixNow(const UT_Matrix4& m)
{
    m_modelView = m;
    if (m_drawing)
        LoadMatrix(m);
}

void VS_CanvasGL::SetDepthFuncNow(int32_t code)
{
    m_depthFunc = code;
    if (m_drawing)
        ApplyDepthFunc(code);
}

void VS_CanvasGL::SetAntialiasingNow(int32_t flag)
{
    m_antialiasing = flag;
    if (m_drawing)
        ApplyLineSmoothing(flag);
}

void VS_CanvasGL::SetBlendingNow(int32_t flag)
{
    m_blending = flag;
    if (m_drawing)
        SetCapability(GL_BLEND, flag);
}

void VS_CanvasGL::SetLineWidthNow(int32_t width) { glLineWidth(float(width)); }

void VS_CanvasGL::SetPointSizeNow(int32_t size)
{
    // Points are smoothed at every size set.
    glEnable(GL_POINT_SMOOTH);
    glPointSize(float(size));
}

int32_t VS_CanvasGL::GetDepthFunc()
{
    // Outside a frame the recorded code stands; inside one the context's actual function is read
    // back.
    if (!m_drawing)
        return m_depthFunc;
    GLint func = GL_LEQUAL;
    glGetIntegerv(GL_DEPTH_FUNC, &func);
    switch (func) {
    case GL_LESS: m_depthFunc = 0; break;
    case GL_LEQUAL: m_depthFunc = 1; break;
    case GL_EQUAL: m_depthFunc = 2; break;
    case GL_GREATER: m_depthFunc = 3; break;
    // While depth compare is off the context holds GL_ALWAYS, so the answer is then 4, and it is
    // stored.
    default: m_depthFunc = 4; break;
    }
    return m_depthFunc;
}

void VS_CanvasGL::GetDeviceMatrix(UT_Matrix4& out)
{
    const double w = uint32_t(m_viewport[2]);
    const double h = uint32_t(m_viewport[3]);
    // Example: viewport (0, 0, 800, 600) scales by (400, 300) and moves by (400, 300), so
    // normalised (-1, -1) lands at pixel (0, 0) and (1, 1) at (800, 600).
    const UT_Matrix4 s = UT_Matrix4::Scaling(UT_Vector3(w / 2.0, h / 2.0, 1.0));
    const UT_Matrix4 t = UT_Matrix4::Translation(UT_Vector3(m_viewport[0] + w / 2.0, m_viewport[1] + h / 2.0, 0.0));
    // Composes model-view, projection, scaling and translation in that written order.
    out = m_modelView * m_projection * s * t;
}

// ---- textures ----

bool VS_CanvasGL::BeginTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    // The name waits in m_textureName until EndTexture wraps it, so the two bracket the texture's
    // upload.
    m_textureName = name;
    glBindTexture(GL_TEXTURE_2D, name);
    return true;
}

VS_CanvasTextureObj* VS_CanvasGL::EndTexture()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    auto* texture = new VS_CanvasTextureObjGL(m_textureName);
    m_textureName = 0;
    return texture;
}

bool VS_CanvasGL::DrawBitmapTexture(const BM_Bitmap& bitmap)
{
    VS_CanvasObj* list = OpenCanvasObj();
    // Textures are made in this canvas's context: never in whichever one
    // happens to be current.
    if (!list || !MakeCurrent())
        return false;
    return VS_DrawBitmapTexture(
        bitmap, VS_GetMaxTextureSizeGL(), [](const BM_Bitmap& map) { return VS_UploadTextureGL(map); },
        [list](VS_CanvasTextureObj* texture, const VS_TextureTile& tile) {
            VS_RecordTexturedQuad(*list, texture, tile);
        });
}

void VS_CanvasGL::ExecuteCanvasObj(VS_CanvasObj* list)
{
    if (list)
        list->Replay(this);
}

// ---- vertex arrays ----

void VS_CanvasGL::DrawArrays(uint32_t mode, VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i)
{
    // Outside a frame, or with no vertices, nothing is drawn.
    if (!m_drawing || !v || v->empty())
        return;
    // The builder fills a colour for every vertex; a shorter array would
    // make OpenGL read past it.
    if (!c || c->size() < v->size())
        return;
    LayWaitingPictures();
    // An index past the vertices would read past them too.
    bool inRange = true;
    // Mesa's software rasteriser sets up and interpolates every colour
    // channel of a smooth-shaded triangle; a primitive whose vertices share
    // one colour gets the same pixels flat-shaded for less.
    const bool flat = PrimitivesOfOneColor(mode, *c, i, v->size(), inRange);
    // An index beyond the vertices cancels the whole draw.
    if (!inRange)
        return;
    UseFlatShading(flat);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, v->data());
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, c->data());
    // An empty index array draws nothing; indices are 16-bit, so at most 65536 vertices can be
    // reached.
    if (i) {
        if (!i->empty())
            glDrawElements(mode, GLsizei(i->size()), GL_UNSIGNED_SHORT, i->data());
    } else {
        glDrawArrays(mode, 0, GLsizei(v->size()));
    }
    // Turned off again so that later draws do not read these arrays through stale pointers.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

void VS_CanvasGL::UseFlatShading(bool flat)
{
    // Stays set between draws: switching it for each one costs Mesa a state
    // change every draw.
    if (flat != m_flatShading)
        glShadeModel(flat ? GL_FLAT : GL_SMOOTH);
    m_flatShading = flat;
}

bool VS_CanvasGL::PrimitivesOfOneColor(uint32_t mode, const VS_ColorArray& c, const VS_IndexArray* i,
                                       size_t vertices, bool& inRange)
{
    // With indices, the primitive's vertices are counted in index order.
    const size_t count = i ? i->size() : vertices;
    auto at = [&](size_t k) -> size_t { return i ? (*i)[k] : k; };
    inRange = true;
    if (i)
        for (uint16_t k : *i)
            inRange = inRange && k < vertices;
    // No vertices counts as not of one colour, so such a draw stays smooth-shaded.
    if (!inRange || count == 0)
        return false;
    // Lists of separate primitives compare within each; strips and fans
    // share vertices between primitives, so all must agree.
    const size_t group = mode == GL_TRIANGLES ? 3 : mode == GL_LINES ? 2 : count;
    // A single group with fewer vertices than the group size skips the loop and counts as one
    // colour.
    for (size_t first = 0; first + group <= count; first += group) {
        const uint32_t colour = c[at(first)];
        for (size_t k = first + 1; k < first + group; ++k)
            if (c[at(k)] != colour)
                return false;
    }
    return true;
}

void VS_CanvasGL::DrawIndexedTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray*,
                                       VS_CanvasTextureObj*)
{
    DrawArrays(GL_TRIANGLES, v, c, i ? i : nullptr);
}

void VS_CanvasGL::DrawIndexedTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i, VS_TexCoordArray*,
                                         VS_CanvasTextureObj*)
{
    DrawArrays(GL_TRIANGLE_FAN, v, c, i);
}

void VS_CanvasGL::DrawIndexedTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i,
                                           VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    DrawArrays(GL_TRIANGLE_STRIP, v, c, i);
}

void VS_CanvasGL::DrawIndexedLines(VS_VertexArray* v, VS_ColorArray* c, VS_IndexArray* i)
{
    DrawArrays(GL_LINES, v, c, i);
}

void VS_CanvasGL::DrawTriangles(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    DrawArrays(GL_TRIANGLES, v, c, nullptr);
}

void VS_CanvasGL::DrawTriangleFan(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray* t,
                                  VS_CanvasTextureObj* tex)
{
    auto* texture = dynamic_cast<VS_CanvasTextureObjGL*>(tex);
    // Textured only for a GL texture with a coordinate for each vertex; otherwise the fan is drawn
    // with its colours alone.
    const bool textured = t && texture && v && t->size() >= v->size();
    LayWaitingPictures();
    if (textured && m_drawing) {
        texture->Bind();
        glEnable(GL_TEXTURE_2D);
        // Clamping with linear filtering reads the edge texels the tile builder duplicated, not
        // wrapped ones.
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // The texel colour replaces the vertex colour, so the quads' white colours do not tint the
        // picture.
        glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, t->data());
    }
    DrawArrays(GL_TRIANGLE_FAN, v, c, nullptr);
    if (textured && m_drawing) {
        // Texturing goes off after the fan, so later draws are untextured.
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_TEXTURE_2D);
    }
}

void VS_CanvasGL::DrawTriangleStrip(VS_VertexArray* v, VS_ColorArray* c, VS_TexCoordArray*, VS_CanvasTextureObj*)
{
    DrawArrays(GL_TRIANGLE_STRIP, v, c, nullptr);
}

void VS_CanvasGL::DrawLines(VS_VertexArray* v, VS_ColorArray* c) { DrawArrays(GL_LINES, v, c, nullptr); }
void VS_CanvasGL::DrawLineStrip(VS_VertexArray* v, VS_ColorArray* c) { DrawArrays(GL_LINE_STRIP, v, c, nullptr); }
void VS_CanvasGL::DrawPoints(VS_VertexArray* v, VS_ColorArray* c) { DrawArrays(GL_POINTS, v, c, nullptr); }

// ---- frames ----

void VS_CanvasGL::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    LayWaitingPictures();
    // Without a context of its own the canvas must not set the viewport of
    // whichever context happens to be current.
    if (MakeCurrent()) {
        glViewport(x, y, width, height);
        // The viewport is recorded even without a context, for the next context made.
        GLContext_Update(m_context);
    }
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    // The saved pixels had the old size.
    std::free(m_backgroundPixels);
    m_backgroundPixels = nullptr;
    m_backgroundBytes = 0;
}

void VS_CanvasGL::GetViewport(int32_t* x, int32_t* y, int32_t* width, int32_t* height)
{
    if (x)
        *x = m_viewport[0];
    if (y)
        *y = m_viewport[1];
    if (width)
        *width = m_viewport[2];
    if (height)
        *height = m_viewport[3];
}

bool VS_CanvasGL::BeginDrawing(const RECT* /*rect*/, int32_t clear)
{
    if (!MakeCurrent())
        return false;
    // Pictures left waiting by a frame that never ended.
    LayWaitingPictures();
    // Set before the state below is applied, since the setters it shares with mid-frame calls test
    // it.
    m_drawing = 1;
    ++m_frameCount;
    // The context may have been drawn into by others since the last frame.
    glShadeModel(GL_SMOOTH);
    m_flatShading = false;
    glDrawBuffer(ColorBuffer());
    SetCapability(GL_BLEND, m_blending);
    SetCapability(GL_COLOR_LOGIC_OP, m_xorMode);
    ApplyLineSmoothing(m_antialiasing);
    // Cleared before the depth mask is set below: ClearToBackground forces the mask on to clear
    // depth.
    if (clear)
        ClearToBackground();
    // With the depth test on the frame's drawing writes depth from the start.
    m_depthWritten = m_depthWritten || m_depthTest != 0;
    SetCapability(GL_DEPTH_TEST, m_depthTest);
    glDepthMask(m_depthTest != 0 ? GL_TRUE : GL_FALSE);
    if (!m_depthCompare)
        glDepthFunc(GL_ALWAYS);
    else
        ApplyDepthFunc(m_depthFunc);
    LoadFrameMatrices();
    return true;
}

void VS_CanvasGL::ClearToBackground()
{
    // glClear writes the depth buffer only while the depth mask is on.
    glDepthMask(GL_TRUE);
    // The clear is always opaque.
    glClearColor(m_backgroundColor[0] / 255.0f, m_backgroundColor[1] / 255.0f, m_backgroundColor[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A fresh clear starts the mask levels and the depth-written flag over.
    m_frameFresh = true;
    m_maskLevels = 0;
    m_depthWritten = false;
}

void VS_CanvasGL::LoadFrameMatrices()
{
    glMatrixMode(GL_PROJECTION);
    LoadMatrix(m_projection);
    glMatrixMode(GL_MODELVIEW);
    LoadMatrix(m_modelView);
}

void VS_CanvasGL::EndDrawing(int32_t swap)
{
    LayWaitingPictures();
    m_drawing = 0;
    // An on-screen frame asked to swap goes out through GLContext_FlushBuffer; any other frame is
    // only flushed to OpenGL.
    if (!m_offScreen && swap)
        GLContext_FlushBuffer(m_context);
    else
        glFlush();
    // An off-screen canvas's pixels belong in its buffer after every frame.
    if (m_offScreen && m_context)
        GLContext_FlushBuffer(m_context);
    // The frame's arrays are dropped at the end of each frame.
    ClearArrays();
}

void VS_CanvasGL::SubmitDrawing()
{
    if (m_drawing)
        glFlush();
}

void VS_CanvasGL::SetBackgroundColor(const uint8_t* rgba) { std::memcpy(m_backgroundColor, rgba, 4); }

uint32_t VS_CanvasGL::GetBackgroundColor()
{
    uint32_t word;
    // The bytes red, green, blue and alpha as one word in the machine's own byte order.
    std::memcpy(&word, m_backgroundColor, 4);
    return word;
}

int32_t VS_CanvasGL::SetXorMode(int32_t flag)
{
    const int32_t previous = m_xorMode;
    m_xorMode = flag;
    if (m_drawing)
        SetCapability(GL_COLOR_LOGIC_OP, flag);
    // The previous flag lets a caller put the mode back.
    return previous;
}

void* VS_CanvasGL::GetNativeContext()
{
    // The caller gets the pixel buffer's address off-screen and the GL context on screen, and must
    // know which mode the canvas is in.
    if (m_offScreen)
        return &m_pixelBuffer;
    return m_context;
}

void VS_CanvasGL::SetPixelSpace(int32_t flag)
{
    if (!m_drawing)
        return;
    if (flag) {
        const double x = m_viewport[0], y = m_viewport[1], w = m_viewport[2], h = m_viewport[3];
        // Example: viewport (0, 0, 800, 600) moves pixel (0, 0) to (-400, -300) and scales it to
        // (-1, 1), the top left; pixel (800, 600) lands at (1, -1), the bottom right, so y grows
        // downward.
        const UT_Matrix4 m = UT_Matrix4::Translation(UT_Vector3(-(x + w / 2.0), -(y + h / 2.0), 0.0)) *
                             UT_Matrix4::Scaling(UT_Vector3(2.0 / w, -2.0 / h, 1.0));
        glMatrixMode(GL_PROJECTION);
        LoadMatrix(m);
        glMatrixMode(GL_MODELVIEW);
        LoadMatrix(UT_Matrix4::Identity());
        return;
    }
    // Off again, the stored matrices go back through the builder's setters.
    VS_CanvasObjBuilder::SetProjectionMatrix(m_projection);
    VS_CanvasObjBuilder::SetModelViewMatrix(m_modelView);
}

// ---- read-back ----

void VS_CanvasGL::ReadPixelsInto(int32_t x, int32_t y, int32_t width, int32_t height, int32_t withAlpha,
                                 void* buffer)
{
    if (!HoldsCurrentContext())
        return;
    LayWaitingPictures();
    // The buffer must hold height rows of width pixels of 3 or 4 bytes, each row padded to the
    // pack alignment in effect.
    glReadPixels(x, y, width, height, withAlpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, buffer);
}

uint32_t VS_CanvasGL::ReadPixel(int32_t x, int32_t y)
{
    // Without a context the answer is 0.
    uint8_t rgba[4] = {0, 0, 0, 0};
    if (HoldsCurrentContext()) {
        LayWaitingPictures();
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    uint32_t word;
    std::memcpy(&word, rgba, 4);
    return word;
}

void VS_CanvasGL::ReadPixels(VS_PixelRecord& out)
{
    out.width = m_viewport[2];
    out.height = m_viewport[3];
    out.bitsPerPixel = 24;
    // OpenGL's default pack alignment of 4.
    out.bytesPerRow = (3 * out.width + 3) & ~3;
    out.pixels = nullptr;
    if (out.width <= 0 || out.height <= 0)
        return;
    // The block is freed through FreePixels; an empty viewport leaves pixels null.
    out.pixels = static_cast<uint8_t*>(std::malloc(size_t(out.bytesPerRow) * size_t(out.height)));
    if (out.pixels)
        ReadPixelsInto(0, 0, out.width, out.height, 0, out.pixels);
}

void VS_CanvasGL::FreePixels(VS_PixelRecord& pixels)
{
    std::free(pixels.pixels);
    pixels.pixels = nullptr;
}

// ---- background ----

void VS_CanvasGL::SaveBackground() { SaveBackgroundRect(RECT{0, 0, m_viewport[2], m_viewport[3]}); }

void VS_CanvasGL::SaveBackgroundRect(const RECT& rect)
{
    m_backgroundRect = rect;
    const int64_t width = int64_t(rect.right) - rect.left;
    const int64_t height = int64_t(rect.bottom) - rect.top;
    // Four bytes per pixel, since the rectangle is read with alpha; an empty or inverted rectangle
    // needs nothing.
    const size_t needed = width > 0 && height > 0 ? size_t(width) * 4 * size_t(height) : 0;
    // A held block from a smaller rectangle would be overrun: grow it.
    if (m_backgroundPixels && m_backgroundBytes < needed) {
        std::free(m_backgroundPixels);
        m_backgroundPixels = nullptr;
        m_backgroundBytes = 0;
    }
    if (!m_backgroundPixels && needed > 0) {
        m_backgroundPixels = static_cast<uint8_t*>(std::malloc(needed));
        m_backgroundBytes = m_backgroundPixels ? needed : 0;
    }
    if (m_backgroundPixels && needed > 0)
        ReadPixelsInto(rect.left, rect.top, int32_t(width), int32_t(height), 1, m_backgroundPixels);
    // Marked saved even when nothing could be read.
    m_backgroundSaved = 1;
}

void VS_CanvasGL::RestoreBackground()
{
    // Tells the caller whether pixels were put back.
    m_lastRestoreDrew = false;
    if (!m_backgroundPixels)
        return;
    DrawPixels(m_backgroundRect.left, m_backgroundRect.top, m_backgroundRect.right - m_backgroundRect.left,
               m_backgroundRect.bottom - m_backgroundRect.top, 1, m_backgroundPixels);
    m_lastRestoreDrew = true;
}

void VS_CanvasGL::DiscardBackground()
{
    std::free(m_backgroundPixels);
    m_backgroundPixels = nullptr;
    m_backgroundBytes = 0;
    m_backgroundSaved = 0;
    if (m_view)
        NSViewRef_setNeedsDisplay(static_cast<NSViewRef>(m_view), 1);
}

void VS_CanvasGL::DrawPixels(int32_t /*x*/, int32_t /*y*/, int32_t width, int32_t height, int32_t withAlpha,
                             const void* buffer)
{
    if (!HoldsCurrentContext())
        return;
    LayWaitingPictures();
    // Both matrices are pushed and popped around the copy, so the frame's matrices survive it; the
    // first push is on MODELVIEW, the mode the other matrix loads leave in effect.
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glDrawBuffer(ColorBuffer());
    // With identity matrices this is the lower-left corner: the x and y given are not used, so the
    // pixels always go there.
    glRasterPos2i(-1, -1);
    glDrawPixels(width, height, withAlpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, buffer);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void VS_CanvasGL::EnableStencil(int32_t flag)
{
    if (!m_drawing)
        return;
    LayWaitingPictures();
    if (flag) {
        glEnable(GL_STENCIL_TEST);
        // Each enable starts from a stencil of zeros, so with the test set by InitGLState every
        // pixel may be drawn once again.
        glClear(GL_STENCIL_BUFFER_BIT);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

void VS_CanvasGL::CopyToView()
{
    if (!m_view || m_offScreen)
        return;
    NSViewRef view = static_cast<NSViewRef>(m_view);
    NSWindowRef window = NSViewRef_window(view);
    NSViewRef content = window ? NSWindowRef_contentView(window) : nullptr;
    // The view's window content view is drawn into through Cairo, and only when it can be locked
    // for drawing.
    cairo_t* port = content ? NSViewRef_lockFocusIfCanDraw(content) : nullptr;
    if (!port)
        return;
    const int32_t width = m_viewport[2], height = m_viewport[3];
    if (width > 0 && height > 0) {
        cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        const int stride = cairo_image_surface_get_stride(image);
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        ReadPixelsInto(0, 0, width, height, 1, rgba.data());
        cairo_surface_flush(image);
        uint8_t* data = cairo_image_surface_get_data(image);
        // OpenGL's rows come bottom first; Cairo's pixels are native-endian
        // words of x, red, green, blue.
        for (int32_t row = 0; row < height; ++row) {
            const uint8_t* src = rgba.data() + size_t(height - 1 - row) * size_t(width) * 4;
            auto* dst = reinterpret_cast<uint32_t*>(data + size_t(row) * size_t(stride));
            for (int32_t col = 0; col < width; ++col, src += 4)
                dst[col] = 0xff000000u | uint32_t(src[0]) << 16 | uint32_t(src[1]) << 8 | src[2];
        }
        cairo_surface_mark_dirty(image);
        const RECT frame = NSViewRef_frame(view);
        cairo_save(port);
        // Painted at the view's frame origin within the content view.
        cairo_set_source_surface(port, image, frame.left, frame.top);
        cairo_paint(port);
        cairo_restore(port);
        cairo_surface_destroy(image);
    }
    // Unlocked only after a successful lock; each return above comes before the lock or after a
    // failed one.
    NSViewRef_unlockFocus(content);
}
