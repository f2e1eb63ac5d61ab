#pragma once

#include <QOpenGLWidget>
#include <functional>

class QtOnScreenGLContext;

// The OpenGL view of the window side: a compatibility-profile OpenGL widget
// (deprecated functions such as glBegin available) that keeps what was drawn
// into it between paints. The engine draws either from the draw handler,
// called while the widget paints, or at any time through the context that
// GLContext_CreateOnScreenContext installs.
//
// Its framebuffer lives as long as its size: a resize that ends at the size
// it has (a window shown again after its views were laid out while hidden)
// keeps it, since Qt 6.4's window composition goes on showing the texture of
// the framebuffer it first saw at a size, and one made anew at that size
// stays black on screen. Every showing asks for a fresh picture, since the
// engine cannot draw into a hidden view.
//
// A paint draws the frame anew only when the view needs it: it was
// invalidated, shown or resized, or has a new framebuffer. Any other paint,
// such as the one a flush asks for after the engine drew straight into the
// framebuffer, shows the framebuffer as it is, so that what a tool draws
// live between frames stays on screen.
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
    // What the framebuffer holds is older than what the view should show:
    // the next paint draws a frame.
    void Invalidate() { m_needsDraw = true; }

protected:
    void paintGL() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QtOnScreenGLContext* m_context = nullptr;
    // Device pixels of the framebuffer Qt made last.
    QSize m_framebufferSize;
    int m_surfaceOrder = 0;
    bool m_painting = false;
    bool m_needsDraw = true;
};
