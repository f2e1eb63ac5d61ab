/*
 * Registers BM_ZVXBitmap by building one function-local static, constructed on the first call
 * only.
 */
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"

#include "Archive/CPersistentType.h"
#include "Persistent/BM_ZVXBitmap.h"

void Bitmaps_RegisterPersistentTypes()
{
    static const CPersistentType<BM_ZVXBitmap> bitmap("BM_ZVXBitmap");
}
