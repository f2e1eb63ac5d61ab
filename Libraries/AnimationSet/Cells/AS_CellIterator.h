#pragma once

#include "String/UT_String.h"

#include <cstdint>

class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class CDopeSheetObj;

// A cell position: a frame (row) and a display position (column).
struct AS_CellPos {
    int32_t frame = 0;
    int32_t level = 0;
    bool operator==(const AS_CellPos&) const = default;
};

// A place in a scene's exposure sheet, within one composition order, with an
// inclusive range of cells. An empty range (start equal to end) stands for the
// whole scene, which ends on the first free row after the longest level.
class AS_CellIterator {
public:
    AS_CellIterator() = default;
    AS_CellIterator(CDopeSheetObj* scene, AS_CompositionOrder* order);
    AS_CellIterator(CDopeSheetObj* scene, AS_CompositionOrder* order, AS_CellPos start, AS_CellPos end);
    AS_CellIterator(const AS_CellIterator&) = default;
    AS_CellIterator& operator=(const AS_CellIterator&) = default;
    virtual ~AS_CellIterator() = default;

    void Set(CDopeSheetObj* scene, AS_CompositionOrder* order, AS_CellPos start, AS_CellPos end, AS_CellPos current);
    void Reset(CDopeSheetObj* scene, AS_CompositionOrder* order);
    void SetRange(AS_CellPos start, AS_CellPos end);
    void ClearRange() { SetRange({}, {}); }
    // Leaves the whole-scene flag as it is.
    void SetWholeScene(int32_t atStart);
    void SetCell(int32_t frame, int32_t levelPosition);

    CDopeSheetObj* GetScene() const { return m_scene; }
    AS_CompositionOrder* GetOrder() const { return m_order; }
    int32_t GetFrame() const { return m_frame; }
    int32_t GetLevelPosition() const { return m_levelPosition; }
    AS_CellPos GetCell() const { return {m_frame, m_levelPosition}; }
    AS_CellPos GetRangeStart() const { return m_rangeStart; }
    AS_CellPos GetRangeEnd() const { return m_rangeEnd; }
    int32_t IsDefaultRange() const { return m_wholeScene; }
    int32_t IsInRange() const;
    int32_t GetSceneLength() const;
    int32_t GetShownCount() const;
    AS_DopeSheetLevelObj* GetLevel() const;
    int32_t GetLevelKey() const;
    UT_String GetLevelName() const;
    UT_String GetLevelDisplayName() const;

    // Each answers 1 when the cell moved, 0 when it stayed.
    int32_t NextFrame();
    int32_t PrevFrame();
    int32_t NextFrameUnbounded();
    int32_t PrevFrameUnbounded();
    int32_t GoToFirstFrame();
    int32_t GoToLastFrame();
    int32_t GoToSceneEnd();
    int32_t NextLevel();
    int32_t PrevLevel();
    int32_t NextLevelUnbounded();
    int32_t PrevLevelUnbounded();
    int32_t GoToFirstLevel();
    int32_t GoToLastLevel();
    void GoToLevelZero() { m_levelPosition = 0; }
    int32_t GoToRangeStart();
    int32_t GoToRangeEnd();
    int32_t NextColumn();
    int32_t PrevColumn();
    int32_t PrevColumnFromEnd();

protected:
    AS_CellPos WholeSceneEnd() const;

    int32_t m_frame = 0;
    int32_t m_levelPosition = 0;
    CDopeSheetObj* m_scene = nullptr;
    AS_CompositionOrder* m_order = nullptr;
    AS_CellPos m_rangeStart;
    AS_CellPos m_rangeEnd;
    int32_t m_wholeScene = 0;
};
