#pragma once

#include "Types/NSGeometry.h"

class QtImage;

// Draws the source rectangle of the image (in its points, y up from its
// bottom left) with its lower left corner at `at` in the current graphics
// context, through the compositing operation at the given opacity. The
// picture stays upright whichever way y grows in the context.
void QtImage_draw(QtImage* image, NSPoint at, NSRect source, int operation, float fraction);
// The same, scaled from the source rectangle onto `destination` (its lower
// left corner where y grows upwards, its upper left where y grows downwards).
void QtImage_drawInRect(QtImage* image, NSRect destination, NSRect source, int operation, float fraction);
