/*
 * Keeps the process's one OpenGL framework, made on first use, and hands out canvases as heap
 * objects that ReleaseCanvas deletes; Current returns null until Initialize has run.
 */
#include "OpenGL/VS_FrameworkGL.h"

#include "Quartz/VS_CoreCanvas.h"

namespace {

VS_Framework* g_frameworkCurrent = nullptr;

} // namespace

VS_FrameworkGL& VS_FrameworkGL::Instance()
{
    static VS_FrameworkGL framework;
    return framework;
}

VS_Canvas* VS_FrameworkGL::CreateCanvas()
{
    return new VS_CoreCanvas;
}

VS_Canvas* VS_FrameworkGL::CreateCanvasForView()
{
    return new VS_CoreCanvas;
}

void VS_FrameworkGL::ReleaseCanvas(VS_Canvas* canvas)
{
    delete canvas;
}

void VS_Framework::Initialize()
{
    g_frameworkCurrent = &VS_FrameworkGL::Instance();
}

VS_Framework* VS_Framework::Current()
{
    return g_frameworkCurrent;
}
