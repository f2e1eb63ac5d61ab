/*
 * Gives drawing tests a TL_LayerList whose rows are the layers added to it, one per row, with the
 * selection stored as set and each write counted. Edits and drops are accepted and ignored, and
 * each Can... query answers false. The shown range, frame count and waveform answer come from
 * public fields a test sets before drawing. The list owns its layers, so pointers returned by
 * AddLayer stay valid for the list's lifetime.
 */
#pragma once

#include "Model/TL_Layer.h"
#include "Model/TL_LayerList.h"

#include <memory>
#include <vector>

// A layer list of plain rows: every row shown, the selection kept as given.
// The edits of the document do nothing.
class FakeLayerList : public TL_LayerList {
public:
    // Builds a layer of the given type from the arguments and appends it as the next row; growing
    // the vector moves the unique_ptrs, not the layers, so the returned pointer stays valid.
    template <class Layer, class... Args> Layer* AddLayer(Args&&... args)
    {
        auto layer = std::make_unique<Layer>(std::forward<Args>(args)...);
        Layer* raw = layer.get();
        m_layers.push_back(std::move(layer));
        return raw;
    }

    // Returned by AreWaveformsShown, GetFirstShownFrame, GetLastShownFrame and GetFrameCount; all
    // start at false or zero.
    bool waveforms = false;
    int firstShown = 0;
    int lastShown = 0;
    int frameCount = 0;
    // Counts SetRowSelection calls, including those made through SetRowSelectionWithChildren.
    int selectionChanges = 0;

    int GetRowCount() const override { return static_cast<int>(m_layers.size()); }
    // row must lie below GetRowCount; the index is not checked.
    TL_Layer* GetRowLayer(int row) const override { return m_layers[static_cast<size_t>(row)].get(); }
    TL_Selection GetRowSelection() const override { return m_selection; }
    void SetRowSelection(const TL_Selection& selection) override
    {
        m_selection = selection;
        ++selectionChanges;
    }
    // Children are not added; the call is the same as SetRowSelection and counts once.
    void SetRowSelectionWithChildren(const TL_Selection& selection) override { SetRowSelection(selection); }
    void MoveLayers(int, bool, bool) override {}
    bool CanMoveLayers(int, bool, bool) const override { return false; }
    void PreviewMoveTracks(int, int, unsigned) override {}
    void MoveTracks(int, int, unsigned) override {}
    bool CanMoveTracks() const override { return false; }
    void PreviewStartEdge(int, unsigned) override {}
    void PreviewEndEdge(int, unsigned) override {}
    void MoveStartEdge(int, unsigned) override {}
    void MoveEndEdge(int, unsigned) override {}
    void PreviewLoopEdge(int, unsigned) override {}
    void MoveLoopEdge(int, unsigned) override {}
    bool CanMoveEndEdges() const override { return false; }
    bool CanMoveStartEdges() const override { return false; }
    void DetachLayers() override {}
    void DeleteLayers() override {}
    bool CanDeleteLayers() const override { return false; }
    void CollapseRow(int) override {}
    void ExpandRow(int) override {}
    void RenameLayer(TimelineControllerRef) override {}
    void DeleteCells() override {}
    void ShowAll(bool) override {}
    bool HasHiddenLayer() const override { return false; }
    int GetFirstShownFrame() const override { return firstShown; }
    int GetLastShownFrame(bool) const override { return lastShown; }
    int GetFrameCount(bool) const override { return frameCount; }
    int GetSelectionStartFrame() const override { return 0; }
    int GetSelectionFrameCount() const override { return 0; }
    void ApplyVisibility(int) override {}
    TL_DDDragObject* CreateDragObject(bool) override { return nullptr; }
    int CanDropOnLayers(TL_DDDragObject*, int, unsigned, bool, bool, DS_CellRange*) override { return 0; }
    int CanDropOnCells(TL_DDDragObject*, int, unsigned, int, DS_CellRange*) override { return 0; }
    void DropOnLayers(TL_DDDragObject*, int, unsigned, bool, bool, DS_CellRange*) override {}
    void DropOnCells(TL_DDDragObject*, int, unsigned, int, DS_CellRange*) override {}
    void ClearFrameMarks() override {}
    int GetMaxFrame() const override { return 16000; }
    int GetMaxLayerCount() const override { return 10000; }
    void SetSolo(bool) override {}
    bool IsSolo() const override { return false; }
    void AddPeg() override {}
    int GetSceneCount() const override { return 1; }
    std::string GetSceneName(int) const override { return "Scene"; }
    int GetCurrentSceneIndex() const override { return 0; }
    void SetCurrentScene(int) override {}
    void UpdateViews(bool) override {}
    void UpdateTrackViews() override {}
    bool AreWaveformsShown() const override { return waveforms; }

private:
    std::vector<std::unique_ptr<TL_Layer>> m_layers;
    TL_Selection m_selection;
};
