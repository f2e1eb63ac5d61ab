/*
 * Fixture for tool manager tests. SetUp installs `factory` so each tool the manager creates is
 * recorded by id, points the global selection at the set, gives the scene its camera and takes a
 * reference on the manager singleton. TearDown undoes these steps in reverse order.
 * ToolManagerSceneTool counts activation and mouse calls, ToolManagerSceneView counts each request
 * the manager makes of a view, and ToolManagerSceneList keeps a camera list's rows in memory.
 * Views are built only when a test asks for one.
 */
#pragma once

// The scene-planning tool manager over the command tests' scene (a peg with
// a path, a camera, two drawing levels, a history), with tools that record
// what reaches them, scene views that record what the manager asks of them
// and "draw" by reading the camera they show, and camera lists on screen.

#include "support/ScenePlanningTestSupport.h"

#include "CameraList/CameraListImp.h"
#include "CameraList/CameraListView.h"
#include "Events/NSEventModifiers.h"
#include "Manager/SP_SceneToolFactory.h"
#include "Manager/SP_ScenePlanningToolManagerImp.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Tools/SP_CanvasTool.h"
#include "Tools/SP_SceneViewInterface.h"
#include "Views/AS_CameraView.h"
#include "Views/AS_SideView.h"
#include "Views/AS_TopView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// Counts lifecycle and mouse calls. A test sets `tracking`, and FinishTracking clears it, so the
// test can see whether the manager ended a drag.
class ToolManagerSceneTool : public SP_CanvasTool {
public:
    explicit ToolManagerSceneTool(int32_t id) : id(id) {}
    void Activate() override { ++activations; }
    void Deactivate() override { ++deactivations; }
    void OnButtonDown(SP_ToolContext&, uint32_t, const POINT*, double) override { ++downs; }
    void OnDoubleClick(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnButtonUp(SP_ToolContext&, uint32_t, const POINT*) override { ++ups; }
    void OnOtherMouseEvent(SP_ToolContext&, uint32_t, const POINT*) override {}
    void OnDrag(SP_ToolContext&, uint32_t, const POINT*, const float*, int32_t) override { ++drags; }
    int32_t OnKeyDown(SP_ToolContext&, uint16_t, int32_t, uint32_t) override { return 0; }
    bool IsTracking() override { return tracking; }
    void FinishTracking() override { tracking = false; }

    int32_t id;
    bool tracking = false;
    int32_t activations = 0, deactivations = 0, downs = 0, ups = 0, drags = 0;
};

// Makes a fresh tool for each id and keeps its raw pointer in `tools`. A repeated id replaces the
// entry, and the pointers stay valid only while the manager holds the tools.
class ToolManagerSceneFactory : public SP_SceneToolFactory {
public:
    std::unique_ptr<SP_CanvasTool> CreateTool(int32_t id) override
    {
        auto tool = std::make_unique<ToolManagerSceneTool>(id);
        tools[id] = tool.get();
        return tool;
    }
    std::map<int32_t, ToolManagerSceneTool*> tools;
};

// Records each request as a counter; it has no layers, no graphic ops and never picks an object.
class ToolManagerSceneView : public SP_SceneViewInterface {
public:
    explicit ToolManagerSceneView(std::unique_ptr<AS_View> model) : model(std::move(model)) {}
    AS_View* GetSceneViewModel() override { return model.get(); }
    CCanvasObjList* GetSceneLayers() override { return nullptr; }
    CGraphicOps* GetSceneGraphicOps() override { return nullptr; }
    // Drawing reads the camera the view shows.
    void RedisplayScene() override
    {
        ++redisplays;
        // An empty `drawnCamera` after a redisplay means the model showed no camera.
        if (AS_CameraLevelObj* camera = model->GetCamera())
            drawnCamera = camera->GetName().str();
        else
            drawnCamera.clear();
    }
    SP_PickableObject* PickSceneObject(const POINT&, int32_t) override { return nullptr; }
    void ResetSceneZoom() override { ++zoomResets; }
    void CenterSceneView() override { ++centerings; }
    void SwitchSceneViews() override { ++switches; }
    void SnapSceneToCamera() override { ++snaps; }
    void InsertSceneResponders() override { ++inserted; }
    void RemoveSceneResponders() override { ++removed; }
    // Always reports the mouse at (5, 5) and always succeeds.
    bool GetSceneMouseLocation(POINT& point) override
    {
        point = POINT{5, 5};
        return true;
    }
    void RefreshSceneCursor() override { ++cursorRefreshes; }

