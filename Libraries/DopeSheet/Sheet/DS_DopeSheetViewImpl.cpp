/*
 * Keeps the exposure-sheet window (m_window) in step with the current scene of m_document, and
 * turns the window's reports back into edits of the current cell and the elements. SetDocument
 * sizes the rows and adds the first columns. Attach then registers this object with the document's
 * notifier, the current cell, the colour editor and the grid and list observables, and fills
 * columns, selection and list; Detach unregisters in the opposite order. Document records arrive
 * through OnDopeSheetChange, current-cell moves through OnCurrentCellChange and grid reports
 * through OnGridUpdate, and each of these repaints columns, cells or the list.
 * m_requestedSelection holds the last selection sent to the window, so the window's echo of it is
 * not taken for a user action.
 */
#include "Sheet/DS_DopeSheetViewImpl.h"

#include "Bridge/DopeSheetViewControllerBridge.h"
#include "Broadcast/AS_DopeSheetNotifProxy.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Composition/AS_CompositionOrder.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>

namespace {

// Only vector and bitmap elements hold drawings; every other kind takes the sound, media or blank
// path in RefreshCell.
bool IsDrawingKind(int32_t kind) { return kind == kAS_VectorKind || kind == kAS_BitmapKind; }

// Callers pass right and bottom as one past the last column and row, as SetSelectionOfCurrentCell
// does.
RECT Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    RECT rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
}

// Field-wise equality, used to spot the window echoing back the selection it was sent.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The sheet's last row with something in it: a sound plays on past the
// scene's last picture, and its rows show it although the scene ends.
int32_t LastFilledFrame(const AS_CellIterator& cells)
{
    // Starts at the scene length; e.g. a 100-frame scene whose sound is last exposed on frame 130
    // gives 130.
    int32_t last = cells.GetSceneLength();
    AS_CompositionOrder* order = cells.GetOrder();
    // A null order leaves just the scene length, and only sound elements can push the result
    // further.
    for (int32_t position = 0; order && position < order->GetCount(); ++position)
        if (const AS_DopeSheetLevelObj* level = order->GetLevelAt(position); level && level->GetKind() == kAS_SoundKind)
            last = std::max(last, level->GetLastExposedFrame());
    return last;
}

} // namespace

// Neither pointer is owned, and nothing is registered until SetDocument or Attach runs.
DS_DopeSheetViewImpl::DS_DopeSheetViewImpl(DopeSheetViewControllerRef window, CAnimationSetObj* document)
    : m_window(window), m_document(document)
{
}

// Only the window handle is cleared here; observer registrations are undone by Detach.
DS_DopeSheetViewImpl::~DS_DopeSheetViewImpl() { m_window = nullptr; }

CDopeSheetObj* DS_DopeSheetViewImpl::GetScene() const
{
    // Null when there is no document; the getters below pass that null on, so callers test a
    // single value.
    return m_document ? m_document->GetCurrentScene() : nullptr;
}

AS_CompositionOrder* DS_DopeSheetViewImpl::GetOrder() const
{
    CDopeSheetObj* scene = GetScene();
    return scene ? scene->GetDSCompositionOrder() : nullptr;
}

AS_DopeSheetNotifProxy* DS_DopeSheetViewImpl::GetNotifier() const
{
    return m_document ? m_document->GetDopeSheetNotifProxy() : nullptr;
}

TL_UISettings* DS_DopeSheetViewImpl::GetSettings() const
{
    return m_document ? m_document->GetTimelineUISettings() : nullptr;
}

int32_t DS_DopeSheetViewImpl::GetPosition(const AS_DopeSheetLevelObj* element) const
{
    AS_CompositionOrder* order = GetOrder();
    // -1 when either pointer is null; otherwise whatever FindPosition returns for the element's
    // level id.
    return element && order ? order->FindPosition(element->GetLevelId()) : -1;
}

// ---------------------------------------------------------------- attaching

void DS_DopeSheetViewImpl::SetDocument(DS_PelmoGridObservable* grid, DS_PelmoGridObservable* list)
{
    // Once attached, the whole setup is skipped, so a second call adds no duplicate columns.
    if (m_attached)
        return;
    AS_CellIterator cell = AS_GetCurrentCell();
    // Rows reach the last filled frame plus kSpareRows, leaving room to write past the end.
    DopeSheetViewControllerRef_setNumberOfRows(m_window, LastFilledFrame(cell) + kSpareRows);
    AS_CompositionOrder* order = GetOrder();
    // With no range, columns run from position 0 to the last element; with a range, from its first
    // element to its last.
    const AS_CellPos start = cell.IsDefaultRange() ? AS_CellPos{0, 0} : cell.GetRangeStart();
    const int32_t last = cell.IsDefaultRange() ? (order ? order->GetCount() - 1 : -1) : cell.GetRangeEnd().level;
    // A scene without elements still visits its first position once.
    for (int32_t position = start.level; position <= std::max(last, start.level); ++position) {
        AS_DopeSheetLevelObj* element = order ? order->GetLevelAt(position) : nullptr;
        // An empty slot still gets a column, titled NoLevel, so column indices stay aligned with
        // positions.
        const UT_String name = element ? element->GetDisplayName() : UT_String("NoLevel");
        DopeSheetViewControllerRef_addColumn(m_window, name.c_str());
    }
    // Attach then refills the content of every column added here.
    Attach(grid, list);
}

