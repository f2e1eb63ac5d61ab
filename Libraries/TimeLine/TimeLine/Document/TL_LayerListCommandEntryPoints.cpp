/*
 * Implements the timeline window's layer-list commands and menu validation as flat functions over
 * a TL_PelmoLayerList. Most commands are one-line forwards generated by TL_FORWARD. The rest
 * either convert C strings and UT_String, split colours into channels, or pass the window's
 * controller through. Validation answers are built from the list's selection. Some act only when
 * exactly one layer is selected (SoleSelected, SoleSelectedIndex), while notes read the first
 * selected layer (FirstSelected). The hierarchy checks compare layer depths and sibling lookups.
 */
#include "Document/TL_LayerListCommandEntryPoints.h"

#include "Document/TL_PelmoLayerList.h"
#include "Model/TL_CameraLayer.h"
#include "Model/TL_ElementLayer.h"
#include "Model/TL_Layer.h"
#include "Model/TL_MediaLayer.h"
#include "Model/TL_PegLayer.h"
#include "Model/TL_SoundLayer.h"
#include "String/UT_String.h"

#include <string>

namespace {

// Constructing a std::string from a null pointer is undefined, so a null is turned into an empty
// string here.
std::string TextOf(const char* text) { return text ? std::string(text) : std::string(); }

// The only selected layer, or null unless exactly one layer is selected.
TL_Layer* SoleSelected(const TL_PelmoLayerList* list)
{
    // The selection is taken by value, so its iteration state here does not touch the list's own
    // selection.
    TL_Selection selection = list->GetSelection();
    if (selection.GetCount() != 1)
        return nullptr;
    return list->GetLayer(selection.First());
}

int SoleSelectedIndex(const TL_PelmoLayerList* list)
{
    TL_Selection selection = list->GetSelection();
    // -1 is returned both when nothing is selected and when several layers are.
    return selection.GetCount() == 1 ? selection.First() : -1;
}

TL_Layer* FirstSelected(const TL_PelmoLayerList* list)
{
    TL_Selection selection = list->GetSelection();
    // With several layers selected, the first one is used; First returns -1 when the selection is
    // empty.
    const int first = selection.First();
    return first == -1 ? nullptr : list->GetLayer(first);
}

template <class Kind>
bool Is(const TL_Layer* layer)
{
    // The cast of a null layer gives null, so any kind test on null answers false.
    return dynamic_cast<const Kind*>(layer) != nullptr;
}

// A bar the dialogs can change: one selected layer of the kinds asked, with
// frames.
template <class... Kinds>
uint8_t CanChangeBar(const TL_PelmoLayerList* list)
{
    // A layer whose track is empty has no bar to change, so the answer is 0 whatever its kind.
    const TL_Layer* layer = SoleSelected(list);
    if (!layer || layer->GetTrack().IsEmpty())
        return 0;
    // The fold asks each listed kind in turn. For example, CanChangeBar<TL_PegLayer,
    // TL_CameraLayer> answers 1 for a selected peg with frames and 0 for a sound layer.
    return (Is<Kinds>(layer) || ...) ? 1 : 0;
}

} // namespace

// Each use defines TL_LayerList_<name>, which runs list-><call> only when list is not null. Inside
// call, `list` is the function's parameter, so an argument that reads it is evaluated after the
// null check.
#define TL_FORWARD(name, call)                                                                                         \
    void TL_LayerList_##name(TL_PelmoLayerList* list)                                                                  \
    {                                                                                                                  \
        if (list)                                                                                                      \
            list->call;                                                                                                \
    }

// The exported name and the member called can differ: addPegElement calls AddPeg, and
// moveUnderNextObject calls MoveIntoNextSibling.
TL_FORWARD(addVectorElement, AddVectorElement())
TL_FORWARD(addImageElement, AddImageElement())
TL_FORWARD(addSoundElement, AddSoundElement())
TL_FORWARD(addPegElement, AddPeg())
TL_FORWARD(addCameraElement, AddCameraElement())
TL_FORWARD(addMediaElement, AddMediaElement())
TL_FORWARD(deleteElements, DeleteLayers())
TL_FORWARD(deleteLayers, DeleteSelectedLayers())
TL_FORWARD(cloneElement, CloneElement())
TL_FORWARD(duplicateElement, DuplicateElement())
TL_FORWARD(editSound, EditSound())
TL_FORWARD(detach, DetachSelectedLayers())
TL_FORWARD(bringToFront, MoveToTop())
TL_FORWARD(sendToBack, MoveToBottom())
TL_FORWARD(moveUp, MoveUp())
TL_FORWARD(moveDown, MoveDown())
TL_FORWARD(moveUnderNextObject, MoveIntoNextSibling())
TL_FORWARD(showHide, ToggleSelectedVisibility())
TL_FORWARD(showAll, ShowAllLayers())
TL_FORWARD(showAllOthers, ShowAllOthers(true))
TL_FORWARD(hideAllOthers, HideAllOthers())
TL_FORWARD(toggleAllVisible, ShowAll(list->HasHiddenLayer()))
TL_FORWARD(toggleSoundWaveforms, ToggleWaveform())
TL_FORWARD(toggleSolo, ToggleSolo())
TL_FORWARD(defaultColors, ResetColors())
TL_FORWARD(addExposure, IncreaseExposure())
TL_FORWARD(removeExposure, DecreaseExposure())
TL_FORWARD(setExposure, SetExposure())
TL_FORWARD(insertBlankFrame, InsertEmptyCell())
TL_FORWARD(removeBlankFrame, DeleteCell())

