/*
 * Renders a range of animation frames off-screen, one frame at a time, in one of three range
 * modes. SetUpRendering builds the graphic ops (and, in the camera modes, a camera view) from the
 * view transform. CreateCanvas then makes the bitmap canvas and attaches it to those ops, so the
 * two calls must come in that order. MakeIterators builds one cell iterator per scene in the
 * range, together with the order copies the iterators point into. Export drives these steps in one
 * pass through the virtual BeginFrames and StoreFrame hooks. BeginIncremental/RenderNextFrame and
 * RenderPreviewFrame use the same state step by step instead.
 */
#include "Playback/MMX_BitmapExporter.h"

#include "Bitmap/BM_PixelMap.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Canvas/VS_Canvas.h"
#include "Cells/AS_CellIterator.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Project/CAnimationSetObj.h"
#include "Quartz/VS_CoreBitmapCanvas.h"
#include "Render/AS_DopeSheetRenderData.h"
#include "Scene/CDopeSheetObj.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Shell/UT_ShellHooks.h"
#include "View/CGraphicOps.h"
#include "Views/AS_CameraView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kMMX_ExportFieldSize = 5000;
// The camera box the render list is built for: the camera view's.
constexpr int32_t kMMX_ExportCameraBoxOption = 1;

// Only the current-cell mode renders flat.
bool MMX_ExportThroughCamera(int32_t mode) { return mode == kMMX_ExportVisibleScenes || mode == kMMX_ExportCurrentScene; }

// A copy of the scene's scene-planning order with every node exported.
std::unique_ptr<AS_SPCompositionOrder> MMX_ExportOrderOf(CDopeSheetObj* scene)
{
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    // The copy is taken so that setting every node's flag 5 leaves the scene's own order
    // untouched.
    auto copy = order ? std::make_unique<AS_SPCompositionOrder>(*order) : std::make_unique<AS_SPCompositionOrder>(scene);
    for (int32_t node = 0; node < copy->GetNodeCount(); ++node)
        copy->SetNodeFlag5(node, 1);
    return copy;
}

} // namespace

MMX_BitmapExporter::MMX_BitmapExporter() = default;

MMX_BitmapExporter::~MMX_BitmapExporter()
{
    // Rendering is released before the iterators, matching EndIncremental.
    ReleaseRendering();
    ReleaseIterators();
}

