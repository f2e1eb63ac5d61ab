#include "QtOpenGLView.h"

#include "GraphicsContexts/GLContextObject.h"
#include "QtOnScreenGLContext.h"
#include "QtViewFocus.h"

#include <QResizeEvent>
#include <QSurfaceFormat>

QtOpenGLView::QtOpenGLView(QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(OnScreenFormat());
    // The engine draws outside paint events too: keep the picture.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    // Qt makes the framebuffer on resizes, on the first showing, when the
    // view changes window and when the screen's pixel ratio changes; each
    // time it says so. A new framebuffer holds no picture yet.
    connect(this, &QOpenGLWidget::resized, this, [this] {
        m_framebufferSize = size() * devicePixelRatio();
        Invalidate();
    });
}

QtOpenGLView::~QtOpenGLView()
{
    if (m_context)
        m_context->Detach();
}

QSurfaceFormat QtOpenGLView::OnScreenFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    // Without this Qt hands out a core context, in which glBegin draws nothing.
    format.setOption(QSurfaceFormat::DeprecatedFunctions);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(24);
    return format;
}

void QtOpenGLView::SetSurfaceOrder(int order)
{
    m_surfaceOrder = order;
    // Above the window: the surface is painted over sibling widgets.
    setAttribute(Qt::WA_AlwaysStackOnTop, order > 0);
}

void QtOpenGLView::resizeEvent(QResizeEvent* event)
{
    // Qt makes the framebuffer anew on every resize, and the window then
    // shows black for one of the size the old one had; after an empty size
    // it paints nothing until its next framebuffer. The one there is serves
    // for both.
    const bool empty = event->size().isEmpty();
    if (defaultFramebufferObject() == 0 || (!empty && event->size() * devicePixelRatio() != m_framebufferSize)) {
        QOpenGLWidget::resizeEvent(event);
        return;
    }
    if (empty)
        return;
    makeCurrent();
    resizeGL(width(), height());
    Invalidate();
    update();
}

void QtOpenGLView::showEvent(QShowEvent* event)
{
    QOpenGLWidget::showEvent(event);
    // Whatever the engine drew while the view was hidden went nowhere.
    QtViewFocus::Invalidate(this);
    Invalidate();
    update();
}

void QtOpenGLView::paintGL()
{
    // An empty view keeps its last framebuffer, which nothing shows.
    if (width() <= 0 || height() <= 0)
        return;
    // Nothing changed since the last frame but what was drawn into the
    // framebuffer since: show that.
    if (!m_needsDraw)
        return;
    // Cleared first: an invalidation while the frame is drawn asks for the
    // next one.
    m_needsDraw = false;
    m_painting = true;
    if (drawHandler)
        drawHandler();
    m_painting = false;
}
