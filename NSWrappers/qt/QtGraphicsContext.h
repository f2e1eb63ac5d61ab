#pragma once

class QPainter;

// The current graphics context of the platform functions that draw: the
// painter of the view being painted. A view sets it around its painting.
QPainter* QtGraphicsContext_current();
// Installs `painter` (or none) and answers the one it replaces.
QPainter* QtGraphicsContext_setCurrent(QPainter* painter);