void MMX_BitmapExporter::SetFrameSize(int32_t width, int32_t height)
{
    // Sizes are clamped to at least one pixel: (0, -5) becomes 1 by 1.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

void MMX_BitmapExporter::GetFrameRange(CAnimationSetObj* set, int32_t& first, int32_t& last) const
{
    first = 0;
    last = 0;
    if (!set)
        return;
    // The scenes' frames are numbered in one run, each scene taking GetSceneLength() + 1 frames.
    // For example, visible scenes of lengths 9 and 4 give 10 + 5 = 15 frames, so the range is
    // 0..14. With no visible scene, last is -1.
    if (m_mode == kMMX_ExportVisibleScenes) {
        int32_t count = 0;
        for (int32_t i = 0; i < set->GetSceneCount(); ++i) {
            CDopeSheetObj* scene = set->GetSceneAt(i);
            if (!scene || !scene->IsVisible())
                continue;
            AS_CellIterator cells(scene, scene->GetSPCompositionOrder());
            count += cells.GetSceneLength() + 1;
        }
        last = count - 1;
        return;
    }
    if (m_mode == kMMX_ExportCurrentScene) {
        // The settings range is used only when SetUseRange is on and a settings manager exists;
        // otherwise the range is the whole current scene, 0..length.
        SPO_SettingsMgr* settings = m_useRange ? UT_Shell_currentSettingsMgr() : nullptr;
        if (settings) {
            first = settings->GetStartFrame();
            last = settings->GetEndFrame();
            return;
        }
        CDopeSheetObj* scene = set->GetCurrentScene();
        if (scene)
            last = AS_CellIterator(scene, scene->GetSPCompositionOrder()).GetSceneLength();
        return;
    }
    const AS_CellIterator& current = AS_GetCurrentCell();
    // In current-cell mode, a default range means the whole scene; otherwise the range is the
    // cell's chosen start and end frames.
    if (current.IsDefaultRange()) {
        last = current.GetSceneLength();
    } else {
        first = current.GetRangeStart().frame;
        last = current.GetRangeEnd().frame;
    }
}

// ---- set-up ----

void MMX_BitmapExporter::SetUpRendering(CAnimationSetObj* set)
{
    m_ops = std::make_unique<CGraphicOps>();
    // The camera modes use a camera view with fixed scale 0; the flat mode uses fixed scale 1 and
    // no view. RenderFrame takes its branch from these two settings.
    if (MMX_ExportThroughCamera(m_mode)) {
        m_view = std::make_unique<AS_CameraView>(true);
        m_ops->SetFixedScale(0);
    } else {
        m_view.reset();
        m_ops->SetFixedScale(1);
    }
    m_ops->SetViewRect(0.0, 0.0, m_width - 1, m_height - 1);
    m_ops->SetPaletteList(set ? set->GetPaletteList() : nullptr);

    // The view transform places the picture: its translation, undone by its
    // own rotation and scale, is where the view is centred.
    const UT_Vector3 t = m_viewTransform.GetTranslation();
    UT_Vector3 scale;
    double angle = 0.0;
    m_viewTransform.GetScaleAndRotation2D(scale, angle);
    UT_Matrix4 undo = UT_Matrix4::Identity();
    undo.SetRotationZ(-angle);
    // A zero scale component is treated as 1, so the inverse never divides by zero. For example,
    // with no rotation, scale 2 and translation (10, 4) give c = (5, 2) and a centre of (-5, -2).
    undo = undo * UT_Matrix4::Scaling(UT_Vector3(scale.x != 0.0 ? 1.0 / scale.x : 1.0,
                                                 scale.y != 0.0 ? 1.0 / scale.y : 1.0, 1.0));
    const UT_Vector3 c = undo.TransformPoint(t);
    m_ops->SetCenter(-c.x, -c.y);
    m_ops->SetZoom(scale.x);
    // The rotation is converted from radians to degrees and negated: an angle of π/2 becomes -90.
    m_ops->SetRotation(-angle * 180.0 / std::numbers::pi);
    m_ops->SetFieldSize(kMMX_ExportFieldSize);
    m_ops->SetPixelScale(1.0, double(4.0f / 3.0f));
    m_ops->UpdateViewMatrices();
}

void MMX_BitmapExporter::CreateCanvas()
{
    auto canvas = std::make_unique<VS_CoreBitmapCanvas>();
    canvas->SetBitmap(new BM_PixelMap<BM_PixelArgb32>(uint32_t(m_width), uint32_t(m_height)), true);
    const auto packed = uint32_t(m_background);
    // The packed value is red in the low byte, then green, then blue, and alpha is always 255. For
    // example, -1 gives opaque white, and 0x0000FF gives red.
    const uint8_t background[4] = {uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16), 255};
    canvas->SetBackgroundColor(background);
    canvas->SetViewport(0, 0, m_width, m_height);
    canvas->SetAntialiasing(1);
    canvas->SetBlending(m_transparency ? 1 : 0);
    m_canvas = std::move(canvas);
    // The canvas is attached only if SetUpRendering ran first.
    if (m_ops)
        m_ops->SetCanvas(m_canvas.get());
}

void MMX_BitmapExporter::ReleaseRendering()
{
    // The canvas is detached from the ops before either one is destroyed.
    if (m_ops)
        m_ops->SetCanvas(nullptr);
    m_ops.reset();
    m_view.reset();
    m_canvas.reset();
}

// ---- the range's scenes ----

bool MMX_BitmapExporter::AddScene(CDopeSheetObj* scene, int32_t firstFrame, int32_t lastFrame)
{
    // The order copy is stored before the iterator that points into it is made. ReleaseIterators
    // clears the iterators before the orders, so no iterator outlives its order.
    m_orders.push_back(MMX_ExportOrderOf(scene));
    AS_SPCompositionOrder* order = m_orders.back().get();
    auto cells = std::make_unique<AS_CellIterator>(scene, order);
    // A non-negative first frame restricts the iterator to first..max(last, first) over every
    // shown level (at least level 0) and starts it at (first, level 0). A negative first frame
    // takes the whole scene.
    if (firstFrame >= 0) {
        const int32_t lastLevel = std::max(cells->GetShownCount() - 1, 0);
        cells->Set(scene, order, {firstFrame, 0}, {std::max(lastFrame, firstFrame), lastLevel}, {firstFrame, 0});
    } else {
        cells->SetWholeScene(1);
    }
    m_iterators.push_back(std::move(cells));
    return true;
}

