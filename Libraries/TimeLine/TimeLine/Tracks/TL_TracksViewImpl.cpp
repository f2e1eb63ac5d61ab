/*
 * Tracks engine of one pane: pixel, row and frame arithmetic, drawing of row backgrounds, grid and
 * layer bars, and the press, drag and release handling that selects rows and moves bar edges.
 * Columns come from the mapper (frames per column are set on it), and pixels are columns times
 * m_frameWidth. MouseDown records what it grabbed in m_edgeDrag, m_endEdge, m_loopEdge and
 * m_shiftSelected; MouseDragged previews an edge move, and MouseUp commits it or settles the
 * selection, then clears the drag and shift flags. Selections go through ReplaceSelection, which
 * keeps each layer's selected flag in step with the layer list.
 */
#include "Tracks/TL_TracksViewImpl.h"

#include "Cursors/CursorRegistry.h"
#include "Cursors/NSCursorRef.h"
#include "Drag/TL_DDDragObject.h"
#include "Drag/TL_DDDragObjectTypes.h"
#include "Draw/TL_DrawPrimitives.h"
#include "Model/TL_Color.h"
#include "Model/TL_Layer.h"
#include "Model/TL_LayerList.h"
#include "Selection/TL_Selection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// All rows share one height taken from TL_Layer at compile time.
constexpr int kTracksRowHeight = TL_Layer::GetRowHeight();
// Registry id of the cursor shown over draggable bar edges.
constexpr unsigned kTracksEdgeCursor = 32644;

// Both ends included: with kEdgeSlop 2, an edge at x 40 is hit from x 38 through 42.
bool NearTracksEdge(int x, int edge) { return std::abs(x - edge) <= TL_TracksViewImpl::kEdgeSlop; }

} // namespace

TL_TracksViewImpl::TL_TracksViewImpl(int frameWidth) : m_frameWidth(frameWidth) {}

// The engine owns m_dragObject and deletes it with itself.
TL_TracksViewImpl::~TL_TracksViewImpl() { delete m_dragObject; }


void TL_TracksViewImpl::SetCurrentFrame(int frame, int)
{
    // The old frame is kept so GetCurrentFrameChangeRect can cover both the old and the new
    // column.
    m_previousCurrentFrame = m_currentFrame;
    m_currentFrame = frame;
}

void TL_TracksViewImpl::SetRange(int start, int end)
{
    m_rangeStart = start;
    m_rangeEnd = end;
}

int TL_TracksViewImpl::RowCount() const { return m_layerList ? m_layerList->GetRowCount() : 0; }

int TL_TracksViewImpl::GetContentHeight() const { return kTracksRowHeight * RowCount(); }

int TL_TracksViewImpl::ContentColumns(bool withMarks, bool withRangeEnd, bool extraColumn) const
{
    int columns = 0;
    if (m_layerList) {
        // A count of 24 frames ends at frame 23; with the range end at 30 the last frame becomes
        // 30.
        int last = m_layerList->GetFrameCount(withMarks) - 1;
        if (withRangeEnd)
            last = std::max(last, m_rangeEnd);
        columns = ColumnOf(last) + 1;
    }
    if (extraColumn)
        ++columns;
    // Never fewer columns than it takes to show the current frame, even with no layer list.
    return std::max(columns, ColumnOf(m_currentFrame) + 1);
}

int TL_TracksViewImpl::GetContentWidth(bool extraColumn) const
{
    return ContentColumns(true, true, extraColumn) * m_frameWidth;
}

int TL_TracksViewImpl::GetTracksWidth() const { return ContentColumns(false, false, false) * m_frameWidth; }

NSRect TL_TracksViewImpl::GetCurrentFrameChangeRect(NSRect) const
{
    const int current = ColumnOf(m_currentFrame);
    const int previous = ColumnOf(m_previousCurrentFrame);
    // Same column: empty rect. Otherwise the span covers both columns: frame width 10 and columns
    // 3 and 7 give x 30, width 50.
    if (current == previous)
        return NSRect{0, 0, 0, 0};
    return NSRect{static_cast<float>(std::min(current, previous) * m_frameWidth), 0,
                  static_cast<float>((std::abs(current - previous) + 1) * m_frameWidth), 1};
}

RECT TL_TracksViewImpl::GetSelectionRect() const
{
    // Needs a layer list; the entry point checks for one before calling.
    const int c0 = ColumnOf(m_layerList->GetSelectionStartFrame());
    // A frame count below 1 is taken as 1.
    const int width = ColumnOf(std::max(1, m_layerList->GetSelectionFrameCount())) + 1;
    TL_Selection selection = m_layerList->GetRowSelection();
    int r0 = -1;
    int r1 = -1;
    // Finds the lowest and highest selected row; r0 takes the first row read, then the minimum.
    for (int row = selection.First(); row != -1; row = selection.Next()) {
        r0 = r0 == -1 ? row : std::min(r0, row);
        r1 = std::max(r1, row);
    }
    // Rows r0 to r1 inclusive: with 16-pixel rows, rows 2 and 4 give top 32 and bottom 80.
    return RECT{c0 * m_frameWidth, kTracksRowHeight * r0, (c0 + width) * m_frameWidth, kTracksRowHeight * (r1 + 1)};
}

bool TL_TracksViewImpl::TakeNeedsReload()
{
    // The flag is consumed, so each reload request is answered once.
    const bool reload = m_needsReload;
    m_needsReload = false;
    return reload;
}

void TL_TracksViewImpl::AddAcceptedTypes(const TL_DDDragObjectTypes& types)
{
    for (int i = 0; i < types.GetCount(); ++i)
        AddAcceptedType(types.GetAt(i));
}

void TL_TracksViewImpl::Draw(cairo_t* context, NSRect bounds, NSRect dirty, bool ghost, bool barsOnly)
{
    const int rowCount = RowCount();
    int first = 0;
    int last = rowCount - 1;
    if (!barsOnly) {
        // Without barsOnly only rows under the dirty rect are drawn, clamped to real rows: with
        // 20-pixel rows, dirty y 45 and height 30 cover rows 2 and 3.
        first = std::max(0, std::min(static_cast<int>(std::trunc(dirty.y / kTracksRowHeight)), rowCount - 1));
        last = std::min(static_cast<int>(std::trunc((dirty.y + dirty.height) / kTracksRowHeight)), rowCount - 1);
    }
    // Columns under the dirty rect, with one more column at the right.
    const int firstColumn = static_cast<int>(std::trunc(dirty.x / m_frameWidth));
    const int lastColumn = std::max(0, static_cast<int>(std::trunc(dirty.x + dirty.width))) / m_frameWidth + 1;
    const TL_Color grid = TL_Color::LightGray();
    if (!barsOnly) {
        for (int row = first; row <= last; ++row) {
            const float top = bounds.y + static_cast<float>(kTracksRowHeight * row);
            TL_FillRect(context, TL_Rect{bounds.x, top, bounds.width, kTracksRowHeight},
                        m_layerList->GetRowLayer(row)->GetTrack().GetRowColor());
            const float line = top + kTracksRowHeight - 1;
            TL_DrawLine(context, TL_Point{bounds.x, line}, TL_Point{bounds.x + bounds.width, line}, grid);
        }
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const float left = bounds.x + static_cast<float>(column * m_frameWidth);
            // Every m_labelInterval-th column, counting from 1, is filled with grid colour; the
            // others get a line on their rightmost pixel.
            if ((column + 1) % m_labelInterval == 0) {
                TL_FillRect(context, TL_Rect{left, bounds.y, static_cast<float>(m_frameWidth), bounds.height}, grid);
            } else {
                const float x = left + static_cast<float>(m_frameWidth - 1);
                TL_DrawLine(context, TL_Point{x, bounds.y}, TL_Point{x, bounds.y + bounds.height}, grid);
            }
        }
    }
    // With no rows only the grid is drawn and the layer list is not read.
    if (rowCount <= 0)
        return;
    TL_Selection selection = m_layerList->GetRowSelection();
    // With barsOnly every content column from 0 is drawn; otherwise only the dirty columns.
    const int visibleColumns = barsOnly ? ContentColumns(true, false, false) : lastColumn - firstColumn + 1;
    const int fromColumn = barsOnly ? 0 : firstColumn;
    for (int row = first; row <= last; ++row) {
        // Find moves the reading position, so GetCurrentCells gives this row's cells; an
        // unselected row is drawn with empty cells.
        const bool selected = selection.Find(row);
        const TL_CellsSelection cells = selected ? selection.GetCurrentCells() : TL_CellsSelection();
        m_layerList->GetRowLayer(row)->Draw(context, static_cast<int>(bounds.x),
                                            static_cast<int>(bounds.y) + kTracksRowHeight * row, m_frameWidth, selected,
                                            cells, ghost, fromColumn, visibleColumns, m_mapper);
    }
}

void TL_TracksViewImpl::DrawCurrentFrame(cairo_t* context, NSRect bounds)
{
    // Line on the middle pixel of the current column: frame width 10 and column 4 give 40 + 4 = 44
    // past bounds.x.
    const float x = bounds.x + static_cast<float>(ColumnOf(m_currentFrame) * m_frameWidth + (m_frameWidth - 1) / 2);
    TL_DrawLine(context, TL_Point{x, bounds.y}, TL_Point{x, bounds.y + bounds.height}, TL_Color(255, 0, 0, 255));
}

