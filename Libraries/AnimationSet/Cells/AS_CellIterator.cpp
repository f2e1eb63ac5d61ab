/*
 * Tracks a current cell (frame, display position) in a scene's composition order, inside an
 * inclusive range; an empty range becomes the whole scene, from cell (0,0) to the scene length and
 * the last shown position. Bounded steps stop at the range edges. Unbounded steps ignore the
 * range: frames stop only at 0, or never going forward, and levels stop at 0 or the last shown
 * position. Scene length and shown count are read from the order on each call.
 */
#include "Cells/AS_CellIterator.h"

#include "Composition/AS_CompositionOrder.h"
#include "Levels/AS_DopeSheetLevelObj.h"

#include <algorithm>

namespace {

// Answers 1 only when the value actually changed, so a GoTo to where the cell already is answers
// 0.
int32_t MoveTo(int32_t& field, int32_t value)
{
    if (field == value)
        return 0;
    field = value;
    return 1;
}

} // namespace

AS_CellIterator::AS_CellIterator(CDopeSheetObj* scene, AS_CompositionOrder* order) { Reset(scene, order); }

AS_CellIterator::AS_CellIterator(CDopeSheetObj* scene, AS_CompositionOrder* order, AS_CellPos start, AS_CellPos end)
{
    Set(scene, order, start, end, start);
}

void AS_CellIterator::Set(CDopeSheetObj* scene, AS_CompositionOrder* order, AS_CellPos start, AS_CellPos end,
                          AS_CellPos current)
{
    m_scene = scene;
    m_order = order;
    m_frame = current.frame;
    m_levelPosition = current.level;
    // The current cell is not clamped into the range; a cell outside it is kept, and IsInRange
    // then answers 0.
    SetRange(start, end);
}

void AS_CellIterator::Reset(CDopeSheetObj* scene, AS_CompositionOrder* order) { Set(scene, order, {}, {}, {}); }

void AS_CellIterator::SetRange(AS_CellPos start, AS_CellPos end)
{
    // Start equal to end, including the default {0,0} pair, selects the whole scene rather than a
    // one-cell range.
    if (start != end) {
        m_rangeStart = start;
        m_rangeEnd = end;
        m_wholeScene = 0;
        return;
    }
    m_rangeStart = {};
    // Computed now, so later level changes leave this end unchanged until the range is set again.
    m_rangeEnd = WholeSceneEnd();
    m_wholeScene = 1;
}

void AS_CellIterator::SetWholeScene(int32_t atStart)
{
    m_rangeStart = {};
    m_rangeEnd = WholeSceneEnd();
    // With a scene length of 24 and 3 shown levels, atStart 0 puts the cell at frame 24, position
    // 2.
    const AS_CellPos to = atStart ? m_rangeStart : m_rangeEnd;
    m_frame = to.frame;
    m_levelPosition = to.level;
}

void AS_CellIterator::SetCell(int32_t frame, int32_t levelPosition)
{
    m_frame = frame;
    m_levelPosition = levelPosition;
}

// The end frame is one past the longest level's last frame; with no order the end position is -1.
AS_CellPos AS_CellIterator::WholeSceneEnd() const { return {GetSceneLength(), GetShownCount() - 1}; }

int32_t AS_CellIterator::IsInRange() const
{
    return m_frame >= m_rangeStart.frame && m_frame <= m_rangeEnd.frame && m_levelPosition >= m_rangeStart.level &&
                   m_levelPosition <= m_rangeEnd.level
               ? 1
               : 0;
}

int32_t AS_CellIterator::GetShownCount() const { return m_order ? m_order->GetCount() : 0; }

int32_t AS_CellIterator::GetSceneLength() const
{
    int32_t length = 0;
    // Levels the owner can't find add nothing; with no order the loop doesn't run and the length
    // is 0.
    for (int32_t position = 0; position < GetShownCount(); ++position) {
        if (const AS_DopeSheetLevelObj* level = m_order->GetLevelAt(position))
            length = std::max(length, level->GetLength());
    }
    return length;
}

