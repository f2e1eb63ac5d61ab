#include "QtOnScreenGLContext.h"

#include "QtOpenGLView.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>

QtOnScreenGLContext::QtOnScreenGLContext(QtOpenGLView* view) : m_view(view) {}

QtOnScreenGLContext::~QtOnScreenGLContext()
{
    if (m_view && m_view->GLContext() == this)
        m_view->SetGLContext(nullptr);
}

bool QtOnScreenGLContext::MakeCurrent()
{
    if (!m_view)
        return false;
    m_view->makeCurrent();
    return m_view->context() != nullptr;
}

void QtOnScreenGLContext::Flush()
{
    if (!m_view || !m_view->context())
        return;
    if (QOpenGLContext::currentContext() == m_view->context())
        m_view->context()->functions()->glFlush();
    // A frame drawn by the paint under way is shown when that paint ends;
    // asking it for another paint would repaint for ever.
    if (!m_view->IsPainting())
        m_view->update();
}

void QtOnScreenGLContext::Update()
{
    if (m_view && !m_view->IsPainting())
        m_view->update();
}

void QtOnScreenGLContext::DoneCurrent()
{
    if (m_view && QOpenGLContext::currentContext() == m_view->context())
        m_view->doneCurrent();
}
