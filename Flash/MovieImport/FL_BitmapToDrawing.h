#pragma once

class GR_BitmapDrawingObj;
class flaMovie;

// A bitmap drawing of the movie's bitmap character, tried as JPEG with the
// shared tables, JPEG, JPEG with alpha, then the lossless kinds (which give
// none); null when no list holds the id or the bytes do not decode. The
// caller owns the drawing.
GR_BitmapDrawingObj* FL_BitmapToDrawing(const flaMovie& movie, int characterId);
