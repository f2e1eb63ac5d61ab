/*
 * Maps a flaReadResult to the string-table key of its message; several results share one key, and
 * any result without a case of its own gets NotAFlashMovie.
 */
#include "Movie/flaReadResult.h"

const char* flaReadResultKey(flaReadResult result)
{
    switch (result) {
    case flaReadResult::Ok:
    case flaReadResult::Cancelled:
        return nullptr;
    case flaReadResult::Compressed:
        return "FL_CompressedMovie";
    case flaReadResult::CutShort:
        return "FL_MovieCutShort";
    case flaReadResult::TooLarge:
    case flaReadResult::OutOfMemory:
        return "FL_MovieTooLarge";
    default:
        return "NotAFlashMovie";
    }
}
