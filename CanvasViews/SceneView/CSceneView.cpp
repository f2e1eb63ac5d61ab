/*
 * Implements the scene-planning view: a canvas view whose look comes from an owned AS_View state
 * and whose drawing goes through one scene layer fed by LayerSource. Initialize takes a reference
 * on the shared tool manager, registers the view with it by view kind, then adds the layer;
 * DetachView unregisters and releases it. Scroll geometry maps the scene centre into a fixed
 * 0..kWorldRange space at 40 scroll units per scene unit. Dope-sheet broadcasts keep the camera in
 * step with scene switches and level removal. A removed camera's id is remembered so that a later
 * level addition can retake it. Picking renders an image on demand and reuses it while it stays
 * valid.
 */
#include "SceneView/CSceneView.h"

#include "SceneView/CSceneViewPickOffsets.h"

#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Cache/VS_CanvasObjManager.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Canvas/VS_Canvas.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Manager/SP_ScenePlanningToolManagerImp.h"
#include "Picking/GR_PickingCanvas.h"
#include "Pickables/SP_PickableObject.h"
#include "Preferences/PR_Renderer.h"
#include "Project/CAnimationSetObj.h"
#include "Render/AS_DopeSheetRenderData.h"
#include "Scene/CDopeSheetObj.h"
#include "SceneLayer/SP_SceneCanvasAdapter.h"
#include "SceneLayer/SP_SceneLayerSource.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "Views/AS_CameraView.h"
#include "Views/AS_SideView.h"
#include "Views/AS_TopView.h"
#include "Views/NSViewRef.h"

#include <algorithm>
#include <cmath>

namespace {

// (4/3)^10: the scene plane from minus this to this fills the scroll range.
const double kCSceneViewPlane = std::pow(4.0 / 3.0, 10.0);
// Scroll units per scene unit.
constexpr double kCSceneViewUnits = 40.0;

// The level when it is a camera still in the scene (a removed level stays
// in the scene until the next save), else null.
AS_CameraLevelObj* CSceneView_liveCamera(const CDopeSheetObj* scene, AS_DopeSheetLevelObj* level)
{
    // Only a camera-kind level qualifies; a null scene or level gives null at once.
    if (!scene || !level || level->GetKind() != kAS_CameraKind)
        return nullptr;
    // The scan matches entries by pointer, so a level that is not among the scene's entries at all
    // also yields null.
    for (int32_t i = 0; i < scene->GetLevelCount(); ++i)
        if (scene->GetLevelAtEntry(i) == level)
            return scene->IsLevelRemoved(i) ? nullptr : static_cast<AS_CameraLevelObj*>(level);
    return nullptr;
}

AS_CameraLevelObj* CSceneView_currentCamera(CAnimationSetObj* document)
{
    CDopeSheetObj* scene = document ? document->GetCurrentScene() : nullptr;
    // The scene's own camera level goes through the same liveness check, so a removed camera level
    // is never returned as current.
    return scene ? CSceneView_liveCamera(scene, scene->GetCameraLevel()) : nullptr;
}

CSceneView* CSceneView_from(CCanvasViewRef handle)
{
    // The handle is reinterpreted as the base view, and dynamic_cast gives null for any other view
    // type. The entry points below then do nothing for such a handle.
    return dynamic_cast<CSceneView*>(reinterpret_cast<CCanvasView*>(handle));
}

} // namespace

// The layer's face of the shared manager.
class CSceneView::LayerSource : public SP_SceneLayerSource {
public:
    explicit LayerSource(CSceneView& view) : m_view(view) {}
    SP_CanvasTool* GetCurrentTool() override
    {
        // Before Initialize there is no manager, so no tool is current.
        return m_view.m_toolManager ? m_view.m_toolManager->GetCurrentTool() : nullptr;
    }
    CAnimationSetObj* GetAnimationSet() override
    {
        // Falls back to the view's own document.
        return m_view.m_toolManager ? m_view.m_toolManager->GetAnimationSet() : m_view.GetDocument();
    }
    AS_DopeSheetRenderData& GetRenderData() override
    {
        // Once the manager exists, every call returns its shared list, so the layer reads what the
        // tools build.
        return m_view.m_toolManager ? m_view.m_toolManager->GetRenderData() : m_ownList;
    }

private:
    CSceneView& m_view;
    // Used only while the view has no manager (before Initialize).
    AS_DopeSheetRenderData m_ownList;
};

