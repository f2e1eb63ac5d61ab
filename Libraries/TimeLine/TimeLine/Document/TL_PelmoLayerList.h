#pragma once

#include "Model/TL_Color.h"
#include "Model/TL_LayerList.h"
#include "Selection/SP_SelectionManager.h"
#include "Selection/TL_Selection.h"
#include "Window/TimelineControllerRef.h"

#include "Cells/AS_DopeSheetCellIterator.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class AS_CellIterator;
class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class CAnimationSetObj;
class SPO_SettingsMgr;
class TL_ElementLayer;
class UT_Command;
class UT_ComplexCommand;

// The timeline's layers of the open document's current scene: one layer per
// node of the scene-planning order, kept in step with the document and with
// the scene-planning selection in both directions. Layer indices are node
// indices; rows are the nodes whose ancestors are all expanded.
class TL_PelmoLayerList : public TL_LayerList, public SP_SelectionMgrObserverInterface {
public:
    explicit TL_PelmoLayerList(TimelineControllerRef controller);
    ~TL_PelmoLayerList() override;

    // Binds the list (a null manager unbinds it) and rebuilds.
    void SetDocument(CAnimationSetObj* document, SP_SelectionMgrObservable* manager, SPO_SettingsMgr* settings);
    void Clear();
    // Brings the layers in step with the order: layers of vanished levels
    // are deleted, the others are reused by level id and keep their marks,
    // and the selection follows its levels.
    void Rebuild();
    void SelectionUpdate(const SP_SelectionMgrObserverData& data) override;

    int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
    TL_Layer* GetRowLayer(int row) const override { return m_layers[static_cast<size_t>(m_rows[static_cast<size_t>(row)])]; }
    TL_Selection GetRowSelection() const override;
    void SetRowSelection(const TL_Selection& selection) override;
    void SetRowSelectionWithChildren(const TL_Selection& selection) override;
    void SelectionChanged() override;
    void CollapseRow(int row) override { SetRowCollapsed(row, true); }
    void ExpandRow(int row) override { SetRowCollapsed(row, false); }
    bool HasHiddenLayer() const override;
    int GetFirstShownFrame() const override;
    int GetLastShownFrame(bool includeMarks) const override;
    int GetFrameCount(bool includeMarks) const override;
    int GetSelectionStartFrame() const override;
    int GetSelectionFrameCount() const override;
    void ClearFrameMarks() override;
    int GetMaxFrame() const override { return 16000; }
    int GetMaxLayerCount() const override { return 10000; }
    bool IsSolo() const override { return m_solo != 0; }
    int GetSceneCount() const override;
    std::string GetSceneName(int position) const override;
    int GetCurrentSceneIndex() const override;
    void SetCurrentScene(int position) override;
    void UpdateViews(bool withTitle) override;
    void UpdateTrackViews() override;
    bool AreWaveformsShown() const override { return m_waveform != 0; }
    void GetSubtreeFrames(const TL_Layer* layer, int* first, int* count) const override;

    // Track edits (TL_PelmoLayerListTrackEdits.cpp). Each gesture is one undo
    // step, however many layers it changes; with nothing selected it does
    // nothing.
    void PreviewMoveTracks(int grab, int frame, unsigned modifiers) override;
    void MoveTracks(int grab, int frame, unsigned modifiers) override;
    bool CanMoveTracks() const override;
    void PreviewStartEdge(int offset, unsigned modifiers) override;
    void PreviewEndEdge(int offset, unsigned modifiers) override;
    void MoveStartEdge(int offset, unsigned modifiers) override;
    void MoveEndEdge(int offset, unsigned modifiers) override;
    void PreviewLoopEdge(int offset, unsigned modifiers) override;
    void MoveLoopEdge(int offset, unsigned modifiers) override;
    bool CanMoveEndEdges() const override;
    bool CanMoveStartEdges() const override;
    void ShowAll(bool show) override;
    void ApplyStartFrame(int row, int value) override;
    void ApplyDuration(int row) override;
    void ApplyVisibility(int row) override;
    void SetSolo(bool solo) override;
    // Into the complex command when one is given, else executed at once.
    void ApplyStartFrameOfLayer(int layer, UT_ComplexCommand* group);
    void ApplyDurationOfLayer(int layer, UT_ComplexCommand* group = nullptr);
    void ApplyStartAndDurationOfLayer(int layer, UT_ComplexCommand* group = nullptr);
    void ApplyVisibilityOfLayer(int layer, UT_ComplexCommand* group);
    void AskStartFrame(TimelineControllerRef controller);
    void AskDuration(TimelineControllerRef controller);
    void AskLoopCount(TimelineControllerRef controller);
    void ShowAllOthers(bool show);
    void ShowAllLayers();
    void HideAllOthers();
    void ToggleSelectedVisibility();
    void ToggleSolo();