TL_TracksViewImpl::BarGeometry TL_TracksViewImpl::BarOf(const TL_Layer& layer) const
{
    const TL_Track& track = layer.GetTrack();
    const int start = track.GetStart();
    BarGeometry bar;
    bar.left = ColumnOf(start) * m_frameWidth;
    // The right edge lies past the column of the track's last frame; a length-0 track gives left
    // equal to right, an empty bar.
    bar.right = (ColumnOf(start + track.GetLength() - 1) + 1) * m_frameWidth;
    const int loop = layer.GetLoopLength();
    // A loop length of -1 means the bar has no loop edge.
    bar.loop = loop == -1 ? -1 : (ColumnOf(start + loop - 1) + 1) * m_frameWidth;
    return bar;
}

TL_TracksViewImpl::Edge TL_TracksViewImpl::EdgeAt(const TL_Layer& layer, const BarGeometry& bar, int x) const
{
    // Checked in order, so where edges overlap start wins over end and end over loop.
    if (layer.CanMoveStartEdge() && bar.left != bar.right && NearTracksEdge(x, bar.left))
        return Edge::Start;
    if (layer.CanMoveEndEdge() && bar.left != bar.right && NearTracksEdge(x, bar.right))
        return Edge::End;
    // An empty bar has no loop to drag either: its loop edge would sit on
    // a bar that is not drawn.
    if (bar.loop != -1 && bar.left != bar.right && NearTracksEdge(x, bar.loop))
        return Edge::Loop;
    return Edge::None;
}

bool TL_TracksViewImpl::ColumnInBar(const TL_Layer& layer, int column) const
{
    const TL_Track& track = layer.GetTrack();
    const int start = track.GetStart();
    // Half-open range of columns: from the start's column up to, but not including, one past the
    // last frame's column.
    return ColumnOf(start) <= column && column < ColumnOf(start + track.GetLength() - 1) + 1;
}

void TL_TracksViewImpl::ReplaceSelection(const TL_Selection& selection)
{
    // Old rows are cleared first, so a row that is also in the new selection ends up selected.
    TL_Selection old = m_layerList->GetRowSelection();
    for (int row = old.First(); row != -1; row = old.Next())
        m_layerList->GetRowLayer(row)->SetSelected(false);
    // A copy, since First and Next move the reading position and the argument is const.
    TL_Selection fresh = selection;
    for (int row = fresh.First(); row != -1; row = fresh.Next())
        m_layerList->GetRowLayer(row)->SetSelected(true);
    m_layerList->SetRowSelection(selection);
    // Listeners are told only after the layer list holds the new selection.
    m_layerList->SelectionChanged();
}

void TL_TracksViewImpl::SelectOnly(int row) { ReplaceSelection(TL_Selection(row)); }

bool TL_TracksViewImpl::MouseDown(int x, int y, unsigned modifiers, bool& selectionChanged)
{
    selectionChanged = false;
    // Integer division maps y from -15 to -1 to row 0 with 16-pixel rows, so negative y is checked
    // on its own; a press outside the rows clears the selection.
    const int row = y / kTracksRowHeight;
    if (y < 0 || row >= RowCount() || x < 0) {
        ReplaceSelection(TL_Selection());
        selectionChanged = true;
        return false;
    }
    TL_Selection selection = m_layerList->GetRowSelection();
    TL_Layer& layer = *m_layerList->GetRowLayer(row);
    const BarGeometry bar = BarOf(layer);
    const Edge edge = EdgeAt(layer, bar, x);
    // The grabbed edge is worked out afresh for every press.
    m_edgeDrag = edge != Edge::None;
    m_endEdge = edge == Edge::End;
    m_loopEdge = edge == Edge::Loop;

    // Shift without an edge selects from the first row in the selection's order (or the pressed
    // row when none) to the pressed row: first 2, press at 5 gives rows 2 to 5.
    if ((modifiers & kShiftKey) && !m_edgeDrag) {
        const int first = selection.First();
        const int anchor = first == -1 ? row : first;
        TL_Selection range(anchor);
        for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
            range.Add(r);
        ReplaceSelection(range);
        selectionChanged = true;
        // MouseUp sees this flag and leaves the new range as it is.
        m_shiftSelected = true;
        return false;
    }

    const int column = x / m_frameWidth;
    // The selection is kept only for a press inside the bar of a row selected whole (no first
    // cell) and off any edge; otherwise that row alone is selected.
    const bool keep = selection.Find(row) && selection.GetCurrentCells().GetFirst() == -1 && !m_edgeDrag &&
                      ColumnInBar(layer, column);
    if (!keep) {
        SelectOnly(row);
        selectionChanged = true;
    }
    if (m_edgeDrag) {
        // The modifiers of the press are used for every preview and for the final move.
        m_edgeModifiers = modifiers;
        return true;
    }
    // A press outside the bar drags nothing.
    if (!ColumnInBar(layer, column))
        return false;
    if (m_layerList->CanMoveTracks()) {
        m_lastColumn = column;
        // Frames from the selection start's column to the pressed column: selection starting at
        // column 3, press at column 7, one frame per column gives 4.
        m_grabOffset = FirstFrameOf(column) - FirstFrameOf(ColumnOf(m_layerList->GetSelectionStartFrame()));
    }
    return true;
}

