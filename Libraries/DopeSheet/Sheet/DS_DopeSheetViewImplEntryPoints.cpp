/*
 * Flat C-callable functions through which the window controller drives a DS_DopeSheetViewImpl. The
 * create function allocates the object with new and the delete function frees it, so the caller
 * owns the pointer between those two calls. Most other functions check the handle and forward to
 * one member. On the way they turn C strings into UT_String (null as empty) and bools into 1 or 0
 * bytes, and write results only into non-null output pointers. With a null handle, commands do
 * nothing and queries return 0 or leave their output untouched.
 */
#include "Sheet/DS_DopeSheetViewImplEntryPoints.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Sheet/DS_DopeSheetViewImpl.h"
#include "String/UT_String.h"

#include <vector>

namespace {

// A null C string becomes an empty UT_String, so members never receive a null text.
UT_String Text(const char* text) { return UT_String(text ? text : ""); }

// Booleans cross the C boundary as 1 or 0.
uint8_t Byte(bool value) { return value ? 1 : 0; }

// Output strings are optional; a null target is left alone and the text is dropped.
void Write(UT_String* target, const UT_String& text)
{
    if (target)
        *target = text;
}

// The cells' words the window's cell commands pass: insert, and remove by
// closing the gap.
DS_CellRange InsertingRange()
{
    // A default range with only removal set to 0; every other field keeps its default.
    DS_CellRange range;
    range.removal = 0;
    return range;
}

// Read afresh at each call from the current cell's display position.
int32_t CurrentColumn() { return AS_GetCurrentCell().GetLevelPosition(); }

} // namespace

DS_DopeSheetViewImpl* DS_DopeSheetViewImpl_create(DopeSheetViewControllerRef window, CAnimationSetObj* document)
{
    // The caller owns the returned object and must release it through DS_DopeSheetViewImpl_delete.
    return new DS_DopeSheetViewImpl(window, document);
}

// Deleting a null pointer does nothing in C++, so a null handle is accepted here too.
void DS_DopeSheetViewImpl_delete(DS_DopeSheetViewImpl* impl) { delete impl; }

void DS_DopeSheetViewImpl_setDocument(DS_DopeSheetViewImpl* impl, DS_PelmoGridObservable* grid,
                                      DS_PelmoGridObservable* list)
{
    if (impl)
        impl->SetDocument(grid, list);
}

void DS_DopeSheetViewImpl_detach(DS_DopeSheetViewImpl* impl, DS_PelmoGridObservable* grid,
                                 DS_PelmoGridObservable* list)
{
    if (impl)
        impl->Detach(grid, list);
}

void DS_DopeSheetViewImpl_changeExposure(DS_DopeSheetViewImpl* impl, int32_t exposure)
{
    if (impl)
        impl->ChangeExposure(exposure);
}

void DS_DopeSheetViewImpl_reorderElement(DS_DopeSheetViewImpl* impl, int32_t from, int32_t to)
{
    // from and to are node indices, not display positions; ReorderByNode converts them.
    if (impl)
        impl->ReorderByNode(from, to);
}

uint8_t DS_DopeSheetViewImpl_checkLevelName(DS_DopeSheetViewImpl* impl, const char* name)
{
    // 1 when some level in the order already uses name, ignoring case; 0 for a null handle.
    return Byte(impl && impl->CheckElementName(Text(name)));
}

void DS_DopeSheetViewImpl_pushRefreshTimer(DS_DopeSheetViewImpl*) {}

void DS_DopeSheetViewImpl_popRefreshTimer(DS_DopeSheetViewImpl*) {}

void DS_DopeSheetViewImpl_addElement(DS_DopeSheetViewImpl* impl, int32_t count, const char* name, int32_t kind,
                                     int32_t duration)
{
    if (impl)
        impl->AddElement(count, Text(name), kind, duration);
}

void DS_DopeSheetViewImpl_getDefaultElementName(DS_DopeSheetViewImpl* impl, UT_String* name)
{
    if (impl)
        Write(name, impl->GetDefaultElementName());
}

void DS_DopeSheetViewImpl_createEmptyCells(DS_DopeSheetViewImpl* impl, int32_t count, uint8_t atCurrent)
{
    // Both cell-creation entry points pass the inserting range built by InsertingRange.
    if (impl)
        impl->CreateEmptyCells(count, atCurrent != 0, InsertingRange());
}

void DS_DopeSheetViewImpl_createNamedCells(DS_DopeSheetViewImpl* impl, int32_t count, uint8_t atCurrent)
{
    if (impl)
        impl->CreateNamedCells(count, atCurrent != 0, InsertingRange());
}

void DS_DopeSheetViewImpl_addEmptyFrames(DS_DopeSheetViewImpl* impl, int32_t count, int32_t frame, int32_t flag)
{
    // count, frame and flag reach AddEmptyFrames unchanged.
    if (impl)
        impl->AddEmptyFrames(count, frame, flag);
}

