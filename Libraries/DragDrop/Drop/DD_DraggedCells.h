#pragma once

#include <cstdint>
#include <vector>

// Where the cells of the drag under way stand in their scene, level by level.
// The source notes them when its drag starts; a drop that inserts cells into
// one of those levels at or above dragged cells moves them down here as it
// moves them in the level. Once the drag is over the source reads where its
// cells are, so that a move to another view empties them and not the cells
// that now stand where they stood. One drag at a time, main thread only, as
// the last drop result.
class DD_DraggedCells {
public:
    // Frames first..last (inclusive) of one level.
    struct Span {
        int32_t levelId = -1;
        int32_t first = 0;
        int32_t last = 0;
        bool operator==(const Span&) const = default;
    };

    // Forgets any earlier drag.
    static void Begin(int32_t sceneId, std::vector<Span> spans);
    static void End();
    static bool IsActive();
    static int32_t GetSceneId();
    // In the order noted; a span that an insertion cut in two is followed by
    // its lower part.
    static const std::vector<Span>& GetSpans();

    // `count` cells were inserted into the level at `frame`: dragged cells at
    // or below it are now `count` frames lower.
    static void NoteInserted(int32_t sceneId, int32_t levelId, int32_t frame, int32_t count);
};
