#pragma once

#include "Cells/AS_CellIterator.h"

#include <cstdint>

class CDopeSheetObj;

// A change of the document, as observers receive it. Observers switch on the
// kind, then on the reason; fields a sender leaves at their defaults carry no
// meaning.
struct AS_DopeSheetUpdateData {
    enum Kind : int32_t {
        kScene = 0,
        kLevels = 1,
        kCells = 2,
        kLevelContent = 3,
        kSceneElements = 4,
        kSettings = 5,
        kCurrentCell = 6,
        kLevelDisplay = 7,
        kNone = 8,
    };
    enum Reason : int32_t {
        kSceneAdded = 0,
        kSceneWillBeDeleted = 1,
        kSceneDeleted = 2,
        kSceneRenamed = 3,
        kSceneMoved = 4,
        kSceneSwitched = 5,
        kSceneVisibilityToggled = 6,
        kLevelAdded = 7,
        kLevelWillBeRemoved = 8,
        kLevelsRemoved = 9,
        kLevelRenamed = 10,
        kElementNoteChanged = 11,
        kCellRelabelled = 12,
        kDrawingClearedOrRemoved = 13,
        kDrawingCleared = 14,
        kDrawingRestored = 15,
        kDrawingRestoredNoKeys = 16,
        kDrawingLockChanged = 17,
        kCellsPasted = 18,
        kCellsCut = 19,
        kDrawingRemoved = 20,
        kLevelContentChanged = 21,
        kCellsCreated = 22,
        kCellsRemoved = 23,
        kCellNoteChanged = 24,
        kLipSyncNameSet = 25,
        kElementChanged = 26,
        kPegChanged = 27,
        kCameraChanged = 28,
        kPathPointChanged = 29,
        kPathPointDeleted = 31,
        kLevelSwitched = 32,
        kCurrentCameraSet = 33,
        kNoReason = 34,
    };

    // The level concerned, or a value of the sender (kind 2).
    void* object = nullptr;
    int32_t extra = 0;
    CDopeSheetObj* scene = nullptr;
    int32_t key1 = -1;
    int32_t key2 = -1;
    int32_t key3 = -1;
    int32_t flag = 0;
    AS_CellIterator cells;
    int32_t reason = kNoReason;
    int32_t kind = kNone;
};
