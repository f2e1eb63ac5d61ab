#pragma once

#include <string>
#include <vector>

struct AVCodec;

// Image-file import and export run on FFmpeg. The first call prepares it
// (silences its logging, fills the exporter registry); every import and
// export asks first and fails at once when it answers false.
bool BM_IsImageCodecAvailable();

// The encoder registered for a file-name extension, looked up in lower case;
// null when no exporter declares it. The registry is keyed by the three
// letters of each encoder's default extension ("tif", "tga", "jpg", ...);
// the first encoder found for a key keeps it.
const AVCodec* BM_FindExporter(const char* extension);

// The registered extensions, sorted.
std::vector<std::string> BM_ExporterExtensions();
