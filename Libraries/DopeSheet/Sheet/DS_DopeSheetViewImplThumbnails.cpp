/*
 * Shows drawing thumbnails in the sheet's cells and keeps them fresh a little at a time. Pictures
 * come from a thumbnail cache keyed by scene, level and drawing. A render queue records which
 * cells are queued, drawn or flagged, and a DS_ThumbnailWalk hands out cells nearest the current
 * cell, one at a time. QueueThumbnails resets the queue and starts a walk over the selection, or
 * over the whole sheet when there is none. Each OnIdle checks the current cell, then takes cells
 * from the queue (refilled from the walk within a budget) until one picture is redrawn.
 * ToggleThumbnails and UpdateAllThumbnails bracket this by clearing or draining the queue.
 */
#include "Sheet/DS_DopeSheetViewImpl.h"

#include "Archive/DB_Exception.h"
#include "Bridge/DopeSheetViewControllerBridge.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Images/NSObjectHolder.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "MMX_SoundEngine.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

namespace {

// A null level and a negative cell key (an empty cell) both give null, so callers only need to
// test the result.
AS_DopeSheetDrawingObj* DS_SheetThumbnailDrawingOf(const AS_DrawingLevelObj* level, int32_t frame)
{
    return level && level->GetCellKey(frame) >= 0 ? level->GetDrawingAt(frame) : nullptr;
}

// A drawing whose content cannot be read shows nothing that a colour could
// change.
bool DS_SheetThumbnailUsesColor(AS_DopeSheetDrawingObj* drawing, int64_t colorId)
{
    GR_DrawingObj* content = nullptr;
    // Reading the content may throw; both exception kinds count as not using the colour, so an
    // unreadable drawing is never flagged for a colour edit.
    try {
        content = drawing ? drawing->GetDrawing() : nullptr;
    } catch (const DB_Exception&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
    // Only vector content is asked; bitmap content or no content gives false.
    const auto* vector = dynamic_cast<const GR_VectorDrawingObj*>(content);
    return vector && vector->UsesColor(uint64_t(colorId));
}

} // namespace

// Only vector and bitmap elements count; sounds, other kinds, a negative column and a missing
// order all give null. The kind test decides before the cast is tried.
AS_DrawingLevelObj* DS_DopeSheetViewImpl::GetDrawingLevelAt(int32_t column) const
{
    AS_CompositionOrder* order = GetOrder();
    AS_DopeSheetLevelObj* element = order && column >= 0 ? order->GetLevelAt(column) : nullptr;
    if (!element || (element->GetKind() != kAS_VectorKind && element->GetKind() != kAS_BitmapKind))
        return nullptr;
    return dynamic_cast<AS_DrawingLevelObj*>(element);
}

// Null when there is no scene, level or drawing, or when the cache gives no holder; the document's
// palette list goes to the cache with the ids.
NSImageRef DS_DopeSheetViewImpl::GetThumbnailImage(AS_DrawingLevelObj* level, AS_DopeSheetDrawingObj* drawing)
{
    CDopeSheetObj* scene = GetScene();
    if (!scene || !level || !drawing)
        return nullptr;
    NSObjectHolder* holder = m_thumbnailCache.GetThumbnail(scene->GetSceneId(), level->GetLevelId(), drawing,
                                                           m_document->GetPaletteList());
    return holder ? holder->GetImage() : nullptr;
}

// ---------------------------------------------------------------- showing

void DS_DopeSheetViewImpl::ToggleThumbnails()
{
    m_showThumbnails = !m_showThumbnails;
    if (m_showThumbnails) {
        MMX_SoundEngine::GetInstance().RefreshAll();
    } else {
        m_thumbnailCache.Clear();
        // The queue's cells stand for pictures that are gone.
        ClearRenderQueue();
    }
    AS_CompositionOrder* order = GetOrder();
    const int32_t columns = order ? order->GetCount() : 0;
    // Every column gets new content: sound columns through RefreshSoundColumn, all others through
    // ResetColumnImages, which with thumbnails now off blanks every row.
    for (int32_t column = 0; column < columns; ++column) {
        AS_DopeSheetLevelObj* element = order->GetLevelAt(column);
        if (element && element->GetKind() == kAS_SoundKind)
            RefreshSoundColumn(column);
        else
            ResetColumnImages(column);
    }
    // Columns are rebuilt before queueing; QueueThumbnails returns at once when thumbnails were
    // just turned off.
    RebuildColumns(true, nullptr);
    QueueThumbnails(kQueueShown);
}

void DS_DopeSheetViewImpl::ResetColumnImages(int32_t column)
{
    AS_CompositionOrder* order = GetOrder();
    AS_DopeSheetLevelObj* element = order && column >= 0 ? order->GetLevelAt(column) : nullptr;
    CDopeSheetObj* scene = GetScene();
    if (!element || !scene)
        return;
    // The level's cached pictures are dropped before any picture is asked for below.
    m_thumbnailCache.RemoveLevel(scene->GetSceneId(), element->GetLevelId());
    // With thumbnails off the level stays null, so each row gets a null image and the column is
    // blanked.
    AS_DrawingLevelObj* level = m_showThumbnails ? GetDrawingLevelAt(column) : nullptr;
    const int32_t rows = DopeSheetViewControllerRef_numberOfRows(m_window);
    // One request per row: the picture where a drawing is, none elsewhere.
    for (int32_t frame = 0; frame < rows; ++frame) {
        AS_DopeSheetDrawingObj* drawing = DS_SheetThumbnailDrawingOf(level, frame);
        DopeSheetViewControllerRef_setTextAndImage(m_window, nullptr, drawing ? GetThumbnailImage(level, drawing) : nullptr,
                                                   column, frame);
    }
}

// One row of ResetColumnImages, without dropping any cached picture.
void DS_DopeSheetViewImpl::SetCellImage(int32_t column, int32_t frame)
{
    AS_DrawingLevelObj* level = m_showThumbnails ? GetDrawingLevelAt(column) : nullptr;
    AS_DopeSheetDrawingObj* drawing = DS_SheetThumbnailDrawingOf(level, frame);
    DopeSheetViewControllerRef_setTextAndImage(m_window, nullptr, drawing ? GetThumbnailImage(level, drawing) : nullptr,
                                               column, frame);
}

// ---------------------------------------------------------------- the queue

void DS_DopeSheetViewImpl::ClearRenderQueue()
{
    m_renderQueue.Clear();
    // A default walk is done, so Next returns false until QueueThumbnails starts a new one.
    m_thumbnailWalk = DS_ThumbnailWalk();
}

void DS_DopeSheetViewImpl::QueueThumbnails(int32_t mode, int64_t colorId)
{
    if (!m_showThumbnails || !m_window)
        return;
    // Only the queued cells go here; the walk is replaced further down.
    m_renderQueue.ClearQueue();
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    const int32_t columns = DopeSheetViewControllerRef_numberOfColumns(m_window);
    const int32_t rows = DopeSheetViewControllerRef_numberOfRows(m_window);
    // Corners are inclusive, so a sheet with no columns or rows gives an empty area and a walk
    // that yields nothing.
    DS_ThumbnailWalk::Area area{0, 0, columns - 1, rows - 1};
    // A selection narrows the area. Its corners may run backwards, so min and max order them
    // before they are clamped to the sheet. E.g. a range from (level 5, frame 30) to (level 2,
    // frame 10) in a sheet of 4 columns and 20 rows gives columns 2..3 and rows 10..19.
    if (!current.IsDefaultRange()) {
        const AS_CellPos start = current.GetRangeStart();
        const AS_CellPos end = current.GetRangeEnd();
        area.firstColumn = std::max(std::min(start.level, end.level), 0);
        area.firstRow = std::max(std::min(start.frame, end.frame), 0);
        area.lastColumn = std::min(std::max(start.level, end.level), columns - 1);
        area.lastRow = std::min(std::max(start.frame, end.frame), rows - 1);
    }
    // Must come before the walk starts: it marks each cell whose drawing uses the colour as known
    // and not queued, which is what lets the walk's cells enter the queue later.
    if (mode == kQueueColorEdited)
        EnterCellsUsingColor(colorId);
    // Nothing else is walked now: the cells come as the idle steps want
    // them, so that moving the current cell costs the same in any sheet.
    m_thumbnailWalk = DS_ThumbnailWalk(area, current.GetLevelPosition(), current.GetFrame());
    int32_t column = 0;
    int32_t row = 0;
    // Only the first cell is queued now: the current cell, or the area's first corner when the
    // current cell lies outside it.
    if (m_thumbnailWalk.Next(column, row))
        QueueThumbnail(column, row);
}

// Only a cell the queue knows as not queued goes in: a cell is known once it
// was queued or drawn, or once a colour it uses was edited.
void DS_DopeSheetViewImpl::QueueThumbnail(int32_t column, int32_t frame)
{
    // Columns with no drawing level and empty cells are never queued.
    AS_DrawingLevelObj* level = GetDrawingLevelAt(column);
    if (!level || level->GetCellKey(frame) < 0)
        return;
    m_renderQueue.Queue(level->GetLevelId(), frame, 1, 0);
}

void DS_DopeSheetViewImpl::EnterCellsUsingColor(int64_t colorId)
{
    const int32_t rows = DopeSheetViewControllerRef_numberOfRows(m_window);
    const int32_t columns = DopeSheetViewControllerRef_numberOfColumns(m_window);
    for (int32_t column = 0; column < columns; ++column) {
        AS_DrawingLevelObj* level = GetDrawingLevelAt(column);
        if (!level)
            continue;
        // Runs share their drawing: each drawing is asked once.
        std::map<int32_t, bool> uses;
        // Stops at the shorter of the sheet's rows and the level's cells.
        const int32_t last = std::min(rows, level->GetCellCount());
        for (int32_t frame = 0; frame < last; ++frame) {
            const int32_t key = level->GetCellKey(frame);
            if (key < 0)
                continue;
            // E.g. keys 7, 7, 7, 9 ask DS_SheetThumbnailUsesColor twice: for 7 at the first frame
            // and for 9 at the fourth.
            auto known = uses.find(key);
            if (known == uses.end())
                known = uses.emplace(key, DS_SheetThumbnailUsesColor(level->GetDrawingByKey(key), colorId)).first;
            // Every frame of a run whose drawing uses the colour is flagged, not only the first.
            if (known->second)
                m_renderQueue.SetFlag(level->GetLevelId(), frame, 0);
        }
    }
}

void DS_DopeSheetViewImpl::QueueAtFrontIfStale(AS_CellPos cell)
{
    AS_DrawingLevelObj* level = GetDrawingLevelAt(cell.level);
    AS_DopeSheetDrawingObj* drawing = DS_SheetThumbnailDrawingOf(level, cell.frame);
    CDopeSheetObj* scene = GetScene();
    // Nothing happens for an empty cell or for a picture the cache already holds as up to date.
    if (!drawing || !scene || m_thumbnailCache.IsUpToDate(scene->GetSceneId(), level->GetLevelId(), drawing))
        return;
    const int32_t levelId = level->GetLevelId();
    // At the front even when queued already, and still only once.
    m_renderQueue.Unqueue(DS_QueuedCell{cell.frame, levelId});
    // A cell with no flag yet is marked known first, because the queue takes only cells it knows.
    if (m_renderQueue.GetFlag(levelId, cell.frame) < 0)
        m_renderQueue.SetFlag(levelId, cell.frame, 0);
    m_renderQueue.Queue(levelId, cell.frame, 0, 1);
}

// Gives the queue's head. An empty queue is refilled from the walk one cell at a time, and each
// walk step takes one unit from the budget it shares with OnIdle.
bool DS_DopeSheetViewImpl::NextQueuedCell(DS_QueuedCell& cell, int32_t& budget)
{
    while (!m_renderQueue.Front(cell)) {
        // The walk queues only cells known as not queued: without any, the
        // rest of it would find nothing.
        if (m_renderQueue.GetUnflaggedCount() == 0 || budget <= 0)
            return false;
        int32_t column = 0;
        int32_t row = 0;
        // The walk has handed out every cell of its area.
        if (!m_thumbnailWalk.Next(column, row))
            return false;
        --budget;
        // QueueThumbnail may add nothing (an empty cell or a column without drawings), so the loop
        // tries the next walk cell.
        QueueThumbnail(column, row);
    }
    return true;
}

// True only when a picture was redrawn; a false result still moves the queue on.
bool DS_DopeSheetViewImpl::RenderQueuedCell(const DS_QueuedCell& cell)
{
    AS_CompositionOrder* order = GetOrder();
    // Maps the queued level id back to its current column, since columns can move while cells wait
    // in the queue.
    const int32_t column = order ? DS_CellQueue::FindPosition(cell, *order) : -1;
    if (column < 0) {
        // The element left the scene (or the sheet): none of its cells can
        // be drawn.
        m_renderQueue.UnqueueLevel(cell.levelId);
        return false;
    }
    AS_DrawingLevelObj* level = GetDrawingLevelAt(column);
    AS_DopeSheetDrawingObj* drawing = DS_SheetThumbnailDrawingOf(level, cell.frame);
    CDopeSheetObj* scene = GetScene();
    // Only a cell with a cache entry is redrawn; rendering with force invalidates that entry, so
    // the picture is made again.
    const bool hasEntry =
        drawing && scene && m_thumbnailCache.Find(scene->GetSceneId(), level->GetLevelId(), drawing->GetKey());
    bool rendered = false;
    if (hasEntry) {
        RenderThumbnail(column, cell.frame, true);
        rendered = true;
    }
    // A cell with nothing to draw (no drawing now, or no picture to make
    // again) leaves the queue as not queued: a later walk queues it once it
    // has one. Whatever happened, the queue has moved on.
    DS_QueuedCell head;
    // Removed only while it is still the head, because handing the image to the run calls Done on
    // each cell and may already have changed the queue.
    if (m_renderQueue.Front(head) && head == cell)
        m_renderQueue.Unqueue(cell);
    return rendered;
}

// ---------------------------------------------------------------- rendering

void DS_DopeSheetViewImpl::OnIdle()
{
    if (!m_showThumbnails || !m_window)
        return;
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    // Checked on every idle step without force, so the current cell is redrawn only when its cache
    // entry is stale.
    RenderThumbnail(current.GetLevelPosition(), current.GetFrame(), false);
    // The post-decrement here and the decrement in NextQueuedCell draw on one count, so with a
    // budget of N, queue turns and walk steps together stay at most about N.
    int32_t budget = kIdleCellBudget;
    DS_QueuedCell cell;
    while (budget-- > 0 && NextQueuedCell(cell, budget)) {
        // One redrawn picture ends the step, so an idle step draws at most one queued picture
        // besides the current cell.
        if (RenderQueuedCell(cell))
            return;
    }
}

void DS_DopeSheetViewImpl::RenderThumbnail(int32_t column, int32_t frame, bool force)
{
    AS_DrawingLevelObj* level = GetDrawingLevelAt(column);
    AS_DopeSheetDrawingObj* drawing = DS_SheetThumbnailDrawingOf(level, frame);
    CDopeSheetObj* scene = GetScene();
    if (!drawing || !scene)
        return;
    const int32_t sceneId = scene->GetSceneId();
    const int32_t levelId = level->GetLevelId();
    // Force invalidates the entry, so the up-to-date test below fails and the picture is made
    // again.
    if (force)
        m_thumbnailCache.Invalidate(sceneId, levelId, drawing);
    // A missing entry is not stale: the cell gets its picture when it is
    // refreshed.
    if (!m_thumbnailCache.Find(sceneId, levelId, drawing->GetKey()) ||
        m_thumbnailCache.IsUpToDate(sceneId, levelId, drawing))
        return;
    // Drawn once, given to the whole run.
    const NSImageRef image = GetThumbnailImage(level, drawing);
    // The run is found by comparing cell keys. E.g. key 3 at frames 4 to 6 with frame 5 gives the
    // image to 5, then 4 (stopping at 3 or at frame 0), then 6.
    const int32_t key = level->GetCellKey(frame);
    GiveRunImage(column, frame, levelId, image);
    for (int32_t above = frame - 1; above >= 0 && level->GetCellKey(above) == key; --above)
        GiveRunImage(column, above, levelId, image);
    for (int32_t below = frame + 1; level->GetCellKey(below) == key; ++below)
        GiveRunImage(column, below, levelId, image);
}

void DS_DopeSheetViewImpl::GiveRunImage(int32_t column, int32_t frame, int32_t levelId, NSImageRef image)
{
    // With thumbnails off the image is replaced by null, so a late render never shows a picture.
    DopeSheetViewControllerRef_setTextAndImage(m_window, nullptr, m_showThumbnails ? image : nullptr, column, frame);
    // Marks the cell drawn in the queue before the window redraws it.
    m_renderQueue.Done(levelId, frame);
    DopeSheetViewControllerRef_redrawCell(m_window, column, frame);
}

void DS_DopeSheetViewImpl::UpdateAllThumbnails()
{
    // Every cell the queue knows as not queued is put in, then all of them are drawn in one go.
    m_renderQueue.QueueUnflagged();
    // Every turn takes the head away, so the loop ends.
    DS_QueuedCell cell;
    while (m_renderQueue.Front(cell))
        RenderQueuedCell(cell);
    // Queue and walk are reset at the end, so OnIdle finds nothing left over.
    ClearRenderQueue();
}

void DS_DopeSheetViewImpl::OnColorEditorUpdate(const OB_ObservableUpdateData& data)
{
    if (!m_showThumbnails)
        return;
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    AS_DrawingLevelObj* level = GetDrawingLevelAt(current.GetLevelPosition());
    AS_DopeSheetDrawingObj* drawing = DS_SheetThumbnailDrawingOf(level, current.GetFrame());
    CDopeSheetObj* scene = GetScene();
    // The current cell is invalidated at once, so the next unforced check of it in OnIdle can
    // redraw it.
    if (drawing && scene && DS_SheetThumbnailUsesColor(drawing, data.colorId))
        m_thumbnailCache.Invalidate(scene->GetSceneId(), level->GetLevelId(), drawing);
    QueueThumbnails(kQueueColorEdited, data.colorId);
}
