#pragma once

#include "Framework/VS_Framework.h"

// The OpenGL form of the rendering framework. The process has one. The
// canvases it makes on request are Cairo canvases.
class VS_FrameworkGL : public VS_Framework {
public:
    // The process's one object: made by the first call, kept for the run.
    static VS_FrameworkGL& Instance();

    VS_FrameworkGL() = default;

    VS_Canvas* CreateCanvas() override;
    VS_Canvas* CreateCanvasForView() override;
    void ReleaseCanvas(VS_Canvas* canvas) override;
};
