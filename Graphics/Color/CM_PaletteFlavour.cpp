/*
 * Writes and reads one flavour as its index followed by its name; the reader must keep the
 * writer's order.
 */
#include "Color/CM_PaletteFlavour.h"

#include "Archive/DB_Archive.h"

void CM_WriteFlavour(DB_Archive& archive, const CM_PaletteFlavour& flavour)
{
    archive << flavour.index << flavour.name;
}

void CM_ReadFlavour(DB_Archive& archive, CM_PaletteFlavour& flavour)
{
    archive >> flavour.index >> flavour.name;
}
