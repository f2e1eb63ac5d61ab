/*
 * Builds an animation set with one populated scene for scene layer tests. The constructor hands a
 * new scene to the set, adds the camera, pegs and elements as levels, and moves two elements under
 * the pegs in the composition order. It then makes the scene current, gives each peg a repeating
 * path and switches on peg, pivot-path and frame display in `settings`. SceneLayerSourceStandIn
 * gives the layer the set, a render data object and either the counting SceneLayerTool or whatever
 * tool a test puts in `current`.
 */
#pragma once

// A seeded scene for the scene layer and the scene views: one camera, two
// pegs whose paths run three passes, three drawing elements (one on each
// peg, one free), in the current scene of a project, and the smallest
// stand-in for the tool manager's face that the layer reads.

#include "support/SceneTestSupport.h"

#include "Camera/AS_CameraLevelObj.h"
#include "Canvas/VS_Canvas.h"
#include "Canvas/VS_Color.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Curves/CCatmullCurve.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Render/AS_DopeSheetRenderData.h"
#include "SceneLayer/SP_SceneLayerSource.h"
#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Tools/SP_CanvasTool.h"
#include "View/CGraphicOps.h"

#include <initializer_list>

// Shows a fixed rectangle on every frame; in the camera view it fills it.
class SceneLayerElement : public AS_VectorGraphicLevelObj {
public:
    // Creates its own drawing level under `name`; `rect` supplies the bounds and `fill` the drawn
    // colour.
    SceneLayerElement(int32_t id, const char* name, RECT shown, uint32_t rgb)
        : AS_VectorGraphicLevelObj(id, new AS_CommonVectorDrawingLevel(name)), rect(shown), fill(rgb)
    {
    }
    // Returns the same bounds for every frame, so the element never moves on its own.
    RECT GetBoundsAt(int32_t) override { return rect; }
    int32_t GetFirstExposedFrame() const override { return 0; }
    int32_t GetLastExposedFrame() const override { return 100; }
    // Four vertices in strip order (top-left, top-right, bottom-left, bottom-right) make two
    // triangles that cover the whole rectangle. The colour goes through `ops` to get its RGBA
    // parts.
    void DrawFrame(CGraphicOps& ops, int32_t) override
    {
        VS_Canvas* canvas = ops.GetCanvas();
        const CM_RGBA c = ops.ColorFromRGB(fill);
        canvas->Color(VS_Color(c.r, c.g, c.b, c.a));
        canvas->BeginTriangleStrip();
        canvas->Vertex(UT_Vector3(rect.left, rect.top, 0));
        canvas->Vertex(UT_Vector3(rect.right, rect.top, 0));
        canvas->Vertex(UT_Vector3(rect.left, rect.bottom, 0));
        canvas->Vertex(UT_Vector3(rect.right, rect.bottom, 0));
        canvas->End();
    }
    RECT rect;
    uint32_t fill;
};

