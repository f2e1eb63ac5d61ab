/*
 * Tests drawing into a Qt widget through the view focus calls: a Cairo port from
 * lockFocusIfCanDraw, explicit locks that nested fills keep, and image buffers, including rotated
 * grid images, composited back onto the view. SetUp sizes each test's widget to 40 by 20 and shows
 * it, since a hidden view refuses focus. Shown reads the focus's backing image, which keeps what
 * was drawn after the unlock, while grab() checks what the widget itself paints.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cairo.h>

#include "GraphicsContexts/GraphicsContext.h"
#include "GraphicsContexts/NSViewGraphics.h"
#include "Images/NSImages.h"
#include "QtViewFocus.h"
#include "QtViewHandles.h"
#include "support/QtTestApplication.h"

namespace {

class ViewGraphics : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QtTestApplication();
    }
    void SetUp() override
    {
        m_view.resize(40, 20);
        m_view.show();
    }
    // Backing pixels are in view coordinates, with y growing downwards.
    QRgb Shown(int x, int y) { return QtViewFocus::Of(&m_view)->Backing().pixel(x, y); }
    NSViewRef View() { return QtViewRef(&m_view); }
    QWidget m_view;
};

TEST_F(ViewGraphics, ACairoFocusFillsARectangleTheWidgetShows)
{
    cairo_t* port = NSViewRef_lockFocusIfCanDraw(View());
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(NSGraphicsContextRef_currentGraphicsPort(), port);
    EXPECT_EQ(QtViews_focusView(), &m_view);
    cairo_set_source_rgb(port, 1, 0, 0);
    cairo_rectangle(port, 2, 3, 5, 4);  // view coordinates: y down
    cairo_fill(port);
    NSViewRef_unlockFocus(View());
    EXPECT_EQ(QtViews_focusView(), nullptr);
    EXPECT_EQ(NSGraphicsContextRef_currentGraphicsPort(), nullptr);
    // The rectangle at (2, 3), 5 wide and 4 high, covers x 2 to 6 and y 3 to 6, so (6, 6) is red
    // and (7, 7) is untouched, with alpha 0.
    EXPECT_EQ(Shown(2, 3), qRgb(255, 0, 0));
    EXPECT_EQ(Shown(6, 6), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(Shown(7, 7)), 0);
    // The widget now paints what was drawn.
    EXPECT_EQ(m_view.grab().toImage().pixel(3, 4), qRgb(255, 0, 0));

    m_view.hide();
    // A hidden view cannot draw, so both ways of locking the focus fail.
    EXPECT_EQ(NSViewRef_lockFocusIfCanDraw(View()), nullptr);
    EXPECT_EQ(NSViewRef_lockFocusExplicitly(View()), 0);
}

TEST_F(ViewGraphics, ExplicitFocusPairsItsRelease)
{
    ASSERT_EQ(NSViewRef_lockFocusExplicitly(View()), 1);
    EXPECT_TRUE(QtViewFocus::Of(&m_view)->isExplicitlyLocked());
    NSViewRef_fillWithColor(View(), 0, 0, 1, 1);  // inside the lock: keeps it
    EXPECT_EQ(QtViews_focusView(), &m_view);
    NSViewRef_unlockFocusExplicitly(View());
    EXPECT_FALSE(QtViewFocus::Of(&m_view)->isExplicitlyLocked());
    EXPECT_EQ(QtViews_focusView(), nullptr);
    // (39, 19) is the far corner of the 40 by 20 view, so the whole view was filled.
    EXPECT_EQ(Shown(39, 19), qRgb(0, 0, 255));

    NSViewRef_fillWithColor(View(), 0, 1, 0, 1);  // outside: locks and unlocks itself
    EXPECT_EQ(QtViews_focusView(), nullptr);
    // The fill also releases its own focus, so no focus view is left behind.
    EXPECT_EQ(Shown(0, 0), qRgb(0, 255, 0));

    ASSERT_EQ(NSViewRef_lockFocusExplicitly(View()), 1);
    // After the abort no port is current, yet the view's window still has a context.
    NSViewRef_abortFocusExplicitly(View());
    EXPECT_EQ(GraphicsContext_currentGraphicsPort(), nullptr);
    EXPECT_NE(GraphicsContext_contextForViewWindow(View()), nullptr);
}

TEST_F(ViewGraphics, ImageBuffersCompositeRotatedGridImages)
{
    // Without a slot to receive the image, the buffer is refused with 0.
    EXPECT_EQ(NSViewRef_beginImageBuffer(nullptr, View()), 0);

    // A plain buffer: the shared image at the view's size.
    NSImageRef slot = nullptr;
    ASSERT_EQ(NSViewRef_beginImageBuffer(&slot, View()), 1);
    EXPECT_EQ(slot, GraphicsContext_sharedImage());
    GraphicsContext_setColor(1, 0, 0, 1);
    GraphicsContext_fillRectUsingOperation({0, 0, 40, 10}, NSCompositeCopy);  // the image's lower half
    NSViewRef_endImageBuffer(View(), slot);
    EXPECT_EQ(QtViews_focusView(), nullptr);
    // The image's y grows upwards, so its rows 0 to 10 are backing rows 10 to 19: (20, 15) is red
    // and (20, 5) is still clear.
    EXPECT_EQ(Shown(20, 15), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(Shown(20, 5)), 0);

    // A grid image turned half way round shows its lower half at the top.
    NSViewRef_fillWithColor(View(), 1, 1, 1, 1);
    NSImageRef grid = NSImageRef_createGridImage(40, 20);
    // At 180 degrees, the blue fill of the lower half shows at backing rows 0 to 9, while the rows
    // below keep the white fill.
    NSImageRef_setGridImageAngle(grid, 180);
    ASSERT_EQ(NSViewRef_beginImageBuffer(&grid, View()), 1);
    GraphicsContext_setColor(0, 0, 1, 1);
    GraphicsContext_fillRectUsingOperation({0, 0, 40, 10}, NSCompositeCopy);
    NSViewRef_endImageBuffer(View(), grid);
    EXPECT_EQ(Shown(20, 5), qRgb(0, 0, 255));
    EXPECT_EQ(Shown(20, 15), qRgb(255, 255, 255));
    BM_NSObjectRelease(grid);

    NSImageRef large = GraphicsContext_sharedLargeImage();
    // Each call returns the same shared object.
    EXPECT_EQ(large, GraphicsContext_sharedLargeImage());
    unsigned char* pixels = nullptr;
    float w = 0, h = 0;
    NSImageRef_lockFocus(large);
    NSImageRef_unlockFocus(large);
    ASSERT_TRUE(NSImageRef_bitmapData(large, &pixels, &w, &h, nullptr));
    // The shared large image is 2048 by 2048.
    EXPECT_EQ(w, 2048);
    EXPECT_EQ(h, 2048);
}

} // namespace
