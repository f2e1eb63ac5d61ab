#pragma once

#include "Images/NSImageRef.h"

#include <string>
#include <vector>

// Images as the template library, the renderers and the timeline use them.
// Every function that answers an image hands the caller one reference
// (release it with BM_NSObjectRelease), except NSImageRef_imageNamed, whose
// images belong to the name registry, and the setters, which answer the
// image they were given. Main thread only.

// An empty image of that size (no bitmap until something is drawn into it).
NSImageRef NSImageRef_imageWithSize(float width, float height);
// An image over the caller's interleaved RGBA pixels (planes[0], width x 4
// bytes per row, not premultiplied), not copied: the pixels must outlive
// the image. Null without pixels.
NSImageRef NSImageRef_imageWithBitmapData(float width, float height, unsigned char** planes);
// The image registered under the name, loaded from the bundle's resources
// (the name as it is, or with .png, .tiff, .tif, .jpg) and registered on
// first use; null when there is none.
NSImageRef NSImageRef_imageNamed(const char* name);
// The image of a file; null when it cannot be read or has a zero size.
NSImageRef NSImageRef_imageWithContentsOfFile(const char* path);
// Sets whether resizing rescales the image's bitmaps, then the size.
NSImageRef NSImageRef_setSizeScaling(NSImageRef image, float width, float height, bool scales);
void NSImageRef_setSize(NSImageRef image, float width, float height);

// Drawing into the image (y grows upwards from its bottom left corner).
void NSImageRef_lockFocus(NSImageRef image);
void NSImageRef_unlockFocus(NSImageRef image);
// With the focus on the image: makes its whole rectangle transparent.
void NSImageRef_clear(NSImageRef image);

// Draws the whole image with its lower left corner at (x, y) of the current
// graphics context: copying its pixels, or source over.
void NSImageRef_compositeCopyToPoint(float x, float y, NSImageRef image);
void NSImageRef_compositeOverToPoint(float x, float y, NSImageRef image);
// Draws the whole image with its lower left corner at (x, y) of the current
// graphics context with one of the compositing operations of
// GraphicsContext.h (NSCompositeSourceOver = 2, NSCompositeCopy = 1).
void NSImageRef_compositeToPoint(NSImageRef image, float x, float y, int operation);
// Draws the image's rectangle inset by `inset` on all four sides at (x, y), source over.
void NSImageRef_compositeInsetToPoint(float x, float y, NSImageRef image, float inset);

// A bitmap copy of the image: RGBA, 8 bits per sample, not premultiplied,
// top row first. The pixels stay valid while the image lives, until the
// next call for the same image. False (outputs zero) without a bitmap.
bool NSImageRef_bitmapData(NSImageRef image, unsigned char** pixels, float* width, float* height, int* rowBytes);

// Grid images: images that carry an angle in degrees and are composited
// rotated by it about the centre of the view they are drawn into.
// A new grid image of that size, angle 0.
NSImageRef NSImageRef_createGridImage(float width, float height);
// Sets the angle of a grid image (other images are left alone).
void NSImageRef_setGridImageAngle(NSImageRef image, float degrees);
// The angle of a grid image; 0 for other images.
float NSImageRef_gridImageAngle(NSImageRef image);
// Rotates the current graphics context for drawing a grid image: about the
// centre of the focus view by `degrees`, then shifted by (tx, ty); a later
// call replaces the rotation of the earlier one.
void NSImageRef_rotateGridImage(NSImageRef image, float degrees, float tx, float ty);

// The extensions of the bitmap image files the platform reads (lower case).
std::vector<std::string> NSImage_imageFileTypes();
