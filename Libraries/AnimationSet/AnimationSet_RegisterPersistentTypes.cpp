#include "AnimationSet_RegisterPersistentTypes.h"

#include "Archive/CPersistentType.h"
#include "Composition/AS_CompositionOrder.h"
#include "Shared/AS_CommonDrawingLevel.h"
#include "Shared/AS_CommonLevel.h"

void AnimationSet_RegisterPersistentTypes()
{
    static const CPersistentType<AS_DSCompositionOrder> dsCompositionOrder("AS_DSCompositionOrder");
    static const CPersistentType<AS_CommonVectorDrawingLevel> commonVectorDrawingLevel("AS_CommonVectorDrawingLevel");
    static const CPersistentType<AS_CommonCameraLevel> commonCameraLevel("AS_CommonCameraLevel");
    static const CPersistentType<AS_CommonSoundLevel> commonSoundLevel("AS_CommonSoundLevel");
    static const CPersistentType<AS_CommonBitmapDrawingLevel> commonBitmapDrawingLevel("AS_CommonBitmapDrawingLevel");
}