CSceneView::CSceneView(CAnimationSetObj* document, SPO_SettingsMgr* settings)
    : CCanvasView(document), m_settings(settings), m_picking(std::make_unique<GR_PickingCanvas>()),
      m_layerSource(std::make_unique<LayerSource>(*this))
{
    // Fixed starting state for the canvas ops. The pan and zoom requests below go to the AS_View
    // rather than to these ops.
    CGraphicOps& ops = *CCanvasView::GetGraphicOps();
    ops.SetCenter(0.0, 0.0);
    ops.SetRotation(0.0);
    ops.SetZoom(1.0);
    ops.SetFieldSize(5000);
    ops.SetFixedScale(0);
    // Observers are added here and removed in the destructor; a null settings manager is skipped
    // in both places.
    SP_SelectionMgrObservable::Instance().AddObserver(this);
    if (m_settings)
        m_settings->AddObserver(this);
}

CSceneView::~CSceneView()
{
    // The layers go before the state and the manager's face they read.
    CCanvasView::GetCanvasObjList()->Remove(m_sceneLayer);
    m_sceneLayer = nullptr;
    m_picking.reset();
    // The view state is freed only after the layer is out of the list, because the layer was built
    // with its raw pointer.
    m_view.reset();
    SP_SelectionMgrObservable::Instance().RemoveObserver(this);
    if (m_settings)
        m_settings->RemoveObserver(this);
}

DT_ToolManager* CSceneView::GetToolManager() { return m_toolManager; }

// ---- scroll geometry ----

void CSceneView::GetWorldHorizontalRange(int32_t* min, int32_t* max)
{
    *min = 0;
    *max = kWorldRange;
}

void CSceneView::GetWorldVerticalRange(int32_t* min, int32_t* max)
{
    *min = 0;
    *max = kWorldRange;
}

// Scales 80 scroll units by the zoom and caps the result at the full range. For example, zoom 2
// gives 160, and zoom 20 would give 1600, which is capped at 1420.
int32_t CSceneView::VisibleExtent()
{
    int32_t min = 0, max = 0;
    GetWorldHorizontalRange(&min, &max);
    const double zoom = m_view ? m_view->GetZoom() : 1.0;
    return std::min(int32_t(zoom * 80.0), max - min);
}

void CSceneView::GetCanvasSize(int32_t* width, int32_t* height)
{
    const int32_t extent = VisibleExtent();
    *width = extent;
    *height = extent;
}

void CSceneView::GetCanvasCenter(int32_t* horizontal, int32_t* vertical)
{
    const int32_t extent = VisibleExtent();
    // Without a state the centre reads as the origin. The x axis is flipped and y is not. For
    // example, at centre (0,0) and zoom 1 the extent is 80 and the plane is about 17.758. That
    // gives 17.758·40 − 40 ≈ 670 on both axes.
    const C2DPoint centre = m_view ? m_view->GetCurrentState().centre : C2DPoint(0.0, 0.0);
    *horizontal = int32_t((kCSceneViewPlane - centre.GetX()) * kCSceneViewUnits - extent / 2);
    *vertical = int32_t((centre.GetY() + kCSceneViewPlane) * kCSceneViewUnits - extent / 2);
}

void CSceneView::SetCentre(double x, double y)
{
    if (m_view)
        m_view->SetCentre(C2DPoint(x, y));
    // Redraws even without a view state, so every scroll callback repaints.
    Invalidate();
}

