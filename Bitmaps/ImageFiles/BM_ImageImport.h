#pragma once

#include <cstddef>
#include <cstdint>

#include "Bitmap/BM_PixelMap.h"

class BM_MemoryBuffer;

// Image files larger than this are refused without reading them.
inline constexpr std::uint64_t kBM_MaxImageFileSize = std::uint64_t(256) << 20;
// Decoded images of more pixels than this are refused by the decoder.
inline constexpr std::int64_t kBM_MaxImagePixels = std::int64_t(1) << 26;

// Reads an image file (path in UTF-8) into a new 32-bit ARGB map that the
// caller owns; pixels of an image without alpha get alpha 255. Null when the
// file is missing, too large, of no known format, or damaged.
BM_PixelMap<BM_PixelArgb32>* BM_ImportFile(const char* path);

// The same for image data in memory; the format is recognised from the
// bytes alone.
BM_PixelMap<BM_PixelArgb32>* BM_ImportData(const BM_MemoryBuffer& data);

// Whether a file name ends in the extension of a format the readers above
// decode (PNG, JPEG, TIFF, BMP, GIF, WebP, SGI, the portable maps, Targa),
// in any case. Only the last extension counts: "x.bmp.png" is a PNG.
bool BM_IsImportableImageName(const char* path);

// The decoding behind both: `nameHint`, when given, lets the file-name
// extension name formats that carry no signature (Targa).
BM_PixelMap<BM_PixelArgb32>* BM_DecodeImage(const std::uint8_t* data, std::size_t size, const char* nameHint);
