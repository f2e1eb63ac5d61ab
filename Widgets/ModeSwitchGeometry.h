#pragma once

#include <QRectF>
#include <QSizeF>

// Placing an icon in the cell's drawing rectangle, in single precision with
// centring offsets of half the free space, the free space truncated toward
// zero first and then halved by integer division. Internal to the library.

// `size` centred in `rect` when it fits in both directions; else `rect`.
QRectF ModeSwitch_placeSizeInRect(const QSizeF& size, const QRectF& rect);
// `size` scaled to fit `rect` keeping its proportions, centred.
QRectF ModeSwitch_fitSizeInRect(const QSizeF& size, const QRectF& rect);
