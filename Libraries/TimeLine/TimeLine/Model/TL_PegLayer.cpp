/*
 * Implements the peg layer, which keeps its loop length in step with drags of its bar's edges and
 * draws the frames past the loop as repeats. Each drag end clears the mark and then recomputes
 * m_loopLength. The start and end drags never let it fall below three frames. Draw asks the owner
 * list for the span of this peg's subtree and paints that extent first. It then paints the bar,
 * the loop repeats and finally the mark, so each later layer of paint covers the earlier ones.
 */
#include "Model/TL_PegLayer.h"

#include "Draw/TL_DrawPrimitives.h"
#include "Draw/TL_IndexMapper.h"
#include "Model/TL_LayerList.h"

#include <algorithm>
#include <cstdlib>

namespace {

// This is the floor on the loop length after a start or end edge drag, and the same value
// GetMinLength reports.
constexpr int kTL_MinimumLoop = 3;
const TL_Color kTL_PegBlack(0, 0, 0, 255);
const TL_Color kTL_PegWhite(255, 255, 255, 255);
const TL_Color kTL_PegGrey(192, 192, 192, 255);

} // namespace

TL_PegLayer::TL_PegLayer(const std::string& name, int depth, bool visible, bool collapsed, int trackStart,
                         int trackLength, const TL_Color& barColor, const TL_Color& rowColor, const std::string* note,
                         bool excluded, int loopLength, TL_LayerList* owner)
    : TL_Layer(name, depth, visible, collapsed, trackStart, trackLength, barColor, rowColor, note, false, excluded),
      m_loopLength(loopLength), m_owner(owner)
{
}

bool TL_PegLayer::CanMoveTrack(const TL_CellsSelection& cells) const { return IsWholeTrackMovable(cells); }

void TL_PegLayer::SetEndEdgeMark(int lastOffset, unsigned modifiers)
{
    TL_Layer::SetEndEdgeMark(lastOffset, modifiers);
    // Green: the loop will not follow the new end.
    if ((modifiers & TL_kCommandModifier) != 0 || m_loopLength != GetTrack().GetLength())
        SetMarkColor(TL_DetachedLoopMarkColor());
}

void TL_PegLayer::EndEndEdgeDrag(int lastOffset, unsigned modifiers)
{
    ClearMark();
    // The offset may be negative, and its magnitude plus one is taken as the new length, so an
    // offset of 9 or -9 both give 10 frames.
    const int length = std::abs(lastOffset) + 1;
    // When Command is up, a loop that spans the whole bar follows the end. With loop and bar both
    // 8 and an offset of 11, the length is 12 and so is the loop. Otherwise the loop is only cut
    // back to fit: loop 5 and offset 3 give 4.
    if ((modifiers & TL_kCommandModifier) == 0 && m_loopLength == GetTrack().GetLength())
        m_loopLength = m_loopLength + length - GetTrack().GetLength();
    else
        m_loopLength = std::min(m_loopLength, length);
    // An offset of 0 or 1 still leaves a three-frame loop.
    m_loopLength = std::max(m_loopLength, kTL_MinimumLoop);
}

void TL_PegLayer::EndStartEdgeDrag(int firstOffset)
{
    ClearMark();
    // The loop shifts by the change in length. A loop of 4 on an 8-frame bar with a first offset
    // of -9 gives 4 + 10 - 8 = 6, and the result is never under three.
    m_loopLength = std::max(m_loopLength + std::abs(firstOffset) + 1 - GetTrack().GetLength(), kTL_MinimumLoop);
}

void TL_PegLayer::EndLoopEdgeDrag(int lastOffset)
{
    ClearMark();
    // The loop edge sets the loop straight to the offset plus one, with no three-frame floor.
    m_loopLength = lastOffset + 1;
    // The bar grows to hold the loop but never shrinks. SetLength empties every symbol slot of the
    // track even when the length stays the same.
    GetTrack().SetLength(std::max(m_loopLength, GetTrack().GetLength()));
}

