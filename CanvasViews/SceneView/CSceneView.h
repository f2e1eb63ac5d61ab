#pragma once

#include "View/CCanvasView.h"
#include "View/CCanvasViewEntryPoints.h"

#include "Selection/SP_SelectionManager.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Tools/SP_SceneViewInterface.h"

#include <cstdint>
#include <memory>

class AS_View;
class CDopeSheetObj;
class GR_PickableObj;
class GR_PickingCanvas;
class SP_SceneCanvasAdapter;
class SP_SceneLayerSource;
class SP_ScenePlanningToolManagerImp;

// The engine view of scene-planning mode: the camera, side or top view of
// the current scene. It shows the scene through its view state (camera,
// centre, zoom step, alternate state), draws it through one scene layer,
// hands its events to the shared scene-planning tool manager and renders a
// picking image on demand, reused until the view draws again.
class CSceneView : public CCanvasView,
                   public SP_SelectionMgrObserverInterface,
                   public SPO_SettingsObserverInterface,
                   public SP_SceneViewInterface {
public:
    // Creation kinds.
    enum CreationKind : int32_t { kCameraView = 0, kSideView = 1, kTopView = 2 };
    // The world range of both scroll axes: 2 · (4/3)^10 · 40, truncated.
    static constexpr int32_t kWorldRange = 1420;

    CSceneView(CAnimationSetObj* document, SPO_SettingsMgr* settings);
    ~CSceneView() override;

    // CCanvasView.
    DT_ToolManager* GetToolManager() override;
    void OnPlaybackStart() override {}
    void OnPlaybackStop() override {}
    void GetWorldHorizontalRange(int32_t* min, int32_t* max) override;
    void GetWorldVerticalRange(int32_t* min, int32_t* max) override;
    void GetCanvasSize(int32_t* width, int32_t* height) override;
    void GetCanvasCenter(int32_t* horizontal, int32_t* vertical) override;
    void SetCanvasCenter(int32_t horizontal, int32_t vertical) override;
    int32_t GetHorizontalLineScroll() override;
    int32_t GetVerticalLineScroll() override;
    void SetVerticalCenter(int32_t vertical) override;
    void SetHorizontalCenter(int32_t horizontal) override;
    void Initialize() override;
    bool UsesCoreGraphics() override;
    void DetachView() override;
    void BecomeKey() override;
    void Refresh(CGraphicOps& ops) override;
    void SetZoom(double ratio) override;
    double GetZoom() override;
    void SetRotation(double) override {}
    double GetRotation() override { return 0.0; }
    POINT WorldToView(const POINT& world) override;
    int32_t GetRendererKind() override;
    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override;

    // Any change of the scene selection or of the settings redraws the view.
    void SelectionUpdate(const SP_SelectionMgrObserverData& data) override;
    void SettingsUpdate(const SPO_SettingsUpdateData& data) override;

    AS_View* GetView() const { return m_view.get(); }
    GR_PickingCanvas* GetPickingCanvas() const { return m_picking.get(); }
    void OnMouseDownFullPressure(uint32_t keyState, int32_t x, int32_t y);
    void SnapToCamera();
    void SwitchViews();
    void CenterOnMouse();
    // In magnifies, out shows more (and keeps the scroll position in range).
    void ZoomIn();
    void ZoomOut();
    void ResetCenter();
    void ResetZoom();

    void AddCanvasObjects();
    void ApplyBackgroundColor();
    // The view takes the state.
    void SetView(AS_View* view);
    void SetToolManager(SP_ScenePlanningToolManagerImp* manager) { m_toolManager = manager; }
    SPO_SettingsMgr* GetSettingsMgr() const { return m_settings; }
    void ClampScrollPosition();
    // Renders the picking image unless the one held is still that of the
    // view's last frame; false when it cannot.
    bool PreparePicking();
    // The pickable object under the view point, or null; with
    // `searchNeighbours` 1 the 24 pixels around it are tried, nearer first.
    GR_PickableObj* PickAt(const POINT& point, int32_t searchNeighbours);
    // How many picking images the view has rendered.
    int32_t GetPickingPassCount() const { return m_pickingPasses; }

    // SP_SceneViewInterface.
    AS_View* GetSceneViewModel() override { return m_view.get(); }
    CCanvasObjList* GetSceneLayers() override { return GetCanvasObjList(); }
    CGraphicOps* GetSceneGraphicOps() override { return GetGraphicOps(); }
    void RedisplayScene() override { Invalidate(); }
    void ClampSceneScroll() override
    {
        ClampScrollPosition();
        Invalidate();
    }
    SP_PickableObject* PickSceneObject(const POINT& point, int32_t mode) override;
    void ResetSceneZoom() override { ResetZoom(); }
    void CenterSceneView() override { ResetCenter(); }
    void SwitchSceneViews() override { SwitchViews(); }
    void SnapSceneToCamera() override { SnapToCamera(); }
    void InsertSceneResponders() override { EstablishResponderChain(); }
    void RemoveSceneResponders() override { CleanUpResponderChain(); }
    bool GetSceneMouseLocation(POINT& point) override;
    void RefreshSceneCursor() override;

private:
    class LayerSource;

    // The width and height of the visible extent, in scroll units.
    int32_t VisibleExtent();
    void SetCentre(double x, double y);
    void RegisterWithToolManager(CSceneView* view);
    void FollowLevelsRemoved(const AS_DopeSheetUpdateData& data);
    void RetakeLostCamera();
    void FollowDisplayRefresh();

    SP_ScenePlanningToolManagerImp* m_toolManager = nullptr;
    std::unique_ptr<AS_View> m_view;
    SPO_SettingsMgr* m_settings;
    SP_SceneCanvasAdapter* m_sceneLayer = nullptr;
    std::unique_ptr<GR_PickingCanvas> m_picking;
    std::unique_ptr<LayerSource> m_layerSource;
    int32_t m_pickingPasses = 0;
    // The id of the camera level the view showed when that level was
    // removed, and its scene: an undo puts back a new object under the id.
    int32_t m_lostCameraId = -1;
    CDopeSheetObj* m_lostCameraScene = nullptr;
};

// Plain entry points of the scene views; a null handle does nothing.
CCanvasViewRef CSceneView_create(CAnimationSetObj* document, SPO_SettingsMgr* settings, int32_t kind);
void CSceneView_zoomIn(CCanvasViewRef view);
void CSceneView_zoomOut(CCanvasViewRef view);
void CSceneView_resetZoom(CCanvasViewRef view);
void CSceneView_resetCenter(CCanvasViewRef view);
void CSceneView_snapToCamera(CCanvasViewRef view);
void CSceneView_switchViews(CCanvasViewRef view);
void CSceneView_centerOnMouse(CCanvasViewRef view);
