#include "GraphicsContexts/NSGraphicsContext.h"

#include "GraphicsContexts/NSFocusStack.h"

#include <cairo.h>

namespace {
NSGraphicsContext* g_currentGraphicsContext = nullptr;
}

NSGraphicsContext::~NSGraphicsContext()
{
    if (g_currentGraphicsContext == this)
        g_currentGraphicsContext = nullptr;
    NSFocusStack_forgetContext(this);
}

void NSGraphicsContext::saveGraphicsState()
{
    if (cairo_t* port = graphicsPort()) {
        cairo_save(port);
        ++m_savedStates;
    }
}

void NSGraphicsContext::restoreGraphicsState()
{
    // An unmatched restore would put the Cairo context into its error state,
    // after which it draws nothing at all: it is ignored instead.
    cairo_t* port = graphicsPort();
    if (port && m_savedStates > 0) {
        cairo_restore(port);
        --m_savedStates;
    }
}

void NSGraphicsContext::flushGraphics()
{
    if (cairo_t* port = graphicsPort())
        cairo_surface_flush(cairo_get_target(port));
}

NSGraphicsContextRef NSGraphicsContext_current()
{
    return g_currentGraphicsContext;
}

NSGraphicsContextRef NSGraphicsContext_setCurrent(NSGraphicsContextRef context)
{
    NSGraphicsContext* previous = g_currentGraphicsContext;
    g_currentGraphicsContext = context;
    return previous;
}