void CSceneView::SetCanvasCenter(int32_t horizontal, int32_t vertical)
{
    // Inverse of GetCanvasCenter: half the extent is added back before converting to scene units.
    // For example, 670 with extent 80 gives x = 17.758 − 710/40 ≈ 0.008, within a scroll unit of
    // zero.
    const int32_t half = VisibleExtent() / 2;
    SetCentre(kCSceneViewPlane - (horizontal + half) / kCSceneViewUnits,
              (vertical + half) / kCSceneViewUnits - kCSceneViewPlane);
}

void CSceneView::SetVerticalCenter(int32_t vertical)
{
    // Keeps x at its current value and converts only the vertical position.
    const double x = m_view ? m_view->GetCurrentState().centre.GetX() : 0.0;
    SetCentre(x, (vertical + VisibleExtent() / 2) / kCSceneViewUnits - kCSceneViewPlane);
}

void CSceneView::SetHorizontalCenter(int32_t horizontal)
{
    // Keeps y at its current value and converts only the horizontal position.
    const double y = m_view ? m_view->GetCurrentState().centre.GetY() : 0.0;
    SetCentre(kCSceneViewPlane - (horizontal + VisibleExtent() / 2) / kCSceneViewUnits, y);
}

int32_t CSceneView::GetHorizontalLineScroll()
{
    const double zoom = m_view ? m_view->GetZoom() : 1.0;
    // A line step is a tenth of the 40 units per scene unit, scaled by zoom and never below 1.
    // Zoom 1 gives 4; zoom 0.2 gives 0.8, which truncates to 0 and so becomes 1.
    return std::max(1, int32_t(zoom * kCSceneViewUnits / 10.0));
}

int32_t CSceneView::GetVerticalLineScroll() { return GetHorizontalLineScroll(); }

void CSceneView::ClampScrollPosition()
{
    int32_t horizontal = 0, vertical = 0, width = 0, height = 0;
    int32_t hMin = 0, hMax = 0, vMin = 0, vMax = 0;
    GetCanvasCenter(&horizontal, &vertical);
    GetWorldHorizontalRange(&hMin, &hMax);
    GetWorldVerticalRange(&vMin, &vMax);
    GetCanvasSize(&width, &height);
    // The origin may go no lower than 0 and no higher than 1420 minus the extent. For example, at
    // extent 80 a horizontal position of 1400 becomes 1340.
    const int32_t h = std::max(hMin, std::min(horizontal, hMax - width));
    const int32_t v = std::max(vMin, std::min(vertical, vMax - height));
    // Writes back only when clamping moved something, which spares an in-range position the
    // conversion round trip.
    if (h != horizontal || v != vertical)
        SetCanvasCenter(h, v);
}

// ---- zoom and centre ----

void CSceneView::SetZoom(double ratio)
{
    // The ratio is relative and is applied through ZoomBy; it is not an absolute zoom.
    if (m_view)
        m_view->ZoomBy(ratio);
    Invalidate();
    NotifyViewChanged();
}

double CSceneView::GetZoom() { return m_view ? m_view->GetZoom() : 1.0; }

void CSceneView::SnapToCamera()
{
    if (m_view)
        m_view->Reset();
    Invalidate();
    NotifyViewChanged();
}

void CSceneView::SwitchViews()
{
    if (m_view)
        m_view->SwapStates();
    Invalidate();
    NotifyViewChanged();
}

void CSceneView::CenterOnMouse()
{
    if (!m_view)
        return;
    const POINT mouse = GetMouseLocation();
    const UT_Rect& rect = CCanvasView::GetGraphicOps()->GetViewRect();
    const double halfWidth = (rect.x1 - rect.x0) / 2.0, halfHeight = (rect.y1 - rect.y0) / 2.0;
    // A zero-size view rect would divide by zero, so nothing is panned.
    if (halfWidth <= 0.0 || halfHeight <= 0.0)
        return;
    // The mouse offset from the view centre is normalised so the centre maps to 0 and the edges to
    // ±1. x is negated for Pan: a click at the right edge pans by −1.
    const double nx = (mouse.x - halfWidth) / halfWidth;
    const double ny = (mouse.y - halfHeight) / halfHeight;
    m_view->Pan(-nx, ny);
    Invalidate();
    NotifyViewChanged();
}