void DS_DopeSheetViewImpl::Attach(DS_PelmoGridObservable* grid, DS_PelmoGridObservable* list)
{
    if (m_attached)
        return;
    // Five sources are registered here; Detach removes them in the opposite order. The notifier is
    // skipped when there is no document.
    if (AS_DopeSheetNotifProxy* notifier = GetNotifier())
        notifier->AddObserver(static_cast<AS_DopeSheetObserverInterface*>(this));
    AS_GetCurrentCell().AddObserver(static_cast<AS_CellIteratorObserverInterface*>(this));
    CM_ColorEditorObservable::Instance().AddObserver(static_cast<CM_ColorEditorObserverInterface*>(this));
    if (grid)
        grid->AddObserver(static_cast<DS_PelmoGridObserverInterface*>(this));
    if (list)
        list->AddObserver(static_cast<DS_PelmoGridObserverInterface*>(this));
    // Set before the first fill; SetDocument and Attach test it so that each runs only once.
    m_attached = 1;
    // Columns are filled first, then the selection, then the element list, all from the current
    // scene.
    RebuildColumns(true, nullptr);
    ShowCurrentSelection();
    FillElementList();
}

void DS_DopeSheetViewImpl::Detach(DS_PelmoGridObservable* grid, DS_PelmoGridObservable* list)
{
    if (!m_attached)
        return;
    // Cleared before unregistering, so a nested call returns at once and a later Attach can
    // register again.
    m_attached = 0;
    if (list)
        list->RemoveObserver(static_cast<DS_PelmoGridObserverInterface*>(this));
    if (grid)
        grid->RemoveObserver(static_cast<DS_PelmoGridObserverInterface*>(this));
    CM_ColorEditorObservable::Instance().RemoveObserver(static_cast<CM_ColorEditorObserverInterface*>(this));
    AS_GetCurrentCell().RemoveObserver(static_cast<AS_CellIteratorObserverInterface*>(this));
    if (AS_DopeSheetNotifProxy* notifier = GetNotifier())
        notifier->RemoveObserver(static_cast<AS_DopeSheetObserverInterface*>(this));
}

// ---------------------------------------------------------------- layout

void DS_DopeSheetViewImpl::RebuildColumns(bool all, AS_DopeSheetLevelObj* element)
{
    // Only a window without rows stops here: a scene that shows no columns
    // today must get them back when an element is added or shown.
    if (DopeSheetViewControllerRef_numberOfRows(m_window) <= 0)
        return;
    // n is the element count and c the column count shown; e.g. 5 elements and 7 columns removes
    // all 7 columns and then sets 5, while 7 elements and 5 columns just grows to 7.
    AS_CompositionOrder* order = GetOrder();
    const int32_t n = order ? order->GetCount() : 0;
    const int32_t c = DopeSheetViewControllerRef_numberOfColumns(m_window);
    if (n < c) {
        for (int32_t i = 0; i < c; ++i)
            DopeSheetViewControllerRef_removeColumnAtIndex(m_window, 0);
        DopeSheetViewControllerRef_setNumberOfColumns(m_window, n);
    } else if (n > c) {
        DopeSheetViewControllerRef_setNumberOfColumns(m_window, n);
    }
    // Rows only grow here, covering the last filled frame before any cell is written.
    EnsureRows();
    // all refills every position; otherwise only the given element's column, and a null element
    // makes RefreshColumn return at once.
    if (all) {
        for (int32_t position = 0; position < n; ++position)
            RefreshColumn(order->GetLevelAt(position));
    } else {
        RefreshColumn(element);
    }
    // Thumbnails are queued after every rebuild, tagged as rebuilt.
    QueueThumbnails(kQueueRebuilt);
}

void DS_DopeSheetViewImpl::RefreshColumn(AS_DopeSheetLevelObj* element)
{
    if (!element)
        return;
    // length is one past the element's last frame; e.g. length 24 gives 25, and the loop below
    // runs frames 0 through length inclusive.
    const int32_t rows = DopeSheetViewControllerRef_numberOfRows(m_window);
    // A sound has no length of its own in the scene; its column shows it
    // to its last frame.
    int32_t length = (element->GetKind() == kAS_SoundKind ? element->GetLastExposedFrame() : element->GetLength()) + 1;
    // e.g. 30 rows and length 40: length becomes 29, and frames 0..29 fill every row.
    if (length > rows)
        length = rows - 1;
    // An element missing from the current order has no column, and the window is left untouched.
    const int32_t column = GetPosition(element);
    if (column < 0)
        return;
    // Content and note mark are reset first, because RefreshCell skips blank and empty cells when
    // not redrawing.
    DopeSheetViewControllerRef_resetContentForColumn(m_window, column);
    DopeSheetViewControllerRef_setColumnAnnotStatus(m_window, column, false);
    // A private iterator walks the column, so the shared current cell does not move.
    AS_CellIterator cell(GetScene(), GetOrder());
    for (int32_t frame = 0; frame <= length; ++frame) {
        cell.SetCell(frame, column);
        RefreshCell(cell, false);
    }
    // Column-wide attributes are set after the cells: note mark, title, label, type and colour.
    DopeSheetViewControllerRef_setColumnAnnotStatus(m_window, column, !element->GetNote().IsEmpty());
    DopeSheetViewControllerRef_setColumnTitle(m_window, element->GetDisplayName().c_str(), column);
    DopeSheetViewControllerRef_setLabel(m_window, element->GetName(), column);
    DopeSheetViewControllerRef_setColumnType(m_window, column, GetColumnType(element));
    const TL_UISettings::Color color = GetColorOf(element);
    DopeSheetViewControllerRef_setColumnColor(m_window, column, color.red, color.green, color.blue);
}

