#pragma once

#include "Levels/AS_DopeSheetLevelObj.h"

// A level that can share its content with clones. The sharing itself is the
// AS_ClonableLevel template; this base gives the clone operations their
// defaults, so that a kind without its own Clone or Duplicate adds nothing.
class AS_ClonableBase : public AS_DopeSheetLevelObj {
public:
    AS_ClonableBase() = default;

    // Fewer than two levels use the shared data.
    virtual bool IsUnshared() const = 0;
    // How many levels hold the shared data (0 without any).
    virtual int32_t GetShareCount() const = 0;
    // The level without its shared data, for a removal that a clone survives.
    virtual void SaveWithoutShared(DB_Archive& archive) const = 0;
    virtual void LoadWithoutShared(DB_Archive& archive) = 0;
    virtual bool SharesDataWith(const AS_ClonableBase* other) const = 0;
    // Only a level without shared data takes the other level's.
    virtual void AttachSharedDataOf(AS_ClonableBase* other) = 0;
    // A new level over a copy of the shared data: no clone. Owned by the caller.
    virtual AS_ClonableBase* Duplicate(const UT_String& name, int32_t newLevelId, bool withCells)
    {
        return nullptr;
    }
    virtual bool CanDuplicate() const { return true; }
    // A new level over the same shared data. Owned by the caller.
    virtual AS_ClonableBase* Clone(int32_t newLevelId, bool withCells) { return nullptr; }
    virtual bool CanClone() const { return true; }

    // The names the drag-and-drop code uses for the same operations.
    bool IsCloneOf(const AS_ClonableBase* other) const { return SharesDataWith(other); }
    void ShareDataOf(AS_ClonableBase* other) { AttachSharedDataOf(other); }

protected:
    AS_ClonableBase(int32_t levelId, int32_t kind) : AS_DopeSheetLevelObj(levelId, kind) {}
};
