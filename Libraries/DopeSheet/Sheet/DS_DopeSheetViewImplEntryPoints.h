#pragma once

#include "Bridge/DopeSheetViewControllerInterface.h"

#include <cstdint>

class CAnimationSetObj;
class DS_DopeSheetViewImpl;
class DS_PelmoGridObservable;
class UT_String;
struct _SoundCellData;
typedef struct _cairo cairo_t;

// The exposure-sheet window reaches its engine only through these. The window
// keeps the handle from create to delete. Texts come in as UTF-8 (null reads
// as empty); texts going out replace the whole content of the caller's
// string. Flags are bytes, any value but 0 meaning true, and answers are 1 or
// 0. A null handle is ignored: nothing is done and the answer is 0, false or
// an untouched string.

// The engine of the window for the document.
DS_DopeSheetViewImpl* DS_DopeSheetViewImpl_create(DopeSheetViewControllerRef window, CAnimationSetObj* document);
void DS_DopeSheetViewImpl_delete(DS_DopeSheetViewImpl* impl);
// The grid's and the element list's observables; either may be null.
void DS_DopeSheetViewImpl_setDocument(DS_DopeSheetViewImpl* impl, DS_PelmoGridObservable* grid,
                                      DS_PelmoGridObservable* list);
void DS_DopeSheetViewImpl_detach(DS_DopeSheetViewImpl* impl, DS_PelmoGridObservable* grid,
                                 DS_PelmoGridObservable* list);

