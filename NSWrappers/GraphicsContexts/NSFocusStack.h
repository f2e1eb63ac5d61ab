#pragma once

#include "GraphicsContexts/NSGraphicsContext.h"
#include "Types/NSGeometry.h"

typedef struct _cairo_surface cairo_surface_t;

// Something the drawing focus can be locked on: a view or an image. It owns
// the Cairo surface that drawing lands in, one pixel per point, whose top
// left pixel shows the top left corner of the bounds.
class NSFocusTarget {
public:
    virtual ~NSFocusTarget();

    virtual bool CanDraw() const = 0;
    // The bounds in the target's own coordinates.
    virtual NSRect FocusBounds() const = 0;
    // The surface to draw into; none when the target has nothing to draw into.
    virtual cairo_surface_t* FocusSurface() = 0;
    // Whether y grows downwards; otherwise (the platform's default) it grows
    // upwards from the bottom of the bounds.
    virtual bool IsFlipped() const { return false; }
    // Drawing into the target was flushed: a view shows it.
    virtual void FocusFlushed() {}
};

// The canvas views' record of a focus locked explicitly, so that its release
// is paired with it (the platform layer only reads and writes these flags).
class NSExplicitFocusFlags {
public:
    virtual bool isExplicitlyLocked() const = 0;
    virtual void setExplicitlyLocked(bool flag) = 0;
    virtual bool isNeedFlushOnEndDraw() const = 0;

protected:
    ~NSExplicitFocusFlags() = default;
};

// The focus stack. Locking pushes a new graphics context over the target's
// surface and makes it current; unlocking pops it and makes the previous
// current context current again. Main thread only.
// False (and nothing pushed) when the target cannot draw or has no surface.
bool NSFocusStack_lock(NSFocusTarget* target);
// Pops the target's focus; a target that is not the innermost focus is
// taken out wherever it is (an unpaired unlock is ignored).
void NSFocusStack_unlock(NSFocusTarget* target);
// The target of the innermost focus, or none.
NSFocusTarget* NSFocusStack_focusTarget();
// The graphics context of the innermost focus, or none.
NSGraphicsContextRef NSFocusStack_focusContext();
// A graphics context is going away: no focus falls back to it.
void NSFocusStack_forgetContext(NSGraphicsContextRef context);
// A new graphics context over the target's surface (owned by the caller),
// outside the focus stack; none when the target has no surface.
NSGraphicsContextRef NSFocusStack_newContextFor(NSFocusTarget* target);
