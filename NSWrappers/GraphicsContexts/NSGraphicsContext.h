#pragma once

typedef struct _cairo cairo_t;

// A graphics context of the platform layer: the state platform drawing calls
// use, over a Cairo context (the "Quartz" port that the software renderers
// draw into). Contexts made by focusing a view or an image are owned by the
// focus stack; others by whoever made them.
class NSGraphicsContext {
public:
    NSGraphicsContext() = default;
    NSGraphicsContext(const NSGraphicsContext&) = delete;
    NSGraphicsContext& operator=(const NSGraphicsContext&) = delete;
    virtual ~NSGraphicsContext();

    virtual cairo_t* graphicsPort() const = 0;
    virtual bool isDrawingToScreen() const { return true; }
    // The focus stack a context of the window system keeps; none here.
    virtual const void* focusStack() const { return nullptr; }

    virtual void saveGraphicsState();
    // Restores the last saved state; without one it does nothing.
    virtual void restoreGraphicsState();
    int savedStates() const { return m_savedStates; }
    // Makes what was drawn visible (surface flushed; a view repaints).
    virtual void flushGraphics();

    bool ignoresAlpha() const { return m_ignoresAlpha; }
    void setIgnoresAlpha(bool flag) { m_ignoresAlpha = flag; }

private:
    bool m_ignoresAlpha = false;
    int m_savedStates = 0;
};

using NSGraphicsContextRef = NSGraphicsContext*;

// The current graphics context (the innermost focus, or the one set last);
// null when there is none.
NSGraphicsContextRef NSGraphicsContext_current();
// Makes `context` current (null allowed); answers the one it replaces.
NSGraphicsContextRef NSGraphicsContext_setCurrent(NSGraphicsContextRef context);