// A negative exposure is asked for.
void DS_DopeSheetViewImpl_changeExposure(DS_DopeSheetViewImpl* impl, int32_t exposure);
// Node indexes of the element list.
void DS_DopeSheetViewImpl_reorderElement(DS_DopeSheetViewImpl* impl, int32_t from, int32_t to);
uint8_t DS_DopeSheetViewImpl_checkLevelName(DS_DopeSheetViewImpl* impl, const char* name);
// The sheet refreshes from the document's records as they come: nothing to
// hold back.
void DS_DopeSheetViewImpl_pushRefreshTimer(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_popRefreshTimer(DS_DopeSheetViewImpl* impl);
// Kinds: 0 vector drawing, 1 image, 2 sound, 3 peg, 4 camera, 5 media.
void DS_DopeSheetViewImpl_addElement(DS_DopeSheetViewImpl* impl, int32_t count, const char* name, int32_t kind,
                                     int32_t duration);
void DS_DopeSheetViewImpl_getDefaultElementName(DS_DopeSheetViewImpl* impl, UT_String* name);
// At the current cell, or one frame below it when atCurrent is 0.
void DS_DopeSheetViewImpl_createEmptyCells(DS_DopeSheetViewImpl* impl, int32_t count, uint8_t atCurrent);
void DS_DopeSheetViewImpl_createNamedCells(DS_DopeSheetViewImpl* impl, int32_t count, uint8_t atCurrent);
void DS_DopeSheetViewImpl_addEmptyFrames(DS_DopeSheetViewImpl* impl, int32_t count, int32_t frame, int32_t flag);
// The selected cells leave and the cells below close the gap.
void DS_DopeSheetViewImpl_deleteCells(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_copy(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_cut(DS_DopeSheetViewImpl* impl);
// 1 when pasted.
uint8_t DS_DopeSheetViewImpl_paste(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_pasteLabels(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_deleteElement(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_renameElement(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_toggleTimingAsBar(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_toggleLevelNameDisplay(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_renameDrawing(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_setElementNote(DS_DopeSheetViewImpl* impl, const char* text);
void DS_DopeSheetViewImpl_setCellNote(DS_DopeSheetViewImpl* impl, const char* text);
void DS_DopeSheetViewImpl_toggleToolTips(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_cloneElement(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_resetElementColor(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_setElementColor(DS_DopeSheetViewImpl* impl, uint8_t red, uint8_t green, uint8_t blue);
// Any output may be null.
void DS_DopeSheetViewImpl_getElementColor(DS_DopeSheetViewImpl* impl, uint8_t* red, uint8_t* green, uint8_t* blue);
uint8_t DS_DopeSheetViewImpl_isVectorElement(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isImageElement(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isTimingAsBar(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isShowingToolTips(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isDisplayingLevelName(DS_DopeSheetViewImpl* impl);
// The current cell, or any cell of its range from it on, shows a drawing.
uint8_t DS_DopeSheetViewImpl_hasDrawing(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_hasNoRange(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_canCloneElement(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_getElementNote(DS_DopeSheetViewImpl* impl, UT_String* note);
void DS_DopeSheetViewImpl_getCellNote(DS_DopeSheetViewImpl* impl, UT_String* note, int32_t column, int32_t frame);
void DS_DopeSheetViewImpl_makeElementName(DS_DopeSheetViewImpl* impl, const char* base, UT_String* name);
void DS_DopeSheetViewImpl_toggleLock(DS_DopeSheetViewImpl* impl);
// 1 when the selected drawings share one lock state, written to `locked`.
uint8_t DS_DopeSheetViewImpl_getLockState(DS_DopeSheetViewImpl* impl, uint8_t* locked);
// The sheet runs its own open panel.
void DS_DopeSheetViewImpl_importImages(DS_DopeSheetViewImpl* impl);
// The sheet runs its own open panel; 1 when the file's paths were imported.
uint8_t DS_DopeSheetViewImpl_importIllustrator(DS_DopeSheetViewImpl* impl);
// `count` UTF-8 paths; null entries are skipped.
void DS_DopeSheetViewImpl_importAndVectorize(DS_DopeSheetViewImpl* impl, const char* const* paths, int32_t count,
                                             int32_t threshold, int32_t options);
void DS_DopeSheetViewImpl_clearCells(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_clearDrawing(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_hideOtherElements(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_showAllElements(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_hideCurrentElement(DS_DopeSheetViewImpl* impl);
// The current column's element to the first or the last display position,
// or one position towards either.
void DS_DopeSheetViewImpl_sendToFront(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_sendToBack(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_bringForward(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_sendBackward(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_extendMedia(DS_DopeSheetViewImpl* impl);
// Display positions (shown elements) and all elements of the sheet's order.
int32_t DS_DopeSheetViewImpl_getColumnCount(DS_DopeSheetViewImpl* impl);
int32_t DS_DopeSheetViewImpl_getElementCount(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isFirstColumn(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isLastColumn(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_canRemoveSelectedCells(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_canEmptySelectedCells(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_canExtendMedia(DS_DopeSheetViewImpl* impl);
int32_t DS_DopeSheetViewImpl_getSceneCount(DS_DopeSheetViewImpl* impl);
// Empty for an index that names no scene.
void DS_DopeSheetViewImpl_getSceneName(DS_DopeSheetViewImpl* impl, int32_t index, UT_String* name);
int32_t DS_DopeSheetViewImpl_getCurrentSceneIndex(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_selectScene(DS_DopeSheetViewImpl* impl, int32_t index);
// The current cell shows a drawing whose content can be read.
uint8_t DS_DopeSheetViewImpl_canRenameDrawing(DS_DopeSheetViewImpl* impl);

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
void DS_DopeSheetViewImpl_getSoundName(DS_DopeSheetViewImpl* impl, UT_String* name);
// The path of recent sound `index` (0 to 9); false, leaving the string
// alone, when there is none.
uint8_t DS_DopeSheetViewImpl_getRecentSound(int32_t index, UT_String* path);

// Thumbnails
// The window's idle handling: at most one picture besides the current cell's.
void DS_DopeSheetViewImpl_onIdle(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_toggleThumbnails(DS_DopeSheetViewImpl* impl);
void DS_DopeSheetViewImpl_updateAllThumbnails(DS_DopeSheetViewImpl* impl);
uint8_t DS_DopeSheetViewImpl_isShowingThumbnails(DS_DopeSheetViewImpl* impl);