void TL_PegLayer::Draw(cairo_t* context, int x, int y, int columnWidth, bool selected, TL_CellsSelection cells,
                       bool drawMark, int, int, const TL_IndexMapper& mapper)
{
    // Without an owner list the subtree extent bar is skipped, and only the peg's own bar, loops
    // and mark are drawn.
    if (m_owner) {
        int first = 0;
        int count = 0;
        m_owner->GetSubtreeFrames(this, &first, &count);
        DrawExtentBar(context, x, y, columnWidth, first, count, mapper);
    }
    DrawBar(context, x, y, columnWidth, selected, cells, mapper);
    DrawLoops(context, x, y, columnWidth, selected, cells, mapper);
    if (drawMark)
        DrawMark(context, x, y, columnWidth, mapper);
}

void TL_PegLayer::DrawLoops(cairo_t* context, int x, int y, int w, bool selected, const TL_CellsSelection& cells,
                            const TL_IndexMapper& mapper) const
{
    const TL_Track& track = GetTrack();
    // An empty bar has no loop to draw.
    if (track.IsEmpty())
        return;
    const int start = track.GetStart();
    const int c0 = mapper.FrameToColumn(start);
    // Widths are counted in columns through the mapper. With one column per frame, start 10,
    // length 8 and loop 3 give all 8, loop 3 and extra 5.
    const int all = mapper.FrameToColumn(start + track.GetLength() - 1) - c0 + 1;
    const int loop = mapper.FrameToColumn(start + m_loopLength - 1) - c0 + 1;
    const int extra = all - loop;
    // A selection with no cells selects the whole layer, which inverts the colours to white
    // separators and grey repeats.
    const bool whole = selected && cells.GetCount() == 0;
    const TL_Color separator = whole ? kTL_PegWhite : kTL_PegBlack;
    // The columns after the first loop are shaded as repeats: grey for a whole-layer selection,
    // otherwise a lighter shade of the bar colour.
    if (extra != 0)
        TL_FillRect(context, {double(x + (c0 + loop) * w), double(y + 2), double(extra * w - 1), 13.0},
                    whole ? kTL_PegGrey : track.GetBarColor().Lighter());
    if (selected) {
        for (int first = cells.GetFirst(); first != -1; first = cells.GetNext()) {
            const int a0 = mapper.FrameToColumn(start + first);
            const int a1 = mapper.FrameToColumn(start + first + cells.GetRunLength() - 1);
            // Within the selected run, the part inside the first loop is painted black and the
            // part past it grey. With the loop ending at column 3 and a run over columns 1 to 5,
            // columns 1 and 2 are black and columns 3 to 5 grey.
            const int loopEnd = std::min(c0 + loop, a1 + 1);
            if (loopEnd > a0)
                TL_FillRect(context, {double(x + a0 * w + 1), double(y + 2), double((loopEnd - a0) * w - 2), 13.0},
                            kTL_PegBlack);
            const int repeated = std::max(c0 + loop, a0);
            if (repeated <= a1)
                TL_FillRect(context,
                            {double(x + repeated * w + 1), double(y + 2), double((a1 - repeated + 1) * w - 2), 13.0},
                            kTL_PegGrey);
            // White dividers go between the run's columns, not after its last column.
            for (int column = a0; column < a1; ++column) {
                const double lineX = x + column * w + w - 1;
                TL_DrawLine(context, {lineX, double(y + 2)}, {lineX, double(y + 14)}, kTL_PegWhite);
            }
        }
    }
    if (extra == 0)
        return;
    // Separators step by loop - 1 columns, and by at least 1 so a one-column loop still advances.
    // Loop 3 and all 8 draw separators at columns 3, 5 and 7.
    for (int i = loop; i < all; i += std::max(loop - 1, 1)) {
        const double lineX = x + (c0 + i) * w;
        TL_DrawLine(context, {lineX, double(y + 2)}, {lineX, double(y + 14)}, separator);
    }
}