bool MMX_BitmapExporter::MakeIterators(CAnimationSetObj* set)
{
    ReleaseIterators();
    if (!set)
        return false;
    if (m_mode == kMMX_ExportVisibleScenes) {
        for (int32_t i = 0; i < set->GetSceneCount(); ++i) {
            CDopeSheetObj* scene = set->GetSceneAt(i);
            if (scene && scene->IsVisible())
                AddScene(scene, -1, -1);
        }
        // Always true in this mode, even when no scene is visible and the list stays empty.
        return true;
    }
    if (m_mode == kMMX_ExportCurrentScene) {
        CDopeSheetObj* scene = set->GetCurrentScene();
        if (!scene || !scene->IsVisible())
            return false;
        int32_t first = 0, last = 0;
        GetFrameRange(set, first, last);
        return AddScene(scene, first, last);
    }
    const AS_CellIterator& current = AS_GetCurrentCell();
    CDopeSheetObj* scene = current.GetScene();
    if (!scene || !scene->IsVisible())
        return false;
    // Current-cell mode copies the shared current cell with its own order and does not go through
    // AddScene, so no order copy or node flags are involved.
    auto cells = std::make_unique<AS_CellIterator>(current);
    if (cells->IsDefaultRange())
        cells->SetWholeScene(1);
    else
        cells->GoToRangeStart();
    m_iterators.push_back(std::move(cells));
    return true;
}

void MMX_BitmapExporter::ReleaseIterators()
{
    m_iterators.clear();
    m_orders.clear();
    // Resetting the cursor makes RenderNextFrame start again from the first scene's first frame.
    m_nextScene = 0;
    m_nextStarted = false;
}

// ---- rendering ----

void MMX_BitmapExporter::RenderFrame(CDopeSheetObj* scene, const AS_CellIterator& iterator, int32_t frame)
{
    // If the canvas cannot begin drawing, the frame is skipped and EndDrawing is not called.
    if (!m_canvas || !m_ops || !m_canvas->BeginDrawing(nullptr, 1))
        return;
    if (m_ops->IsFixedScale() || !m_view)
        RenderFlat(iterator, frame);
    else
        RenderThroughCamera(scene, iterator, frame);
    m_canvas->EndDrawing(1);
}

void MMX_BitmapExporter::RenderFlat(const AS_CellIterator& iterator, int32_t frame)
{
    // A copy is walked, so the caller's iterator keeps its level. The do-while draws the first
    // level even when there is no next level.
    AS_CellIterator cells(iterator);
    cells.GoToFirstLevel();
    do {
        if (AS_DopeSheetLevelObj* level = cells.GetLevel())
            level->DrawFrame(*m_ops, frame);
    } while (cells.NextLevel());
}

void MMX_BitmapExporter::RenderThroughCamera(CDopeSheetObj* scene, const AS_CellIterator& iterator, int32_t frame)
{
    auto* camera = scene ? dynamic_cast<AS_CameraLevelObj*>(scene->GetCameraLevel()) : nullptr;
    // A scene without a camera level of this type draws nothing between BeginDrawing and
    // EndDrawing.
    if (!camera)
        return;
    m_view->SetCamera(camera);
    m_view->SetViewSize(camera->GetWidth(), camera->GetHeight());
    AS_DopeSheetRenderData list;
    list.Build(iterator, frame, -1, camera, false, false, kMMX_ExportCameraBoxOption);
    const UT_Box3 bounds = list.GetBounds();
    auto* order = dynamic_cast<AS_SPCompositionOrder*>(iterator.GetOrder());
    m_ops->SetViewKind(m_view->GetViewKind());
    // The canvas matrix is reset before the ops matrices are computed from the render list's
    // bounds. Each drawn element then sets its own model-view matrix.
    m_canvas->SetModelViewMatrix(UT_Matrix4::Identity());
    m_ops->SetModelViewMatrix(m_view->GetViewMatrix(order, frame, bounds));
    m_ops->SetProjectionMatrix(m_view->GetProjectionMatrix(order, frame, bounds));
    m_ops->UpdateMatrices();
    for (const AS_RenderElement& element : list.GetElements()) {
        if (!element.level || AS_DopeSheetRenderData::IsNotSceneElement(element) ||
            !AS_DopeSheetRenderData::IsDrawable(element))
            continue;
        m_canvas->SetModelViewMatrix(element.matrix);
        element.level->DrawFrame(*m_ops, frame);
    }
}

int32_t MMX_BitmapExporter::RenderScene(CDopeSheetObj* scene, AS_CellIterator& iterator, int32_t& frameCounter)
{
    // The iterator's current frame is rendered before the first advance, so a one-frame range
    // still stores one frame. The counter increases across scenes, so frame numbers keep running
    // from scene to scene.
    do {
        RenderFrame(scene, iterator, iterator.GetFrame());
        if (StoreFrame(frameCounter++, m_canvas.get()) != 1)
            return 0;
    } while (iterator.NextFrame());
    return 1;
}

// The base hook refuses, so Export on this class itself returns 0 without rendering.
bool MMX_BitmapExporter::BeginFrames(int32_t, int32_t) { return false; }

int32_t MMX_BitmapExporter::StoreFrame(int32_t, VS_Canvas*) { return 1; }

int32_t MMX_BitmapExporter::Export(CAnimationSetObj* set)
{
    int32_t first = 0, last = 0;
    GetFrameRange(set, first, last);
    if (!BeginFrames(first, last))
        return 0;
    SetUpRendering(set);
    CreateCanvas();
    bool complete = true;
    // StoreFrame numbers start at the range's first frame. When MakeIterators fails, nothing is
    // stored and the result is still 1.
    int32_t counter = first;
    if (MakeIterators(set)) {
        for (const std::unique_ptr<AS_CellIterator>& cells : m_iterators) {
            if (!RenderScene(cells->GetScene(), *cells, counter)) {
                complete = false;
                break;
            }
        }
    }
    ReleaseIterators();
    ReleaseRendering();
    return complete ? 1 : -1;
}

bool MMX_BitmapExporter::BeginIncremental(CAnimationSetObj* set)
{
    // Any earlier incremental state is dropped first. Here the iterators are made before the
    // rendering set-up, and a failure leaves no canvas behind.
    EndIncremental();
    if (!MakeIterators(set)) {
        ReleaseIterators();
        return false;
    }
    SetUpRendering(set);
    CreateCanvas();
    return true;
}

void MMX_BitmapExporter::EndIncremental()
{
    ReleaseRendering();
    ReleaseIterators();
}

VS_Canvas* MMX_BitmapExporter::RenderNextFrame()
{
    while (m_nextScene < m_iterators.size()) {
        AS_CellIterator& cells = *m_iterators[m_nextScene];
        // The first call for a scene renders its current frame without advancing; later calls
        // advance first. For example, scenes of 2 and 1 frames give canvas, canvas, canvas, then
        // null. Every call returns the same canvas, redrawn.
        if (!m_nextStarted || cells.NextFrame()) {
            m_nextStarted = true;
            RenderFrame(cells.GetScene(), cells, cells.GetFrame());
            return m_canvas.get();
        }
        ++m_nextScene;
        m_nextStarted = false;
    }
    return nullptr;
}

VS_Canvas* MMX_BitmapExporter::RenderPreviewFrame(CAnimationSetObj* set)
{
    SetUpRendering(set);
    CreateCanvas();
    if (MakeIterators(set) && !m_iterators.empty())
        RenderFrame(m_iterators.front()->GetScene(), *m_iterators.front(), m_iterators.front()->GetFrame());
    ReleaseIterators();
    // The caller owns the canvas until it gives it back.
    if (m_ops)
        m_ops->SetCanvas(nullptr);
    // The ops and the view stay alive until ReleasePreviewFrame.
    return m_canvas.release();
}

void MMX_BitmapExporter::ReleasePreviewFrame(VS_Canvas* canvas)
{
    // The preview's ops and view are dropped here along with the canvas the caller handed back.
    m_ops.reset();
    m_view.reset();
    delete canvas;
}
