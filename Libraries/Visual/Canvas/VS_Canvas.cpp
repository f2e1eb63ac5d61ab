/*
 * Supplies the default behaviour shared by every canvas back end. Antialiasing and blending go
 * through the builder so they can be recorded, ClearDepth draws a far-depth pass inside a saved
 * state, and scratch pixel buffers come from the pool that GR_PixelBufferPool::Scratch returns.
 */
#include "Canvas/VS_Canvas.h"

#include "Canvas/GR_PixelBuffer.h"

VS_Canvas::~VS_Canvas()
{
    m_hasCachedObjects = 0;
}

void VS_Canvas::SetAntialiasing(int32_t flag)
{
    VS_CanvasObjBuilder::SetAntialiasing(flag);
}

void VS_Canvas::SetBlending(int32_t flag)
{
    VS_CanvasObjBuilder::SetBlending(flag);
}

int32_t VS_Canvas::SupportsBackgroundRestore()
{
    return 0;
}

void VS_Canvas::GetViewportSize(int32_t* width, int32_t* height)
{
    int32_t x = 0;
    int32_t y = 0;
    GetViewport(&x, &y, width, height);
}

void VS_Canvas::ClearDepth()
{
    // Identity matrices make the vertices clip coordinates, so the two triangles cover the whole
    // viewport at z 1; PopState restores the caller's matrices and settings.
    PushState();
    const UT_Matrix4 identity = UT_Matrix4::Identity();
    SetModelViewMatrixNow(identity);
    SetProjectionMatrixNow(identity);
    VS_CanvasObjBuilder::SetBlending(1);
    SetDepthTest(1, 0);
    SetDepthFunc(4);
    // Two transparent triangles over the whole clip square at the far depth.
    BeginTriangles();
    // One colour per vertex for the six vertices that follow.
    for (int i = 0; i < 6; ++i)
        Color(VS_Color(0, 0, 0, 0));
    Vertex(UT_Vector3(-1.0, -1.0, 1.0));
    Vertex(UT_Vector3(1.0, -1.0, 1.0));
    Vertex(UT_Vector3(-1.0, 1.0, 1.0));
    Vertex(UT_Vector3(1.0, 1.0, 1.0));
    Vertex(UT_Vector3(1.0, -1.0, 1.0));
    Vertex(UT_Vector3(-1.0, 1.0, 1.0));
    End();
    PopState();
}

GR_PixelBuffer* VS_Canvas::AcquireScratchPixelBuffer()
{
    return GR_PixelBufferPool::Scratch().Acquire();
}

void VS_Canvas::ReleaseScratchPixelBuffer(GR_PixelBuffer* buffer)
{
    GR_PixelBufferPool::Scratch().Release(buffer);
}