    std::unique_ptr<AS_View> model;
    std::string drawnCamera;
    int32_t redisplays = 0, zoomResets = 0, centerings = 0, switches = 0, snaps = 0, inserted = 0, removed = 0,
            cursorRefreshes = 0;
};

// Keeps each row as a name plus a data pointer. AddItemNamed returns the new row's index, counting
// from 0. The at() calls throw std::out_of_range on a bad index.
class ToolManagerSceneList : public CameraListView {
public:
    void ClearContent() override { items.clear(); }
    int AddItemNamed(const UT_String& name) override
    {
        items.push_back({name.str(), nullptr});
        return static_cast<int>(items.size()) - 1;
    }
    void SetDataPtr(void* data, int index) override { items.at(size_t(index)).second = data; }
    void* DataPtrAtIndex(int index) const override { return items.at(size_t(index)).second; }
    void SelectItem(int index) override { selected = index; }
    int SelectedItemIndex() const override { return selected; }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& item : items)
            names.push_back(item.first);
        return names;
    }

    std::vector<std::pair<std::string, void*>> items;
    // -1 means no row is selected, which holds until SelectItem is called.
    int selected = -1;
};

class ToolManagerScene : public ScenePlanningFixture {
public:
    void SetUp() override
    {
        ScenePlanningFixture::SetUp();
        // The current event is cleared both here and in TearDown, so one test's event does not
        // reach the next.
        NSEventRef_clearCurrentEvent();
        // The factory is installed before the manager is obtained and removed after it is
        // released.
        SP_SetSceneToolFactory(&factory);
        selection.SetScene(&set);
        selection.ClearSelection();
        scene->SetCameraLevel(camera);
        // Each GetInstanceAddRef here is matched by the ReleaseInstance call in TearDown.
        manager = SP_ScenePlanningToolManagerImp::GetInstanceAddRef(&set, &settings);
    }
    void TearDown() override
    {
        SP_ScenePlanningToolManagerImp::ReleaseInstance();
        SP_SetSceneToolFactory(nullptr);
        selection.ClearSelection();
        NSEventRef_clearCurrentEvent();
        ScenePlanningFixture::TearDown();
    }

    // Throws if the manager never created a tool with this id.
    ToolManagerSceneTool* Tool(int32_t id) { return factory.tools.at(id); }
    // The cast assumes the current tool came from `factory`.
    int32_t CurrentId() { return static_cast<ToolManagerSceneTool*>(manager->GetCurrentTool())->id; }
    // Views of the three kinds, made on demand.
    ToolManagerSceneView& CameraView()
    {
        if (!cameraView)
            cameraView = std::make_unique<ToolManagerSceneView>(std::make_unique<AS_CameraView>());
        return *cameraView;
    }
    ToolManagerSceneView& SideView()
    {
        if (!sideView)
            sideView = std::make_unique<ToolManagerSceneView>(std::make_unique<AS_SideView>(C3DPoint(0, 0, 0), 0.0));
        return *sideView;
    }
    ToolManagerSceneView& TopView()
    {
        if (!topView)
            topView = std::make_unique<ToolManagerSceneView>(std::make_unique<AS_TopView>());
        return *topView;
    }

    ToolManagerSceneFactory factory;
    SPO_SettingsMgr settings;
    // Refers to the process-wide selection, which is cleared in both SetUp and TearDown.
    SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    SP_ScenePlanningToolManagerImp* manager = nullptr;
    std::unique_ptr<ToolManagerSceneView> cameraView, sideView, topView;
};