    // Layer and element commands (TL_PelmoLayerListCommands.cpp, the cell
    // edits in TL_PelmoLayerListCells.cpp).
    void MoveLayers(int row, bool reparent, bool after) override;
    bool CanMoveLayers(int row, bool reparent, bool after) const override;
    void DetachLayers() override;
    void DeleteLayers() override;
    bool CanDeleteLayers() const override;
    void RenameLayer(TimelineControllerRef controller) override;
    void DeleteCells() override;
    void AddPeg() override;
    void MoveNodes(int source, int target, bool reparent, bool after);
    void MoveSelectedLayers(int target, bool reparent, bool after);
    bool CanMoveSelectedLayers(int target, bool reparent, bool after) const;
    bool CanMoveLayer(int source, int target, bool reparent, bool after) const;
    void MoveToTop();
    void MoveUp();
    void MoveDown();
    void MoveToBottom();
    void MoveIntoNextSibling();
    void DetachSelectedLayers() { DetachLayers(); }
    void DeleteSelectedLayers() { DeleteLayers(); }
    // Kinds: 0 vector drawing, 1 image, 2 sound, 3 peg, 4 camera, 5 media.
    void AddElements(int count, const std::string& baseName, int kind, int frames);
    void AddVectorElement();
    void AddImageElement();
    void AddSoundElement();
    void AddCameraElement();
    void AddMediaElement();
    // The project's name made unique in the current scene.
    std::string MakeUniqueName() const;
    void CloneElement();
    void DuplicateElement();
    void SetElementNote(const std::string& note);
    void InsertEmptyCell();
    void DeleteCell();
    void IncreaseExposure();
    void DecreaseExposure();
    void SetExposure();
    bool HasDrawingAtCurrentFrame() const;
    bool HasCellAtCurrentFrame() const;
    bool CanDecreaseExposure() const;
    bool CanInsertEmptyCell() const;
    bool CanAddDrawing() const;
    void CutCells();
    void CopyCells();
    void EditSound();
    void SetTrackColor(const TL_Color& color);
    TL_Color GetTrackColor() const;
    void SetTrackBackColor(const TL_Color& color);
    TL_Color GetTrackBackColor() const;
    void ResetColors();
    void ToggleWaveform();
    void RefreshWaveformFlag();
    void ToggleRowCollapsed();
    void Undo();
    // The scene-planning settings' current frame, 0 without settings.
    int GetCurrentFrame() const;

    // Drags and drops (TL_PelmoLayerListDrag.cpp). The modifier word's
    // bits: 20 Option, 19 Control, 17 Shift.
    TL_DDDragObject* CreateDragObject(bool withChildren) override;
    int CanDropOnLayers(TL_DDDragObject* drag, int row, unsigned modifiers, bool reparent, bool after,
                        DS_CellRange* result) override;
    int CanDropOnCells(TL_DDDragObject* drag, int row, unsigned modifiers, int frame, DS_CellRange* result) override;
    void DropOnLayers(TL_DDDragObject* drag, int row, unsigned modifiers, bool reparent, bool after,
                      DS_CellRange* result) override;
    void DropOnCells(TL_DDDragObject* drag, int row, unsigned modifiers, int frame, DS_CellRange* result) override;
    void DeleteDraggedCells(const TL_DDDragObject& drag) override;
    void DeleteDraggedLayers(const TL_DDDragObject& drag) override;

