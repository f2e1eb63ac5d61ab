#pragma once

#include <cstdint>

// Ids of the cursors in the application's cursor list that the drawing tools
// show. The window system's own cursors keep its numbers.
enum DT_CursorId : uint32_t {
    kDT_CursorArrow = 32512,
    kDT_CursorResizeDiagonal = 32642,
    kDT_CursorResizeAntiDiagonal = 32643,
    kDT_CursorResizeHorizontal = 32644,
    kDT_CursorResizeVertical = 32645,
    // The tools' own images, 7005 to 7054.
    kDT_CursorFirstTool = 7005,
    kDT_CursorLastTool = 7054,
};
