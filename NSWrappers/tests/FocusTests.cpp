/*
 * Tests of focus locking and the graphics context on SurfaceView targets. Locking a target pushes
 * it on the focus stack and makes its drawing context current; unlocking pops it, restores the
 * outer context and may flush the view. The tests cover flipped and unflipped coordinates, fills
 * that use a focus held by the caller, explicit locks on a view that already has focus, hidden
 * views, aborted drawing and nesting. They also cover a bitmap context made from a bare cairo
 * context.
 */
#include "GraphicsContexts/GraphicsContext.h"
#include "GraphicsContexts/NSFocusStack.h"
#include "GraphicsContexts/VS_BitmapGraphicsContext.h"
#include "Objects/NSObjectRef.h"

#include <gtest/gtest.h>

#include "SurfaceView.h"

#include <cairo.h>
#include <cstdint>

namespace {

TEST(Focus, FillsARectangleWithTheOriginAtTheBottomLeft)
{
    SurfaceView view(10, 10);
    ASSERT_EQ(FocusTarget_lockFocusExplicitly(&view, &view), 1);
    EXPECT_TRUE(view.explicitlyLocked);
    ASSERT_NE(GraphicsContext_currentGraphicsPort(), nullptr);
    GraphicsContext_setColor(1, 0, 0, 1);
    // The origin is bottom left. On a 10×10 view the 4×3 rectangle covers columns 0–3 and screen
    // rows 7–9, so (3, 7) is its top-right pixel and (4, 9) and (0, 6) lie just outside it.
    GraphicsContext_fillRectUsingOperation({0, 0, 4, 3}, NSCompositeSourceOver);
    FocusTarget_unlockFocusExplicitly(&view, &view);
    EXPECT_FALSE(view.explicitlyLocked);
    // Ending an explicit lock flushes the view once and leaves no current port.
    EXPECT_EQ(view.flushes, 1);
    EXPECT_EQ(GraphicsContext_currentGraphicsPort(), nullptr);
    EXPECT_EQ(view.Pixel(0, 9), 0xFFFF0000u);  // bottom row on screen
    EXPECT_EQ(view.Pixel(3, 7), 0xFFFF0000u);
    EXPECT_EQ(view.Pixel(4, 9), 0u);
    EXPECT_EQ(view.Pixel(0, 6), 0u);
}

TEST(Focus, FlippedTargetsGrowDownwards)
{
    SurfaceView view(6, 6, true);
    // With no focus held, fillWithColor locks the view itself and covers all of it, including the
    // far corner (5, 5).
    FocusTarget_fillWithColor(&view, 0, 0, 1, 1);
    EXPECT_EQ(view.Pixel(5, 5), 0xFF0000FFu);
    ASSERT_TRUE(NSFocusStack_lock(&view));
    GraphicsContext_setColor(0, 1, 0, 1);
    // In a flipped view, y grows downwards, so the unit square lands on the top-left pixel.
    GraphicsContext_fillRectUsingOperation({0, 0, 1, 1}, NSCompositeCopy);
    NSFocusStack_unlock(&view);
    EXPECT_EQ(view.Pixel(0, 0), 0xFF00FF00u);
}

TEST(Focus, FillWithColorCopiesAndKeepsAnOuterFocus)
{
    SurfaceView view(4, 4);
    ASSERT_TRUE(NSFocusStack_lock(&view));
    // Copy replaces even with a transparent colour; ignoring alpha draws opaque.
    FocusTarget_fillWithColor(&view, 1, 1, 1, 0.0f);
    EXPECT_EQ(NSFocusStack_focusTarget(), &view);  // it did not unlock what it did not lock
    EXPECT_EQ(view.Pixel(1, 1), 0u);
    GraphicsContext_setIgnoresAlpha(true);
    // Ignoring alpha makes the fill opaque green, even with alpha 0.
    GraphicsContext_fillFocusViewWithColor(0, 1, 0, 0.0f);
    EXPECT_EQ(view.Pixel(1, 1), 0xFF00FF00u);
    NSFocusStack_unlock(&view);
    EXPECT_EQ(NSFocusStack_focusTarget(), nullptr);
}

TEST(Focus, ExplicitLockOnTheFocusedViewDoesNotPairAnUnlock)
{
    SurfaceView view(4, 4);
    ASSERT_TRUE(NSFocusStack_lock(&view));
    // The view already has focus, so the call succeeds without marking an explicit lock. The
    // unlock that follows then pops nothing.
    EXPECT_EQ(FocusTarget_lockFocusExplicitly(&view, &view), 1);
    EXPECT_FALSE(view.explicitlyLocked);
    FocusTarget_unlockFocusExplicitly(&view, &view);
    EXPECT_EQ(NSFocusStack_focusTarget(), &view);
    EXPECT_EQ(view.flushes, 0);
    // Only with flushOnEndDraw set does that unlock flush the view, and the focus still stays in
    // place.
    view.flushOnEndDraw = true;
    FocusTarget_unlockFocusExplicitly(&view, &view);
    EXPECT_EQ(view.flushes, 1);
    EXPECT_EQ(NSFocusStack_focusTarget(), &view);
    NSFocusStack_unlock(&view);
}

TEST(Focus, HiddenViewsAndAbortedDrawing)
{
    SurfaceView view(4, 4);
    view.hidden = true;
    // A hidden view refuses the lock and pushes nothing.
    EXPECT_EQ(FocusTarget_lockFocusExplicitly(&view, &view), 0);
    EXPECT_FALSE(view.explicitlyLocked);
    EXPECT_EQ(NSFocusStack_focusTarget(), nullptr);

    view.hidden = false;
    ASSERT_EQ(FocusTarget_lockFocusExplicitly(&view, &view), 1);
    // Aborting pops the focus without flushing.
    FocusTarget_abortFocusExplicitly(&view, &view);
    EXPECT_FALSE(view.explicitlyLocked);
    EXPECT_EQ(view.flushes, 0);
    EXPECT_EQ(NSFocusStack_focusTarget(), nullptr);
}

TEST(Focus, NestedFocusRestoresTheOuterContext)
{
    SurfaceView outer(4, 4), inner(2, 2);
    ASSERT_TRUE(NSFocusStack_lock(&outer));
    cairo_t* outerPort = GraphicsContext_currentGraphicsPort();
    {
        SurfaceView doomed(2, 2);
        ASSERT_TRUE(NSFocusStack_lock(&inner));
        ASSERT_TRUE(NSFocusStack_lock(&doomed));
        EXPECT_EQ(NSFocusStack_focusTarget(), &doomed);
    }  // a target going away takes its focus with it
    EXPECT_EQ(NSFocusStack_focusTarget(), &inner);
    NSFocusStack_unlock(&inner);
    EXPECT_EQ(GraphicsContext_currentGraphicsPort(), outerPort);
    NSFocusStack_unlock(&outer);
    NSFocusStack_unlock(&outer);  // unpaired: ignored
    // After the last unlock no context is current, and an extra unlock changes nothing.
    EXPECT_EQ(NSGraphicsContext_current(), nullptr);
}

TEST(Focus, UnpairedRestoreKeepsTheContextDrawing)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 2);
    cairo_t* cr = cairo_create(surface);
    NSGraphicsContextRef context = VS_BitmapGraphicsContext_Create(cr);
    ASSERT_NE(context, nullptr);
    EXPECT_FALSE(context->isDrawingToScreen());
    EXPECT_EQ(context->graphicsPort(), cr);
    EXPECT_EQ(context->focusStack(), nullptr);
    // A null cairo context yields no graphics context.
    EXPECT_EQ(VS_BitmapGraphicsContext_Create(nullptr), nullptr);
    GraphicsContext_setCurrentContext(context);
    // A restore with no matching save is skipped, so cairo is not left in its invalid-restore
    // error.
    GraphicsContext_restoreGraphicsState();
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    GraphicsContext_saveGraphicsState();
    GraphicsContext_setColor(0, 0, 1, 1);
    GraphicsContext_restoreGraphicsState();
    GraphicsContext_fillRectUsingOperation({0, 0, 2, 2}, NSCompositeCopy);
    cairo_surface_flush(surface);
    // The restored colour is the default black, not the blue set after the save.
    EXPECT_EQ(*reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)), 0xFF000000u);
    delete context;
    // Deleting the current context stops it being current.
    EXPECT_EQ(NSGraphicsContext_current(), nullptr);

    // The autoreleased form stops being current when its pool ends.
    NSAutoreleasePoolRef pool = NSAutoreleasePoolRef_create();
    GraphicsContext_setCurrentContext(VS_BitmapGraphicsContext::graphicsContextWithCGContext(cr));
    EXPECT_EQ(GraphicsContext_currentGraphicsPort(), cr);
    NSObjectRef_release(pool);
    EXPECT_EQ(NSGraphicsContext_current(), nullptr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace
