/*
 * Builds the engine side of the drawing view. Initialize takes a reference on the shared static
 * light table and drawing tool manager, gives the canvas object list to each aid the document
 * supplied, and appends the layers. ReleaseShared undoes this and runs from both DetachView and
 * the destructor; it nulls each shared pointer after releasing it, so a second run releases
 * nothing. Zoom, rotation and scrolling act on the base's graphic ops, and scroll values are
 * drawing units inside ±kFieldSize, taken in the frame that turns with the view. Refresh records
 * what the current cell showed, which ShowsCurrentCell compares against.
 */
#include "View/CDrawingView.h"

#include "Controls/CAutoLightTableControl.h"
#include "Controls/CGridControl.h"
#include "Controls/COnionSkinControl.h"
#include "Controls/CV_LoadedDrawing.h"
#include "Controls/DS_StaticLightTableControl.h"
#include "View/CCanvasObjAdapter.h"
#include "View/CCanvasObjFunctionAdapter.h"
#include "View/CGlobalCellIteratorCanvasAdapter.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Broadcast/AS_DopeSheetUpdateData.h"
#include "Cells/AS_DopeSheetCellIterator.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Cache/VS_CanvasObjManager.h"
#include "Canvas/VS_Canvas.h"
#include "Interface/CCmdUI.h"
#include "Manager/DT_DrawingToolManager.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Preferences/PR_Color.h"
#include "Renderers/GR_LayerRendererGL.h"
#include "Preferences/PR_Renderer.h"
#include "Project/CAnimationSetObj.h"
#include "Tool/CDrawTool.h"
#include "Tools/DT_ZoomSteps.h"
#include "View/CCanvasObjList.h"
#include "View/CGraphicOps.h"
#include "Views/NSViewRef.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// (x, y) turned by `degrees` counter-clockwise.
void CDrawingView_turn(double degrees, double* x, double* y)
{
    // Degrees to radians, then the usual rotation matrix: at 90 degrees c is 0 and s is 1, so (1,
    // 0) becomes (0, 1).
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    const double tx = *x * c - *y * s;
    const double ty = *x * s + *y * c;
    *x = tx;
    *y = ty;
}

} // namespace

CDrawingView::CDrawingView(CAnimationSetObj* document, CGridControl* grid, COnionSkinControl* onionSkin,
                           CAutoLightTableControl* autoLightTable)
    : CCanvasView(document), m_onionSkin(onionSkin), m_autoLightTable(autoLightTable), m_grid(grid)
{
    // The view starts at the origin, unturned, at zoom 1, over a field of ±kFieldSize drawing
    // units.
    CGraphicOps& ops = *CCanvasView::GetGraphicOps();
    ops.SetCenter(0.0, 0.0);
    ops.SetRotation(0.0);
    ops.SetZoom(1.0);
    ops.SetFieldSize(kFieldSize);
    ops.SetFixedScale(1);
}

CDrawingView::~CDrawingView()
{
    // A view deleted without being detached must not keep the shared
    // objects alive, nor leave the tool manager pointing at it.
    ReleaseShared();
}

void CDrawingView::ReleaseShared()
{
    // The list owns the drawing layer, so it is only forgotten here; afterwards SetShowStroke does
    // nothing and IsShowStroke returns false.
    m_currentDrawingLayer = nullptr;
    // The static light table drops the list before its reference is given back, and the pointer
    // guard keeps a repeated call from releasing twice.
    if (m_staticLightTable) {
        m_staticLightTable->SetLayerList(nullptr);
        m_staticLightTable = nullptr;
        DS_StaticLightTableControl::Release();
    }
    if (m_toolManager) {
        // Another view's Initialize may have set itself on the shared manager since, so the view
        // is cleared only if it is still this one.
        if (m_toolManager->GetView() == this)
            m_toolManager->SetView(nullptr);
        m_toolManager = nullptr;
        DT_DrawingToolManager::Release();
    }
    if (m_autoLightTable)
        m_autoLightTable->SetCanvasObjList(nullptr);
    if (m_onionSkin)
        m_onionSkin->SetCanvasObjList(nullptr);
    if (m_grid)
        m_grid->SetCanvasObjList(nullptr);
}

// ---- lifecycle ----

void CDrawingView::Initialize()
{
    CCanvasView::Initialize();
    // Acquired only when not already held, so a repeated Initialize does not take a second
    // reference.
    if (!m_staticLightTable)
        m_staticLightTable = DS_StaticLightTableControl::Acquire();
    CCanvasObjList* list = CCanvasView::GetCanvasObjList();
    if (m_autoLightTable)
        m_autoLightTable->SetCanvasObjList(list);
    if (m_onionSkin)
        m_onionSkin->SetCanvasObjList(list);
    if (m_grid)
        m_grid->SetCanvasObjList(list);
    m_staticLightTable->SetLayerList(list);
    if (CAnimationSetObj* document = GetDocument())
        CCanvasView::GetGraphicOps()->SetPaletteList(document->GetPaletteList());
    ResetCanvasState();
    // SetView comes before ActivateCurrentTool, so the tool is activated with this view already
    // set.
    if (!m_toolManager) {
        m_toolManager = DT_DrawingToolManager::Acquire();
        m_toolManager->SetView(this);
        m_toolManager->ActivateCurrentTool();
    }
    // Appended last because the layers hold the tool manager and static light table pointers
    // acquired above.
    AddCanvasObjects();
}

void CDrawingView::AddCanvasObjects()
{
    // Order of appending is the drawing order, bottom to top.
    CCanvasObjList& list = *CCanvasView::GetCanvasObjList();
    list.Add(new CCanvasObjFunctionAdapter<CGridControl>(&CGridControl::DrawUnderlay, m_grid));
    list.Add(new CCanvasObjFunctionAdapter<DS_StaticLightTableControl>(&DS_StaticLightTableControl::DrawUnderlay,
                                                                       m_staticLightTable));
    list.Add(new CCanvasObjAdapter<CAutoLightTableControl>(m_autoLightTable));
    list.Add(new CCanvasObjAdapter<COnionSkinControl>(m_onionSkin));
    // The view keeps this layer's pointer so it can switch stroke display; the list still owns it.
    m_currentDrawingLayer = new CGlobalCellIteratorCanvasAdapter(m_toolManager);
    list.Add(m_currentDrawingLayer);
    // Drawn right after the drawing layer, so the strokes lie over the drawing, which that layer
    // fades while they are shown.
    list.Add(new CCanvasObjFunctionAdapter<DT_DrawingToolManager>(&DT_DrawingToolManager::DrawShowStrokes,
                                                                  m_toolManager));
    list.Add(new CCanvasObjFunctionAdapter<DS_StaticLightTableControl>(&DS_StaticLightTableControl::DrawOverlay,
                                                                       m_staticLightTable));
    list.Add(new CCanvasObjFunctionAdapter<CGridControl>(&CGridControl::DrawOverlay, m_grid));
    list.Add(new CCanvasObjAdapter<DT_DrawingToolManager>(m_toolManager));
}

void CDrawingView::DetachView()
{
    // The layers stay in the list, which deletes them with itself; the
    // shared objects they point at may go with the releases, and the canvas
    // goes with the base behaviour, so nothing is drawn through them again.
    ReleaseShared();
    CCanvasView::DetachView();
}

void CDrawingView::EstablishResponderChain()
{
    CCanvasView::EstablishResponderChain();
    NSViewRef view = CCanvasView::GetNSView();
    // The aids go in after the base chain is built: onion skin, automatic light table, then grid.
    if (m_onionSkin)
        NSViewRef_insertResponder(view, m_onionSkin->GetResponder());
    if (m_autoLightTable)
        NSViewRef_insertResponder(view, m_autoLightTable->GetResponder());
    if (m_grid)
        NSViewRef_insertResponder(view, m_grid->GetResponder());
}

void CDrawingView::CleanUpResponderChain()
{
    NSViewRef view = CCanvasView::GetNSView();
    // Removed in the reverse order of insertion, and before the base takes its own chain down.
    if (m_grid)
        NSViewRef_removeResponder(view, m_grid->GetResponder());
    if (m_autoLightTable)
        NSViewRef_removeResponder(view, m_autoLightTable->GetResponder());
    if (m_onionSkin)
        NSViewRef_removeResponder(view, m_onionSkin->GetResponder());
    CCanvasView::CleanUpResponderChain();
}

// ---- frames and changes ----

void CDrawingView::Refresh(CGraphicOps& ops)
{
    CCanvasObjList& list = *CCanvasView::GetCanvasObjList();
    // Antialiasing and blending follow the renderer preferences on every frame, so a preference
    // change shows on the next refresh.
    if (VS_Canvas* canvas = list.GetCanvas()) {
        const PR_Renderer& renderer = PR_Renderer::Instance();
        canvas->SetAntialiasing(renderer.GetSmoothDrawings() > 0 ? 1 : 0);
        canvas->SetBlending(renderer.GetTransparency() > 0 ? 1 : 0);
    }
    list.Draw(ops);
    // Recorded after drawing, so it describes the frame just drawn.
    m_drawnCellPicture = CurrentCellPicture();
}

std::vector<const void*> CDrawingView::CurrentCellPicture() const
{
    // Integers are wrapped as pointers only so they can sit in the same vector; the vector is only
    // compared, never dereferenced.
    const auto word = [](intptr_t value) { return reinterpret_cast<const void*>(value); };
    const AS_CellIterator& current = AS_GetCurrentCell();
    const AS_DopeSheetCellIterator cell(current);
    std::vector<const void*> picture{current.GetScene(), current.GetLevel()};
    // Cells whose drawings have no content (empty cells among them) all
    // show nothing.
    if (dynamic_cast<const AS_DrawingLevelObj*>(current.GetLevel())) {
        // Drawing levels are keyed by the drawing's content; other levels are keyed by their frame
        // number.
        picture.push_back(CV_LoadedDrawing(cell.GetDrawing()));
    } else {
        picture.push_back(word(current.GetFrame()));
    }
    if (m_onionSkin) {
        // Marker values keep the onion skin's entries and the light table's entries from matching
        // one another. With a drawing level, an onion skin and a shown light table at frame 12,
        // the picture is scene, level, drawing, -1, the onion drawings, -2, 12.
        picture.push_back(word(-1));
        m_onionSkin->AddShownDrawings(picture);
    }
    if (m_autoLightTable && m_autoLightTable->IsShown()) {
        picture.push_back(word(-2));
        // What the light table shows of other levels depends on the frame, so two frames holding
        // the same drawing still differ here.
        picture.push_back(word(current.GetFrame()));
    }
    return picture;
}

// False before the first frame is drawn; afterwards true only while the current cell gives the
// same picture as the one drawn.
bool CDrawingView::ShowsCurrentCell() { return !m_drawnCellPicture.empty() && m_drawnCellPicture == CurrentCellPicture(); }

void CDrawingView::OnColorEditorUpdate(const OB_ObservableUpdateData& data)
{
    // The cached lists are recoloured before the base handles the update.
    if (VS_Canvas* canvas = GetCanvas())
        RecolorCachedLists(*canvas, *CCanvasView::GetGraphicOps());
    CCanvasView::OnColorEditorUpdate(data);
}

void CDrawingView::RecolorCachedLists(VS_Canvas& canvas, CGraphicOps& ops)
{
    // Recording a big drawing's lists again costs several frames; bringing
    // their colours to the palette's costs a walk over them.
    VS_CanvasObjManager::Instance().RecolorCanvas(&canvas, [&ops](uint64_t colorId, uint32_t& word) {
        // Each cached colour id is passed with its colour word by reference and mapped against the
        // palette of `ops`.
        return GR_LayerRendererGL::PaletteColorWord(ops, colorId, word);
    });
}

void CDrawingView::OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data)
{
    CCanvasView::OnDopeSheetUpdate(data);
    // A view not attached yet makes its canvas when it is.
    VS_Canvas* canvas = GetCanvas();
    // Only a change of the current cell does anything here, and only once a canvas exists.
    if (data.kind != AS_DopeSheetUpdateData::kCurrentCell || !canvas)
        return;
    // A renderer preference that differs from the cached kind gets a new canvas, and the steps
    // below are skipped.
    if (GetRendererKindCached() != GetRendererKind()) {
        CreateCanvas();
        return;
    }
    const uint32_t rgb = PR_Color::Instance().GetDrawingViewColor();
    // The preference packs red in the low byte: 0x00FFEEDD gives red 0xDD, green 0xEE, blue 0xFF,
    // fully opaque.
    const uint8_t background[4] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 255};
    canvas->SetBackgroundColor(background);
    // The object manager is told to remove this canvas after its background is set.
    VS_CanvasObjManager::Instance().RemoveCanvas(canvas);
}

DT_ToolManager* CDrawingView::GetToolManager() { return m_toolManager; }

void CDrawingView::SetCanvasHoldsFrames(bool holds)
{
    // Only an OpenGL canvas holds frames; any other kind, or no canvas, ignores the call.
    if (auto* gl = dynamic_cast<VS_CanvasGL*>(CCanvasView::GetCanvasObjList()->GetCanvas()))
        gl->LayerPictures().SetHoldsFrames(holds);
}

void CDrawingView::OnPlaybackStart()
{
    // Drawings held for several frames are copied from the frame before
    // rather than getting pictures that the next drawing makes useless.
    SetCanvasHoldsFrames(true);
    // During playback the automatic light table shows all and records ahead, and the onion skin is
    // hidden; OnPlaybackStop sets each back.
    if (m_autoLightTable) {
        m_autoLightTable->SetShowAll(1);
        m_autoLightTable->SetRecordsAhead(true);
    }
    if (m_onionSkin)
        m_onionSkin->SetHidden(1);
}

void CDrawingView::OnPlaybackStop()
{
    SetCanvasHoldsFrames(false);
    if (m_autoLightTable) {
        m_autoLightTable->SetShowAll(0);
        m_autoLightTable->SetRecordsAhead(false);
    }
    if (m_onionSkin)
        m_onionSkin->SetHidden(0);
}

bool CDrawingView::UsesCoreGraphics()
{
    CDrawTool* tool = m_toolManager ? m_toolManager->GetCurrentTool() : nullptr;
    if (!tool)
        return CCanvasView::UsesCoreGraphics();
    // With a current tool, both the tool and the base must allow bitmapped scrolling.
    return tool->AllowsBitmappedScrolling() && CCanvasView::UsesCoreGraphics();
}

int32_t CDrawingView::GetRendererKind()
{
    // Any renderer preference other than OpenGL maps to Quartz.
    return PR_Renderer::Instance().GetDrawingRenderer() == kPR_RendererOpenGL ? kOpenGLRenderer : kQuartzRenderer;
}

void CDrawingView::GetPixelAspect(double* x, double* y)
{
    if (!m_grid) {
        CCanvasView::GetPixelAspect(x, y);
        return;
    }
    double h = 1.0, v = 1.0;
    // Both factors start at 1.0, and a null output pointer is skipped.
    m_grid->GetFieldScale(NSViewRef_bounds(CCanvasView::GetNSView()), &h, &v);
    if (x)
        *x = h;
    if (y)
        *y = v;
}

RECT CDrawingView::GetBounds() { return NSViewRef_bounds(CCanvasView::GetNSView()); }

// ---- scroll model ----

void CDrawingView::GetWorldHorizontalRange(int32_t* min, int32_t* max)
{
    // The range is symmetric, so a field of 5000 gives -5000 to 5000 on both axes.
    const int32_t field = CCanvasView::GetGraphicOps()->GetFieldSize();
    *min = -field;
    *max = field;
}

void CDrawingView::GetWorldVerticalRange(int32_t* min, int32_t* max) { GetWorldHorizontalRange(min, max); }

void CDrawingView::GetCanvasSize(int32_t* width, int32_t* height)
{
    const CGraphicOps& ops = *CCanvasView::GetGraphicOps();
    // The longer side of the view spans fieldSize / zoom drawing units, and the shorter side is
    // scaled to match. Field 5000 at zoom 2 in an 800 x 600 view gives 2500 x 1875; a square view
    // takes the second branch and gets 2500 both ways.
    const float s = static_cast<float>(ops.GetFieldSize() / ops.GetZoom());
    const RECT bounds = NSViewRef_bounds(CCanvasView::GetNSView());
    const int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    if (w > h) {
        *width = static_cast<int32_t>(s);
        *height = static_cast<int32_t>(double(s) * h / w);
    } else if (h > 0) {
        *height = static_cast<int32_t>(s);
        *width = static_cast<int32_t>(double(s) * w / h);
    } else {
        // A view of no size yet.
        *width = 0;
        *height = static_cast<int32_t>(s);
    }
}

void CDrawingView::TurnedCentre(double* x, double* y)
{
    const CGraphicOps& ops = *CCanvasView::GetGraphicOps();
    *x = ops.GetCenter().x;
    *y = ops.GetCenter().y;
    // Positive rotation turns counter-clockwise. At 90 degrees a centre of (100, 0) reads as (0,
    // 100), and SetTurnedCentre turns it back by -90 to (100, 0).
    CDrawingView_turn(ops.GetRotation(), x, y);
}

void CDrawingView::SetTurnedCentre(double x, double y)
{
    CGraphicOps& ops = *CCanvasView::GetGraphicOps();
    CDrawingView_turn(-ops.GetRotation(), &x, &y);
    ops.SetCenter(x, y);
    ops.UpdateViewMatrices();
    Invalidate();
}

void CDrawingView::GetCanvasCenter(int32_t* horizontal, int32_t* vertical)
{
    int32_t w = 0, h = 0;
    GetCanvasSize(&w, &h);
    double x = 0.0, y = 0.0;
    // The scroll position is the top-left corner of the visible canvas, with y flipped so that it
    // grows downward. A turned centre of (0, 0) in a 2500 x 1875 canvas gives -1250 and -937,
    // because of integer halving, and SetCanvasCenter maps these back to (0, 0).
    TurnedCentre(&x, &y);
    *horizontal = static_cast<int32_t>(x - w / 2);
    *vertical = static_cast<int32_t>(-(y + h / 2));
}

void CDrawingView::SetCanvasCenter(int32_t horizontal, int32_t vertical)
{
    int32_t w = 0, h = 0;
    GetCanvasSize(&w, &h);
    SetTurnedCentre(double(horizontal) + w / 2, -(double(vertical) + h / 2));
}

void CDrawingView::SetVerticalCenter(int32_t vertical)
{
    int32_t w = 0, h = 0;
    GetCanvasSize(&w, &h);
    double x = 0.0, y = 0.0;
    TurnedCentre(&x, &y);
    // Only y changes; the turned x is kept. SetHorizontalCenter does the same for x.
    SetTurnedCentre(x, -(double(vertical) + h / 2));
}

void CDrawingView::SetHorizontalCenter(int32_t horizontal)
{
    int32_t w = 0, h = 0;
    GetCanvasSize(&w, &h);
    double x = 0.0, y = 0.0;
    TurnedCentre(&x, &y);
    SetTurnedCentre(double(horizontal) + w / 2, y);
}

int32_t CDrawingView::GetHorizontalLineScroll()
{
    // One line is 200 units shrunk by the zoom, but never less than 1: zoom 4 gives 50, and zoom
    // 400 gives 1.
    return static_cast<int32_t>(std::max(1.0, 200.0 / CCanvasView::GetGraphicOps()->GetZoom()));
}

int32_t CDrawingView::GetVerticalLineScroll() { return GetHorizontalLineScroll(); }

// ---- view transformation ----

void CDrawingView::Recompute()
{
    CCanvasView::GetGraphicOps()->UpdateViewMatrices();
    // The listeners, such as the rulers and navigator, hear of the change only after the matrices
    // are current.
    NotifyViewChanged();
}

void CDrawingView::SetZoom(double zoom)
{
    CCanvasView::GetGraphicOps()->SetZoom(zoom);
    Recompute();
    InvalidateAll();
}

double CDrawingView::GetZoom() { return CCanvasView::GetGraphicOps()->GetZoom(); }

void CDrawingView::SetRotation(double degrees)
{
    CCanvasView::GetGraphicOps()->SetRotation(degrees);
    Recompute();
    InvalidateAll();
}

double CDrawingView::GetRotation() { return CCanvasView::GetGraphicOps()->GetRotation(); }

POINT CDrawingView::WorldToView(const POINT& world)
{
    CGraphicOps& ops = *CCanvasView::GetGraphicOps();
    // Stale matrices are rebuilt before converting.
    if (!ops.AreMatricesValid())
        ops.UpdateViewMatrices();
    const UT_Point p = ops.WorldToDevice(UT_Point(world.x, world.y));
    // Rounds half up: 2.5 becomes 3 and -2.5 becomes -2.
    return POINT{static_cast<int32_t>(std::floor(p.x + 0.5)), static_cast<int32_t>(std::floor(p.y + 0.5))};
}

void CDrawingView::CenterOnMouse()
{
    NSViewRef view = CCanvasView::GetNSView();
    // The mouse is converted from window coordinates to the view's, then made relative to the
    // bounds' origin before the device-to-world step, which uses the current matrices.
    POINT mouse = NSViewRef_convertPointFromView(view, NSViewRef_mouseLocation(view), nullptr);
    const RECT bounds = NSViewRef_bounds(view);
    mouse.x -= bounds.left;
    mouse.y -= bounds.top;
    CGraphicOps& ops = *CCanvasView::GetGraphicOps();
    if (!ops.AreMatricesValid())
        ops.UpdateViewMatrices();
    ops.SetCenter(ops.DeviceToWorld(mouse));
    Recompute();
    Invalidate();
}

void CDrawingView::ToggleAutoLightTable()
{
    m_autoLightTableFlag = !m_autoLightTableFlag;
    InvalidateAll();
}

void CDrawingView::UpdateAutoLightTable(CCmdUI* item)
{
    // A menu item gets a title naming the action it would take; other items show the flag as a
    // check.
    if (item->IsMenu())
        item->SetLocalizedTitle(m_autoLightTableFlag ? "TurnAutolightTableOff" : "TurnAutolightTableOn");
    else
        item->SetCheck(m_autoLightTableFlag);
    item->Enable(true);
}

void CDrawingView::ZoomIn()
{
    // The zoom step is left to DT_ZoomInStep; listeners are told afterwards.
    DT_ZoomInStep(*CCanvasView::GetGraphicOps());
    NotifyViewChanged();
    Invalidate();
}

void CDrawingView::UpdateZoomIn(CCmdUI* item) { item->Enable(true); }

void CDrawingView::ZoomOut()
{
    DT_ZoomOutStep(*CCanvasView::GetGraphicOps());
    NotifyViewChanged();
    Invalidate();
}

void CDrawingView::UpdateZoomOut(CCmdUI* item) { item->Enable(true); }

void CDrawingView::Rotate(double degrees)
{
    CGraphicOps& ops = *CCanvasView::GetGraphicOps();
    // Relative to the current rotation; clockwise is the negative step because positive angles
    // turn counter-clockwise.
    ops.SetRotation(ops.GetRotation() + degrees);
    Recompute();
    Invalidate();
}

void CDrawingView::RotateClockwise() { Rotate(-kRotationStep); }

void CDrawingView::RotateCounterClockwise() { Rotate(kRotationStep); }

void CDrawingView::SetShowStroke(bool show)
{
    if (m_currentDrawingLayer)
        m_currentDrawingLayer->SetShowStrokes(show ? 1 : 0);
}

bool CDrawingView::IsShowStroke() const { return m_currentDrawingLayer && m_currentDrawingLayer->GetShowStrokes() != 0; }

void CDrawingView::ToggleStroke()
{
    // Reads the state back from the layer, so without the layer this stays off.
    SetShowStroke(!IsShowStroke());
    Invalidate();
}

void CDrawingView::UpdateShowStroke(CCmdUI* item)
{
    if (item->IsMenu())
        item->SetLocalizedTitle(IsShowStroke() ? "HideStroke" : "ShowStroke");
    else
        item->SetCheck(IsShowStroke());
    item->Enable(true);
}
