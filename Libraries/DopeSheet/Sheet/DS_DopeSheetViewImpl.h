#pragma once

#include "Bridge/DopeSheetViewControllerInterface.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_DopeSheetObserverInterface.h"
#include "Cells/AS_CellIterator.h"
#include "Color/CM_ColorEditorObservable.h"
#include "Drop/DS_CellRange.h"
#include "Grid/DS_PelmoGridObservable.h"
#include "Settings/TL_UISettings.h"
#include "Sheet/DS_ThumbnailWalk.h"
#include "SheetCaches/DS_CellQueue.h"
#include "SheetCaches/DS_ThumbnailCache.h"

#include <cstdint>
#include <string>
#include <vector>

class AS_DopeSheetDrawingObj;
struct _SoundCellData;
typedef struct _cairo cairo_t;
class AS_DopeSheetLevelObj;
class AS_DrawingLevelObj;
class AS_DopeSheetNotifProxy;
class AS_MediaLinkLevelObj;
class CAnimationSetObj;
class CDopeSheetObj;
class UT_Command;
struct AS_DopeSheetUpdateData;

// The engine behind one exposure-sheet window: the current scene as element
// columns by frame rows. It follows the document's change records, the
// current cell and the window's reports, and refreshes only what a record
// names. It speaks to its window only through the window requests.
class DS_DopeSheetViewImpl : public CM_ColorEditorObserverInterface,
                             public AS_DopeSheetObserverInterface,
                             public AS_CellIteratorObserverInterface,
                             public DS_PelmoGridObserverInterface {
public:
    // Column types the window draws by.
    enum ColumnType : int32_t { kOtherColumn = -1, kVectorColumn = 0, kImageColumn = 1, kSoundColumn = 2,
                                kMediaColumn = 6 };
    static constexpr int32_t kSpareRows = 100;

    DS_DopeSheetViewImpl(DopeSheetViewControllerRef window, CAnimationSetObj* document);
    virtual ~DS_DopeSheetViewImpl();
    DS_DopeSheetViewImpl(const DS_DopeSheetViewImpl&) = delete;
    DS_DopeSheetViewImpl& operator=(const DS_DopeSheetViewImpl&) = delete;

    void SetDocument(DS_PelmoGridObservable* grid, DS_PelmoGridObservable* list);
    void Attach(DS_PelmoGridObservable* grid, DS_PelmoGridObservable* list);
    void Detach(DS_PelmoGridObservable* grid, DS_PelmoGridObservable* list);
    bool IsAttached() const { return m_attached != 0; }

    void RebuildColumns(bool all, AS_DopeSheetLevelObj* element);
    void RefreshColumn(AS_DopeSheetLevelObj* element);
    void RefreshCell(const AS_CellIterator& cell, bool redraw);
    void ShowCurrentSelection();
    void FillElementList();
    void ResetElementList();
    void EnsureRows();
    void AddRows();

    void ToggleTimingAsBar();
    void ToggleLevelNameDisplay();
    void ToggleToolTips();
    bool IsTimingAsBar() const { return m_timingAsBar; }
    bool IsLevelNameDisplayed() const { return m_displayLevelName; }
    bool AreToolTipsShown() const { return m_showToolTips; }

    int32_t GetColumnType(const AS_DopeSheetLevelObj* element) const;
    UT_String GetCellToolTip(int32_t column, int32_t frame) const;
    // Of the current element; the preference default of its kind when it
    // has no colour of its own.
    TL_UISettings::Color GetElementColor() const;
    void SetElementColor(uint8_t red, uint8_t green, uint8_t blue);
    // Forgets the current element's own colour, so that it shows the
    // default of its kind, whatever the kind.
    void ResetElementColor();

    int32_t GetSceneCount() const;
    std::string GetSceneName(int32_t index) const;
    int32_t GetCurrentSceneIndex() const;
    void SelectScene(int32_t index);

    static bool IsInRect(int32_t column, int32_t row, const RECT* rect);

    // Edits: each one undoable document command, one undo step, refreshed
    // through the change records it broadcasts.
    // A text typed into a cell; a name no drawing file can carry is refused
    // with an alert and changes nothing.
    void RenameCell(const UT_String& text);
    // Refused without a word when the window shows a single column.
    void DeleteElement();
    // Asks for a new name until it is free in the scene or the user cancels.
    void RenameElement();
    // The drawing of the current cell, asked for its new name; a name
    // another drawing of the element has goes ahead only when confirmed.
    void RenameDrawing();
    void ClearDrawing();
    // Display positions; the sheet refreshes itself, as the command's
    // record skips it.
    void ReorderByPosition(int32_t from, int32_t to);
    // Node indexes of the element list.
    void ReorderByNode(int32_t from, int32_t to);
    // Reorders, then makes the moved column's first cell current.
    void MoveElement(int32_t from, int32_t to);
    void ShowElements(const std::vector<int32_t>& levelIds, bool show);
    void HideOtherElements();
    void ShowAllElements();
    void HideCurrentElement();
    // A negative exposure is asked for, starting from the current run.
    void ChangeExposure(int32_t exposure);
    void DeleteCells(bool dragSource, const DS_CellRange& range);
    void CloneElement();
    // Kinds as the document numbers them; pegs and cameras, which have no
    // column, are followed by an alert saying so.
    void AddElement(int32_t count, const UT_String& name, int32_t kind, int32_t duration);
    // At the current cell, or one frame below it when `atCurrent` is clear.
    void CreateEmptyCells(int32_t count, bool atCurrent, const DS_CellRange& range);
    void CreateNamedCells(int32_t count, bool atCurrent, const DS_CellRange& range);
    void AddEmptyFrames(int32_t count, int32_t frame, int32_t flag);
    void ClearCells();
    void Cut();
    void Copy();
    // The copied cells at the current cell; with labels, only back onto the
    // elements they came from. A refusal is explained to the user. True when
    // pasted.
    bool Paste(bool labels);
    // Image files chosen in the open panel, as new drawings from the current
    // cell on; nothing when the panel is cancelled.
    void ImportImages();
    void ImportAndVectorize(const std::vector<UT_String>& paths, int32_t threshold, int32_t options);
    // Asks for one Illustrator file and imports its paths into the current
    // cell; true when they were imported.
    bool ImportIllustrator();
    UT_String GetDefaultElementName() const;
    UT_String MakeElementName(const UT_String& base) const;
    // True when an element of the scene has the name, in any letter case.
    bool CheckElementName(const UT_String& name) const;
    // False when there is no drawing to lock, or when the drawings of a
    // range differ; `locked` is their common state (unlocked when mixed).
    bool GetLockState(bool& locked) const;
    void ToggleLock();
    void SetElementNote(const UT_String& text);
    void SetCellNote(const UT_String& text);
    UT_String GetElementNote() const;
    // "Reset Media" over exactly the selected frames, both corners included;
    // the check asks about the same frames.
    void ExtendMedia();
    bool CanExtendMedia() const;
    // Whether a drawing takes this name: its file is the element's name, "-"
    // and the drawing's, which must stay one component of a path.
    static bool IsValidDrawingName(const UT_String& elementName, const UT_String& drawingName);

    // The sound column: a sound element's frames show its wave form or,
    // with lip-sync on, its mouth shapes; the edits act on the sound element
    // at the current cell.
    void RefreshSoundColumn(int32_t column);
    void RefreshSoundCell(AS_DopeSheetLevelObj* element, int32_t column, int32_t frame);
    // False, filling nothing, where the frame has no sound element.
    bool BuildSoundCellData(AS_DopeSheetLevelObj* element, int32_t frame, _SoundCellData& data,
                            UT_String& text) const;
    // The cell's stretch of the sound's wave overview in black on the
    // context, y down from `top`; times of -1 stand for the sound's start
    // and end. Reads nothing outside the overview, whatever the data says.
    static void DrawSoundWave(cairo_t* context, const _SoundCellData* data, double width, double height,
                              double left, double top);
    // A negative index chooses the file in the open-wave panel.
    void ImportSound(int32_t recentIndex);
    void RemoveSound();
    void EditSoundLevels();
    void SetFadePoint(bool fadeIn);
    void SelectSoundElement(bool fromStart, bool toEnd);
    void PlaySound();
    void StopSound(bool all);
    void ToggleLipSync();
    void RecomputeLipSync();
    void SetMouthShape(int32_t shape);
    bool IsSoundElement() const;
    bool IsSoundCell() const;
    UT_String GetSoundName() const;
    bool IsLipSyncActive() const;
    bool HasLipSyncResult() const;
    bool IsSoundPlaying() const;
    // The recent sound file's path; only the first ten are offered.
    static bool GetRecentSound(int32_t index, UT_String& path);

    // The notifications, each reached through its own base.
    void OnDopeSheetChange(const AS_DopeSheetUpdateData& data);
    void OnCurrentCellChange(const AS_CellIteratorObserverData& data);
    void OnGridUpdate(const DS_PelmoGridUpdateData& data);
    void OnGridSelection(int32_t flag);

    void OnColorEditorUpdate(const OB_ObservableUpdateData& data) override;
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override { OnDopeSheetChange(data); }
    void OnCellIteratorUpdate(const AS_CellIteratorObserverData& data) override { OnCurrentCellChange(data); }
    void OnPelmoGridUpdate(const DS_PelmoGridUpdateData& data) override { OnGridUpdate(data); }

private:
    // Marks the project edited after a lip-sync change, which is no undo step.
    void MarkLipSyncEdited();
    CDopeSheetObj* GetScene() const;
    AS_CompositionOrder* GetOrder() const;
    AS_DopeSheetNotifProxy* GetNotifier() const;
    TL_UISettings* GetSettings() const;
    int32_t GetPosition(const AS_DopeSheetLevelObj* element) const;
    TL_UISettings::Color GetColorOf(const AS_DopeSheetLevelObj* element) const;
    // The current cell takes a record's cell and range.
    void TakeCell(const AS_CellIterator& cells);
    void RefreshColumns(const AS_DopeSheetUpdateData& data);
    void SetCurrentCell(int32_t frame, int32_t column, bool tellObservers);
    void TellCurrentCellObservers();
    void SetSelectionOfCurrentCell(bool oneCell);
    void OnSceneRecord(const AS_DopeSheetUpdateData& data);
    void OnElementsRecord(const AS_DopeSheetUpdateData& data);
    void OnCellsRecord(const AS_DopeSheetUpdateData& data);
    void OnContentRecord(const AS_DopeSheetUpdateData& data);
    void RefreshDrawingCell(const AS_CellIterator& cell, AS_DopeSheetLevelObj* element, bool redraw);
    void RefreshMediaCell(AS_MediaLinkLevelObj* media, int32_t column, int32_t frame);
    void RefreshBlankCell(int32_t column, int32_t frame, bool redraw);
    // Executes on the document's history under a name; "DS_" names are
    // localised first.
    void Execute(UT_Command& command, const char* undoName);
    // The selected frames of the current cell: first frame and count.
    void GetSelectedFrames(int32_t& frame, int32_t& count) const;
    void CreateCells(int32_t count, bool named, bool atCurrent, const DS_CellRange& range);

    bool m_showThumbnails = false;
    bool m_timingAsBar = true;
    bool m_displayLevelName = true;
    bool m_showToolTips = true;
    bool m_dragFromSheet = false;
    DopeSheetViewControllerRef m_window = nullptr;
    CAnimationSetObj* m_document = nullptr;
    AS_CellPos m_lastCurrentCell{0, 0};
    int32_t m_sourceCleared = 0;
    AS_CellIterator m_dragSource;
    int32_t m_attached = 0;
    int32_t m_dragStarting = 0;
    int32_t m_droppedHere = 0;
    DS_CellRange m_lastDrop;
    // The last selection this sheet asked the window for, in the window's
    // form, so that its echo is known for what it is.
    RECT m_requestedSelection{-1, -1, -1, -1};

    // ---------------------------------------------------------------- thumbnails
public:
    // Why the cells around the current one are walked again; a colour edit
    // also carries the colour.
    enum ThumbnailQueueMode : int32_t { kQueueShown = 0, kQueueRebuilt = 1, kQueueAsked = 2, kQueueMoved = 3,
                                        kQueueColorEdited = 4 };
    // The grid report that asks for a walk; no view sends it today.
    static constexpr int32_t kThumbnailsWanted = 3;
    // Cells looked at per idle step at most, so that a step stays short
    // however few of the walked cells wait for a picture.
    static constexpr int32_t kIdleCellBudget = 2048;

    void ToggleThumbnails();
    bool IsShowingThumbnails() const { return m_showThumbnails; }
    // Starts a new walk from the current cell over its range (the whole
    // sheet without one). The walk hands its cells over one at a time as the
    // idle steps want them; only cells the queue knows as not queued go in.
    void QueueThumbnails(int32_t mode, int64_t colorId = 0);
    void QueueThumbnail(int32_t column, int32_t frame);
    // The current cell when stale, then at most one queued cell.
    void OnIdle();
    // A picture is drawn only when the cell's entry is stale (force makes
    // it so); it goes to the whole run of cells exposing the same drawing.
    void RenderThumbnail(int32_t column, int32_t frame, bool force);
    void SetCellImage(int32_t column, int32_t frame);
    // Draws every cell the queue knows as not queued, then forgets them.
    void UpdateAllThumbnails();
    void ResetColumnImages(int32_t column);
    DS_ThumbnailCache& GetThumbnailCache() { return m_thumbnailCache; }
    const DS_CellQueue& GetRenderQueue() const { return m_renderQueue; }

private:
    AS_DrawingLevelObj* GetDrawingLevelAt(int32_t column) const;
    NSImageRef GetThumbnailImage(AS_DrawingLevelObj* level, AS_DopeSheetDrawingObj* drawing);
    // The head of the queue, taking cells from the walk while it is empty;
    // false when there is none (or the budget is spent).
    bool NextQueuedCell(DS_QueuedCell& cell, int32_t& budget);
    // Renders a queued cell, or drops it when it can give no picture; the
    // queue loses its head either way.
    bool RenderQueuedCell(const DS_QueuedCell& cell);
    void GiveRunImage(int32_t column, int32_t frame, int32_t levelId, NSImageRef image);
    // Every cell of the window whose drawing uses the colour is known as
    // not queued: the walk queues those it meets, later walks the others.
    void EnterCellsUsingColor(int64_t colorId);
    void QueueAtFrontIfStale(AS_CellPos cell);
    void ClearRenderQueue();

    // Pictures are drawn as the program installed at start-up.
    DS_ThumbnailCache m_thumbnailCache{&DS_ThumbnailCache::DrawInstalled};
    DS_CellQueue m_renderQueue;
    DS_ThumbnailWalk m_thumbnailWalk;

    // Cell drags (the grid's reports 11, 13 and 12) and the queries of the
    // window's menu validation.
public:
    // Every element of the selection lets its selected cells be taken out.
    bool CanDragSelection() const;
    // From the table that reports; opens the drag's undo group.
    void StartCellDrag(void* table);
    void DropOnSheet(const DS_PelmoGridUpdateData& data);
    // Closes the group under "Copy", "Move" or "Link", or cancels it when
    // nothing was dropped anywhere.
    void EndCellDrag();
    bool CanRemoveSelectedCells() const;
    bool CanEmptySelectedCells() const;
    int32_t GetCurrentElementKind() const;
    bool HasDrawing() const;
    bool HasNoRange() const;
    bool CanCloneElement() const;
    bool CanRenameDrawing() const;
    // Display positions of the exposure-sheet order, and all its nodes.
    int32_t GetColumnCount() const;
    int32_t GetElementCount() const;
    bool IsFirstColumn() const;
    bool IsLastColumn() const;
    // The columns of a selection (the one cell without a range): element
    // (null past the last), display position and frames.
    struct SelectedColumn {
        AS_DopeSheetLevelObj* element;
        int32_t position;
        int32_t first;
        int32_t last;
    };
    static std::vector<SelectedColumn> GetSelectedColumns(const AS_CellIterator& cells);

private:
    bool DropOnCells(const DS_PelmoGridUpdateData& data);
    void RemoveMovedSource();
    void SelectDroppedBlock();

    AS_CellPos m_dropCell{0, 0};
};
