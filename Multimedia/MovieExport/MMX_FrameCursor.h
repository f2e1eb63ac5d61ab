#pragma once

#include <cstdint>
#include <vector>

class AS_CellIterator;

// The frames of a movie export as one sequence over the scenes' cell
// iterators (not owned), in movie order: the first pending iterator is the
// scene now playing, finished ones wait in the order they finished.
class MMX_FrameCursor {
public:
    void Append(AS_CellIterator* iterator) { m_pending.push_back(iterator); }
    bool IsEmpty() const { return m_pending.empty(); }

    // The next frame of the sequence; false (rewound) after the last.
    bool Advance();
    // The frame before, across a scene boundary to the previous scene's
    // last frame; false at the sequence's first frame.
    bool StepBack();
    void StepBackFrames(int32_t count);
    // Puts the finished scenes back in front.
    void Rewind();

    AS_CellIterator* Current() const { return m_pending.empty() ? nullptr : m_pending.front(); }
    int32_t CurrentFrame() const;
    int32_t CurrentSceneKey() const;

private:
    std::vector<AS_CellIterator*> m_pending;
    std::vector<AS_CellIterator*> m_finished;
};