void DS_DopeSheetViewImpl::RefreshCell(const AS_CellIterator& cell, bool redraw)
{
    // Dispatch by kind: drawing levels need a drawing kind and the AS_DrawingLevelObj type, media
    // links the AS_MediaLinkLevelObj type; anything else, a null element included, is drawn blank.
    AS_DopeSheetLevelObj* element = cell.GetLevel();
    const int32_t column = cell.GetLevelPosition();
    const int32_t frame = cell.GetFrame();
    if (element && IsDrawingKind(element->GetKind()) && dynamic_cast<AS_DrawingLevelObj*>(element))
        RefreshDrawingCell(cell, element, redraw);
    else if (element && element->GetKind() == kAS_SoundKind)
        RefreshSoundCell(element, column, frame);
    else if (auto* media = element && element->GetKind() == kAS_MediaLinkKind
                               ? dynamic_cast<AS_MediaLinkLevelObj*>(element)
                               : nullptr)
        RefreshMediaCell(media, column, frame);
    else
        RefreshBlankCell(column, frame, redraw);
    // Only with redraw is the cell repainted at once; a column fill leaves repainting to the
    // window.
    if (redraw)
        DopeSheetViewControllerRef_redrawCell(m_window, column, frame);
}

void DS_DopeSheetViewImpl::RefreshDrawingCell(const AS_CellIterator& cell, AS_DopeSheetLevelObj* element,
                                              bool redraw)
{
    auto* level = static_cast<AS_DrawingLevelObj*>(element);
    const int32_t column = cell.GetLevelPosition();
    const int32_t frame = cell.GetFrame();
    // Notes exist only below the cell count, so a frame past the end never queries GetCellNote.
    const bool hasNote = frame < level->GetCellCount() && !level->GetCellNote(frame).IsEmpty();
    // A negative cell key means no drawing is exposed on that frame.
    AS_DopeSheetDrawingObj* drawing = level->GetCellKey(frame) < 0 ? nullptr : level->GetDrawingAt(frame);
    if (!drawing) {
        // In a column fill the cell was just reset, so an empty frame needs no writes.
        if (!redraw)
            return;
        DopeSheetViewControllerRef_setCellAnnotStatus(m_window, column, frame, hasNote);
        DopeSheetViewControllerRef_setLock(m_window, column, frame, false);
        DopeSheetViewControllerRef_setTextAndImage(m_window, "", nullptr, column, frame);
        return;
    }
    DopeSheetViewControllerRef_setTextAndImage(m_window, drawing->GetName().c_str(), nullptr, column, frame);
    DopeSheetViewControllerRef_setCellAnnotStatus(m_window, column, frame, hasNote);
    DopeSheetViewControllerRef_setLock(m_window, column, frame, drawing->IsLocked());
    // Without thumbnails the explicit request without image clears whatever
    // image the cell held.
    SetCellImage(column, frame);
}

// A media cell's note is its run's information (the tool tip shows it), so
// the note mark is on exactly where a run is.
void DS_DopeSheetViewImpl::RefreshMediaCell(AS_MediaLinkLevelObj* media, int32_t column, int32_t frame)
{
    UT_String label;
    // The label is filled through the out parameter, and the cell shows it with no image.
    media->GetRunLabelAt(frame, label);
    DopeSheetViewControllerRef_setCellAnnotStatus(m_window, column, frame, !media->GetCellInfoAt(frame).IsEmpty());
    DopeSheetViewControllerRef_setTextAndImage(m_window, label.c_str(), nullptr, column, frame);
}

void DS_DopeSheetViewImpl::RefreshBlankCell(int32_t column, int32_t frame, bool redraw)
{
    // Without redraw the column was just reset, so there is nothing to clear.
    if (!redraw)
        return;
    DopeSheetViewControllerRef_setCellAnnotStatus(m_window, column, frame, false);
    DopeSheetViewControllerRef_setLock(m_window, column, frame, false);
    DopeSheetViewControllerRef_setTextAndImage(m_window, "", nullptr, column, frame);
}

int32_t DS_DopeSheetViewImpl::GetColumnType(const AS_DopeSheetLevelObj* element) const
{
    // A null element counts as kAS_NoKind and falls to kOtherColumn, as does any kind not listed.
    switch (element ? element->GetKind() : kAS_NoKind) {
    case kAS_VectorKind: return kVectorColumn;
    case kAS_BitmapKind: return kImageColumn;
    case kAS_SoundKind: return kSoundColumn;
    case kAS_MediaLinkKind: return kMediaColumn;
    default: return kOtherColumn;
    }
}

