/*
 * Implements the base row: the mark bookkeeping during drags, and the drawing of bar, selected
 * cells, symbols, mark and extent bar. Drag starts set the mark through SetMark and drag ends
 * clear it, and Draw paints the mark only when asked. Frame ranges become columns through the
 * mapper, and each piece is drawn at x plus column times column width, inside the 18-pixel row
 * that starts at y.
 */
#include "Model/TL_Layer.h"

#include "Draw/TL_DrawPrimitives.h"
#include "Draw/TL_FrameSymbol.h"
#include "Draw/TL_IndexMapper.h"

#include <algorithm>

TL_Color TL_MoveMarkColor() { return {221, 148, 0, 255}; }
TL_Color TL_LoopMarkColor() { return {0, 0, 128, 255}; }
TL_Color TL_DetachedLoopMarkColor() { return {0, 128, 0, 255}; }

namespace {

const TL_Color kTL_Black(0, 0, 0, 255);
const TL_Color kTL_White(255, 255, 255, 255);

} // namespace

TL_Layer::TL_Layer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart,
                   int trackLength, const TL_Color& barColor, const TL_Color& rowColor, const std::string* note,
                   bool bold, bool excluded)
    : m_name(name), m_depth(depth), m_track(trackStart, trackLength, barColor, rowColor), m_bold(bold ? 1 : 0),
      m_excluded(excluded ? 1 : 0), m_visible(visible ? 1 : 0), m_collapsed(collapsed ? 1 : 0)
{
    SetNote(note);
}

TL_Layer::~TL_Layer() = default;

// Keeps its own copy of the string; null removes the note.
void TL_Layer::SetNote(const std::string* note) { m_note = note ? std::make_unique<std::string>(*note) : nullptr; }

void TL_Layer::SetMark(int start, int count, const TL_Color& color)
{
    m_markStart = start;
    m_markCount = count;
    m_markColor = color;
}

// The mark starts grab frames before the pointer's frame and spans the selected cells, or the
// whole track when none are selected. Example: grab 2, frame 10 and 3 cells give frames 8 to 10.
void TL_Layer::SetMoveMark(int grab, int frame, const TL_CellsSelection& cells)
{
    SetMark(frame - grab, cells.GetCount() != 0 ? cells.GetCount() : m_track.GetLength(), TL_MoveMarkColor());
}

void TL_Layer::ClearMoveMark(int, int, const TL_CellsSelection&) { ClearMark(); }

bool TL_Layer::CanMoveTrack(const TL_CellsSelection&) const { return false; }

// A cells count of 0 means the layer itself is selected rather than some of its frames.
bool TL_Layer::IsWholeTrackMovable(const TL_CellsSelection& cells) const
{
    return cells.GetCount() == 0 && !m_track.IsEmpty();
}

// Spans from the track start through lastOffset: start 10 and lastOffset 4 mark frames 10 to 14.
// Modifiers are ignored here.
void TL_Layer::SetEndEdgeMark(int lastOffset, unsigned)
{
    SetMark(m_track.GetStart(), lastOffset + 1, TL_MoveMarkColor());
}

void TL_Layer::SetStartEdgeMark(int firstOffset, unsigned)
{
    // The mark always ends on the track's last frame and starts firstOffset frames from it.
    // Example: start 10, length 5 and firstOffset -3 mark frames 11 to 14; firstOffset 0 marks
    // only frame 14.
    SetMark(m_track.GetStart() + m_track.GetLength() - 1 + firstOffset, 1 - firstOffset, TL_MoveMarkColor());
}

void TL_Layer::EndEndEdgeDrag(int, unsigned) { ClearMark(); }

void TL_Layer::EndStartEdgeDrag(int) { ClearMark(); }

void TL_Layer::SetRangeMark(int start, int count) { SetMark(start, count, TL_MoveMarkColor()); }

void TL_Layer::SetLoopEdgeMark(int lastOffset) { SetMark(m_track.GetStart(), lastOffset + 1, TL_LoopMarkColor()); }

void TL_Layer::EndLoopEdgeDrag(int) { ClearMark(); }

// Example: start 10 and length 5 give 14; with a mark at 12 of 6 frames, 17. A cleared mark has
// start 0 and count 0.
int TL_Layer::GetLastFrame(bool includeMark) const
{
    const int end = m_track.GetStart() + m_track.GetLength();
    if (!includeMark)
        return end - 1;
    return std::max(end, m_markStart + m_markCount) - 1;
}

void TL_Layer::ClearMark()
{
    // The colour is kept; a count of 0 is what DrawMark tests for.
    m_markStart = 0;
    m_markCount = 0;
}

void TL_Layer::Draw(cairo_t* context, int x, int y, int columnWidth, bool selected, TL_CellsSelection cells,
                    bool drawMark, int firstColumn, int columnCount, const TL_IndexMapper& mapper)
{
    // Order matters: symbols paint over the bar, and the mark over both.
    DrawBar(context, x, y, columnWidth, selected, cells, mapper);
    DrawSymbols(context, x, y, columnWidth, selected, cells, firstColumn, columnCount, mapper);
    if (drawMark)
        DrawMark(context, x, y, columnWidth, mapper);
}

