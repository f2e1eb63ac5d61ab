#pragma once

#include <QOpenGLWidget>
#include <functional>

class QtOnScreenGLContext;

// The OpenGL view of the window side: a compatibility-profile OpenGL widget
// (deprecated functions such as glBegin available) that keeps what was drawn
// into it between paints. The engine draws either from the draw handler,
// called while the widget paints, or at any time through the context that
// GLContext_CreateOnScreenContext installs.
class QtOpenGLView : public QOpenGLWidget {
public:
    explicit QtOpenGLView(QWidget* parent = nullptr);
    ~QtOpenGLView() override;

    // The pixel format of on-screen contexts: double buffered, RGBA8, 24-bit
    // depth, compatibility profile.
    static QSurfaceFormat OnScreenFormat();

    std::function<void()> drawHandler;

    QtOnScreenGLContext* GLContext() const { return m_context; }
    void SetGLContext(QtOnScreenGLContext* context) { m_context = context; }
    // 1 above the window's own drawing, -1 below.
    int SurfaceOrder() const { return m_surfaceOrder; }
    void SetSurfaceOrder(int order);
    // Inside paintGL: the paint under way shows what is drawn.
    bool IsPainting() const { return m_painting; }

protected:
    void paintGL() override;

private:
    QtOnScreenGLContext* m_context = nullptr;
    int m_surfaceOrder = 0;
    bool m_painting = false;
};