void DS_DopeSheetViewImpl::EnsureRows()
{
    // Only grows the row count; a sheet that got shorter keeps its extra rows.
    const int32_t wanted = LastFilledFrame(AS_GetCurrentCell()) + kSpareRows;
    if (DopeSheetViewControllerRef_numberOfRows(m_window) < wanted)
        DopeSheetViewControllerRef_setNumberOfRows(m_window, wanted);
}

void DS_DopeSheetViewImpl::AddRows()
{
    // Adds kSpareRows on every call, whatever the content.
    DopeSheetViewControllerRef_setNumberOfRows(m_window,
                                               DopeSheetViewControllerRef_numberOfRows(m_window) + kSpareRows);
}

void DS_DopeSheetViewImpl::ShowCurrentSelection() { SetSelectionOfCurrentCell(false); }

void DS_DopeSheetViewImpl::SetSelectionOfCurrentCell(bool oneCell)
{
    const AS_CellIteratorObservable& cell = AS_GetCurrentCell();
    RECT rect;
    // oneCell, or no range, selects only the current cell; e.g. column 2, frame 10 sends
    // (2,10,3,11). A range sends its start and one past its end.
    if (oneCell || cell.IsDefaultRange()) {
        rect = Rect(cell.GetLevelPosition(), cell.GetFrame(), cell.GetLevelPosition() + 1, cell.GetFrame() + 1);
    } else {
        const AS_CellPos start = cell.GetRangeStart();
        const AS_CellPos end = cell.GetRangeEnd();
        rect = Rect(start.level, start.frame, end.level + 1, end.frame + 1);
    }
    // Stored before sending, so OnGridSelection can recognise the window's answer as an echo.
    m_requestedSelection = rect;
    DopeSheetViewControllerRef_setSelection(m_window, rect.left, rect.top, rect.right, rect.bottom);
}

void DS_DopeSheetViewImpl::FillElementList()
{
    // Cleared even when there is no order, so a scene without elements leaves an empty list.
    DopeSheetViewControllerRef_listResetContent(m_window);
    AS_CompositionOrder* order = GetOrder();
    if (!order)
        return;
    // One entry per node of the order, hidden nodes included, with each node's shown state; a node
    // without an element gets an empty name.
    for (int32_t node = 0; node < order->GetNodeCount(); ++node) {
        AS_DopeSheetLevelObj* element = order->GetNodeLevel(node);
        const UT_String name = element ? element->GetDisplayName() : UT_String("");
        DopeSheetViewControllerRef_listAddLevel(m_window, name.c_str(), order->GetNodeShown(node) != 0);
    }
}

void DS_DopeSheetViewImpl::ResetElementList()
{
    AS_CompositionOrder* order = GetOrder();
    if (!order)
        return;
    // Updates the shown state of the existing entries in place and keeps their names, so the list
    // must already hold one entry per node.
    for (int32_t node = 0; node < order->GetNodeCount(); ++node)
        DopeSheetViewControllerRef_listResetLevel(m_window, node, order->GetNodeShown(node) != 0);
}

// ---------------------------------------------------------------- display modes

void DS_DopeSheetViewImpl::ToggleTimingAsBar()
{
    // The flag flips before the window is told, then every column is refilled for the new display.
    m_timingAsBar = !m_timingAsBar;
    DopeSheetViewControllerRef_changeTimingAsBar(m_window);
    RebuildColumns(true, nullptr);
}

void DS_DopeSheetViewImpl::ToggleLevelNameDisplay()
{
    m_displayLevelName = !m_displayLevelName;
    DopeSheetViewControllerRef_changeDisplayLevelName(m_window);
    RebuildColumns(true, nullptr);
}

void DS_DopeSheetViewImpl::ToggleToolTips()
{
    m_showToolTips = !m_showToolTips;
    DopeSheetViewControllerRef_setShowToolTips(m_window, m_showToolTips);
}

UT_String DS_DopeSheetViewImpl::GetCellToolTip(int32_t column, int32_t frame) const
{
    AS_CompositionOrder* order = GetOrder();
    AS_DopeSheetLevelObj* element = order ? order->GetLevelAt(column) : nullptr;
    // Drawing levels answer with the cell note inside their cell range, and media links with the
    // run information. Anything else, or a drawing frame out of range, gives an empty string.
    auto* drawing = element && IsDrawingKind(element->GetKind()) ? dynamic_cast<AS_DrawingLevelObj*>(element)
                                                                  : nullptr;
    if (drawing && frame >= 0 && frame < drawing->GetCellCount())
        return drawing->GetCellNote(frame);
    if (auto* media = element && element->GetKind() == kAS_MediaLinkKind
                          ? dynamic_cast<AS_MediaLinkLevelObj*>(element)
                          : nullptr)
        return media->GetCellInfoAt(frame);
    return UT_String("");
}

// ---------------------------------------------------------------- colours

