/*
 * Registers each stored class with the persistent-type registry under the given name, then
 * installs the drawing, camera and media level services. Everything is held in function-local
 * statics, so only the first call does any work. Later calls find every static already built and
 * return at once. The registrations are made before the services. The media-link level is the only
 * class registered with a null name.
 */
#include "AnimationSet_RegisterPersistentTypes.h"

#include "Archive/CPersistentType.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Camera/AS_CameraLevelServices.h"
#include "Composition/AS_CompositionOrder.h"
#include "Curves/C3DInterpolation.h"
#include "Curves/CCatmullCurve.h"
#include "Curves/CSpline.h"
#include "Curves/CVelocityBased.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Levels/AS_MediaLevelServices.h"
#include "Drawings/AS_DrawingLevelServices.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Levels/AS_MediaLinkLevelObj.h"
#include "Levels/AS_SoundLevel.h"
#include "Media/AS_MediaObj.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Settings/TL_UISettings.h"
#include "Shared/AS_CommonDrawingLevel.h"
#include "Shared/AS_CommonLevel.h"

void AnimationSet_RegisterPersistentTypes()
{
    // Each static is built once, on the first call, and lives for the process; C++ makes that
    // first construction thread-safe.
    static const CPersistentType<CAnimationSetObj> animationSet("AnimationSet");
    static const CPersistentType<CDopeSheetObj> dopeSheet("DopeSheet");
    static const CPersistentType<AS_SPCompositionOrder> spCompositionOrder("AS_SPCompositionOrder");
    // The project archive holds the timeline settings.
    static const CPersistentType<TL_UISettings> timelineSettings("TL_UISettings");
    static const CPersistentType<AS_DSCompositionOrder> dsCompositionOrder("AS_DSCompositionOrder");
    static const CPersistentType<AS_CommonVectorDrawingLevel> commonVectorDrawingLevel("AS_CommonVectorDrawingLevel");
    static const CPersistentType<AS_CommonCameraLevel> commonCameraLevel("AS_CommonCameraLevel");
    static const CPersistentType<AS_CommonSoundLevel> commonSoundLevel("AS_CommonSoundLevel");
    static const CPersistentType<AS_CommonBitmapDrawingLevel> commonBitmapDrawingLevel("AS_CommonBitmapDrawingLevel");
    static const CPersistentType<AS_VectorGraphicLevelObj> vectorGraphicLevel("AS_VectorGraphicLevelObj");
    static const CPersistentType<AS_BitmapLevelObj> bitmapLevel("AS_BitmapLevelObj");
    static const CPersistentType<AS_CameraLevelObj> cameraLevel("AS_CameraLevelObj");
    static const CPersistentType<AS_PegLevelObj> pegLevel("AS_PegLevelObj");
    static const CPersistentType<AS_CommonPegLevel> commonPegLevel("AS_CommonPegLevel");
    static const CPersistentType<AS_SoundLevel> soundLevel("AS_SoundLevel");
    // Media-link levels came after the archives that stored class names.
    static const CPersistentType<AS_MediaLinkLevelObj> mediaLinkLevel(nullptr);
    static const CPersistentType<AS_MediaObj> mediaObject("AS_MediaObj");
    static const CPersistentType<CSpline> spline("SplineFunction");
    static const CPersistentType<CCatmullCurve> catmullCurve("CatmullCurve");
    static const CPersistentType<C3DInterpolation> interpolation("3DInterpolation");
    static const CPersistentType<CVelocityBased> velocityBased("VelocityBasedFunction");

    // The library's one start-up call also lets scenes make and equip the
    // drawing, camera, sound and media-link levels of this library.
    static const bool drawingServices = (AS_InstallDrawingLevelServices(), true);
    (void)drawingServices;
    // Same idiom as the drawing services: the comma expression calls the installer inside the
    // static's initialiser, so it runs once, and the void cast keeps the unused variable quiet.
    static const bool cameraServices = (AS_InstallCameraLevelServices(), true);
    (void)cameraServices;
    static const bool mediaServices = (AS_InstallMediaLevelServices(), true);
    (void)mediaServices;
}