void DS_DopeSheetViewImpl_deleteCells(DS_DopeSheetViewImpl* impl)
{
    // Always removes the current cell or range, never the drag source, using the inserting range.
    if (impl)
        impl->DeleteCells(false, InsertingRange());
}

void DS_DopeSheetViewImpl_copy(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->Copy();
}

void DS_DopeSheetViewImpl_cut(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->Cut();
}

// Both paste entry points return 1 only when something was actually pasted.
uint8_t DS_DopeSheetViewImpl_paste(DS_DopeSheetViewImpl* impl) { return Byte(impl && impl->Paste(false)); }

uint8_t DS_DopeSheetViewImpl_pasteLabels(DS_DopeSheetViewImpl* impl) { return Byte(impl && impl->Paste(true)); }

void DS_DopeSheetViewImpl_deleteElement(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->DeleteElement();
}

void DS_DopeSheetViewImpl_renameElement(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->RenameElement();
}

void DS_DopeSheetViewImpl_toggleTimingAsBar(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ToggleTimingAsBar();
}

void DS_DopeSheetViewImpl_toggleLevelNameDisplay(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ToggleLevelNameDisplay();
}

void DS_DopeSheetViewImpl_renameDrawing(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->RenameDrawing();
}

void DS_DopeSheetViewImpl_setElementNote(DS_DopeSheetViewImpl* impl, const char* text)
{
    if (impl)
        impl->SetElementNote(Text(text));
}

void DS_DopeSheetViewImpl_setCellNote(DS_DopeSheetViewImpl* impl, const char* text)
{
    if (impl)
        impl->SetCellNote(Text(text));
}

void DS_DopeSheetViewImpl_toggleToolTips(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ToggleToolTips();
}

void DS_DopeSheetViewImpl_cloneElement(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->CloneElement();
}

void DS_DopeSheetViewImpl_resetElementColor(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ResetElementColor();
}

void DS_DopeSheetViewImpl_setElementColor(DS_DopeSheetViewImpl* impl, uint8_t red, uint8_t green, uint8_t blue)
{
    if (impl)
        impl->SetElementColor(red, green, blue);
}

void DS_DopeSheetViewImpl_getElementColor(DS_DopeSheetViewImpl* impl, uint8_t* red, uint8_t* green, uint8_t* blue)
{
    if (!impl)
        return;
    // Each colour channel is written only when its pointer is non-null.
    const TL_UISettings::Color color = impl->GetElementColor();
    if (red)
        *red = color.red;
    if (green)
        *green = color.green;
    if (blue)
        *blue = color.blue;
}

uint8_t DS_DopeSheetViewImpl_isVectorElement(DS_DopeSheetViewImpl* impl)
{
    return Byte(impl && impl->GetCurrentElementKind() == kAS_VectorKind);
}

uint8_t DS_DopeSheetViewImpl_isImageElement(DS_DopeSheetViewImpl* impl)
{
    return Byte(impl && impl->GetCurrentElementKind() == kAS_BitmapKind);
}

uint8_t DS_DopeSheetViewImpl_isTimingAsBar(DS_DopeSheetViewImpl* impl) { return Byte(impl && impl->IsTimingAsBar()); }

uint8_t DS_DopeSheetViewImpl_isShowingToolTips(DS_DopeSheetViewImpl* impl)
{
    return Byte(impl && impl->AreToolTipsShown());
}

uint8_t DS_DopeSheetViewImpl_isDisplayingLevelName(DS_DopeSheetViewImpl* impl)
{
    return Byte(impl && impl->IsLevelNameDisplayed());
}

uint8_t DS_DopeSheetViewImpl_hasDrawing(DS_DopeSheetViewImpl* impl) { return Byte(impl && impl->HasDrawing()); }

uint8_t DS_DopeSheetViewImpl_hasNoRange(DS_DopeSheetViewImpl* impl) { return Byte(impl && impl->HasNoRange()); }

uint8_t DS_DopeSheetViewImpl_canCloneElement(DS_DopeSheetViewImpl* impl)
{
    return Byte(impl && impl->CanCloneElement());
}

void DS_DopeSheetViewImpl_getElementNote(DS_DopeSheetViewImpl* impl, UT_String* note)
{
    if (impl)
        Write(note, impl->GetElementNote());
}

void DS_DopeSheetViewImpl_getCellNote(DS_DopeSheetViewImpl* impl, UT_String* note, int32_t column, int32_t frame)
{
    // The text comes from the cell tooltip at column and frame, not from the current cell.
    if (impl)
        Write(note, impl->GetCellToolTip(column, frame));
}

void DS_DopeSheetViewImpl_makeElementName(DS_DopeSheetViewImpl* impl, const char* base, UT_String* name)
{
    if (impl)
        Write(name, impl->MakeElementName(Text(base)));
}