AS_DopeSheetLevelObj* AS_CellIterator::GetLevel() const
{
    return m_order ? m_order->GetLevelAt(m_levelPosition) : nullptr;
}

int32_t AS_CellIterator::GetLevelKey() const
{
    if (m_levelPosition < 0 || !m_order)
        return -1;
    return m_order->GetKeyAt(m_levelPosition);
}

UT_String AS_CellIterator::GetLevelName() const
{
    const AS_DopeSheetLevelObj* level = GetLevel();
    return level ? level->GetName() : UT_String("NoLevel");
}

UT_String AS_CellIterator::GetLevelDisplayName() const
{
    const AS_DopeSheetLevelObj* level = GetLevel();
    return level ? level->GetDisplayName() : UT_String("NoLevel");
}

int32_t AS_CellIterator::NextFrame() { return m_frame < m_rangeEnd.frame ? (++m_frame, 1) : 0; }
int32_t AS_CellIterator::PrevFrame() { return m_frame > m_rangeStart.frame ? (--m_frame, 1) : 0; }
int32_t AS_CellIterator::NextFrameUnbounded() { return ++m_frame, 1; }
int32_t AS_CellIterator::PrevFrameUnbounded() { return m_frame >= 1 ? (--m_frame, 1) : 0; }
int32_t AS_CellIterator::GoToFirstFrame() { return MoveTo(m_frame, m_rangeStart.frame); }
int32_t AS_CellIterator::GoToLastFrame() { return MoveTo(m_frame, m_rangeEnd.frame); }
// Needs a scene to move, though the length itself comes from the order.
int32_t AS_CellIterator::GoToSceneEnd() { return m_scene ? MoveTo(m_frame, GetSceneLength()) : 0; }

int32_t AS_CellIterator::NextLevel()
{
    return m_levelPosition < m_rangeEnd.level ? (++m_levelPosition, 1) : 0;
}

int32_t AS_CellIterator::PrevLevel()
{
    return m_levelPosition > m_rangeStart.level ? (--m_levelPosition, 1) : 0;
}

int32_t AS_CellIterator::NextLevelUnbounded()
{
    return m_levelPosition < GetShownCount() - 1 ? (++m_levelPosition, 1) : 0;
}

int32_t AS_CellIterator::PrevLevelUnbounded() { return m_levelPosition >= 1 ? (--m_levelPosition, 1) : 0; }
int32_t AS_CellIterator::GoToFirstLevel() { return MoveTo(m_levelPosition, m_rangeStart.level); }
int32_t AS_CellIterator::GoToLastLevel() { return MoveTo(m_levelPosition, m_rangeEnd.level); }

int32_t AS_CellIterator::GoToRangeStart()
{
    const int32_t frameMoved = MoveTo(m_frame, m_rangeStart.frame);
    // The frame move runs as its own statement so that both moves always happen; OR-ing the
    // results answers 1 if either moved.
    return MoveTo(m_levelPosition, m_rangeStart.level) | frameMoved;
}

int32_t AS_CellIterator::GoToRangeEnd()
{
    const int32_t frameMoved = MoveTo(m_frame, m_rangeEnd.frame);
    return MoveTo(m_levelPosition, m_rangeEnd.level) | frameMoved;
}

int32_t AS_CellIterator::NextColumn()
{
    // A column step restarts at the range's first frame, for walking a range down each column in
    // turn.
    if (!NextLevel())
        return 0;
    m_frame = m_rangeStart.frame;
    return 1;
}

int32_t AS_CellIterator::PrevColumn()
{
    if (!PrevLevel())
        return 0;
    m_frame = m_rangeStart.frame;
    return 1;
}

int32_t AS_CellIterator::PrevColumnFromEnd()
{
    if (!PrevLevel())
        return 0;
    // Lands on the range's last frame, so a backward walk goes on from the bottom of the previous
    // column.
    m_frame = m_rangeEnd.frame;
    return 1;
}
