/*
 * Keeps one process-wide drag record in a function-local static. Begin replaces the record. End
 * restores the defaults: inactive, scene -1 and no spans. NoteInserted rewrites the spans only
 * while a drag is active in the same scene.
 */
#include "Drop/DD_DraggedCells.h"

#include <limits>

namespace {

struct DraggedCellsState {
    bool active = false;
    int32_t sceneId = -1;
    std::vector<DD_DraggedCells::Span> spans;
};

DraggedCellsState& State()
{
    static DraggedCellsState state;
    return state;
}

// Frames never pass the largest frame, whatever a drop inserted.
int32_t Lowered(int32_t frame, int32_t count)
{
    // The sum is taken in 64 bits so it cannot overflow. For example, frame INT32_MAX - 1 plus
    // count 5 yields INT32_MAX.
    const int64_t moved = int64_t(frame) + count;
    return moved > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                       : static_cast<int32_t>(moved);
}

} // namespace

void DD_DraggedCells::Begin(int32_t sceneId, std::vector<Span> spans)
{
    DraggedCellsState& state = State();
    state.active = true;
    state.sceneId = sceneId;
    state.spans = std::move(spans);
}

void DD_DraggedCells::End() { State() = DraggedCellsState(); }

bool DD_DraggedCells::IsActive() { return State().active; }

int32_t DD_DraggedCells::GetSceneId() { return State().sceneId; }

const std::vector<DD_DraggedCells::Span>& DD_DraggedCells::GetSpans() { return State().spans; }

void DD_DraggedCells::NoteInserted(int32_t sceneId, int32_t levelId, int32_t frame, int32_t count)
{
    DraggedCellsState& state = State();
    // A count of zero or less moves nothing.
    if (!state.active || sceneId != state.sceneId || count <= 0)
        return;
    std::vector<Span> moved;
    moved.reserve(state.spans.size() + 1);
    for (const Span& span : state.spans) {
        // Take span 10..20 of the same level. Inserting 3 at frame 21 leaves it alone. Inserting 3
        // at frame 5 moves it to 13..23. Inserting 3 at frame 15 splits it into 10..14 and 18..23.
        if (span.levelId != levelId || frame > span.last) {
            moved.push_back(span);
        } else if (frame <= span.first) {
            moved.push_back({span.levelId, Lowered(span.first, count), Lowered(span.last, count)});
        } else {
            // Inserted between dragged cells: the upper ones stay.
            moved.push_back({span.levelId, span.first, frame - 1});
            moved.push_back({span.levelId, Lowered(frame, count), Lowered(span.last, count)});
        }
    }
    state.spans = std::move(moved);
}