TL_UISettings::Color DS_DopeSheetViewImpl::GetColorOf(const AS_DopeSheetLevelObj* element) const
{
    // Without settings or a scene, the kind's default colour is used; otherwise the colour stored
    // for this scene and level, with the kind passed along.
    TL_UISettings* settings = GetSettings();
    CDopeSheetObj* scene = GetScene();
    if (!settings || !scene)
        return TL_UISettings::DefaultLevelColor(element->GetKind());
    return settings->GetLevelColor(scene->GetSceneId(), element->GetLevelId(), element->GetKind());
}

TL_UISettings::Color DS_DopeSheetViewImpl::GetElementColor() const
{
    AS_DopeSheetLevelObj* element = AS_GetCurrentCell().GetLevel();
    // With no current element the answer is a value-initialised colour.
    return element ? GetColorOf(element) : TL_UISettings::Color{};
}

void DS_DopeSheetViewImpl::SetElementColor(uint8_t red, uint8_t green, uint8_t blue)
{
    AS_DopeSheetLevelObj* element = AS_GetCurrentCell().GetLevel();
    TL_UISettings* settings = GetSettings();
    if (!element || !settings || !GetScene())
        return;
    // The colour is stored for this scene and level only, and then the column is repainted.
    settings->SetLevelColor(GetScene()->GetSceneId(), element->GetLevelId(), {red, green, blue});
    RefreshColumn(element);
    // Other views learn of the change through a kCurrentCell record, which OnDopeSheetChange
    // answers by rebuilding every column.
    if (AS_DopeSheetNotifProxy* notifier = GetNotifier()) {
        AS_DopeSheetUpdateData record;
        record.kind = AS_DopeSheetUpdateData::kCurrentCell;
        notifier->Notify(record, static_cast<AS_DopeSheetObserverInterface*>(this));
    }
}

void DS_DopeSheetViewImpl::ResetElementColor()
{
    AS_DopeSheetLevelObj* element = AS_GetCurrentCell().GetLevel();
    TL_UISettings* settings = GetSettings();
    if (!element || !settings || !GetScene())
        return;
    // Once the stored colour is forgotten, GetColorOf answers with whatever the settings give for
    // this level.
    settings->ForgetLevelColor(GetScene()->GetSceneId(), element->GetLevelId());
    RefreshColumn(element);
    if (AS_DopeSheetNotifProxy* notifier = GetNotifier()) {
        AS_DopeSheetUpdateData record;
        record.kind = AS_DopeSheetUpdateData::kCurrentCell;
        notifier->Notify(record, static_cast<AS_DopeSheetObserverInterface*>(this));
    }
}

// ---------------------------------------------------------------- scenes

int32_t DS_DopeSheetViewImpl::GetSceneCount() const { return m_document ? m_document->GetSceneCount() : 0; }

std::string DS_DopeSheetViewImpl::GetSceneName(int32_t index) const
{
    // An out-of-range index, or no document (count 0), gives an empty name.
    if (index < 0 || index >= GetSceneCount())
        return std::string();
    return m_document->GetSceneAt(index)->GetName().str();
}

int32_t DS_DopeSheetViewImpl::GetCurrentSceneIndex() const
{
    CDopeSheetObj* scene = GetScene();
    for (int32_t index = 0; index < GetSceneCount(); ++index) {
        if (m_document->GetSceneAt(index) == scene)
            return index;
    }
    // When the scene is not found, a null scene included, the answer is the scene count, one past
    // the last index.
    return GetSceneCount();
}

void DS_DopeSheetViewImpl::SelectScene(int32_t index)
{
    // Out-of-range or already-current indices do nothing, so no switch record is sent.
    if (index < 0 || index >= GetSceneCount() || index == GetCurrentSceneIndex())
        return;
    CDopeSheetObj* scene = m_document->GetSceneAt(index);
    m_document->SetCurrentScene(scene);
    if (AS_DopeSheetNotifProxy* notifier = GetNotifier())
        notifier->NotifySceneChanged(nullptr, AS_DopeSheetUpdateData::kSceneSwitched, scene);
}

bool DS_DopeSheetViewImpl::IsInRect(int32_t column, int32_t row, const RECT* rect)
{
    // Inclusive on all four sides, so a point on the right or bottom edge counts; a null rect
    // contains nothing.
    return rect && rect->left <= column && column <= rect->right && rect->top <= row && row <= rect->bottom;
}

// ---------------------------------------------------------------- change records

void DS_DopeSheetViewImpl::TakeCell(const AS_CellIterator& cells)
{
    AS_CellIteratorObservable& current = AS_GetCurrentCell();
    // Copies position and range into the shared current cell; a record without a range clears any
    // old one.
    current.SetCell(cells.GetFrame(), cells.GetLevelPosition());
    if (cells.IsDefaultRange())
        current.ClearRange();
    else
        current.SetRange(cells.GetRangeStart(), cells.GetRangeEnd());
}

