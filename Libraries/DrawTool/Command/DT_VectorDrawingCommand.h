#pragma once

#include "Base/DC_Command.h"

#include <cstdint>
#include <list>
#include <memory>

class CMemFile;
class DT_DrawingToolManager;
class GR_Layer;
class GR_VectorDrawingObj;

// The undo step of one named drawing edit: per touched layer where it lives
// (level key, drawing key, layer index), what happened to it and its archived
// content from before the edit, plus the tool manager's state. Executing it
// restores those layers and returns the step that redoes the edit.
class DT_VectorDrawingCommand : public DC_Command {
public:
    enum Kind : int32_t { kAdded = 1, kRemoved = 2, kChanged = 3 };

    struct Change {
        int32_t levelKey = -1;
        int32_t drawingKey = -1;
        int32_t layerIndex = 0;
        int32_t kind = kChanged;
        std::unique_ptr<CMemFile> layerSnapshot;
    };
    struct Locator {
        int32_t levelKey = -1;
        int32_t drawingKey = -1;
        int32_t layerIndex = 0;
    };

    DT_VectorDrawingCommand(std::unique_ptr<CMemFile> toolSnapshot, CAnimationSetObj* animationSet, int32_t sceneId);
    ~DT_VectorDrawingCommand() override;

    void AddChange(GR_VectorDrawingObj* drawing, GR_Layer* layer, int32_t kind);
    std::unique_ptr<UT_Command> Execute() override;
    uint32_t GetMemoryCost() const override;

    const std::list<Change>& GetChanges() const { return m_changes; }
    // How many records the last Execute skipped because their level or
    // drawing was gone.
    int32_t GetSkippedCount() const { return m_skipped; }

    // Where a drawing is shown in the command's scene: (level key, drawing
    // key), or (-1, -1). Only drawings already loaded are compared, so that
    // recording an edit loads no drawing.
    Locator LocateDrawing(GR_VectorDrawingObj* drawing) const;
    Locator LocateLayer(GR_VectorDrawingObj* drawing, GR_Layer* layer) const;

    static std::unique_ptr<CMemFile> SaveLayerSnapshot(GR_Layer& layer);
    static GR_Layer* LoadLayerSnapshot(CMemFile& snapshot);
    static std::unique_ptr<CMemFile> TakeToolSnapshot(DT_DrawingToolManager* manager);
    static void RestoreToolSnapshot(DT_DrawingToolManager* manager, CMemFile& snapshot);

private:
    std::list<Change>::iterator FindChange(Locator locator);
    void RemoveChange(std::list<Change>::iterator record);
    GR_VectorDrawingObj* ResolveDrawing(const Change& record, bool makeCurrent) const;

    std::list<Change> m_changes; // oldest first
    std::unique_ptr<CMemFile> m_toolSnapshot;
    int32_t m_skipped = 0;
};
