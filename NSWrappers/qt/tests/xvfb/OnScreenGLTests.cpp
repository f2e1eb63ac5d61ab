#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QtTest/QTest>

#include <GL/gl.h>
#include <stdexcept>

#include "GraphicsContexts/NSViewGraphics.h"
#include "QtOpenGLView.h"
#include "QtViewHandles.h"

namespace {

class OnScreenGL : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "OnScreenGLTests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
};

TEST_F(OnScreenGL, DrawsImmediateModeThroughTheViewsContext)
{
    QtOpenGLView view;
    view.resize(64, 48);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    GLContextRef context = GLContext_CreateOnScreenContext(QtViewRef(&view));
    ASSERT_NE(context, nullptr);
    GLContext_MakeCurrentContext(context);
    EXPECT_EQ(GLContext_CurrentContext(), context);
    glViewport(0, 0, view.width() * view.devicePixelRatio(), view.height() * view.devicePixelRatio());
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3f(1, 0, 0);
    glBegin(GL_QUADS);  // the middle half of the view
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(-0.5f, 0.5f);
    glEnd();
    GLContext_FlushBuffer(context);

    const QImage picture = view.grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0, 255, 0));
    const QSurfaceFormat format = view.context()->format();
    EXPECT_EQ(format.profile(), QSurfaceFormat::CompatibilityProfile);
    EXPECT_GE(format.depthBufferSize(), 24);

    NSViewRef_setUpForGLDrawing(QtViewRef(&view));
    EXPECT_EQ(NSViewRef_glSurfaceOrder(QtViewRef(&view)), 1);
    NSViewRef_setGLSurfaceBelowWindow(QtViewRef(&view));
    EXPECT_EQ(NSViewRef_glSurfaceOrder(QtViewRef(&view)), -1);
    NSOpenGLView_clearGLContext(QtViewRef(&view));
    EXPECT_EQ(view.GLContext(), nullptr);
    GLContext_Release(context);
}

TEST_F(OnScreenGL, DrawHandlerPaintsWithTheSameFormat)
{
    QtOpenGLView view;
    view.resize(32, 32);
    view.drawHandler = [] {
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3f(1, 1, 0);
        glBegin(GL_TRIANGLES);
        glVertex2f(-1, -1);
        glVertex2f(3, -1);
        glVertex2f(-1, 3);
        glEnd();
    };
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QImage picture = view.grabFramebuffer();
    EXPECT_EQ(picture.pixelColor(16, 16), QColor(255, 255, 0));
}

TEST_F(OnScreenGL, OtherViewsAreRefused)
{
    QWidget plain;
    try {
        GLContext_CreateOnScreenContext(QtViewRef(&plain));
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("GLContext_CreateOnScreenContext() needs NSOpenGLView subclass"),
                  std::string::npos);
    }
    EXPECT_THROW(NSViewRef_setUpForGLDrawing(QtViewRef(&plain)), std::logic_error);
    EXPECT_THROW(NSOpenGLView_clearGLContext(QtViewRef(&plain)), std::logic_error);
    NSViewRef_setGLSurfaceBelowWindow(QtViewRef(&plain));  // no OpenGL context: nothing
    EXPECT_EQ(NSViewRef_glSurfaceOrder(QtViewRef(&plain)), 0);
}

} // namespace
