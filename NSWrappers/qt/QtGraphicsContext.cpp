/*
 * Keeps one global painter; each set returns the one replaced, for restoring later.
 */
#include "QtGraphicsContext.h"

namespace {
QPainter* g_current = nullptr;
}

QPainter* QtGraphicsContext_current()
{
    return g_current;
}

QPainter* QtGraphicsContext_setCurrent(QPainter* painter)
{
    QPainter* previous = g_current;
    g_current = painter;
    return previous;
}
