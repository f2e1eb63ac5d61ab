/*
 * Does the renderers' drawing on the Cairo port of the current graphics context, and pairs
 * explicit focus locks of views and images with their unlocks. Fills of the focus view use the
 * bounds of the innermost focus target on the focus stack. The explicit-focus functions record a
 * lock they made in the caller's flags. Unlock or abort then undoes only that lock, and a focus
 * that was already held is left alone.
 */
#include "GraphicsContexts/GraphicsContext.h"

#include "GraphicsContexts/NSFocusStack.h"

#include <cairo.h>

namespace {

// SourceOver, Highlight and any unknown number all map to CAIRO_OPERATOR_OVER; for example, both
// 12 and 99 give OVER.
cairo_operator_t CairoOperator(int operation)
{
    switch (operation) {
    case NSCompositeClear: return CAIRO_OPERATOR_CLEAR;
    case NSCompositeCopy: return CAIRO_OPERATOR_SOURCE;
    case NSCompositeSourceIn: return CAIRO_OPERATOR_IN;
    case NSCompositeSourceOut: return CAIRO_OPERATOR_OUT;
    case NSCompositeSourceAtop: return CAIRO_OPERATOR_ATOP;
    case NSCompositeDestinationOver: return CAIRO_OPERATOR_DEST_OVER;
    case NSCompositeDestinationIn: return CAIRO_OPERATOR_DEST_IN;
    case NSCompositeDestinationOut: return CAIRO_OPERATOR_DEST_OUT;
    case NSCompositeDestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
    case NSCompositeXOR: return CAIRO_OPERATOR_XOR;
    case NSCompositePlusDarker: return CAIRO_OPERATOR_MULTIPLY;
    case NSCompositePlusLighter: return CAIRO_OPERATOR_ADD;
    default: return CAIRO_OPERATOR_OVER;  // source over, and highlight as it
    }
}

// True only when the target is the innermost focus. A target locked deeper in the stack does not
// count.
bool HasFocus(NSFocusTarget* target)
{
    return target && NSFocusStack_focusTarget() == target;
}

} // namespace

cairo_t* GraphicsContext_currentGraphicsPort()
{
    NSGraphicsContextRef context = NSGraphicsContext_current();
    return context ? context->graphicsPort() : nullptr;
}

void GraphicsContext_setCurrentContext(NSGraphicsContextRef context)
{
    NSGraphicsContext_setCurrent(context);
}

void GraphicsContext_saveGraphicsState()
{
    if (NSGraphicsContextRef context = NSGraphicsContext_current())
        context->saveGraphicsState();
}

void GraphicsContext_restoreGraphicsState()
{
    if (NSGraphicsContextRef context = NSGraphicsContext_current())
        context->restoreGraphicsState();
}

void GraphicsContext_setIgnoresAlpha(bool flag)
{
    if (NSGraphicsContextRef context = NSGraphicsContext_current())
        context->setIgnoresAlpha(flag);
}

void GraphicsContext_setColor(float red, float green, float blue, float alpha)
{
    NSGraphicsContextRef context = NSGraphicsContext_current();
    if (!context || !context->graphicsPort())
        return;
    // The colour becomes the port's source and lasts until the next one is set. With ignoresAlpha,
    // an alpha of 0.5 is drawn as 1.
    cairo_set_source_rgba(context->graphicsPort(), red, green, blue, context->ignoresAlpha() ? 1.0 : alpha);
}

NSRect GraphicsContext_focusViewBounds()
{
    NSFocusTarget* target = NSFocusStack_focusTarget();
    return target ? target->FocusBounds() : NSRect{0, 0, 0, 0};
}

void GraphicsContext_fillRectUsingOperation(NSRect rect, int operation)
{
    cairo_t* port = GraphicsContext_currentGraphicsPort();
    if (!port)
        return;
    // Save and restore keep the operator local to this fill; the source colour is not changed.
    cairo_save(port);
    cairo_set_operator(port, CairoOperator(operation));
    cairo_rectangle(port, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(port);
    cairo_restore(port);
}

void GraphicsContext_fillFocusViewWithColor(float red, float green, float blue, float alpha)
{
    GraphicsContext_setColor(red, green, blue, alpha);
    // Copy replaces pixels, alpha included, within the clip. Filling with alpha 0 therefore clears
    // the bounds.
    GraphicsContext_fillRectUsingOperation(GraphicsContext_focusViewBounds(), NSCompositeCopy);
}

int FocusTarget_lockFocusExplicitly(NSFocusTarget* target, NSExplicitFocusFlags* flags)
{
    // Already focused: answers 1 without setting the flags, so the matching unlock does not pop a
    // focus it never locked.
    if (HasFocus(target))
        return 1;
    if (!target || !NSFocusStack_lock(target))
        return 0;
    if (flags)
        flags->setExplicitlyLocked(true);
    return 1;
}

void FocusTarget_unlockFocusExplicitly(NSFocusTarget* target, NSExplicitFocusFlags* flags)
{
    NSGraphicsContextRef context = NSGraphicsContext_current();
    // The flush goes to the current context before the unlock takes the focus off the stack.
    if (flags && flags->isExplicitlyLocked()) {
        if (context)
            context->flushGraphics();
        NSFocusStack_unlock(target);
        flags->setExplicitlyLocked(false);
    } else if (flags && flags->isNeedFlushOnEndDraw() && context) {
        context->flushGraphics();
    }
}

void FocusTarget_abortFocusExplicitly(NSFocusTarget* target, NSExplicitFocusFlags* flags)
{
    if (flags && flags->isExplicitlyLocked()) {
        NSFocusStack_unlock(target);
        flags->setExplicitlyLocked(false);
    }
}

void FocusTarget_fillWithColor(NSFocusTarget* target, float red, float green, float blue, float alpha)
{
    // Locks only when the target is not focused already. A null target, or a failed lock, leaves
    // it unfocused, and the check below returns without drawing.
    const bool locked = !HasFocus(target) && NSFocusStack_lock(target);
    if (!HasFocus(target))
        return;
    GraphicsContext_fillFocusViewWithColor(red, green, blue, alpha);
    // Undoes only its own lock, so a focus that the caller holds stays in place.
    if (locked)
        NSFocusStack_unlock(target);
}