void DS_DopeSheetViewImpl_toggleLock(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ToggleLock();
}

// Returns 1 when the selection has a single shared lock state. locked, when given, receives that
// state, and it is 0 for a mixed selection.
uint8_t DS_DopeSheetViewImpl_getLockState(DS_DopeSheetViewImpl* impl, uint8_t* locked)
{
    if (!impl)
        return 0;
    bool state = false;
    const bool defined = impl->GetLockState(state);
    if (locked)
        *locked = Byte(state);
    return Byte(defined);
}

void DS_DopeSheetViewImpl_importImages(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ImportImages();
}

uint8_t DS_DopeSheetViewImpl_importIllustrator(DS_DopeSheetViewImpl* impl)
{
    // 1 only when a file was chosen and the import added something.
    return impl && impl->ImportIllustrator() ? 1 : 0;
}

// Copies count C strings, skipping null entries. A null array or a non-positive count gives an
// empty list, which ImportAndVectorize ignores.
void DS_DopeSheetViewImpl_importAndVectorize(DS_DopeSheetViewImpl* impl, const char* const* paths, int32_t count,
                                             int32_t threshold, int32_t options)
{
    if (!impl)
        return;
    std::vector<UT_String> list;
    for (int32_t i = 0; paths && i < count; ++i) {
        if (paths[i])
            list.emplace_back(paths[i]);
    }
    impl->ImportAndVectorize(list, threshold, options);
}

void DS_DopeSheetViewImpl_clearCells(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ClearCells();
}

void DS_DopeSheetViewImpl_clearDrawing(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ClearDrawing();
}

void DS_DopeSheetViewImpl_hideOtherElements(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->HideOtherElements();
}

void DS_DopeSheetViewImpl_showAllElements(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ShowAllElements();
}

void DS_DopeSheetViewImpl_hideCurrentElement(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->HideCurrentElement();
}

void DS_DopeSheetViewImpl_sendToFront(DS_DopeSheetViewImpl* impl)
{
    // Moves the current element to display position 0.
    if (impl)
        impl->MoveElement(CurrentColumn(), 0);
}

void DS_DopeSheetViewImpl_sendToBack(DS_DopeSheetViewImpl* impl)
{
    // Moves the current element to the last position, GetColumnCount() - 1.
    if (impl)
        impl->MoveElement(CurrentColumn(), impl->GetColumnCount() - 1);
}

void DS_DopeSheetViewImpl_bringForward(DS_DopeSheetViewImpl* impl)
{
    // One position toward the front: column 3 moves to 2.
    if (impl)
        impl->MoveElement(CurrentColumn(), CurrentColumn() - 1);
}

void DS_DopeSheetViewImpl_sendBackward(DS_DopeSheetViewImpl* impl)
{
    // One position toward the back: column 3 moves to 4.
    if (impl)
        impl->MoveElement(CurrentColumn(), CurrentColumn() + 1);
}

void DS_DopeSheetViewImpl_extendMedia(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ExtendMedia();
}

int32_t DS_DopeSheetViewImpl_getColumnCount(DS_DopeSheetViewImpl* impl) { return impl ? impl->GetColumnCount() : 0; }

int32_t DS_DopeSheetViewImpl_getElementCount(DS_DopeSheetViewImpl* impl)
{
    return impl ? impl->GetElementCount() : 0;
}

uint8_t DS_DopeSheetViewImpl_isFirstColumn(DS_DopeSheetViewImpl* impl) { return Byte(impl && impl->IsFirstColumn()); }

uint8_t DS_DopeSheetViewImpl_isLastColumn(DS_DopeSheetViewImpl* impl) { return Byte(impl && impl->IsLastColumn()); }

uint8_t DS_DopeSheetViewImpl_canRemoveSelectedCells(DS_DopeSheetViewImpl* impl)
{
    return Byte(impl && impl->CanRemoveSelectedCells());
}

uint8_t DS_DopeSheetViewImpl_canEmptySelectedCells(DS_DopeSheetViewImpl* impl)
{
    return Byte(impl && impl->CanEmptySelectedCells());
}

uint8_t DS_DopeSheetViewImpl_canExtendMedia(DS_DopeSheetViewImpl* impl)
{
    return Byte(impl && impl->CanExtendMedia());
}

int32_t DS_DopeSheetViewImpl_getSceneCount(DS_DopeSheetViewImpl* impl) { return impl ? impl->GetSceneCount() : 0; }

void DS_DopeSheetViewImpl_getSceneName(DS_DopeSheetViewImpl* impl, int32_t index, UT_String* name)
{
    // The scene name is copied through c_str into a new UT_String.
    if (impl)
        Write(name, UT_String(impl->GetSceneName(index).c_str()));
}

