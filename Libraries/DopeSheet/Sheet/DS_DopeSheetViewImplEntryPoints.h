#pragma once

#include <cstdint>

class DS_DopeSheetViewImpl;

// The plain entries by which the exposure-sheet window reaches its engine.
// Booleans come back as bytes.

// Thumbnails
// The window's idle handling: at most one picture besides the current cell's.
void DS_DopeSheetViewImpl_onIdle(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_toggleThumbnails(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_updateAllThumbnails(DS_DopeSheetViewImpl* impl);
// 0 for a null object.
uint8_t DS_DopeSheetViewImpl_isShowingThumbnails(DS_DopeSheetViewImpl* impl);
