#pragma once

// The scene view of a view kind (1 camera, 2 side, 3 top) as the
// scene-planning canvas makes it, showing `camera`.

#include "Camera/AS_CameraLevelObj.h"
#include "Views/AS_CameraView.h"
#include "Views/AS_SideView.h"
#include "Views/AS_TopView.h"

#include <cstdint>
#include <memory>

inline std::unique_ptr<AS_View> SceneViewOfKind(int32_t kind, AS_CameraLevelObj* camera)
{
    std::unique_ptr<AS_View> view;
    if (kind == 1)
        view = std::make_unique<AS_CameraView>();
    else if (kind == 2)
        view = std::make_unique<AS_SideView>(C3DPoint(3500, 0, 0), 180.0);
    else
        view = std::make_unique<AS_TopView>();
    view->SetCamera(camera);
    return view;
}