void DS_DopeSheetViewImpl::RefreshColumns(const AS_DopeSheetUpdateData& data)
{
    const AS_CellIterator& cells = data.cells;
    // With no range, the record's object is the one element to refresh; a range refreshes each
    // position from its first level to its last.
    if (cells.IsDefaultRange()) {
        RefreshColumn(static_cast<AS_DopeSheetLevelObj*>(data.object));
        return;
    }
    AS_CompositionOrder* order = GetOrder();
    for (int32_t position = cells.GetRangeStart().level; order && position <= cells.GetRangeEnd().level; ++position)
        RefreshColumn(order->GetLevelAt(position));
}

void DS_DopeSheetViewImpl::OnDopeSheetChange(const AS_DopeSheetUpdateData& data)
{
    // Routes by record kind. Settings and current-cell records refill every column, level display
    // also refills the list, and unknown kinds are ignored.
    switch (data.kind) {
    case AS_DopeSheetUpdateData::kScene: OnSceneRecord(data); break;
    case AS_DopeSheetUpdateData::kLevels: OnElementsRecord(data); break;
    case AS_DopeSheetUpdateData::kCells: OnCellsRecord(data); break;
    case AS_DopeSheetUpdateData::kLevelContent: OnContentRecord(data); break;
    case AS_DopeSheetUpdateData::kSettings:
    case AS_DopeSheetUpdateData::kCurrentCell: RebuildColumns(true, nullptr); break;
    case AS_DopeSheetUpdateData::kLevelDisplay:
        RebuildColumns(true, nullptr);
        FillElementList();
        break;
    default: break;
    }
}

void DS_DopeSheetViewImpl::OnSceneRecord(const AS_DopeSheetUpdateData& data)
{
    switch (data.reason) {
    // Before deletion the render queue and the list are emptied; after it, everything is refilled
    // from the new current scene.
    case AS_DopeSheetUpdateData::kSceneWillBeDeleted:
        ClearRenderQueue();
        DopeSheetViewControllerRef_listResetContent(m_window);
        break;
    case AS_DopeSheetUpdateData::kSceneDeleted:
        RebuildColumns(true, nullptr);
        FillElementList();
        ShowCurrentSelection();
        break;
    // A switch does both halves at once and retitles the window with the new index.
    case AS_DopeSheetUpdateData::kSceneSwitched:
        ClearRenderQueue();
        DopeSheetViewControllerRef_listResetContent(m_window);
        RebuildColumns(true, nullptr);
        FillElementList();
        ShowCurrentSelection();
        DopeSheetViewControllerRef_updateWindowTitle(m_window, GetCurrentSceneIndex());
        break;
    default: break;
    }
}

void DS_DopeSheetViewImpl::OnElementsRecord(const AS_DopeSheetUpdateData& data)
{
    auto* element = static_cast<AS_DopeSheetLevelObj*>(data.object);
    switch (data.reason) {
    case AS_DopeSheetUpdateData::kLevelAdded: {
        // An element that is not found is treated as position 0.
        const int32_t position = std::max(GetPosition(element), 0);
        // The grid grows at its right edge: one element added there fills
        // the new column alone; added before other columns, it moves them
        // all one to the right, so every column is filled again.
        AS_CompositionOrder* order = GetOrder();
        // e.g. 5 elements, flag 1 and the new one at position 4: only column 4 is filled.
        if (data.flag == 1 && order && position == order->GetCount() - 1)
            RebuildColumns(false, element);
        else
            RebuildColumns(true, nullptr);
        FillElementList();
        // The cursor moves to frame 0 of the new column, and cell observers are told.
        SetCurrentCell(0, position, true);
        ShowCurrentSelection();
        break;
    }
    case AS_DopeSheetUpdateData::kLevelWillBeRemoved: {
        const int32_t position = GetPosition(element);
        // The position must be read now, while the element is still in the order; flag 1 removes
        // its column at once.
        if (data.flag == 1 && position >= 0)
            DopeSheetViewControllerRef_removeColumnAtIndex(m_window, position);
        DopeSheetViewControllerRef_listResetContent(m_window);
        break;
    }
    case AS_DopeSheetUpdateData::kLevelsRemoved:
        // flag 0 rebuilds every column; any other value leaves the columns as they are.
        if (data.flag == 0)
            RebuildColumns(true, nullptr);
        // The cursor goes to frame 0, column 0 without telling cell observers.
        SetCurrentCell(0, 0, false);
        ShowCurrentSelection();
        FillElementList();
        break;
    case AS_DopeSheetUpdateData::kLevelRenamed:
    case AS_DopeSheetUpdateData::kLevelSwitched:
        RebuildColumns(true, nullptr);
        FillElementList();
        break;
    case AS_DopeSheetUpdateData::kElementNoteChanged: {
        const int32_t position = GetPosition(element);
        if (position >= 0)
            DopeSheetViewControllerRef_setColumnAnnotStatus(m_window, position, !element->GetNote().IsEmpty());
        RefreshColumn(element);
        break;
    }
    case AS_DopeSheetUpdateData::kLipSyncNameSet: RefreshColumn(element); break;
    default: break;
    }
}