    void SetLayerSelection(const TL_Selection& selection);
    bool IsRowCollapsed(int row) const;
    // Adds every descendant of the selected layers.
    void AddChildren(TL_Selection& selection) const;
    void SelectChildren();
    void SelectAll();
    void SelectNone();
    // Extends the selection from its first row to the row.
    void SelectRowRange(int row);

    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    TL_Layer* GetLayer(int index) const { return m_layers[static_cast<size_t>(index)]; }
    TL_Selection GetSelection() const { return m_selection; }
    CAnimationSetObj* GetDocument() const { return m_document; }
    int FindLayerOfLevelId(int levelId) const;
    int FindNextSibling(int layer) const;
    int FindPreviousSibling(int layer) const;
    int GetChildrenFirstFrame(int row) const;
    int GetChildrenLastFrame(int row) const;
    int GetWaveformFlag() const { return m_waveform; }
    // The note of the level under scene planning's current cell.
    std::string GetCurrentLevelName() const;
    bool IsSelectionPartlyHidden() const;
    bool CanClone() const;
    bool IsPegOrCameraSelected() const;
    // Fills the cell iterator with the rectangle of the selection, its
    // current cell on the anchor.
    void SelectionToCellIterator(const TL_Selection& selection, AS_CellIterator& iterator) const;

private:
    struct LevelValues;

    // What the edits share: the current scene's id (-1 without one), a
    // copy of scene planning's iterator, and the history.
    int CurrentSceneId() const;
    AS_DopeSheetCellIterator CellIteratorCopy() const;
    // Executes under the title (a "DS_" key is localized first) and brings
    // the layers in step with the document.
    void Execute(UT_Command& command, const char* title);
    void ExecuteOrAdd(std::unique_ptr<UT_Command> command, UT_ComplexCommand* group, const char* title);
    // The bounded frame of a track move and the bounded offsets of the
    // edge drags.
    int BoundMoveFrame(int grab, int frame) const;
    int BoundStartEdgeOffset(int offset) const;
    int BoundEndEdgeOffset(int offset) const;
    std::unique_ptr<UT_Command> MakeDurationCommand(int layer, bool withStart) const;
    void RecordOrderSnapshot(const char* title);
    void MoveSelectedAfterReparent(std::vector<int> levelIds);
    int FirstSelectedLayer() const;
    std::string UniqueLevelName(const std::string& base) const;
    int SingleSelectedLayer() const;
    // Broadcasts a record to every observer of scene planning but this list.
    void NotifyOthers(int code);

    void DeleteAllLayers();
    void FillSelectionGaps();
    void SetRowCollapsed(int row, bool collapsed);
    AS_CompositionOrder* GetOrder() const;
    LevelValues ReadLevel(const AS_CompositionOrder& order, int node) const;
    TL_Layer* CreateLayer(AS_DopeSheetLevelObj* level, const LevelValues& values);
    void UpdateLayer(TL_Layer& layer, AS_DopeSheetLevelObj* level, const LevelValues& values, bool keepSymbols) const;
    static void PlaceFrameSymbols(TL_ElementLayer& layer, AS_DopeSheetLevelObj* level);
    // Whether the element's cells under its track are those its symbols were
    // placed from; remembers the cells when they are not.
    bool SymbolsStillHold(const TL_Layer& layer, AS_DopeSheetLevelObj* level, const LevelValues& values);
    void ForgetLayer(TL_Layer* layer);
    int SelectionKindOfAnchor() const;
    // Descendants of a layer: the layers after it while deeper.
    int SubtreeEnd(int layer) const;

    SP_SelectionMgrObservable* m_manager = nullptr;
    CAnimationSetObj* m_document = nullptr;
    std::vector<int> m_levelIds;
    std::vector<TL_Layer*> m_layers;
    std::vector<int> m_rows;
    TL_Selection m_selection;
    int m_waveform = 0;
    int m_solo = 0;
    TimelineControllerRef m_controller;
    SPO_SettingsMgr* m_settings = nullptr;
    // What each element layer's symbols were placed from: the drawing keys
    // of the frames under its track and the size of the drawing table. A
    // rebuild runs on every change record, and most leave most elements
    // as they were.
    struct SymbolSource {
        std::vector<int32_t> keys;
        size_t drawingCount = 0;
    };
    std::unordered_map<const TL_Layer*, SymbolSource> m_symbolSources;
    // Set while the list tells the selection's observers, so that it does
    // not take its own record for news from scene planning.
    bool m_notifying = false;
};
