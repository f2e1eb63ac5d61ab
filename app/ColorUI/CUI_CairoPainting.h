#pragma once

#include <QImage>
#include <QSize>

#include <functional>

class NSGraphicsContext;

// An image of `size` drawn by `draw` through a graphics context of the
// window-system layer over a Cairo surface, transparent where nothing is
// drawn; the widgets paint it where they drew.
QImage CUI_PaintWithCairo(QSize size, const std::function<void(NSGraphicsContext*)>& draw);
