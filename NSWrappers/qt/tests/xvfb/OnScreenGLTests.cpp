/*
 * Checks, under an X server, that OpenGL drawing into a QtOpenGLView through the engine's context
 * functions lands in the view's framebuffer and on screen. The suite makes one QApplication for
 * all its tests, and each test first runs the skip macro for machines without OpenGL windows. A
 * test shows the view, waits until its window is exposed, draws with fixed-function GL, and then
 * reads pixels back. It reads either the framebuffer (grabFramebuffer) or what the X server shows
 * (OnScreenGL_shownColour). The later tests hide and show the window, flush between frames, and
 * pass a plain widget to check that only OpenGL views are accepted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QScreen>
#include <QtTest/QTest>

#include <GL/gl.h>
#include <functional>
#include <stdexcept>

#include "GraphicsContexts/NSViewGraphics.h"
#include "QtOpenGLView.h"
#include "NSWrappers/qt/tests/support/PlatformSkips.h"
#include "QtViewHandles.h"
#include "Views/NSViewRef.h"

namespace {

class OnScreenGL : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static because the QApplication keeps using argc and argv after it is built; locals
        // would go out of scope when SetUpTestSuite returns.
        static int argc = 1;
        static char name[] = "OnScreenGLTests";
        static char* argv[] = {name, nullptr};
        // A process may hold only one application object, so one is made only when none exists
        // yet; it is never deleted, so it outlives every test.
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    void SetUp() override { QUENLO_SKIP_WITHOUT_OPENGL_WINDOWS(); }
};

TEST_F(OnScreenGL, DrawsImmediateModeThroughTheViewsContext)
{
    QtOpenGLView view;
    view.resize(64, 48);
    view.show();
    // The pixel checks below need the window mapped and exposed, so the test stops here if it
    // never is.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    GLContextRef context = GLContext_CreateOnScreenContext(QtViewRef(&view));
    ASSERT_NE(context, nullptr);
    GLContext_MakeCurrentContext(context);
    EXPECT_EQ(GLContext_CurrentContext(), context);
    // The viewport is in device pixels: at devicePixelRatio 2, the 64x48 view is 128x96 pixels,
    // and the logical size would cover only its lower-left quarter.
    glViewport(0, 0, view.width() * view.devicePixelRatio(), view.height() * view.devicePixelRatio());
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Both matrices are identity, so vertices are in clip space and -0.5..0.5 covers the middle
    // half of each axis.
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
    // The middle pixel falls in the red quad; pixel (2,2) lies outside it and keeps the green
    // clear colour.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0, 255, 0));
    const QSurfaceFormat format = view.context()->format();
    // glBegin and glColor work only in a compatibility profile, so the view's format must be one.
    EXPECT_EQ(format.profile(), QSurfaceFormat::CompatibilityProfile);
    EXPECT_GE(format.depthBufferSize(), 24);

    NSViewRef_setUpForGLDrawing(QtViewRef(&view));
    // After setup the GL surface order is 1; after being put below the window it is -1.
    EXPECT_EQ(NSViewRef_glSurfaceOrder(QtViewRef(&view)), 1);
    NSViewRef_setGLSurfaceBelowWindow(QtViewRef(&view));
    EXPECT_EQ(NSViewRef_glSurfaceOrder(QtViewRef(&view)), -1);
    // The view's context is cleared before the context is released, and afterwards the view holds
    // none.
    NSOpenGLView_clearGLContext(QtViewRef(&view));
    EXPECT_EQ(view.GLContext(), nullptr);
    GLContext_Release(context);
}

TEST_F(OnScreenGL, DrawHandlerPaintsWithTheSameFormat)
{
    QtOpenGLView view;
    view.resize(32, 32);
    // The triangle (-1,-1), (3,-1), (-1,3) covers the whole clip square, so every pixel is yellow
    // and the blue clear never shows.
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

// The colour the X server shows in the middle of the view: what reached the
// screen, not what the framebuffer holds.
QColor OnScreenGL_shownColour(QWidget* view)
{
    // grabWindow captures the whole top-level window, so the view's middle is mapped into window
    // coordinates. A failed grab gives an invalid QColor, so the comparison fails instead of
    // reading from a null image.
    const QPoint middle = view->mapTo(view->window(), QPoint(view->width() / 2, view->height() / 2));
    const QImage shown = view->screen()->grabWindow(view->window()->winId()).toImage();
    return shown.isNull() ? QColor() : shown.pixelColor(middle);
}

// One way of hiding and showing the window: a name for the trace and what is done to the view
// while the window is hidden.
struct OnScreenGLShowing {
    const char* what;
    // Done to the view while its window is hidden.
    std::function<void(QWidget* view)> whileHidden;
};

TEST_F(OnScreenGL, EveryShowingOfAViewShowsWhatItDrawsNow)
{
    // Resizes to `between` and back, so the view ends at its own size after two resize events.
    auto layOutAgain = [](QWidget* view, QSize between) {
        const QSize was = view->size();
        view->resize(between);
        view->resize(was);
    };
    const OnScreenGLShowing showings[] = {
        {"shown again", [](QWidget*) {}},
        // A window's layout moves its views about while it is hidden and
        // puts them back: the view gets a resize to the size it has.
        {"laid out again", [&](QWidget* view) { layOutAgain(view, view->size() + QSize(15, 0)); }},
        {"laid out again narrower", [&](QWidget* view) { layOutAgain(view, view->size() - QSize(0, 9)); }},
        {"emptied and laid out again", [&](QWidget* view) { layOutAgain(view, QSize(0, 0)); }},
    };
    QWidget window;
    window.resize(200, 150);
    auto* view = new QtOpenGLView(&window);
    view->setGeometry(10, 10, 180, 120);
    QColor colour(200, 30, 30);
    view->drawHandler = [&colour] {
        glClearColor(colour.redF(), colour.greenF(), colour.blueF(), 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Polls for up to 5000 ms, because the X server may show the first frame only after exposure.
    EXPECT_TRUE(QTest::qWaitFor([&] { return OnScreenGL_shownColour(view) == colour; }, 5000));
    int round = 0;
    // Two passes, so each kind of showing also follows every other kind, including the last one of
    // the first pass.
    for (int pass = 0; pass < 2; ++pass) {
        for (const OnScreenGLShowing& showing : showings) {
            SCOPED_TRACE(showing.what);
            window.hide();
            // Gives the hide time to be processed before the view is changed and redrawn.
            QTest::qWait(50);
            showing.whileHidden(view);
            // What the view draws changed while nothing could show it.
            colour = QColor(40 * (round % 5), 255 - 30 * (round % 7), 120);
            ++round;
            window.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            EXPECT_TRUE(QTest::qWaitFor([&] { return OnScreenGL_shownColour(view) == colour; }, 5000))
                << "shows " << OnScreenGL_shownColour(view).name().toStdString() << " for "
                << colour.name().toStdString();
        }
    }
    // A resize to another size still makes a framebuffer of that size.
    view->resize(150, 100);
    colour = QColor(0, 0, 255);
    // Asks for a repaint after the resize; the framebuffer must then be 150x100 times the pixel
    // ratio.
    NSViewRef_setNeedsDisplay(QtViewRef(view), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return OnScreenGL_shownColour(view) == colour; }, 5000));
    EXPECT_EQ(view->grabFramebuffer().size(), QSize(150, 100) * view->devicePixelRatio());
}

// What the engine draws into the view between frames and flushes (a tool's
// live feedback) stays on screen until the view is invalidated.
TEST_F(OnScreenGL, AFlushShowsWhatWasDrawnBetweenFrames)
{
    QWidget window;
    window.resize(200, 150);
    auto* view = new QtOpenGLView(&window);
    view->setGeometry(10, 10, 180, 120);
    const QColor frame(30, 160, 200);
    // Counts calls of the draw handler, so the test can tell a flush of its own drawing from a
    // repaint.
    int frames = 0;
    view->drawHandler = [&] {
        ++frames;
        glClearColor(frame.redF(), frame.greenF(), frame.blueF(), 1);
        glClear(GL_COLOR_BUFFER_BIT);
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return OnScreenGL_shownColour(view) == frame; }, 5000));
    // A second context on the already painted view, used for drawing between frames.
    GLContextRef context = GLContext_CreateOnScreenContext(QtViewRef(view));
    ASSERT_NE(context, nullptr);

    const int framesBefore = frames;
    GLContext_MakeCurrentContext(context);
    // Sizes in device pixels. For 180x120 at ratio 1, the scissor box is (45,30,90,60): the middle
    // half of each axis becomes red and the edges keep the frame colour.
    const int w = view->width() * view->devicePixelRatio(), h = view->height() * view->devicePixelRatio();
    glEnable(GL_SCISSOR_TEST);
    glScissor(w / 4, h / 4, w / 2, h / 2);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    GLContext_FlushBuffer(context);
    EXPECT_TRUE(QTest::qWaitFor([&] { return OnScreenGL_shownColour(view) == QColor(255, 0, 0); }, 5000))
        << "shows " << OnScreenGL_shownColour(view).name().toStdString();
    // After 100 ms the red must still be shown and the draw handler must not have run, so no
    // repaint covered the flushed drawing.
    QTest::qWait(100);
    EXPECT_EQ(OnScreenGL_shownColour(view), QColor(255, 0, 0));
    EXPECT_EQ(frames, framesBefore);

    // Invalidating the view repaints it through the draw handler, which brings back the frame
    // colour.
    NSViewRef_setNeedsDisplay(QtViewRef(view), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return OnScreenGL_shownColour(view) == frame; }, 5000));
    EXPECT_GT(frames, framesBefore);
    // The view's context is cleared before the test's context is released.
    NSOpenGLView_clearGLContext(QtViewRef(view));
    GLContext_Release(context);
}

TEST_F(OnScreenGL, OtherViewsAreRefused)
{
    // A plain QWidget is not a QtOpenGLView. Creating a context or setting one up for it throws
    // std::logic_error, while moving its surface below the window does nothing and its order stays
    // 0.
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