#undef TL_FORWARD

void TL_LayerList_addElements(TL_PelmoLayerList* list, int32_t count, const char* prefix, int32_t kind,
                              int32_t frames)
{
    // A null prefix reaches AddElements as an empty string.
    if (list)
        list->AddElements(count, TextOf(prefix), kind, frames);
}

void TL_LayerList_getNewElementName(TL_PelmoLayerList* list, UT_String* name)
{
    // The caller's string is replaced only when both pointers are given; otherwise it is left
    // untouched.
    if (list && name)
        *name = UT_String(std::string_view(list->MakeUniqueName()));
}

void TL_LayerList_renameElement(TL_PelmoLayerList* list, TimelineControllerRef controller)
{
    if (list)
        list->RenameLayer(controller);
}

void TL_LayerList_changeBarStartFrame(TL_PelmoLayerList* list, TimelineControllerRef controller)
{
    if (list)
        list->AskStartFrame(controller);
}

void TL_LayerList_changeBarDuration(TL_PelmoLayerList* list, TimelineControllerRef controller)
{
    if (list)
        list->AskDuration(controller);
}

void TL_LayerList_changeNumberOfLoops(TL_PelmoLayerList* list, TimelineControllerRef controller)
{
    if (list)
        list->AskLoopCount(controller);
}

void TL_LayerList_setElementNote(TL_PelmoLayerList* list, const char* note)
{
    if (list)
        list->SetElementNote(TextOf(note));
}

void TL_LayerList_getElementNote(TL_PelmoLayerList* list, UT_String* note)
{
    if (list && note)
        *note = UT_String(std::string_view(list->GetCurrentLevelName()));
}

void TL_LayerList_getSelectedNote(TL_PelmoLayerList* list, UT_String* note)
{
    if (!list || !note)
        return;
    // With several layers selected, the note comes from the first; with no selection, or a layer
    // without a note, the caller's string is left as it was.
    const TL_Layer* layer = FirstSelected(list);
    if (layer && layer->GetNote())
        *note = UT_String(std::string_view(*layer->GetNote()));
}

void TL_LayerList_setBarColor(TL_PelmoLayerList* list, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    // Alpha is passed through to the track colour unchanged.
    if (list)
        list->SetTrackColor(TL_Color(red, green, blue, alpha));
}

void TL_LayerList_getBarColor(TL_PelmoLayerList* list, uint8_t* red, uint8_t* green, uint8_t* blue)
{
    if (!list)
        return;
    // Only red, green and blue are reported; the colour's alpha has no out parameter.
    const TL_Color color = list->GetTrackColor();
    *red = color.GetRed();
    *green = color.GetGreen();
    *blue = color.GetBlue();
}

void TL_LayerList_setBackgroundColor(TL_PelmoLayerList* list, uint8_t red, uint8_t green, uint8_t blue,
                                     uint8_t alpha)
{
    if (list)
        list->SetTrackBackColor(TL_Color(red, green, blue, alpha));
}

void TL_LayerList_getBackgroundColor(TL_PelmoLayerList* list, uint8_t* red, uint8_t* green, uint8_t* blue)
{
    if (!list)
        return;
    const TL_Color color = list->GetTrackBackColor();
    *red = color.GetRed();
    *green = color.GetGreen();
    *blue = color.GetBlue();
}

uint8_t TL_LayerList_canDelete(TL_PelmoLayerList* list) { return list && list->CanDeleteLayers() ? 1 : 0; }

uint8_t TL_LayerList_canClone(TL_PelmoLayerList* list) { return list && list->CanClone() ? 1 : 0; }

uint8_t TL_LayerList_canDuplicate(TL_PelmoLayerList* list) { return list && list->IsPegOrCameraSelected() ? 1 : 0; }