int32_t DS_DopeSheetViewImpl_getCurrentSceneIndex(DS_DopeSheetViewImpl* impl)
{
    return impl ? impl->GetCurrentSceneIndex() : 0;
}

void DS_DopeSheetViewImpl_selectScene(DS_DopeSheetViewImpl* impl, int32_t index)
{
    if (impl)
        impl->SelectScene(index);
}

uint8_t DS_DopeSheetViewImpl_canRenameDrawing(DS_DopeSheetViewImpl* impl)
{
    return Byte(impl && impl->CanRenameDrawing());
}

// Sound column
void DS_DopeSheetViewImpl_removeSound(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->RemoveSound();
}

void DS_DopeSheetViewImpl_editSoundLevels(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->EditSoundLevels();
}

// The bool result converts implicitly to 1 or 0; the other sound queries below work the same way.
uint8_t DS_DopeSheetViewImpl_isSoundElement(DS_DopeSheetViewImpl* impl) { return impl && impl->IsSoundElement(); }

void DS_DopeSheetViewImpl_importSound(DS_DopeSheetViewImpl* impl, int32_t index)
{
    if (impl)
        impl->ImportSound(index);
}

void DS_DopeSheetViewImpl_playSound(DS_DopeSheetViewImpl* impl, uint8_t)
{
    if (impl)
        impl->PlaySound();
}

void DS_DopeSheetViewImpl_stopSound(DS_DopeSheetViewImpl* impl, uint8_t all)
{
    if (impl)
        impl->StopSound(all != 0);
}

void DS_DopeSheetViewImpl_muteSound(DS_DopeSheetViewImpl*) {}

uint8_t DS_DopeSheetViewImpl_isSoundMuted(DS_DopeSheetViewImpl*) { return 0; }

uint8_t DS_DopeSheetViewImpl_isSoundCell(DS_DopeSheetViewImpl* impl) { return impl && impl->IsSoundCell(); }

uint8_t DS_DopeSheetViewImpl_isLipSyncActive(DS_DopeSheetViewImpl* impl) { return impl && impl->IsLipSyncActive(); }

uint8_t DS_DopeSheetViewImpl_hasLipSyncResult(DS_DopeSheetViewImpl* impl) { return impl && impl->HasLipSyncResult(); }

uint8_t DS_DopeSheetViewImpl_isSoundPlaying(DS_DopeSheetViewImpl* impl) { return impl && impl->IsSoundPlaying(); }

void DS_DopeSheetViewImpl_setMouthShape(DS_DopeSheetViewImpl* impl, int32_t shape)
{
    if (impl)
        impl->SetMouthShape(shape);
}

void DS_DopeSheetViewImpl_toggleLipSync(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ToggleLipSync();
}

void DS_DopeSheetViewImpl_recomputeLipSync(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->RecomputeLipSync();
}

void DS_DopeSheetViewImpl_selectSoundElement(DS_DopeSheetViewImpl* impl, uint8_t fromStart, uint8_t toEnd)
{
    if (impl)
        impl->SelectSoundElement(fromStart != 0, toEnd != 0);
}

void DS_DopeSheetViewImpl_setFadePoint(DS_DopeSheetViewImpl* impl, uint8_t fadeIn)
{
    if (impl)
        impl->SetFadePoint(fadeIn != 0);
}

void DS_DopeSheetViewImpl_drawSoundWave(cairo_t* context, const _SoundCellData* data, double width, double height,
                                        double left, double top)
{
    // A static member, so no view object is needed; the wave goes into the cairo context at left
    // and top, sized by width and height.
    DS_DopeSheetViewImpl::DrawSoundWave(context, data, width, height, left, top);
}

void DS_DopeSheetViewImpl_getSoundName(DS_DopeSheetViewImpl* impl, UT_String* name)
{
    if (impl)
        Write(name, impl->GetSoundName());
}

uint8_t DS_DopeSheetViewImpl_getRecentSound(int32_t index, UT_String* path)
{
    UT_String recent;
    // Returns 0 without writing when path is null or no recent sound exists at index. path is
    // written only after a successful lookup.
    if (!path || !DS_DopeSheetViewImpl::GetRecentSound(index, recent))
        return 0;
    *path = recent;
    return 1;
}

// Thumbnails

void DS_DopeSheetViewImpl_onIdle(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->OnIdle();
}

void DS_DopeSheetViewImpl_toggleThumbnails(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->ToggleThumbnails();
}

void DS_DopeSheetViewImpl_updateAllThumbnails(DS_DopeSheetViewImpl* impl)
{
    if (impl)
        impl->UpdateAllThumbnails();
}

uint8_t DS_DopeSheetViewImpl_isShowingThumbnails(DS_DopeSheetViewImpl* impl)
{
    return Byte(impl && impl->IsShowingThumbnails());
}
