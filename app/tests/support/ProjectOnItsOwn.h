#pragma once

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "Document/CCorvaneDocImpOwner.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"

// A project's engine side on its own, as the tests write projects for the
// program to open and read back what it saved: no shell hears of the
// document's birth and death.
class QuietDocImpOwner final : public CCorvaneDocImpOwner {
public:
    void postBornNotification() override {}
    void postDieNotification() override {}
};

// Every persistent type a saved project holds, registered before one is
// written or read.
inline void RegisterProjectTypes()
{
    Foundation_RegisterPersistentTypes();
    Bitmaps_RegisterPersistentTypes();
    Graphics_RegisterPersistentTypes();
    DragDrop_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();
}