void CSceneView::ZoomIn()
{
    if (m_view)
        m_view->StepZoomIn();
    Invalidate();
    NotifyViewChanged();
}

void CSceneView::ZoomOut()
{
    if (m_view)
        m_view->StepZoomOut();
    Invalidate();
    // Of the zoom methods, only this one clamps the scroll position. It does so after the
    // invalidate and before listeners hear of the change.
    ClampScrollPosition();
    NotifyViewChanged();
}

void CSceneView::ResetCenter()
{
    if (m_view)
        m_view->ResetCentre();
    // Unlike the zoom methods, no view-changed notification is sent here.
    Invalidate();
}

void CSceneView::ResetZoom()
{
    if (m_view)
        m_view->ResetZoom();
    Invalidate();
    NotifyViewChanged();
}

// ---- lifecycle ----

void CSceneView::SetView(AS_View* view) { m_view.reset(view); }

void CSceneView::RegisterWithToolManager(CSceneView* view)
{
    if (!m_toolManager || !m_view)
        return;
    // View kinds 1, 2 and 3 go to the camera, side and top slots; any other kind registers
    // nothing. DetachView passes null through the same switch.
    switch (m_view->GetViewKind()) {
    case 1:
        m_toolManager->SetCameraView(view);
        break;
    case 2:
        m_toolManager->SetSideView(view);
        break;
    case 3:
        m_toolManager->SetTopView(view);
        break;
    default:
        break;
    }
}

void CSceneView::Initialize()
{
    CCanvasView::Initialize();
    // Takes a reference on the shared manager; the release in DetachView pairs with it.
    m_toolManager = SP_ScenePlanningToolManagerImp::GetInstanceAddRef(GetDocument(), m_settings);
    // Registration needs both the manager and m_view, so SetView must already have run.
    RegisterWithToolManager(this);
    if (CAnimationSetObj* document = GetDocument())
        CCanvasView::GetGraphicOps()->SetPaletteList(document->GetPaletteList());
    ResetCanvasState();
    AddCanvasObjects();
    if (m_toolManager)
        m_toolManager->SetCurrentView(this);
    ApplyBackgroundColor();
}

void CSceneView::DetachView()
{
    // Unregisters before dropping the manager pointer, because RegisterWithToolManager does
    // nothing once the pointer is null.
    RegisterWithToolManager(nullptr);
    if (m_toolManager) {
        m_toolManager = nullptr;
        SP_ScenePlanningToolManagerImp::ReleaseInstance();
    }
    CCanvasView::DetachView();
}

void CSceneView::BecomeKey()
{
    if (m_toolManager)
        m_toolManager->SetCurrentView(this);
}

void CSceneView::AddCanvasObjects()
{
    // The layer gets raw pointers to the layer source, the settings and the view state. The
    // destructor takes it out of the list before those are freed.
    m_sceneLayer = new SP_SceneCanvasAdapter(m_layerSource.get(), m_settings, m_view.get());
    CCanvasView::GetCanvasObjList()->Add(m_sceneLayer);
}

void CSceneView::ApplyBackgroundColor()
{
    VS_Canvas* canvas = GetCanvas();
    if (!canvas || !m_view)
        return;
    const uint32_t rgb = m_view->GetBackgroundColour();
    // The colour is unpacked low byte first, with alpha 255. For example, 0x00332211 gives {0x11,
    // 0x22, 0x33, 255}.
    const uint8_t background[4] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 255};
    canvas->SetBackgroundColor(background);
}

bool CSceneView::UsesCoreGraphics()
{
    // Only a kind 1 view may use Core Graphics, and then only if the base view would.
    return m_view && m_view->GetViewKind() == 1 && CCanvasView::UsesCoreGraphics();
}

int32_t CSceneView::GetRendererKind()
{
    // Any renderer preference other than OpenGL selects Quartz.
    return PR_Renderer::Instance().GetSceneRenderer() == kPR_RendererOpenGL ? kOpenGLRenderer : kQuartzRenderer;
}

// ---- drawing ----

