#pragma once

// The OpenGL layer renderer over a recording canvas of the OpenGL kind, a
// 100 × 100 field seen whole: what the renderer asks of the canvas (each
// stroke's mesh, each draw), without a GPU.

#include "support/RecordingCanvas.h"

#include "Renderers/GR_LayerRendererGL.h"
#include "View/CGraphicOps.h"

struct LayerGLRecording
{
    // Without blending, translucent ink is drawn as opaque ink would be.
    explicit LayerGLRecording(bool blending = true)
    {
        canvas.kind = VS_Canvas::kOpenGL;
        if (!blending)
            canvas.SetBlending(0);
        ops.SetViewRect(RECT{0, 0, 100, 100});
        ops.SetFieldSize(100);
        ops.SetCenter(50, 50);
        ops.UpdateViewMatrices();
        ops.SetCanvas(&canvas);
        renderer.SetGraphicOps(&ops);
    }

    RecordingCanvas canvas;
    CGraphicOps ops;
    GR_LayerRendererGL renderer;
};
