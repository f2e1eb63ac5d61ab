#pragma once

#include "Types/NSGeometry.h"

class NSFontObject;
// A font of the text system (fontconfig and FreeType, drawn through Cairo).
// Fonts are shared: the same name and size give the same font, kept for the
// run; callers never release them.
using NSFontRef = NSFontObject*;

// The font whose family, full or PostScript name is `name` (ignoring case),
// at the point size; null when no installed font has that name.
NSFontRef NSFontRef_fontWithName(const char* name, float pointSize);
// Makes the font the font of the current graphics context.
void NSFontRef_set(NSFontRef font);
float NSFontRef_pointSize(NSFontRef font);
// The PostScript name of the font, valid for the run.
const char* NSFontRef_fontName(NSFontRef font);

// Draws the UTF-8 string with its text box's corner at the point (the lower
// left corner where y grows upwards, the upper left where it grows
// downwards). A null font means the system font at the small system size.
void NSFontRef_drawStringAtPoint(NSPoint point, const char* string, NSFontRef font);
// Width: the advance of the whole string. Height: the largest bounding-box
// height among its characters that the font encodes (0 when none is).
void NSFontRef_measureString(const char* string, NSFontRef font, NSSize* size);

// Placement of a text box of (width, height) at a point, by flags:
enum NSTextPlacementFlags : unsigned {
    kTextPlaceRightMargin = 0x01,   // x + p·margin
    kTextPlaceLeftOfPoint = 0x02,   // x − w − p·margin
    kTextPlaceCentreX = 0x04,       // x − w/2
    kTextPlaceBelowPoint = 0x08,    // y − h − p·margin
    kTextPlaceAboveMargin = 0x10,   // y + p·margin
    kTextPlaceCentreY = 0x20,       // y − h/2
};
// The placed point: each rule computed from the given x or y, applied in the
// order 0x02, 0x04, 0x08, 0x20, 0x01, 0x10, so a later rule of an axis wins.
NSPoint NSFont_placedPoint(NSPoint point, unsigned flags, float margin, float pointSize, NSSize textSize);

// Draws the string placed by the flags, but only when its box at the placed
// point meets the bounds of the focus view.
void NSFontRef_drawGlyphs(NSPoint point, const char* string, unsigned flags, float margin, NSFontRef font);
// Draws nothing: writes the placed point back and answers whether the box at
// the given point meets the bounds of the focus view.
bool NSFontRef_placeText(NSPoint* point, const char* string, unsigned flags, float margin, NSFontRef font);
