#pragma once

#include <cstddef>
#include <cstdint>

#include "Images/NSImageRef.h"

// The bitmap library's window-system images. Functions that make an image
// return it owned by the caller (release it with BM_NSObjectRelease); none
// when the window system gives none. Main thread only.

// Loads an image file, trying up to five times; none when every attempt
// gives no picture or a picture of zero size.
NSImageRef BM_NSImageWithContentsOfFile(const char* path);
// A new empty image of that size.
NSImageRef BM_NSImageWithSize(float width, float height);
// A new image holding one uncompressed copy of `image`'s first bitmap; the
// given image is released.
NSImageRef BM_NSImageRecompressTIFF(NSImageRef image);

std::uint32_t BM_NSImageWidth(NSImageRef image);
std::uint32_t BM_NSImageHeight(NSImageRef image);
// Bits per pixel of the first bitmap representation; 0 when there is none.
int BM_NSImageBitsPerPixel(NSImageRef image);
// The pixels of the first bitmap representation; none when it is planar or
// when there is no bitmap.
void* BM_NSImageBitmapData(NSImageRef image);

// Draws the source rectangle (sx1, sy1)-(sx2, sy2) of the image (its points,
// y up from its lower left corner) into the rectangle (x1, y1)-(x2, y2) of
// the current graphics context, source over.
void BM_NSImageDrawInRect(NSImageRef image, float x1, float y1, float x2, float y2, float sx1, float sy1, float sx2,
                          float sy2);
// Makes a rectangle of the current graphics context fully transparent.
void BM_ClearRect(float x, float y, float width, float height);

// An image over the caller's RGBA pixels (width x 4 bytes per row), without
// copying: the buffer must outlive the image. None when pixels is null.
NSImageRef BM_NSImageFromRgbaPixels(float width, float height, void* pixels);

// Thumbnails: a new bitmap of width x height made from ARGB pixels (rows
// rowBytes apart, reordered to RGBA) or from RGBA bytes (byteCount of them,
// copied as they are into rows of rowBytes). It becomes the only bitmap of
// `image`, or of a new image when `image` is none; the image is returned.
NSImageRef Thumbnail_ImageFromArgb32(NSImageRef image, const void* pixels, std::uint32_t width, std::uint32_t height,
                                     std::size_t rowBytes);
NSImageRef Thumbnail_ImageFromRgba32(NSImageRef image, const void* pixels, std::size_t byteCount,
                                     std::uint32_t width, std::uint32_t height, std::size_t rowBytes);