void DS_DopeSheetViewImpl::OnCellsRecord(const AS_DopeSheetUpdateData& data)
{
    auto* element = static_cast<AS_DopeSheetLevelObj*>(data.object);
    switch (data.reason) {
    case AS_DopeSheetUpdateData::kCellRelabelled: RefreshColumn(element); break;
    case AS_DopeSheetUpdateData::kDrawingClearedOrRemoved:
    case AS_DopeSheetUpdateData::kDrawingRestored:
        // One cell is repainted at once, and the record's cells become the current cell and the
        // selection.
        RefreshCell(data.cells, true);
        TakeCell(data.cells);
        ShowCurrentSelection();
        break;
    case AS_DopeSheetUpdateData::kDrawingCleared:
    case AS_DopeSheetUpdateData::kDrawingRestoredNoKeys: RebuildColumns(true, nullptr); break;
    case AS_DopeSheetUpdateData::kDrawingLockChanged:
        if (data.cells.IsDefaultRange()) {
            // The lock command names no element: the cell it carries does.
            RefreshColumn(element ? element : data.cells.GetLevel());
        } else {
            AS_CompositionOrder* order = GetOrder();
            // A range refreshes from the cell's column to the range's last column, then becomes
            // the current cell and selection.
            for (int32_t position = data.cells.GetLevelPosition();
                 order && position <= data.cells.GetRangeEnd().level; ++position)
                RefreshColumn(order->GetLevelAt(position));
            TakeCell(data.cells);
            ShowCurrentSelection();
        }
        break;
    case AS_DopeSheetUpdateData::kCellsPasted:
        // Pasting can run past the last row, so rows grow first; after that, pasting follows the
        // cut path.
        EnsureRows();
        [[fallthrough]];
    case AS_DopeSheetUpdateData::kCellsCut:
        TakeCell(data.cells);
        RefreshColumns(data);
        ShowCurrentSelection();
        break;
    case AS_DopeSheetUpdateData::kCellNoteChanged: RefreshCell(data.cells, true); break;
    default: break;
    }
}

void DS_DopeSheetViewImpl::OnContentRecord(const AS_DopeSheetUpdateData& data)
{
    switch (data.reason) {
    case AS_DopeSheetUpdateData::kLevelContentChanged:
    case AS_DopeSheetUpdateData::kCellsCreated:
        // Rows grow before the record's cells are taken and selected, and the columns are
        // refreshed last.
        EnsureRows();
        TakeCell(data.cells);
        ShowCurrentSelection();
        RefreshColumns(data);
        break;
    // Removed cells only refresh their columns; the current cell stays where it is.
    case AS_DopeSheetUpdateData::kCellsRemoved: RefreshColumns(data); break;
    default: break;
    }
}

// ---------------------------------------------------------------- the current cell

void DS_DopeSheetViewImpl::SetCurrentCell(int32_t frame, int32_t column, bool tellObservers)
{
    AS_CellIteratorObservable& current = AS_GetCurrentCell();
    // Any range is dropped, and observers are told only when asked.
    current.SetCell(frame, column);
    current.ClearRange();
    if (tellObservers)
        TellCurrentCellObservers();
}

void DS_DopeSheetViewImpl::TellCurrentCellObservers()
{
    AS_CellIteratorObserverData data;
    data.kind = 1;
    data.value = -1;
    AS_GetCurrentCell().Broadcast(data, static_cast<AS_CellIteratorObserverInterface*>(this));
}

void DS_DopeSheetViewImpl::OnCurrentCellChange(const AS_CellIteratorObserverData& data)
{
    const AS_CellIteratorObservable& current = AS_GetCurrentCell();
    // kind 0 refills every column before the selection checks below.
    if (data.kind == 0)
        RebuildColumns(true, nullptr);
    // A range set through the current cell (the timeline does) shows whole,
    // as every other range does, and the current cell keeps it.
    if (data.kind == AS_CellIteratorObserverData::kCellMoved && !current.IsDefaultRange()) {
        ShowCurrentSelection();
        return;
    }
    // With no range, kind 4 selects only the cell, and every kind but 2 then shows the current
    // cell as the selection.
    if (data.kind == 4 && current.IsDefaultRange())
        SetSelectionOfCurrentCell(true);
    if (data.kind != 2 && current.IsDefaultRange())
        ShowCurrentSelection();
    if (data.kind == AS_CellIteratorObserverData::kLevelHidden) {
        // data.value is the column index to remove; list entries keep their names, and only their
        // shown state is reset.
        DopeSheetViewControllerRef_removeColumnAtIndex(m_window, data.value);
        ResetElementList();
    }
    if (data.kind == AS_CellIteratorObserverData::kLevelShown) {
        // One column is added at the right, then every column is refilled so the contents shift
        // into place.
        DopeSheetViewControllerRef_setNumberOfColumns(m_window, DopeSheetViewControllerRef_numberOfColumns(m_window) + 1);
        RebuildColumns(true, nullptr);
        ResetElementList();
    }
    // Reaching the last row leaves room below it before the user needs it.
    if (DopeSheetViewControllerRef_numberOfRows(m_window) - 1 <= current.GetFrame())
        AddRows();
}

// ---------------------------------------------------------------- grid reports

