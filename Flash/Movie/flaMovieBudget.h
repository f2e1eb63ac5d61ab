#pragma once
// How much a movie would hold once read, counted from its tags before any
// frame is made: one cell per frame and one per object each frame shows,
// the frames of its sprites included. The count never falls below what
// the reader builds: an object placed again on its depth may count twice.

#include <cstdint>

namespace flaMovieBudget {

// The cells of the tags from start (a tag header) to the End tag or the
// end of the bytes, for a timeline of frameCount frames. Stops counting
// once the count passes limit.
uint64_t Cells(const uint8_t* data, uint32_t size, uint32_t start, int frameCount, uint64_t limit);

}  // namespace flaMovieBudget
