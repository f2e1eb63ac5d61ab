#include "QtOpenGLView.h"

#include "GraphicsContexts/GLContextObject.h"
#include "QtOnScreenGLContext.h"

#include <QSurfaceFormat>

QtOpenGLView::QtOpenGLView(QWidget* parent) : QOpenGLWidget(parent)
{
    setFormat(OnScreenFormat());
    // The engine draws outside paint events too: keep the picture.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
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

void QtOpenGLView::paintGL()
{
    m_painting = true;
    if (drawHandler)
        drawHandler();
    m_painting = false;
}
