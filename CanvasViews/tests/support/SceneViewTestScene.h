#pragma once

// A scene view of the seeded scene, attached to a stand-in platform view
// whose OpenGL canvas draws into Mesa's off-screen context. The view is
// detached and deleted before the scene goes.

#include "support/CanvasViewTestHost.h"
#include "support/SceneLayerScene.h"

#include "OpenGL/VS_CanvasGL.h"
#include "Preferences/PR_Renderer.h"
#include "SceneView/CSceneView.h"
#include "View/CCanvasViewEntryPoints.h"
#include "Views/AS_View.h"
#include "Manager/SP_ScenePlanningToolManagerImp.h"

struct SceneViewTestScene {
    explicit SceneViewTestScene(int32_t creationKind, RECT bounds = RECT{0, 0, 160, 120})
    {
        CanvasViewTestJournal_get().Clear();
        savedRenderer = PR_Renderer::Instance().GetSceneRenderer();
        PR_Renderer::Instance().SetSceneRenderer(kPR_RendererOpenGL);
        host.bounds = bounds;
        handle = CSceneView_create(&seeded.set, &seeded.settings, creationKind);
        view = dynamic_cast<CSceneView*>(reinterpret_cast<CCanvasView*>(handle));
        if (creationKind != CSceneView::kCameraView)
            view->GetView()->SetZoomStep(-9);
        // The preferences are read when first asked for.
        PR_Renderer::Instance().SetSceneRenderer(kPR_RendererOpenGL);
        CCanvasView_attachView(handle, host.Ref());
        auto* canvas = dynamic_cast<VS_CanvasGL*>(view->GetCanvas());
        attached = canvas && canvas->AttachToBitmap(bounds.right, bounds.bottom, 32);
        CCanvasView_initialize(handle);
    }
    ~SceneViewTestScene()
    {
        CCanvasView_detachView(handle);
        CCanvasView_delete(handle);
        PR_Renderer::Instance().SetSceneRenderer(savedRenderer);
    }

    void Draw() { CCanvasView_draw(handle, host.bounds.left, host.bounds.top, host.bounds.right, host.bounds.bottom); }

    // Where a point of a level, in the level's own space, lies in the view
    // after the last draw.
    POINT DeviceOf(AS_DopeSheetLevelObj* level, const UT_Vector3& local)
    {
        UT_Matrix4 placement = UT_Matrix4::Identity();
        for (const AS_RenderElement& record : RenderList())
            if (record.level == level)
                placement = record.matrix;
        const UT_Vector3 d = view->GetGraphicOps()->TransformToDevice(placement.TransformPoint(local));
        return POINT{int32_t(d.x), int32_t(d.y)};
    }
    const AS_DopeSheetRenderData::ElementList& RenderList()
    {
        return SP_ScenePlanningToolManagerImp::GetInstanceImp()->GetRenderData().GetElements();
    }

    SceneLayerScene seeded;
    CanvasViewTestHost host;
    CCanvasViewRef handle = nullptr;
    CSceneView* view = nullptr;
    bool attached = false;
    int32_t savedRenderer = 0;
};
