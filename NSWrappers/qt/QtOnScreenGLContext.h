#pragma once

#include "GraphicsContexts/GLContextObject.h"

#include <QPointer>

class QtOpenGLView;

// The OpenGL context of an OpenGL view as the engine holds it: making it
// current binds the view's framebuffer; flushing shows it.
class QtOnScreenGLContext final : public GLContextObject {
public:
    explicit QtOnScreenGLContext(QtOpenGLView* view);
    ~QtOnScreenGLContext() override;

    bool MakeCurrent() override;
    void Flush() override;
    void Update() override;
    void DoneCurrent() override;
    // The view lets go of the context (cleared, or the view went away).
    void Detach() { m_view = nullptr; }

private:
    QPointer<QtOpenGLView> m_view;
};
