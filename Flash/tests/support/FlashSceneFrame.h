#pragma once
// A scene frame drawn by our renderer through the scene's camera into a
// Cairo image, and the count of pixels two such pictures disagree on.

#include <cairo.h>

#include <string>

class CAnimationSetObj;
class CDopeSheetObj;

// The frame over white, antialiasing off; the caller destroys the surface.
cairo_surface_t* DrawSceneFrame(CAnimationSetObj& set, CDopeSheetObj* scene, int frame, int width, int height);

// Pixels whose worst channel differs by more than 32 levels; the
// difference picture is saved beside when a path is given. With oneLineOff
// a pixel also passes when the one above or below it in the other picture
// matches: a hairline outline that a moving, zooming camera puts on the
// border between two pixel rows may be rounded to either.
int CountDiffering(cairo_surface_t* expected, cairo_surface_t* shown, const std::string& differencePng,
                   bool oneLineOff);
