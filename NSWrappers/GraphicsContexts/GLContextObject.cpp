#include "GraphicsContexts/GLContextObject.h"

#include <memory>
#include <vector>

namespace {
GLContextObject* g_currentGLContext = nullptr;
GLContextAutoreleaseHook g_glAutoreleaseHook = nullptr;
// Contexts autoreleased with no pool: still valid for the caller, ended at exit.
std::vector<std::unique_ptr<GLContextObject>> g_unpooledGLContexts;
}

GLContextObject::~GLContextObject()
{
    if (g_currentGLContext == this)
        g_currentGLContext = nullptr;
}

void GLContext_SetAutoreleaseHook(GLContextAutoreleaseHook hook)
{
    g_glAutoreleaseHook = hook;
}

GLContextRef GLContext_CurrentContext()
{
    return g_currentGLContext;
}

void GLContext_MakeCurrentContext(GLContextRef context)
{
    if (!context)
        return;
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
    if (g_currentGLContext == context)
        context->DoneCurrent();
    delete context;
}

void GLContext_Autorelease(GLContextRef context)
{
    if (g_glAutoreleaseHook)
        g_glAutoreleaseHook(context);
    else if (context)
        g_unpooledGLContexts.emplace_back(context);
}
