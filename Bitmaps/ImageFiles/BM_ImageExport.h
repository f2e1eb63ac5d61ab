#pragma once

class BM_Bitmap;
class BM_MemoryBuffer;

// The compression quality (0..1023) for a quality of 0..100.
unsigned BM_CompressionQuality(unsigned quality);

// Encodes `map` (any pixel format) with the exporter registered for
// `extension` (any case) at `quality` (0..100). On success `out` holds
// exactly the encoded bytes. 24- and non-ARGB 32-bit maps are encoded
// through an ARGB copy, 16-bit maps through a 16-bit ARGB copy (no alpha);
// 8-bit and smaller maps are written with a colour table of their levels.
bool BM_ExportData(const char* extension, const BM_Bitmap& map, unsigned quality, BM_MemoryBuffer& out);

// Encodes at quality 80 and writes the file; a failed export creates no file.
bool BM_ExportFile(const char* path, const char* extension, const BM_Bitmap& map);
