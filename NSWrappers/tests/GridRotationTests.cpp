/*
 * Checks GridRotation_rotateCurrentContext on the focused view's cairo context by comparing its
 * matrix with one built directly from cairo calls. The rotation turns about the view's centre and
 * then shifts, and a second call replaces rather than adds to the first. The function saves the
 * graphics state once per context, so a single restoreGraphicsState returns to the matrix that was
 * there before, and a context focused later gets a save of its own.
 */
#include "GraphicsContexts/GraphicsContext.h"
#include "GraphicsContexts/GridRotation.h"

#include <gtest/gtest.h>

#include "SurfaceView.h"

#include <cmath>
#include <numbers>

namespace {

// The matrix of `base` after rotating about (cx, cy) and shifting.
cairo_matrix_t Expected(const cairo_matrix_t& base, double degrees, double cx, double cy, double tx, double ty)
{
    // A 1 by 1 scratch surface exists only to own a cairo context whose matrix calls compose the
    // expected transform; both are destroyed before returning.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_set_matrix(cr, &base);
    cairo_translate(cr, cx, cy);
    // cairo_rotate takes radians, so degrees are scaled by pi / 180.
    cairo_rotate(cr, degrees * std::numbers::pi / 180);
    cairo_translate(cr, -cx, -cy);
    cairo_translate(cr, tx, ty);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return m;
}

void ExpectMatrix(const cairo_matrix_t& actual, const cairo_matrix_t& expected)
{
    EXPECT_NEAR(actual.xx, expected.xx, 1e-9);
    EXPECT_NEAR(actual.yx, expected.yx, 1e-9);
    EXPECT_NEAR(actual.xy, expected.xy, 1e-9);
    EXPECT_NEAR(actual.yy, expected.yy, 1e-9);
    EXPECT_NEAR(actual.x0, expected.x0, 1e-9);
    EXPECT_NEAR(actual.y0, expected.y0, 1e-9);
}

TEST(GridRotation, ASecondRotationReplacesTheFirst)
{
    SurfaceView view(100, 60);
    ASSERT_TRUE(NSFocusStack_lock(&view));
    cairo_t* port = GraphicsContext_currentGraphicsPort();
    cairo_matrix_t base;
    cairo_get_matrix(port, &base);

    GridRotation_rotateCurrentContext(30, 0, 0);
    cairo_matrix_t m;
    cairo_get_matrix(port, &m);
    // The centre (50, 30) is half of the 100 by 60 view; the rotation turns about it.
    ExpectMatrix(m, Expected(base, 30, 50, 30, 0, 0));

    GridRotation_rotateCurrentContext(45, 2, -3);
    cairo_get_matrix(port, &m);
    ExpectMatrix(m, Expected(base, 45, 50, 30, 2, -3));  // 45, not 75
    // The centre of the view stays where it was.
    double x = 50 - 2, y = 30 + 3;
    // The user point (48, 33) is the centre minus the shift (2, -3); mapping it to device space
    // must land on (50, 30), since the rotation leaves its centre fixed.
    cairo_user_to_device(port, &x, &y);
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 30, 1e-9);

    // The caller's own save and restore around it keep working.
    GraphicsContext_restoreGraphicsState();
    cairo_get_matrix(port, &m);
    ExpectMatrix(m, base);
    EXPECT_EQ(cairo_status(port), CAIRO_STATUS_SUCCESS);
    NSFocusStack_unlock(&view);
}

TEST(GridRotation, ANewContextGetsItsOwnSave)
{
    SurfaceView first(10, 10), second(40, 40);
    ASSERT_TRUE(NSFocusStack_lock(&first));
    GridRotation_rotateCurrentContext(90, 0, 0);
    NSFocusStack_unlock(&first);

    ASSERT_TRUE(NSFocusStack_lock(&second));
    cairo_t* port = GraphicsContext_currentGraphicsPort();
    cairo_matrix_t base, m;
    cairo_get_matrix(port, &base);
    GridRotation_rotateCurrentContext(45, 0, 0);
    // An error status here would show the new context was restored without a matching save; the
    // expected centre (20, 20) is half of this 40 by 40 view.
    EXPECT_EQ(cairo_status(port), CAIRO_STATUS_SUCCESS);
    cairo_get_matrix(port, &m);
    ExpectMatrix(m, Expected(base, 45, 20, 20, 0, 0));
    NSFocusStack_unlock(&second);
}

} // namespace