void DS_DopeSheetViewImpl::OnGridUpdate(const DS_PelmoGridUpdateData& data)
{
    switch (data.kind) {
    case DS_PelmoGridUpdateData::kColumnMoved:
        // A dragged column reorders elements by position; rows grow and the list is refilled in
        // the new order.
        ReorderByPosition(data.first, data.second);
        EnsureRows();
        FillElementList();
        break;
    case DS_PelmoGridUpdateData::kSelectionChanged: OnGridSelection(data.flag); break;
    case DS_PelmoGridUpdateData::kCellTextEdited: RenameCell(UT_String(data.text.c_str())); break;
    case kThumbnailsWanted: QueueThumbnails(kQueueAsked); break;
    case DS_PelmoGridUpdateData::kElementShown:
    case DS_PelmoGridUpdateData::kElementHidden: {
        AS_CompositionOrder* order = GetOrder();
        // Element-list indices are nodes of the order, and out-of-range indices are ignored.
        if (order && data.first >= 0 && data.first < order->GetNodeCount())
            ShowElements({order->GetNodeKey(data.first)}, data.kind == DS_PelmoGridUpdateData::kElementShown);
        break;
    }
    case DS_PelmoGridUpdateData::kElementReordered:
        // A reorder in the list works on nodes, unlike the column move, so both grid and list are
        // refilled.
        ReorderByNode(data.first, data.second);
        RebuildColumns(true, nullptr);
        FillElementList();
        break;
    case DS_PelmoGridUpdateData::kHeaderToolTip: {
        AS_CompositionOrder* order = GetOrder();
        AS_DopeSheetLevelObj* element = order ? order->GetLevelAt(data.second) : nullptr;
        DopeSheetViewControllerRef_setCellToolTip(m_window, element ? element->GetNote() : UT_String(""));
        break;
    }
    case DS_PelmoGridUpdateData::kCellToolTip:
        DopeSheetViewControllerRef_setCellToolTip(m_window, GetCellToolTip(data.second, data.first));
        break;
    // Drag start and finish need only the table; a drop is handed the whole record.
    case DS_PelmoGridUpdateData::kDragStarted: StartCellDrag(data.view); break;
    case DS_PelmoGridUpdateData::kCellsDropped: DropOnSheet(data); break;
    case DS_PelmoGridUpdateData::kDragFinished: EndCellDrag(); break;
    default: break;
    }
}

void DS_DopeSheetViewImpl::OnGridSelection(int32_t flag)
{
    int32_t firstColumn = 0, firstRow = 0, lastColumn = 0, lastRow = 0;
    DopeSheetViewControllerRef_getSelection(m_window, &firstColumn, &firstRow, &lastColumn, &lastRow);
    POINT cell = DopeSheetViewControllerRef_currentCell(m_window);
    // Negative values are clamped to 0, so the current cell never gets a negative position.
    firstColumn = std::max(firstColumn, 0);
    firstRow = std::max(firstRow, 0);
    lastColumn = std::max(lastColumn, 0);
    lastRow = std::max(lastRow, 0);
    const int32_t column = std::max<int32_t>(cell.x, 0);
    const int32_t row = std::max<int32_t>(cell.y, 0);

    AS_CellIteratorObservable& current = AS_GetCurrentCell();
    // Converted to the one-past-end form of m_requestedSelection; e.g. columns 1..3, rows 4..4
    // give (1,4,4,5).
    const RECT shown = Rect(firstColumn, firstRow, lastColumn + 1, lastRow + 1);
    // The window answers every selection it is given with a report; the
    // answer to the sheet's own request is no news.
    const bool echo = SameRect(shown, m_requestedSelection) && IsInRect(column, row, &m_requestedSelection) &&
                      column < m_requestedSelection.right && row < m_requestedSelection.bottom;
    // An echo also needs the window's current cell inside the requested rectangle; e.g. requested
    // (2,10,3,11) with cell (2,10) is an echo, but cell (3,10) fails column < right.
    const bool oneCell = firstColumn == lastColumn && firstRow == lastRow;
    const bool sameCell = current.GetFrame() == row && current.GetLevelPosition() == column;
    // With no range, only a one-cell selection matches; with a range, only a multi-cell selection
    // with the same corners matches.
    const bool sameRange = current.IsDefaultRange()
                               ? oneCell
                               : !oneCell && current.GetRangeStart() == AS_CellPos{firstRow, firstColumn} &&
                                     current.GetRangeEnd() == AS_CellPos{lastRow, lastColumn};
    // The current cell changes unless this is an echo, or the same single cell is reselected while
    // no range is set.
    if (!echo && !(sameCell && sameRange && current.IsDefaultRange())) {
        current.SetCell(row, column);
        if (oneCell)
            current.ClearRange();
        else
            current.SetRange({firstRow, firstColumn}, {lastRow, lastColumn});
        // Stored as the request, so a repeat of this same report counts as an echo.
        m_requestedSelection = shown;
        TellCurrentCellObservers();
    }
    // Thumbnails are queued for every report, echoes included.
    QueueThumbnails(kQueueMoved);
    // The cell just left may have been drawn on: its picture comes first.
    if (!flag)
        QueueAtFrontIfStale(m_lastCurrentCell);
    // Stored frame first, then column, the same order as the AS_CellPos values above.
    m_lastCurrentCell = {row, column};
}
