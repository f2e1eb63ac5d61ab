#include "GraphicsContexts/GridRotation.h"

#include "GraphicsContexts/GraphicsContext.h"

#include <cairo.h>

#include <numbers>

namespace {

// The context whose state the rotation saved, and how deep that save sits.
// Restoring on any other context (or after someone else restored past the
// save) would pop a state the rotation never pushed.
struct RotationSave {
    NSGraphicsContext* context = nullptr;
    int depth = 0;
};

RotationSave g_rotationSave;

} // namespace

void GridRotation_rotateCurrentContext(float degrees, float tx, float ty)
{
    NSGraphicsContext* context = NSGraphicsContext_current();
    if (!context || !context->graphicsPort())
        return;
    const bool ownSaveOnTop = g_rotationSave.context == context && context->savedStates() == g_rotationSave.depth;
    if (ownSaveOnTop)
        context->restoreGraphicsState();
    context->saveGraphicsState();
    g_rotationSave = {context, context->savedStates()};

    const NSRect bounds = GraphicsContext_focusViewBounds();
    const double cx = bounds.x + bounds.width * 0.5, cy = bounds.y + bounds.height * 0.5;
    cairo_t* port = context->graphicsPort();
    cairo_translate(port, cx, cy);
    cairo_rotate(port, degrees * std::numbers::pi / 180.0);
    cairo_translate(port, -cx, -cy);
    cairo_translate(port, tx, ty);
}
