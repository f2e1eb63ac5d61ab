/*
 * Builds a scene set for frame-cache tests: one visible scene per requested length, each with a
 * camera, vector levels whose band strokes move from frame to frame, and optionally a sound level.
 * A hidden five-frame scene is added right after the first visible one. The constructor makes the
 * set current and points the current cell at the first visible scene, and the destructor clears
 * the current set. AddScene and AddColor share the one palette made in the constructor. DrawFrame
 * renders one frame of a scene onto a white bitmap through that scene's camera and returns a copy
 * of the pixels.
 */
#include "support/FrameCacheScene.h"

#include "support/SoundTestSupport.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Cells/AS_CellIterator.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "FileUtils/UT_FileUtils.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Levels/AS_SoundLevel.h"
#include "Preferences/PR_Renderer.h"
#include "Quartz/VS_CoreBitmapCanvas.h"
#include "Render/AS_DopeSheetRenderData.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"
#include "View/CGraphicOps.h"
#include "Views/AS_CameraView.h"

#include <cstring>
#include <string>

// Owned through m_sounds, it holds a probe and one temporary folder, ending in a slash, that all
// scenes write their sound files into.
struct FrameCacheScene::Sounds {
    FxSoundProbe probe;
    UT_String folder = UT_AddTrailingSlash(UT_MakeTempFolder());
};

FrameCacheScene::FrameCacheScene(const std::vector<int32_t>& lengths, int32_t soundAt, int32_t levels,
                                 int32_t strokes)
    : m_sounds(std::make_unique<Sounds>())
{
    CAnimationSetObj::SetCurrent(&set);
    // The palette must exist before the first AddScene, because AddColor puts every band's color
    // into it.
    m_palette = set.GetPaletteList()->AddPalette("Test", "Test");
    for (size_t i = 0; i < lengths.size(); ++i) {
        // With lengths {10, 20} the set ends up holding visible, hidden, visible, in that order.
        visibleScenes.push_back(AddScene(lengths[i], soundAt, levels, strokes));
        if (i == 0) {
            // Hidden scenes take no frames.
            hiddenScene = AddScene(5, soundAt, 1, 1);
            hiddenScene->SetVisible(0);
        }
    }
    set.SetCurrentScene(visibleScenes.front());
    // The current cell starts on the first visible scene, using that scene's own composition
    // order.
    AS_GetCurrentCell().Reset(visibleScenes.front(), visibleScenes.front()->GetCompositionOrder());
}

FrameCacheScene::~FrameCacheScene() { CAnimationSetObj::SetCurrent(nullptr); }

uint64_t FrameCacheScene::AddColor(uint8_t r, uint8_t g, uint8_t b)
{
    // Each call makes a fresh solid color whose single marker holds the opaque RGB. The returned
    // id is what the stroke line styles refer to.
    auto* color = new CM_Color("band", CM_Color::kSolid, -1, 0);
    color->AddMarker(CM_GradientData(0.0, CM_RGBA(r, g, b, 255)));
    m_palette->AddColor(color);
    return uint64_t(color->GetId());
}

CDopeSheetObj* FrameCacheScene::AddScene(int32_t length, int32_t soundAt, int32_t levels, int32_t strokes)
{
    auto owned = std::make_unique<CDopeSheetObj>();
    owned->Init(set.NewSceneId(), "Scene", set.GetPaletteList());
    CDopeSheetObj* scene = owned.get();
    // The set takes ownership here, and the raw pointer stays in use for the rest of the build.
    set.AddScene(owned.release(), -1);

    AS_CameraLevelObj* camera = AS_CameraLevelObj::Create("Camera", scene->NewLevelId(), length, 640, 480);
    camera->positionFB = 1500.0;
    scene->AddLevel(camera);
    scene->SetCameraLevel(camera);

    // The count already includes this scene, so the first scene gets index 1. That index shifts
    // colors, stroke positions and the sound file name, which keeps scenes apart. For example,
    // level 0 of scene 1 gets the color (30, 200, 90).
    const int32_t sceneIndex = set.GetSceneCount();
    for (int32_t l = 0; l < levels; ++l) {
        AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel("Band", scene->NewLevelId());
        scene->AddLevel(level);
        const uint64_t color = AddColor(uint8_t(40 * l + 30 * sceneIndex), uint8_t(200 - 50 * l), uint8_t(90 + 40 * l));
        // One drawing per frame, frames 0..length: the band moves on every
        // frame, so a frame stored under the wrong number shows.
        for (int32_t frame = 0; frame <= length; ++frame) {
            const std::string name = "d" + std::to_string(frame);
            level->SetCellDrawing(name.c_str(), frame);
            auto* drawing = new GR_VectorDrawingObj();
            drawing->InsertLayer(new GR_Layer, 0);
            for (int32_t s = 0; s < strokes; ++s) {
                // Frame 2, level 0, stroke 0 of scene 1 gives y = -180 + 24 + 0 + 0 + 25 = -131
                // and x0 = -280 + 18 + 0 = -262.
                const double y = -180.0 + 12.0 * frame + 40.0 * l + 7.0 * s + 25.0 * sceneIndex;
                const double x0 = -280.0 + 9.0 * frame + 13.0 * ((s * 7919) % 37);
                GR_BezierPath2d path;
                path.AddLine(GR_Point2d(x0, y), GR_Point2d(x0 + 200.0 + 3.0 * s, y + 0.5 * s));
                auto* stroke = new GR_VectorStroke(path);
                stroke->data.lineStyle = GR_LineStyle(GR_LineStyle::kColorAndWidth, color, 10.0 + (s % 5));
                drawing->GetLayer(0)->AddStroke(stroke);
            }
            drawing->SetModified();
            level->GetDrawingAt(frame)->SetDrawing(drawing);
        }
    }
    if (soundAt >= 0) {
        // The sound file is a third of a second long, named after the scene index so scenes don't
        // overwrite each other, and imported at frame soundAt.
        AS_SoundLevel* sound = AS_CreateSoundLevel(UT_String("Voice"), scene->NewLevelId(), 12);
        const UT_String path = FxWriteSound(m_sounds->folder, ("s" + std::to_string(sceneIndex) + ".wav").c_str(),
                                            4 / 12.0);
        sound->ImportSound(path, soundAt);
        scene->AddLevel(sound);
    }
    return scene;
}

