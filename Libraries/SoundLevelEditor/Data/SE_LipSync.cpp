#include "Data/SE_LipSync.h"

#include "Levels/AS_SoundElement.h"
#include "Levels/AS_SoundLevel.h"

void LipSync_ComputeForSoundLevel(AS_SoundElement& element, double frameRate)
{
    const AS_SoundLevel::LipSyncDetector detector = AS_SoundLevel::GetLipSyncDetector();
    if (!detector || !element.GetSound()) {
        element.ResetLipSync(false);
        return;
    }
    element.ResetLipSync(true);
    detector(element, 0, 0, frameRate);
    // A cancelled detection leaves the lists empty; a finished one covers
    // every frame of the element.
    if (element.HasMouthShapes())
        element.ExtendShapes(false);
}