void TL_Layer::DrawBar(cairo_t* context, int x, int y, int columnWidth, bool selected, const TL_CellsSelection& cells,
                       const TL_IndexMapper& mapper) const
{
    if (m_track.IsEmpty())
        return;
    const TL_Color& bar = m_track.GetBarColor();
    // A selected layer with no cells (GetFirst answers -1) is selected whole, which is shown by a
    // black fill.
    const bool whole = selected && cells.GetFirst() == -1;
    const int first = mapper.FrameToColumn(m_track.GetStart());
    const int last = mapper.FrameToColumn(m_track.GetStart() + m_track.GetLength() - 1);
    // The bar sits one pixel below the row top and is 15 high. Example: start 10, length 5, one
    // frame per column, width 8 and x 0 give x 80 and width 40.
    const TL_Rect rect{double(x + first * columnWidth), double(y + 1), double((last - first + 1) * columnWidth), 15.0};
    TL_DrawBevelBox(context, rect, bar.Lighter(), whole ? kTL_Black : bar, bar.Darker());
    if (selected)
        DrawSelectedCells(context, x, y, columnWidth, cells, mapper);
}

void TL_Layer::DrawSelectedCells(cairo_t* context, int x, int y, int columnWidth, const TL_CellsSelection& cells,
                                 const TL_IndexMapper& mapper) const
{
    const int start = m_track.GetStart();
    // Cell offsets are relative to the track start. Each run is filled black one pixel in from its
    // outer column edges, and a white line at the last pixel of every column but the run's last
    // separates frames. Example: start 10, a run at offset 2 of 3, one frame per column, width 8,
    // x 0: black from 97, 22 wide, white lines at 103 and 111.
    for (int first = cells.GetFirst(); first != -1; first = cells.GetNext()) {
        const int count = cells.GetRunLength();
        const int a0 = mapper.FrameToColumn(start + first);
        const int columns = mapper.FrameToColumn(start + first + count - 1) - a0 + 1;
        TL_FillRect(context, {double(x + a0 * columnWidth + 1), double(y + 2), double(columns * columnWidth - 2), 13.0},
                    kTL_Black);
        for (int i = 0; i + 1 < columns; ++i) {
            const double lineX = x + (a0 + i) * columnWidth + columnWidth - 1;
            TL_DrawLine(context, {lineX, double(y + 2)}, {lineX, double(y + 14)}, kTL_White);
        }
    }
}

void TL_Layer::DrawMark(cairo_t* context, int x, int y, int columnWidth, const TL_IndexMapper& mapper) const
{
    if (m_markCount == 0)
        return;
    // The mark covers the bar's interior, from y+2 and 13 high, across every column its frames
    // touch.
    const int first = mapper.FrameToColumn(m_markStart);
    const int last = mapper.FrameToColumn(m_markStart + m_markCount - 1);
    TL_FillRect(context,
                {double(x + first * columnWidth), double(y + 2), double((last - first + 1) * columnWidth), 13.0},
                m_markColor);
}

void TL_Layer::DrawExtentBar(cairo_t* context, int x, int y, int columnWidth, int first, int count,
                             const TL_IndexMapper& mapper) const
{
    // A count of 0 draws nothing; otherwise a bevel 6 high from y+5, in the bar's colours, spans
    // the columns of first through first+count-1.
    if (count == 0)
        return;
    const TL_Color& bar = m_track.GetBarColor();
    const int a = mapper.FrameToColumn(first);
    const int b = mapper.FrameToColumn(first + count - 1);
    TL_DrawBevelBox(context, {double(x + a * columnWidth), double(y + 5), double((b - a + 1) * columnWidth), 6.0},
                    bar.Lighter(), bar, bar.Darker());
}

void TL_Layer::DrawSymbols(cairo_t* context, int x, int y, int columnWidth, bool selected,
                           const TL_CellsSelection& cells, int firstColumn, int columnCount,
                           const TL_IndexMapper& mapper) const
{
    if (m_track.IsEmpty())
        return;
    const int start = m_track.GetStart();
    // Columns are clipped to both the visible ones and those the track covers.
    const int from = std::max(firstColumn, mapper.FrameToColumn(start));
    const int to = std::min(firstColumn + columnCount - 1, mapper.FrameToColumn(start + m_track.GetLength() - 1));
    for (int column = from; column <= to; ++column) {
        // A column may begin before the track, so its first frame is clamped to offset 0. Example:
        // 4 frames per column and start 6: column 1 begins at frame 4, offset -2, read as 0.
        const int offset = std::max(mapper.ColumnToFrame(column) - start, 0);
        if (offset >= m_track.GetLength())
            break;
        TL_FrameSymbol* symbol = m_track.GetSymbol(offset);
        if (!symbol)
            continue;
        // An unselected layer gives 0, a layer selected whole gives 1, and otherwise only frames
        // in the selected cells give 1. It is set before every Draw since symbols may be shared
        // between tracks.
        symbol->SetSelected(!selected ? 0 : cells.GetCount() == 0 ? 1 : cells.Contains(offset) ? 1 : 0);
        symbol->Draw(context, {double(x + column * columnWidth), double(y), double(columnWidth),
                               double(GetRowHeight())});
    }
}
