/*
 * Declares the flat functions that the timeline window calls on a TL_PelmoLayerList in place of
 * member calls. Each takes the list first. Commands return nothing, and the can, is and shows
 * queries feed menu validation. The rename and bar-change commands also take the window's
 * controller, which is passed on to the list.
 */
#pragma once

#include "Window/TimelineControllerRef.h"

#include <cstdint>

// Only pointers to these cross the interface, so forward declarations are enough.
class TL_PelmoLayerList;
class UT_String;

// The timeline window's commands on the layer list's selection, its colours
// and the answers of its menu validation. Texts come in as UTF-8 (null reads
// as empty); texts going out replace the caller's string. Answers are 1 or 0.
// A null list is ignored: nothing is done and the answer is 0.

void TL_LayerList_addVectorElement(TL_PelmoLayerList* list);
void TL_LayerList_addImageElement(TL_PelmoLayerList* list);
void TL_LayerList_addSoundElement(TL_PelmoLayerList* list);
void TL_LayerList_addPegElement(TL_PelmoLayerList* list);
void TL_LayerList_addCameraElement(TL_PelmoLayerList* list);
void TL_LayerList_addMediaElement(TL_PelmoLayerList* list);
// Kinds: 0 vector drawing, 1 image, 2 sound, 3 peg, 4 camera, 5 media.
void TL_LayerList_addElements(TL_PelmoLayerList* list, int32_t count, const char* prefix, int32_t kind,
                              int32_t frames);
// Writes a name the list makes unique, for the caller to offer for a new element.
void TL_LayerList_getNewElementName(TL_PelmoLayerList* list, UT_String* name);
// deleteElements calls the list's DeleteLayers, while deleteLayers calls DeleteSelectedLayers.
void TL_LayerList_deleteElements(TL_PelmoLayerList* list);
void TL_LayerList_deleteLayers(TL_PelmoLayerList* list);
void TL_LayerList_cloneElement(TL_PelmoLayerList* list);
void TL_LayerList_duplicateElement(TL_PelmoLayerList* list);
// The controller is passed to the list's RenameLayer unchanged.
void TL_LayerList_renameElement(TL_PelmoLayerList* list, TimelineControllerRef controller);
void TL_LayerList_editSound(TL_PelmoLayerList* list);
void TL_LayerList_detach(TL_PelmoLayerList* list);
// Enabled by canBringToFront and canSendToBack; moveUp and moveDown share those same checks.
void TL_LayerList_bringToFront(TL_PelmoLayerList* list);
void TL_LayerList_sendToBack(TL_PelmoLayerList* list);
void TL_LayerList_moveUp(TL_PelmoLayerList* list);
void TL_LayerList_moveDown(TL_PelmoLayerList* list);
void TL_LayerList_moveUnderNextObject(TL_PelmoLayerList* list);
// Enabled only for one selected layer with frames. Start frame allows element, peg, camera, sound
// and media layers, duration allows pegs and cameras, and loops allows pegs only.
void TL_LayerList_changeBarStartFrame(TL_PelmoLayerList* list, TimelineControllerRef controller);
void TL_LayerList_changeBarDuration(TL_PelmoLayerList* list, TimelineControllerRef controller);
void TL_LayerList_changeNumberOfLoops(TL_PelmoLayerList* list, TimelineControllerRef controller);
void TL_LayerList_showHide(TL_PelmoLayerList* list);
void TL_LayerList_showAll(TL_PelmoLayerList* list);
void TL_LayerList_showAllOthers(TL_PelmoLayerList* list);
void TL_LayerList_hideAllOthers(TL_PelmoLayerList* list);
// Passes whether the list has a hidden layer to ShowAll.
void TL_LayerList_toggleAllVisible(TL_PelmoLayerList* list);
void TL_LayerList_toggleSoundWaveforms(TL_PelmoLayerList* list);
void TL_LayerList_toggleSolo(TL_PelmoLayerList* list);
void TL_LayerList_defaultColors(TL_PelmoLayerList* list);
void TL_LayerList_setElementNote(TL_PelmoLayerList* list, const char* note);
void TL_LayerList_getElementNote(TL_PelmoLayerList* list, UT_String* note);
// Reads the first selected layer's note and leaves the string alone when there is none.
void TL_LayerList_getSelectedNote(TL_PelmoLayerList* list, UT_String* note);
void TL_LayerList_addExposure(TL_PelmoLayerList* list);
void TL_LayerList_removeExposure(TL_PelmoLayerList* list);
void TL_LayerList_setExposure(TL_PelmoLayerList* list);
void TL_LayerList_insertBlankFrame(TL_PelmoLayerList* list);
void TL_LayerList_removeBlankFrame(TL_PelmoLayerList* list);

// Alpha is accepted when setting, but the getters report only red, green and blue.
void TL_LayerList_setBarColor(TL_PelmoLayerList* list, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
void TL_LayerList_getBarColor(TL_PelmoLayerList* list, uint8_t* red, uint8_t* green, uint8_t* blue);
void TL_LayerList_setBackgroundColor(TL_PelmoLayerList* list, uint8_t red, uint8_t green, uint8_t blue,
                                     uint8_t alpha);
void TL_LayerList_getBackgroundColor(TL_PelmoLayerList* list, uint8_t* red, uint8_t* green, uint8_t* blue);

uint8_t TL_LayerList_canDelete(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canClone(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canDuplicate(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canEditSound(TL_PelmoLayerList* list);
// Answers 1 only when the single selected layer is directly followed by a deeper one.
uint8_t TL_LayerList_canSelectChildren(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canBringToFront(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canMoveUp(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canSendToBack(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canMoveDown(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canMoveUnderNextObject(TL_PelmoLayerList* list);
// Answers 1 when any selected layer is not a root.
uint8_t TL_LayerList_canDetach(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canChangeBarStartFrame(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canChangeBarDuration(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canChangeNumberOfLoops(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canAddExposure(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canRemoveExposure(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canSetExposure(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canInsertBlankFrame(TL_PelmoLayerList* list);
uint8_t TL_LayerList_canRemoveBlankFrame(TL_PelmoLayerList* list);
uint8_t TL_LayerList_isSolo(TL_PelmoLayerList* list);
uint8_t TL_LayerList_showsSoundWaveforms(TL_PelmoLayerList* list);
