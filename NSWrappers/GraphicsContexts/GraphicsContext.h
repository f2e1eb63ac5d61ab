#pragma once

#include "GraphicsContexts/NSGraphicsContext.h"
#include "Types/NSGeometry.h"

class NSFocusTarget;
class NSExplicitFocusFlags;

// The platform's compositing operations, by their numbers.
enum NSCompositingOperation : int {
    NSCompositeClear = 0,
    NSCompositeCopy = 1,
    NSCompositeSourceOver = 2,
    NSCompositeSourceIn = 3,
    NSCompositeSourceOut = 4,
    NSCompositeSourceAtop = 5,
    NSCompositeDestinationOver = 6,
    NSCompositeDestinationIn = 7,
    NSCompositeDestinationOut = 8,
    NSCompositeDestinationAtop = 9,
    NSCompositeXOR = 10,
    NSCompositePlusDarker = 11,
    NSCompositeHighlight = 12,
    NSCompositePlusLighter = 13,
};

// The current graphics context and what the renderers draw with. Every
// function does nothing (or gives zero) when no graphics context is current.

// The Cairo context of the current graphics context.
cairo_t* GraphicsContext_currentGraphicsPort();
void GraphicsContext_setCurrentContext(NSGraphicsContextRef context);
void GraphicsContext_saveGraphicsState();
void GraphicsContext_restoreGraphicsState();
// Whether colours set from now on ignore their alpha (drawn opaque).
void GraphicsContext_setIgnoresAlpha(bool flag);
// Sets the current colour, device RGB, components 0..1.
void GraphicsContext_setColor(float red, float green, float blue, float alpha);
// The bounds of the innermost focus (a zero rectangle when nothing has it).
NSRect GraphicsContext_focusViewBounds();
// Fills the rectangle with the current colour through the operation.
void GraphicsContext_fillRectUsingOperation(NSRect rect, int operation);
// Sets the colour and fills the focus bounds with it (copying).
void GraphicsContext_fillFocusViewWithColor(float red, float green, float blue, float alpha);

// Explicit focus of a view or image, paired with its release through the
// flags (`flags` may be null for a target that keeps none: it is then never
// explicitly locked). Returns 1 at once when the target already has the
// focus; otherwise whether the lock succeeded.
int FocusTarget_lockFocusExplicitly(NSFocusTarget* target, NSExplicitFocusFlags* flags);
// Explicitly locked: flush, unlock, clear the flag. Otherwise flushes only
// when the view asks for a flush at the end of drawing.
void FocusTarget_unlockFocusExplicitly(NSFocusTarget* target, NSExplicitFocusFlags* flags);
// Explicitly locked: unlock without a flush and clear the flag.
void FocusTarget_abortFocusExplicitly(NSFocusTarget* target, NSExplicitFocusFlags* flags);
// Locks the focus unless the target has it, fills its bounds with the
// colour, and unlocks only when it locked.
void FocusTarget_fillWithColor(NSFocusTarget* target, float red, float green, float blue, float alpha);
