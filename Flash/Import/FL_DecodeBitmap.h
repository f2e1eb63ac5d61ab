#pragma once
// Pictures of the JPEG bitmap characters of a read movie. Every length in a
// record comes from the file and is checked against the record; bytes that
// do not hold a whole picture give none. Lossless bitmaps give none.

#include <cstddef>
#include <cstdint>

class flaMovie;
class GR_BitmapDrawingObj;

// A drawing (the caller's) of JPEG bytes, with an alpha plane (a zlib stream
// of width x height bytes) when alpha is not null. A JPEG that leans on
// tables of its own (a tables stream, EOI, SOI, then the image) is read as
// one stream. An alpha stream that does not inflate to the picture's size
// leaves the picture opaque. Null when the bytes hold no picture.
GR_BitmapDrawingObj* FL_DecodeBitmap(const uint8_t* jpeg, size_t jpegLength, const uint8_t* alpha,
                                     size_t alphaLength);

// Each looks the character id up in its list of the movie (the first record
// with that id) and answers null when it is absent or gives no picture.
// DefineBits: the image data joined to the movie's JPEGTables; none without
// tables.
GR_BitmapDrawingObj* FL_DecodeJpegWithTables(const flaMovie& movie, int id);
// DefineBitsJPEG2: the data, past the EOI SOI prefix older writers put first.
GR_BitmapDrawingObj* FL_DecodeJpeg2(const flaMovie& movie, int id);
// DefineBitsJPEG3: JPEG length, JPEG bytes, zlib alpha plane.
GR_BitmapDrawingObj* FL_DecodeJpeg3(const flaMovie& movie, int id);
GR_BitmapDrawingObj* FL_DecodeLossless(const flaMovie& movie, int id);
GR_BitmapDrawingObj* FL_DecodeLossless2(const flaMovie& movie, int id);
