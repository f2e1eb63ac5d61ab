/*
 * Keeps the one context made current through GLContext_MakeCurrentContext, and forwards the
 * GLContext calls to the virtual methods of GLContextObject, ignoring null. When switching,
 * DoneCurrent runs on the old context before MakeCurrent runs on the new one. The record is
 * cleared when the current context is released or destroyed. Autorelease wraps a context in an
 * NSObject whose destruction releases it.
 */
#include "GraphicsContexts/GLContextObject.h"

#include "Objects/NSObjectRef.h"

namespace {

GLContextObject* g_currentGLContext = nullptr;

// Hands a context to the autorelease pools, which end it when they drain.
class AutoreleasedGLContext final : public NSObject {
public:
    explicit AutoreleasedGLContext(GLContextRef context) : m_context(context) {}

protected:
    ~AutoreleasedGLContext() override { GLContext_Release(m_context); }

private:
    GLContextRef m_context;
};

} // namespace

GLContextObject::~GLContextObject()
{
    if (g_currentGLContext == this)
        g_currentGLContext = nullptr;
}

GLContextRef GLContext_CurrentContext()
{
    return g_currentGLContext;
}

void GLContext_MakeCurrentContext(GLContextRef context)
{
    if (!context)
        return;
    // The old context gives up being current only when a different one is asked for. Making the
    // current context current again just calls its MakeCurrent.
    if (g_currentGLContext && g_currentGLContext != context)
        g_currentGLContext->DoneCurrent();
    if (context->MakeCurrent())
        g_currentGLContext = context;
}

void GLContext_FlushBuffer(GLContextRef context)
{
    if (context)
        context->Flush();
}

void GLContext_Update(GLContextRef context)
{
    if (context)
        context->Update();
}

void GLContext_SetOffScreen(GLContextRef context, void* buffer, int width, int height, int rowBytes)
{
    if (context)
        context->SetOffScreen(buffer, width, height, rowBytes);
}

void GLContext_Release(GLContextRef context)
{
    if (!context)
        return;
    // DoneCurrent runs before delete. The base destructor then clears the record.
    if (g_currentGLContext == context)
        context->DoneCurrent();
    delete context;
}

void GLContext_Autorelease(GLContextRef context)
{
    if (context)
        (new AutoreleasedGLContext(context))->autorelease();
}
