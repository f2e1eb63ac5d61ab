#pragma once

#include <cstdint>

class AS_DopeSheetRenderData;
class CAnimationSetObj;
class DT_ToolManager;
class SPO_SettingsMgr;
class SP_CanvasTool;
class SP_SceneViewInterface;

// The scene-planning tool manager as the scene views and their scene layer
// reach it: one shared object, made on the first view's request and deleted
// when the last view lets go. The manager registers how it is made
// (SetFactory) when the program starts; without a factory no manager is
// made and the views take no events.
class SP_SceneToolHost {
public:
    using Factory = SP_SceneToolHost* (*)(CAnimationSetObj* document, SPO_SettingsMgr* settings);

    static void SetFactory(Factory factory);
    // Makes the manager on first use; one more user. Null without a factory.
    static SP_SceneToolHost* AcquireInstance(CAnimationSetObj* document, SPO_SettingsMgr* settings);
    // One user less; the manager is deleted at zero.
    static void ReleaseInstance();
    // Without counting.
    static SP_SceneToolHost* GetInstance();

    virtual ~SP_SceneToolHost() = default;

    // The object the views hand mouse, key and cursor requests to.
    virtual DT_ToolManager* GetEventManager() = 0;
    // Never null once made.
    virtual SP_CanvasTool* GetCurrentTool() = 0;
    virtual CAnimationSetObj* GetAnimationSet() = 0;
    // The render list the scene layers fill at every draw and the tools read.
    virtual AS_DopeSheetRenderData& GetRenderData() = 0;
    // A view registers itself by its kind and passes null when it goes;
    // the manager then picks another current view if it was current.
    virtual void SetCameraView(SP_SceneViewInterface* view) = 0;
    virtual void SetSideView(SP_SceneViewInterface* view) = 0;
    virtual void SetTopView(SP_SceneViewInterface* view) = 0;
    virtual void SetCurrentView(SP_SceneViewInterface* view) = 0;
};