std::unique_ptr<BM_PixelMap<BM_PixelArgb32>> FrameCacheScene::DrawFrame(CDopeSheetObj* scene, int32_t frame,
                                                                       int32_t width, int32_t height)
{
    VS_CoreBitmapCanvas canvas;
    canvas.SetBitmap(new BM_PixelMap<BM_PixelArgb32>(uint32_t(width), uint32_t(height)), true);
    const uint8_t white[4] = {255, 255, 255, 255};
    canvas.SetBackgroundColor(white);
    canvas.SetViewport(0, 0, width, height);
    canvas.SetAntialiasing(1);
    // Blending follows the renderer's transparency preference, so the pixels depend on that global
    // setting.
    canvas.SetBlending(PR_Renderer::Instance().GetTransparency() != 0 ? 1 : 0);

    CGraphicOps ops;
    ops.SetFixedScale(0);
    ops.SetViewRect(0.0, 0.0, width - 1, height - 1);
    ops.SetPaletteList(set.GetPaletteList());
    ops.SetFieldSize(5000);
    ops.SetPixelScale(1.0, double(4.0f / 3.0f));
    ops.UpdateViewMatrices();
    ops.SetCanvas(&canvas);

    auto* camera = dynamic_cast<AS_CameraLevelObj*>(scene->GetCameraLevel());
    AS_CameraView view(true);
    view.SetCamera(camera);
    view.SetViewSize(camera->GetWidth(), camera->GetHeight());
    AS_SPCompositionOrder order(*scene->GetSPCompositionOrder());
    AS_CellIterator cells(scene, &order);
    AS_DopeSheetRenderData list;
    // The render list is built for this one frame. Only drawable scene elements from it are drawn
    // below, each under its own model-view matrix.
    list.Build(cells, frame, -1, camera, false, false, 1);
    if (canvas.BeginDrawing(nullptr, 1)) {
        ops.SetViewKind(1);
        canvas.SetModelViewMatrix(UT_Matrix4::Identity());
        ops.SetModelViewMatrix(view.GetViewMatrix(&order, frame, list.GetBounds()));
        ops.SetProjectionMatrix(view.GetProjectionMatrix(&order, frame, list.GetBounds()));
        ops.UpdateMatrices();
        for (const AS_RenderElement& element : list.GetElements()) {
            if (AS_DopeSheetRenderData::IsNotSceneElement(element) || !AS_DopeSheetRenderData::IsDrawable(element))
                continue;
            canvas.SetModelViewMatrix(element.matrix);
            element.level->DrawFrame(ops, frame);
        }
        canvas.EndDrawing(1);
    }
    ops.SetCanvas(nullptr);
    BM_Bitmap* drawn = canvas.GetBitmap();
    auto copy = std::make_unique<BM_PixelMap<BM_PixelArgb32>>(uint32_t(width), uint32_t(height));
    // The copy, row bytes times height, leaves the result independent of the local canvas and its
    // bitmap, which go away on return.
    std::memcpy(copy->GetPixels(), drawn->GetPixels(), drawn->GetRowBytes() * drawn->GetHeight());
    return copy;
}
