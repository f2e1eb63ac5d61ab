#include "Import/FL_DecodeBitmap.h"

GR_BitmapDrawingObj* FL_DecodeBitmap(const uint8_t*, size_t, const uint8_t*, size_t) { return nullptr; }
GR_BitmapDrawingObj* FL_DecodeJpegWithTables(const flaMovie&, int) { return nullptr; }
GR_BitmapDrawingObj* FL_DecodeJpeg2(const flaMovie&, int) { return nullptr; }
GR_BitmapDrawingObj* FL_DecodeJpeg3(const flaMovie&, int) { return nullptr; }
GR_BitmapDrawingObj* FL_DecodeLossless(const flaMovie&, int) { return nullptr; }
GR_BitmapDrawingObj* FL_DecodeLossless2(const flaMovie&, int) { return nullptr; }
