#pragma once

#include "Drop/DS_CellRange.h"
#include "Selection/TL_Selection.h"
#include "Window/TimelineControllerRef.h"

#include <string>

class TL_DDDragObject;
class TL_Layer;

// The layers of one scene as every timeline view reads and edits them. Rows
// are positions in the shown outline order (collapsed subtrees left out).
// Modifier words are tested by bit (TL_Layer.h). The document's layer list
// implements it; edits of the document go through undoable commands.
class TL_LayerList {
public:
    TL_LayerList() = default;
    TL_LayerList(const TL_LayerList&) = delete;
    TL_LayerList& operator=(const TL_LayerList&) = delete;
    virtual ~TL_LayerList() = default;

    virtual int GetRowCount() const = 0;
    virtual TL_Layer* GetRowLayer(int row) const = 0;
    // Rows as members, the anchor as a row (-1 for none).
    virtual TL_Selection GetRowSelection() const = 0;
    virtual void SetRowSelection(const TL_Selection& selection) = 0;
    virtual void SetRowSelectionWithChildren(const TL_Selection& selection) = 0;
    virtual void MoveLayers(int row, bool reparent, bool after) = 0;
    virtual bool CanMoveLayers(int row, bool reparent, bool after) const = 0;
    // Called after every selection change.
    virtual void SelectionChanged() {}
    virtual void PreviewMoveTracks(int grab, int frame, unsigned modifiers) = 0;
    virtual void MoveTracks(int grab, int frame, unsigned modifiers) = 0;
    virtual bool CanMoveTracks() const = 0;
    virtual void PreviewStartEdge(int offset, unsigned modifiers) = 0;
    virtual void PreviewEndEdge(int offset, unsigned modifiers) = 0;
    virtual void MoveStartEdge(int offset, unsigned modifiers) = 0;
    virtual void MoveEndEdge(int offset, unsigned modifiers) = 0;
    virtual void PreviewLoopEdge(int offset, unsigned modifiers) = 0;
    virtual void MoveLoopEdge(int offset, unsigned modifiers) = 0;
    virtual bool CanMoveEndEdges() const = 0;
    virtual bool CanMoveStartEdges() const = 0;
    virtual void DetachLayers() = 0;
    virtual void DeleteLayers() = 0;
    virtual bool CanDeleteLayers() const = 0;
    virtual void CollapseRow(int row) = 0;
    virtual void ExpandRow(int row) = 0;
    virtual void RenameLayer(TimelineControllerRef controller) = 0;
    virtual void DeleteCells() = 0;
    virtual void ShowAll(bool show) = 0;
    virtual bool HasHiddenLayer() const = 0;
    virtual int GetFirstShownFrame() const = 0;
    virtual int GetLastShownFrame(bool includeMarks) const = 0;
    virtual int GetFrameCount(bool includeMarks) const = 0;
    virtual int GetSelectionStartFrame() const = 0;
    virtual int GetSelectionFrameCount() const = 0;
    // Selects the rectangle of rows and frames between the two corners.
    virtual void SelectRange(int rowA, int frameA, int rowB, int frameB);
    virtual void ApplyStartFrame(int /*row*/, int /*value*/) {}
    virtual void ApplyDuration(int /*row*/) {}
    virtual void ApplyVisibility(int row) = 0;
    // Owned by the caller.
    virtual TL_DDDragObject* CreateDragObject(bool withChildren) = 0;
    // Clears the mark of every selected row's layer.
    virtual void ClearMovePreviews();
    virtual int CanDropOnLayers(TL_DDDragObject* drag, int row, unsigned modifiers, bool reparent, bool after,
                                DS_CellRange* result) = 0;
    virtual int CanDropOnCells(TL_DDDragObject* drag, int row, unsigned modifiers, int frame,
                               DS_CellRange* result) = 0;
    virtual void DropOnLayers(TL_DDDragObject* drag, int row, unsigned modifiers, bool reparent, bool after,
                              DS_CellRange* result) = 0;
    virtual void DropOnCells(TL_DDDragObject* drag, int row, unsigned modifiers, int frame,
                             DS_CellRange* result) = 0;
    virtual void ClearFrameMarks() = 0;
    // A drag out of the timeline that ended as a move elsewhere: removes
    // what the drag took when it started, wherever the drop put it since.
    virtual void DeleteDraggedCells(const TL_DDDragObject&) { DeleteCells(); }
    virtual void DeleteDraggedLayers(const TL_DDDragObject&)
    {
        if (CanDeleteLayers())
            DeleteLayers();
    }
    virtual int GetMaxFrame() const = 0;
    virtual int GetMaxLayerCount() const = 0;
    virtual void SetSolo(bool solo) = 0;
    virtual bool IsSolo() const = 0;
    virtual void AddPeg() = 0;
    virtual int GetSceneCount() const = 0;
    virtual std::string GetSceneName(int position) const = 0;
    virtual int GetCurrentSceneIndex() const = 0;
    virtual void SetCurrentScene(int position) = 0;
    virtual void UpdateViews(bool withTitle) = 0;
    virtual void UpdateTrackViews() = 0;

    // What the row drawing asks the list that owns a layer. Whether sound
    // rows show their waveforms.
    virtual bool AreWaveformsShown() const { return false; }
    // The frames of a layer and its descendants: the smallest start and the
    // frame count up to the largest last frame of the non-empty ones; a
    // count of 0 when all are empty. This base reads the shown rows, so a
    // collapsed subtree counts as empty here; the document's list reads its
    // whole layer order.
    virtual void GetSubtreeFrames(const TL_Layer* layer, int* first, int* count) const;

    // The first row that shows the layer: the row count, or -1 for Find,
    // when none does.
    int GetLayerRow(const TL_Layer* layer) const;
    int FindLayerRow(const TL_Layer* layer) const;
};