void CSceneView::Refresh(CGraphicOps& ops)
{
    // Without a camera there is nothing to look through: the window keeps
    // what it showed.
    if (!m_view || !m_view->GetCamera())
        return;
    CCanvasObjList* layers = CCanvasView::GetCanvasObjList();
    if (VS_Canvas* canvas = layers->GetCanvas()) {
        // Smoothing and transparency are re-read on each refresh, so a preference change shows at
        // the next draw.
        canvas->SetAntialiasing(PR_Renderer::Instance().GetSmoothDrawings());
        canvas->SetBlending(PR_Renderer::Instance().GetTransparency());
    }
    const int32_t elementPass = ops.GetElementPass();
    // Draws in element pass 1 and then restores the caller's pass, so ops leaves as it came in.
    ops.SetElementPass(1);
    layers->Draw(ops);
    ops.SetElementPass(elementPass);
}

POINT CSceneView::WorldToView(const POINT& world)
{
    // Without a camera the view shows nothing, and the camera view has no
    // projection to map through.
    if (!m_view || !m_toolManager || !m_view->GetCamera())
        return POINT{0, 0};
    const SP_SelectionMgrObservable& selection = SP_SelectionMgrObservable::Instance();
    const int32_t frame = m_settings ? m_settings->GetCurrentFrame() : 0;
    AS_DopeSheetLevelObj* selected = selection.GetSelectedLevel();
    AS_DopeSheetRenderData& list = m_toolManager->GetRenderData();
    // The shared render list is rebuilt for the current frame and selected level, with −1 when
    // none is selected. Its bounds feed the view and projection matrices below.
    list.Build(selection.GetCellIterator(), frame, selected ? selected->GetLevelId() : -1, m_view->GetCamera(), true,
               m_settings && m_settings->GetShowPegs() != 0, m_view->GetViewKind());
    const UT_Box3 bounds = list.GetBounds();
    auto* order = dynamic_cast<AS_SPCompositionOrder*>(selection.GetCellIterator().GetOrder());
    const UT_Matrix4 model = m_view->GetViewMatrix(order, frame, bounds);
    const UT_Matrix4 projection = m_view->GetProjectionMatrix(order, frame, bounds);
    const UT_Rect& rect = CCanvasView::GetGraphicOps()->GetViewRect();
    const double w = rect.x1 - rect.x0, h = rect.y1 - rect.y0;
    UT_Matrix4 viewport = UT_Matrix4::Scaling(UT_Vector3(w / 2.0, -h / 2.0, 1.0));
    viewport.Translate(UT_Vector3(rect.x0 + w / 2.0, rect.y0 + h / 2.0, 0.0));
    const UT_Vector3 p = (model * projection * viewport).TransformPoint(UT_Vector3(world.x, world.y, 0.0));
    // Coordinates are truncated toward zero, not rounded.
    return POINT{int32_t(p.x), int32_t(p.y)};
}

// ---- picking ----

bool CSceneView::PreparePicking()
{
    CCanvasObjList* layers = CCanvasView::GetCanvasObjList();
    VS_Canvas* canvas = layers->GetCanvas();
    // An image still valid for this canvas is reused; otherwise one full pass is rendered.
    if (m_picking->IsValidFor(canvas))
        return true;
    CGraphicOps& ops = *CCanvasView::GetGraphicOps();
    // With no camera or a failed begin, false is returned and no pass is counted.
    if (!m_view || !m_view->GetCamera() || !m_picking->BeginFull(canvas, &ops))
        return false;
    ++m_pickingPasses;
    ops.SetRenderMode(1);
    layers->DrawLayers(ops, 0);
    m_picking->End();
    ops.SetRenderMode(0);
    m_picking->Reset();
    return true;
}