int TL_TracksViewImpl::EdgeDragOffset(int frame) const
{
    const int start = m_layerList->GetSelectionStartFrame();
    // Selection start 10, count 5, pointer on frame 20: the start-edge branch gives 21 - 15 = 6,
    // and the end and loop branch gives 20 - 10 = 10.
    if (!m_endEdge && !m_loopEdge)
        return frame + 1 - (start + m_layerList->GetSelectionFrameCount());
    return frame - start;
}

bool TL_TracksViewImpl::MouseDragged(int x, int, unsigned)
{
    // Presses that grabbed no edge answer true; edge drags are previewed and answer false.
    if (!m_edgeDrag)
        return true;
    // x is clamped at 0 before it becomes a column.
    const int offset = EdgeDragOffset(FirstFrameOf(std::max(x, 0) / m_frameWidth));
    if (m_loopEdge)
        m_layerList->PreviewLoopEdge(offset, m_edgeModifiers);
    else if (m_endEdge)
        m_layerList->PreviewEndEdge(offset, m_edgeModifiers);
    else
        m_layerList->PreviewStartEdge(offset, m_edgeModifiers);
    return false;
}

void TL_TracksViewImpl::MouseUp(int x, int y, unsigned modifiers)
{
    if (m_edgeDrag) {
        const int offset = EdgeDragOffset(FirstFrameOf(x / m_frameWidth));
        // The move is made with the modifiers recorded at the press.
        if (m_loopEdge)
            m_layerList->MoveLoopEdge(offset, m_edgeModifiers);
        else if (m_endEdge)
            m_layerList->MoveEndEdge(offset, m_edgeModifiers);
        else
            m_layerList->MoveStartEdge(offset, m_edgeModifiers);
        m_edgeDrag = false;
    } else {
        const int row = y / kTracksRowHeight;
        // A plain release on a row selects only that row; a shift press or a shift release keeps
        // the range.
        if (y >= 0 && row < RowCount() && !m_shiftSelected && !(modifiers & kShiftKey))
            SelectOnly(row);
    }
    // Cleared on every release, so the next press starts without it.
    m_shiftSelected = false;
}

bool TL_TracksViewImpl::SelectRowAt(int, int y)
{
    const int row = y / kTracksRowHeight;
    if (y >= 0 && row < RowCount()) {
        TL_Selection selection = m_layerList->GetRowSelection();
        // A row already selected whole is left alone, answering false for no change.
        if (selection.Find(row) && selection.GetCurrentCells().GetFirst() == -1)
            return false;
        SelectOnly(row);
        return true;
    }
    // Outside the rows the selection is cleared, which counts as a change.
    ReplaceSelection(TL_Selection());
    return true;
}

void TL_TracksViewImpl::AddCursorRects(NSViewRef view)
{
    NSCursorRef cursor = CursorRegistry_Find(kTracksEdgeCursor);
    const int rowCount = RowCount();
    for (int row = 0; row < rowCount; ++row) {
        TL_Layer& layer = *m_layerList->GetRowLayer(row);
        const BarGeometry bar = BarOf(layer);
        // Empty bars get no rects, in step with EdgeAt ignoring them.
        if (bar.left == bar.right)
            continue;
        const int top = kTracksRowHeight * row;
        auto add = [&](int edge) {
            // Each rect spans kEdgeSlop either side of the edge over the full row height, the same
            // band that NearTracksEdge accepts.
            NSViewRef_addCursorRect(view, cursor, RECT{edge - kEdgeSlop, top, edge + kEdgeSlop, top + kTracksRowHeight});
        };
        if (layer.CanMoveStartEdge())
            add(bar.left);
        if (layer.CanMoveEndEdge())
            add(bar.right);
        if (bar.loop != -1)
            add(bar.loop);
    }
}