// Ignores all input and only counts DrawOverlay calls in `overlays`, so a test can tell whether
// the layer drew the current tool's overlay.
class SceneLayerTool : public SP_CanvasTool {
public:
    void OnButtonDown(SP_ToolContext&, uint32_t, const POINT*, double) override {}
    void OnDoubleClick(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnButtonUp(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnOtherMouseEvent(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnDrag(SP_ToolContext&, uint32_t, const POINT*, const float*, int32_t) override {}
    int32_t OnKeyDown(SP_ToolContext&, uint16_t, int32_t, uint32_t) override { return 0; }
    void DrawOverlay(CGraphicOps&) override { ++overlays; }
    bool IsTracking() override { return false; }
    void FinishTracking() override {}
    int32_t overlays = 0;
};

class SceneLayerSourceStandIn : public SP_SceneLayerSource {
public:
    explicit SceneLayerSourceStandIn(CAnimationSetObj* set) : m_set(set) {}
    // Prefers `current` when set and falls back to the embedded `tool`, so a test can swap tools
    // without the source taking ownership.
    SP_CanvasTool* GetCurrentTool() override { return current ? current : &tool; }
    CAnimationSetObj* GetAnimationSet() override { return m_set; }
    AS_DopeSheetRenderData& GetRenderData() override { return renderData; }

    SceneLayerTool tool;
    // Another tool made current instead of `tool` (not owned).
    SP_CanvasTool* current = nullptr;
    AS_DopeSheetRenderData renderData;

private:
    CAnimationSetObj* m_set;
};

struct SceneLayerScene {
    SceneLayerScene()
    {
        // The raw pointer is taken before release() gives the set ownership, so `scene` stays
        // usable for as long as `set` lives.
        auto owned = NewScene(set.NewSceneId(), "Seeded");
        scene = owned.get();
        set.AddScene(owned.release(), -1);
        camera = AS_CameraLevelObj::Create("Cam", 101, 10, 640, 480);
        camera->positionFB = 1500.0;
        pegA = AS_PegLevelObj::Create("PegA", 102, 10);
        pegB = AS_PegLevelObj::Create("PegB", 103, 10);
        onA = new SceneLayerElement(104, "OnA", RECT{-40, -30, 40, 30}, 0x3030C0);
        onB = new SceneLayerElement(105, "OnB", RECT{-50, -50, 50, 50}, 0x30A030);
        free = new SceneLayerElement(106, "Free", RECT{-180, -140, 120, 100}, 0xC08040);
        for (AS_DopeSheetLevelObj* level :
             std::initializer_list<AS_DopeSheetLevelObj*>{camera, free, onA, onB, pegA, pegB})
            scene->AddLevel(level);
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        // Node ids are the level ids given at creation: OnA (104) goes under PegA (102) and OnB
        // (105) under PegB (103). Free (106) is not reparented.
        order->ReparentNode(order->FindNode(104), order->FindNode(102));
        order->ReparentNode(order->FindNode(105), order->FindNode(103));
        // Sets both flags on all six nodes, the camera's included.
        for (int32_t id : {101, 102, 103, 104, 105, 106}) {
            order->SetNodeFlag4(order->FindNode(id), 1);
            order->SetNodeFlag5(order->FindNode(id), 1);
        }
        scene->SetCameraLevel(camera);
        set.SetCurrentScene(scene);
        ShapePath(pegA, C3DPoint(-260, -120, -80), C3DPoint(-60, 40, 60), C3DPoint(-160, 120, 0));
        ShapePath(pegB, C3DPoint(60, -160, 40), C3DPoint(240, -40, -60), C3DPoint(180, 100, 20));
        pegA->SetOffsetEW(20);
        pegB->SetOffsetNS(-15);
        free->SetPositionFB(-200);
        onB->SetAngle(20);
        settings.SetShowPegs(1);
        settings.SetShowPivotPath(1);
        settings.SetShowFrames(1);
    }
    // The selection manager is process-wide, so a selection made in one test would otherwise reach
    // the next.
    ~SceneLayerScene() { SP_SelectionMgrObservable::Instance().ClearSelection(); }

    // A key path of three points that the peg runs three times.
    static void ShapePath(AS_PegLevelObj* peg, const C3DPoint& a, const C3DPoint& b, const C3DPoint& c)
    {
        // Points 0 and 1 are moved to `a` and `b` rather than added; only `c` is added, then the
        // points are renumbered.
        CCatmullCurve* path = peg->GetSharedData()->GetPath();
        double time = 0;
        path->MovePoint(0, a, time);
        path->MovePoint(1, b, time);
        int16_t index = 0;
        path->AddPoint(c, 4.0, index, false);
        path->RenumberPoints();
        // Turns repeating on in the times mode with a value of 3.0.
        peg->SetRepeat(1);
        peg->SetRepeatMode(AS_PegLevelObj::kRepeatTimes);
        peg->SetRepeatValue(3.0);
    }

    // Declared before `set`, so it is constructed before the set and destroyed after it.
    FixtureLevelServices services;
    CAnimationSetObj set;
    // Raw pointers filled in by the constructor; nothing here deletes them.
    CDopeSheetObj* scene = nullptr;
    AS_CameraLevelObj* camera = nullptr;
    AS_PegLevelObj* pegA = nullptr;
    AS_PegLevelObj* pegB = nullptr;
    SceneLayerElement* onA = nullptr;
    SceneLayerElement* onB = nullptr;
    SceneLayerElement* free = nullptr;
    SPO_SettingsMgr settings;
};
