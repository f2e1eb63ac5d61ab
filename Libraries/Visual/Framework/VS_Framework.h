#pragma once

class VS_Canvas;

// The rendering framework: what the renderers share for the life of the
// process, whatever they draw with, and the maker of canvases on request.
// Its OpenGL form is VS_FrameworkGL.
class VS_Framework {
public:
    VS_Framework() = default;
    VS_Framework(const VS_Framework&) = delete;
    VS_Framework& operator=(const VS_Framework&) = delete;
    virtual ~VS_Framework() = default;

    // A new canvas that the caller releases through ReleaseCanvas.
    virtual VS_Canvas* CreateCanvas() = 0;
    virtual VS_Canvas* CreateCanvasForView() = 0;
    // Deletes the canvas; null is accepted.
    virtual void ReleaseCanvas(VS_Canvas* canvas) = 0;

    // Installs the process's framework; called once at launch, before any
    // window is loaded.
    static void Initialize();
    // The installed framework; null before Initialize.
    static VS_Framework* Current();
};
