#pragma once

#include "MMX_ScheduledSound.h"

#include <vector>

class AS_CellIterator;

// Appends the sounds of the iterator's levels, from its current level to
// the last of its range, that take part in playback (flag 4 of their node
// in the composition order): one record for each sound of a sound level, in
// its frames; the sounds of a media-link level where its runs place them.
void MMX_ScheduledSound_Collect(AS_CellIterator& iterator, std::vector<MMX_ScheduledSound>& list);