GR_PickableObj* CSceneView::PickAt(const POINT& point, int32_t searchNeighbours)
{
    VS_Canvas* canvas = CCanvasView::GetCanvasObjList()->GetCanvas();
    // Validity is checked again after preparing, so a pass that ran but left no valid image picks
    // nothing.
    if (!PreparePicking() || !m_picking->IsValidFor(canvas))
        return nullptr;
    m_picking->Attach(canvas, CCanvasView::GetGraphicOps());
    GR_PickableObj* found = m_picking->PickAt(point.x, point.y, 0);
    // Neighbours are tried only when the centre misses and searchNeighbours is exactly 1; the
    // first hit in offset order wins.
    for (int32_t i = 0; !found && searchNeighbours == 1 && i < kCSceneViewPickOffsetCount; ++i)
        found = m_picking->PickAt(point.x + kCSceneViewPickOffsets[i].dx, point.y + kCSceneViewPickOffsets[i].dy, 0);
    m_picking->Reset();
    return found;
}

SP_PickableObject* CSceneView::PickSceneObject(const POINT& point, int32_t mode)
{
    // mode is passed through as searchNeighbours. A hit that is not a scene pickable object gives
    // null.
    return dynamic_cast<SP_PickableObject*>(PickAt(point, mode));
}

bool CSceneView::GetSceneMouseLocation(POINT& point)
{
    // The point is filled even when the mouse is outside; the return value says whether it lies in
    // the view.
    point = GetMouseLocation();
    return IsMouseInView();
}

void CSceneView::RefreshSceneCursor()
{
    if (!IsMouseInView())
        return;
    const POINT point = GetMouseLocation();
    UpdateCursor(GetNSView(), &point);
}

// ---- observers ----

void CSceneView::SelectionUpdate(const SP_SelectionMgrObserverData&) { Invalidate(); }

void CSceneView::SettingsUpdate(const SPO_SettingsUpdateData&) { Invalidate(); }

void CSceneView::FollowLevelsRemoved(const AS_DopeSheetUpdateData& data)
{
    using D = AS_DopeSheetUpdateData;
    if (!m_view)
        return;
    // Only the removal of the level the view is showing matters here. Additions are handled below,
    // and other level changes are ignored.
    if (data.reason == D::kLevelWillBeRemoved && data.object && data.object == m_view->GetCamera()) {
        // The removed level is destroyed at the next save, and an undo
        // puts back a new object under its id: keep the id, never the
        // pointer.
        auto* lost = static_cast<AS_DopeSheetLevelObj*>(data.object);
        CDopeSheetObj* scene = GetDocument() ? GetDocument()->GetCurrentScene() : nullptr;
        m_lostCameraId = lost->GetLevelId();
        m_lostCameraScene = scene;
        AS_CameraLevelObj* current = CSceneView_currentCamera(GetDocument());
        // If the scene's current camera is the level going away, the view shows no camera;
        // otherwise it moves to the current one.
        m_view->SetCamera(current == data.object ? nullptr : current);
    } else if (data.reason == D::kLevelAdded) {
        // A level addition, such as an undone removal, may bring the lost camera back under its
        // id.
        RetakeLostCamera();
    }
}

void CSceneView::RetakeLostCamera()
{
    CDopeSheetObj* scene = GetDocument() ? GetDocument()->GetCurrentScene() : nullptr;
    // A camera is retaken only while one is lost and the document is still on the scene it was
    // lost from.
    if (m_lostCameraId < 0 || !scene || scene != m_lostCameraScene)
        return;
    // The object found by id must pass the liveness check. On success the lost record is cleared;
    // on failure it is kept for a later addition.
    if (AS_CameraLevelObj* camera = CSceneView_liveCamera(scene, scene->FindLevel(m_lostCameraId))) {
        m_view->SetCamera(camera);
        m_lostCameraId = -1;
        m_lostCameraScene = nullptr;
    }
}