uint8_t TL_LayerList_canEditSound(TL_PelmoLayerList* list)
{
    // SoleSelected gives null unless exactly one layer is selected, and Is<> answers false for
    // null.
    return list && Is<TL_SoundLayer>(SoleSelected(list)) ? 1 : 0;
}

uint8_t TL_LayerList_canSelectChildren(TL_PelmoLayerList* list)
{
    if (!list)
        return 0;
    const int index = SoleSelectedIndex(list);
    // A selected last layer can have nothing after it, so it has no children.
    if (index == -1 || index + 1 >= list->GetLayerCount())
        return 0;
    // A child follows its parent directly with a greater depth. For example, with depths 1 at
    // index 2 and 2 at index 3, selecting 2 answers 1.
    return list->GetLayer(index + 1)->GetDepth() > list->GetLayer(index)->GetDepth() ? 1 : 0;
}

uint8_t TL_LayerList_canBringToFront(TL_PelmoLayerList* list)
{
    if (!list)
        return 0;
    const int index = SoleSelectedIndex(list);
    // Moving up, like bringing to front, needs a previous sibling; canMoveUp reuses this check.
    return index != -1 && list->FindPreviousSibling(index) != -1 ? 1 : 0;
}

uint8_t TL_LayerList_canMoveUp(TL_PelmoLayerList* list) { return TL_LayerList_canBringToFront(list); }

uint8_t TL_LayerList_canSendToBack(TL_PelmoLayerList* list)
{
    if (!list)
        return 0;
    const int index = SoleSelectedIndex(list);
    // Moving down, like sending to back, needs a next sibling; canMoveDown reuses this check.
    return index != -1 && list->FindNextSibling(index) != -1 ? 1 : 0;
}

uint8_t TL_LayerList_canMoveDown(TL_PelmoLayerList* list) { return TL_LayerList_canSendToBack(list); }

uint8_t TL_LayerList_canMoveUnderNextObject(TL_PelmoLayerList* list)
{
    if (!list)
        return 0;
    const int index = SoleSelectedIndex(list);
    if (index == -1)
        return 0;
    const int next = list->FindNextSibling(index);
    // Both a next sibling and the list's permission to move the selection into it are needed.
    return next != -1 && list->CanMoveSelectedLayers(next, true, false) ? 1 : 0;
}

uint8_t TL_LayerList_canDetach(TL_PelmoLayerList* list)
{
    if (!list)
        return 0;
    TL_Selection selection = list->GetSelection();
    // One selected layer below the roots (depth above 1) is enough to allow detaching.
    for (int index = selection.First(); index != -1; index = selection.Next()) {
        if (list->GetLayer(index)->GetDepth() > 1)
            return 1;
    }
    return 0;
}

uint8_t TL_LayerList_canChangeBarStartFrame(TL_PelmoLayerList* list)
{
    // The start frame is the widest case: element, peg, camera, sound and media layers all
    // qualify.
    return list ? CanChangeBar<TL_ElementLayer, TL_PegLayer, TL_CameraLayer, TL_SoundLayer, TL_MediaLayer>(list) : 0;
}

uint8_t TL_LayerList_canChangeBarDuration(TL_PelmoLayerList* list)
{
    // Duration applies only to pegs and cameras, and loop count only to pegs.
    return list ? CanChangeBar<TL_PegLayer, TL_CameraLayer>(list) : 0;
}

uint8_t TL_LayerList_canChangeNumberOfLoops(TL_PelmoLayerList* list)
{
    return list ? CanChangeBar<TL_PegLayer>(list) : 0;
}

uint8_t TL_LayerList_canAddExposure(TL_PelmoLayerList* list)
{
    return list && list->HasDrawingAtCurrentFrame() ? 1 : 0;
}

uint8_t TL_LayerList_canRemoveExposure(TL_PelmoLayerList* list)
{
    return list && list->CanDecreaseExposure() ? 1 : 0;
}

uint8_t TL_LayerList_canSetExposure(TL_PelmoLayerList* list) { return list && list->HasCellAtCurrentFrame() ? 1 : 0; }

uint8_t TL_LayerList_canInsertBlankFrame(TL_PelmoLayerList* list)
{
    return list && list->CanInsertEmptyCell() ? 1 : 0;
}

uint8_t TL_LayerList_canRemoveBlankFrame(TL_PelmoLayerList* list) { return list && list->CanAddDrawing() ? 1 : 0; }

uint8_t TL_LayerList_isSolo(TL_PelmoLayerList* list) { return list && list->IsSolo() ? 1 : 0; }

uint8_t TL_LayerList_showsSoundWaveforms(TL_PelmoLayerList* list)
{
    return list && list->GetWaveformFlag() != 0 ? 1 : 0;
}
