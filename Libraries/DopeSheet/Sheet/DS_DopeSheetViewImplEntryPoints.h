#pragma once

// The exposure-sheet window reaches its engine only through these. Booleans
// travel as bytes (any value but 0 is true); string answers replace the whole
// content of the caller's string.

#include <cstdint>
#include <string>

class DS_DopeSheetViewImpl;
struct _SoundCellData;
typedef struct _cairo cairo_t;

// Sound column
void DS_DopeSheetViewImpl_removeSound(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_editSoundLevels(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isSoundElement(DS_DopeSheetViewImpl* impl);
// A negative index asks for the file in the open-wave panel.
void DS_DopeSheetViewImpl_importSound(DS_DopeSheetViewImpl* impl, int32_t index);
// The flag changes nothing: both menu items play the same.
void DS_DopeSheetViewImpl_playSound(DS_DopeSheetViewImpl* impl, uint8_t flag);
void DS_DopeSheetViewImpl_stopSound(DS_DopeSheetViewImpl* impl, uint8_t all);
// Sounds are not muted from the sheet: these keep the mute command disabled.
void DS_DopeSheetViewImpl_muteSound(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isSoundMuted(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isSoundCell(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isLipSyncActive(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_hasLipSyncResult(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isSoundPlaying(DS_DopeSheetViewImpl* impl);
// Shapes 1 to 8 are the mouths A to G and X.
void DS_DopeSheetViewImpl_setMouthShape(DS_DopeSheetViewImpl* impl, int32_t shape);
void DS_DopeSheetViewImpl_toggleLipSync(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_recomputeLipSync(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_selectSoundElement(DS_DopeSheetViewImpl* impl, uint8_t fromStart, uint8_t toEnd);
void DS_DopeSheetViewImpl_setFadePoint(DS_DopeSheetViewImpl* impl, uint8_t fadeIn);
void DS_DopeSheetViewImpl_drawSoundWave(cairo_t* context, const _SoundCellData* data, double width, double height,
                                        double left, double top);
void DS_DopeSheetViewImpl_getSoundName(DS_DopeSheetViewImpl* impl, std::string* name);
// The path of recent sound `index` (0 to 9); false, leaving the string
// alone, when there is none.
uint8_t DS_DopeSheetViewImpl_getRecentSound(int32_t index, std::string* path);
