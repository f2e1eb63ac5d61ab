#pragma once

#include "Types/WinRect.h"

#include <cstdint>

class AS_View;
class CCanvasObjList;
class CGraphicOps;
class GR_PickableObj;

// A camera, side or top view as the scene-planning tool manager and its
// tools reach it. The views live in the canvas-view library above this one,
// so the manager holds them through this interface only.
class SP_SceneViewInterface {
public:
    virtual ~SP_SceneViewInterface() = default;

    // The view state (camera, centre, zoom); 1 camera, 2 side, 3 top.
    virtual AS_View* GetView() = 0;
    virtual CCanvasObjList* GetCanvasObjList() = 0;
    virtual CGraphicOps* GetGraphicOps() = 0;
    // The pickable object under a view point, or null; with
    // `searchNeighbours` 1 the 24 pixels around it are tried too.
    virtual GR_PickableObj* PickAt(const POINT& point, int32_t searchNeighbours) = 0;
    // Whole-view redisplay.
    virtual void RedisplayView() = 0;
    virtual void ResetZoom() = 0;
    virtual void ResetCenter() = 0;
    virtual void ClampScrollPosition() = 0;
    // The manager's responder joins or leaves the view's chain.
    virtual void EstablishResponderChain() = 0;
    virtual void CleanUpResponderChain() = 0;
    // The platform view (an NSViewRef), null while detached.
    virtual void* GetPlatformView() = 0;
};
