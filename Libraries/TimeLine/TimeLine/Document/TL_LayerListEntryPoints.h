#pragma once

#include <cstdint>

class TL_OutlineViewImpl;
class TL_PelmoLayerList;
class UT_String;

// The layer outline's tree and rows, the selection, the scenes and the
// outline's drops, as the timeline window and the outline's data source
// reach them. Layer indices count all layers in tree order, rows the shown
// ones; -1 stands for none. Texts going out are appended to or replace the
// caller's string. Answers are 1 or 0. A null list is ignored: nothing is
// done and the answer is 0 (-1 where -1 means none).

int32_t TL_LayerList_countLayers(TL_PelmoLayerList* list);
int32_t TL_LayerList_countRootLayers(TL_PelmoLayerList* list);
// -1, never 0, for a layer without children.
int32_t TL_LayerList_countChildren(TL_PelmoLayerList* list, int32_t layer);
int32_t TL_LayerList_rootLayerIndex(TL_PelmoLayerList* list, int32_t n);
int32_t TL_LayerList_childLayerIndex(TL_PelmoLayerList* list, int32_t layer, int32_t n);
int32_t TL_LayerList_countRows(TL_PelmoLayerList* list);
uint8_t TL_LayerList_isRowVisible(TL_PelmoLayerList* list, int32_t row);
void TL_LayerList_setRowVisible(TL_PelmoLayerList* list, int32_t row, uint8_t visible);
void TL_LayerList_appendRowName(TL_PelmoLayerList* list, int32_t row, UT_String* text);
void TL_LayerList_appendRowImageName(TL_PelmoLayerList* list, int32_t row, UT_String* text);
uint8_t TL_LayerList_isRowBold(TL_PelmoLayerList* list, int32_t row);
uint8_t TL_LayerList_isRowExcluded(TL_PelmoLayerList* list, int32_t row);
uint8_t TL_LayerList_isRowCollapsed(TL_PelmoLayerList* list, int32_t row);
void TL_LayerList_expandRow(TL_PelmoLayerList* list, int32_t row);
void TL_LayerList_collapseRow(TL_PelmoLayerList* list, int32_t row);
// Leaves the string as it was when the layer has no note.
void TL_LayerList_getRowNote(TL_PelmoLayerList* list, int32_t row, UT_String* text);
int32_t TL_LayerList_currentRow(TL_PelmoLayerList* list);
void TL_LayerList_getSelectedRowRange(TL_PelmoLayerList* list, int32_t* first, int32_t* last);
// from > to clears the selection.
void TL_LayerList_selectRowRange(TL_PelmoLayerList* list, int32_t from, int32_t to);
void TL_LayerList_extendSelectionToRow(TL_PelmoLayerList* list, int32_t row);
void TL_LayerList_selectChildren(TL_PelmoLayerList* list);
// A drag of the outline's own rows moves the selected layers; a drag from
// elsewhere drops what the outline's receiver holds, with the modifier word
// built from the keys held (bit 20 Option, 19 Control, 17 Shift).
uint8_t TL_LayerList_validateDrop(TL_PelmoLayerList* list, TL_OutlineViewImpl* receiver, int32_t row, uint8_t onItem,
                                  uint8_t after, uint8_t external);
// 1 when the drop was carried out, 0 when it was refused.
uint8_t TL_LayerList_acceptDrop(TL_PelmoLayerList* list, TL_OutlineViewImpl* receiver, int32_t row, uint8_t onItem,
                                uint8_t after, uint8_t external);
// The modifier word of an external drop on the outline.
uint32_t TL_LayerList_dropModifiers();

int32_t TL_LayerList_countSelected(TL_PelmoLayerList* list);
uint8_t TL_LayerList_isSingleRowSelected(TL_PelmoLayerList* list);
uint8_t TL_LayerList_hasHiddenSelected(TL_PelmoLayerList* list);
void TL_LayerList_selectAll(TL_PelmoLayerList* list);
void TL_LayerList_deselectAll(TL_PelmoLayerList* list);
void TL_LayerList_selectionDidChange(TL_PelmoLayerList* list);

int32_t TL_LayerList_countScenes(TL_PelmoLayerList* list);
void TL_LayerList_getSceneName(TL_PelmoLayerList* list, int32_t scene, UT_String* text);
int32_t TL_LayerList_currentScene(TL_PelmoLayerList* list);
void TL_LayerList_setCurrentScene(TL_PelmoLayerList* list, int32_t scene);
