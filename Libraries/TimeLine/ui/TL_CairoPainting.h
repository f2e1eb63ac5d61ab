#pragma once

#include <QImage>
#include <QRect>

#include <cairo.h>

#include <functional>

// The engine draws with Cairo in view coordinates; a view paints `dirty`
// through a Cairo context over an image of that rectangle, translated so
// that view coordinates land on it.
QImage TL_PaintWithCairo(const QRect& dirty, const std::function<void(cairo_t*)>& draw);