void CSceneView::OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data)
{
    using D = AS_DopeSheetUpdateData;
    // Base handling runs first, then the camera bookkeeping, then the redraw.
    CCanvasView::OnDopeSheetUpdate(data);
    if (m_view) {
        if (data.kind == D::kScene) {
            if (data.reason == D::kSceneWillBeDeleted) {
                // The camera is dropped before the scene goes, so the view holds none from the
                // scene being deleted.
                m_view->SetCamera(nullptr);
            } else if (data.reason == D::kSceneDeleted || data.reason == D::kSceneSwitched) {
                // The current scene's camera is taken, and any lost-camera record from the
                // previous scene is dropped.
                m_view->SetCamera(CSceneView_currentCamera(GetDocument()));
                m_lostCameraId = -1;
                m_lostCameraScene = nullptr;
            }
        } else if (data.kind == D::kLevels) {
            FollowLevelsRemoved(data);
        } else if (data.reason == D::kCurrentCameraSet) {
            CDopeSheetObj* scene = GetDocument() ? GetDocument()->GetCurrentScene() : nullptr;
            // The announced level is used only if it is a live camera of the current scene;
            // otherwise the view keeps its camera.
            if (AS_CameraLevelObj* camera = CSceneView_liveCamera(scene, static_cast<AS_DopeSheetLevelObj*>(data.object))) {
                m_view->SetCamera(camera);
                m_lostCameraId = -1;
                m_lostCameraScene = nullptr;
            }
        }
    }
    // Outside the m_view check, so a current-cell change refreshes the display even without a view
    // state.
    if (data.kind == D::kCurrentCell)
        FollowDisplayRefresh();
    Invalidate();
}

// The display-refresh broadcast follows a change of the preferences: the
// lists recorded with the old settings are dropped, and a view whose canvas
// is not of the renderer now asked for gets a new one.
void CSceneView::FollowDisplayRefresh()
{
    VS_Canvas* canvas = GetCanvas();
    // A view not attached yet makes its canvas when it is.
    if (!canvas)
        return;
    VS_CanvasObjManager::Instance().RemoveCanvas(canvas);
    // The cached kind is compared with the current preference. A view whose cached kind is OpenGL
    // gets a new canvas once the preference has moved away from OpenGL.
    if (GetRendererKindCached() != GetRendererKind())
        CreateCanvas();
    // Applied in both cases, so a newly created canvas also gets the view's colour.
    ApplyBackgroundColor();
}

void CSceneView::OnMouseDownFullPressure(uint32_t keyState, int32_t x, int32_t y)
{
    // Forwards with pressure fixed at 1.0.
    OnMouseDown(keyState, x, y, 1.0f);
}

// ---- entry points ----

CCanvasViewRef CSceneView_create(CAnimationSetObj* document, SPO_SettingsMgr* settings, int32_t kind)
{
    auto* view = new CSceneView(document, settings);
    // Any kind other than side or top, unknown values included, makes a camera view.
    if (kind == CSceneView::kSideView)
        view->SetView(new AS_SideView(C3DPoint(3500, 0, 0), 180.0));
    else if (kind == CSceneView::kTopView)
        view->SetView(new AS_TopView());
    else
        view->SetView(new AS_CameraView());
    // The state gets the document's live current camera, or none. Registration with the tool
    // manager happens in Initialize, not here.
    view->GetView()->SetCamera(CSceneView_currentCamera(document));
    return CCanvasView_handle(view);
}

void CSceneView_zoomIn(CCanvasViewRef view)
{
    if (CSceneView* scene = CSceneView_from(view))
        scene->ZoomIn();
}

void CSceneView_zoomOut(CCanvasViewRef view)
{
    if (CSceneView* scene = CSceneView_from(view))
        scene->ZoomOut();
}

void CSceneView_resetZoom(CCanvasViewRef view)
{
    if (CSceneView* scene = CSceneView_from(view))
        scene->ResetZoom();
}

void CSceneView_resetCenter(CCanvasViewRef view)
{
    if (CSceneView* scene = CSceneView_from(view))
        scene->ResetCenter();
}

void CSceneView_snapToCamera(CCanvasViewRef view)
{
    if (CSceneView* scene = CSceneView_from(view))
        scene->SnapToCamera();
}

void CSceneView_switchViews(CCanvasViewRef view)
{
    if (CSceneView* scene = CSceneView_from(view))
        scene->SwitchViews();
}

void CSceneView_centerOnMouse(CCanvasViewRef view)
{
    if (CSceneView* scene = CSceneView_from(view))
        scene->CenterOnMouse();
}
