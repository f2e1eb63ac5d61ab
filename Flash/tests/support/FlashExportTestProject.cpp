/*
 * Builds a fixed animation set for export tests and keeps it current while the object lives. The
 * constructor registers persistent types, starts a new set, hides the set's own first scene and
 * adds a palette of solid, gradient and translucent colours. It then fills three scenes of vector
 * levels through Expose. Expose shares one drawing between every frame of a cell name: the drawing
 * is passed only at the name's first frame, and later frames pass null and reuse it by name.
 * AddCameraMove, AddBenchScene and AddPictureScene add to that project afterwards, and scenes
 * lists only the scenes made by AddScene.
 */
#include "support/FlashExportTestProject.h"

#include "support/FlashExportTestDrawing.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Camera/AS_CameraLevelObj.h"
#include "Composition/AS_CompositionOrder.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Curves/CCatmullCurve.h"
#include "Pegs/AS_CommonPegLevel.h"
#include "Pegs/AS_PegLevelObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_VectorGraphicLevelObj.h"
#include "Bitmap/BM_PixelMap.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Persistent/BM_ZVXBitmap.h"
#include "Project/AS_Settings.h"
#include "Scene/CDopeSheetObj.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <cmath>

namespace {

// A straight stroke of line type 4 in the colour, with a chosen width, unlike the fixed width of
// FlashExportTestLine.
GR_StrokeData Line(double x0, double y0, double x1, double y1, uint64_t color, double width)
{
    GR_StrokeData data;
    data.path.AddLine(GR_Point2d(x0, y0), GR_Point2d(x1, y1));
    data.lineStyle = GR_LineStyle(4, color, width);
    return data;
}

} // namespace

FlashExportTestProject::FlashExportTestProject(int width, int height) : m_width(width), m_height(height)
{
    Graphics_RegisterPersistentTypes();
    // The set stays current until the destructor clears it, so a second project must not overlap
    // this one.
    CAnimationSetObj::SetCurrent(&set);
    // A new project's settings; its first scene stays out of every export.
    set.InitNewSet();
    set.GetSceneAt(0)->SetVisible(0);
    set.GetSettings()->m_cameraWidth = width;
    set.GetSettings()->m_cameraHeight = height;
    m_palette = set.GetPaletteList()->AddPalette("Export", "Export");
    // Each marker is position 0-255, then red, green, blue and alpha; AddColor scales the position
    // to 0-1.
    const uint64_t ink = AddColor("ink", CM_Color::kSolid, {{0, 20, 20, 20, 255}});
    const uint64_t skin = AddColor("skin", CM_Color::kSolid, {{0, 230, 160, 120, 255}});
    const uint64_t sky = AddColor("sky", CM_Color::kLinear, {{0, 40, 90, 220, 255}, {255, 250, 250, 160, 255}});
    const uint64_t sun = AddColor("sun", CM_Color::kRadial, {{0, 255, 240, 0, 255}, {255, 250, 120, 0, 255}});
    const uint64_t glass = AddColor("glass", CM_Color::kSolid, {{0, 0, 160, 60, 128}});
    const uint64_t red = AddColor("red", CM_Color::kSolid, {{0, 200, 30, 30, 255}});

    CDopeSheetObj* one = AddScene("Street", 48);
    AS_VectorGraphicLevelObj* background = AddLevel(one, "Background");
    {
        auto* d = new GR_VectorDrawingObj;
        FlashExportTestDrawing build;
        build.access.SetDrawing(d);
        // Each rectangle is outlined in ink and filled through its region; build edits d, not the
        // build's own drawing.
        build.AddRectangle(-2400, -1700, 2400, 200, 4, ink, sky);
        build.AddRectangle(1000, 600, 1800, 1400, 4, ink, sun);
        build.AddRectangle(-1800, -1500, -200, -300, 4, ink, glass);
        // Detaches d before build is destroyed; d goes on to be owned by the level through Expose.
        build.access.SetDrawing(nullptr);
        for (int f = 0; f < 48; ++f)
            Expose(background, "bg", f, f == 0 ? d : nullptr);
    }
    AS_VectorGraphicLevelObj* walk = AddLevel(one, "Walk");
    for (int k = 0; k < 12; ++k) {
        auto* d = new GR_VectorDrawingObj;
        FlashExportTestDrawing build;
        build.access.SetDrawing(d);
        // Each drawing moves 180 units right, and the top steps through 600, 640 and 680 with k %
        // 3; at k = 11 the left edge is 780.
        const double x = -1200 + 180.0 * k;
        build.AddRectangle(x, -800, x + 500, 600 + 40 * (k % 3), 4, ink, skin);
        build.access.SetDrawing(nullptr);
        const std::string name = "w" + std::to_string(k);
        // Drawing k is shown at frames 2k, 2k+1, 2k+24 and 2k+25; for k = 3 that is 6, 7, 30 and
        // 31, and only frame 6 passes d.
        for (int f = 2 * k; f < 48; f += 24) {
            Expose(walk, name, f, f == 2 * k ? d : nullptr);
            Expose(walk, name, f + 1, nullptr);
        }
    }
    AS_VectorGraphicLevelObj* lines = AddLevel(one, "Lines");
    for (int k = 0; k < 4; ++k) {
        auto* d = new GR_VectorDrawingObj;
        FlashExportTestDrawing build;
        build.access.SetDrawing(d);
        build.AddLayer({Line(-2000, 1200 + 60 * k, 2000, 1300 - 60 * k, red, 24),
                        Line(-1500 + 200 * k, -1600, -1000 + 200 * k, 1600, ink, 12)});
        build.access.SetDrawing(nullptr);
        const std::string name = "l" + std::to_string(k);
        // Line drawing k covers frames 12k to 12k+11, so the four drawings fill the 48 frames.
        for (int f = 12 * k; f < 12 * k + 12; ++f)
            Expose(lines, name, f, f == 12 * k ? d : nullptr);
    }

    CDopeSheetObj* two = AddScene("Park", 10);
    AS_VectorGraphicLevelObj* ball = AddLevel(two, "Ball");
    for (int k = 0; k < 5; ++k) {
        auto* d = new GR_VectorDrawingObj;
        FlashExportTestDrawing build;
        build.access.SetDrawing(d);
        build.AddRectangle(-300 + 150 * k, -300, 300 + 150 * k, 300, 4, ink, red);
        build.access.SetDrawing(nullptr);
        const std::string name = "b" + std::to_string(k);
        // Ball drawing k holds frames 2k and 2k+1, filling the 10 frames.
        Expose(ball, name, 2 * k, d);
        Expose(ball, name, 2 * k + 1, nullptr);
    }

    CDopeSheetObj* three = AddScene("Hidden", 6);
    AS_VectorGraphicLevelObj* hidden = AddLevel(three, "Unseen");
    {
        auto* d = new GR_VectorDrawingObj;
        FlashExportTestDrawing build;
        build.access.SetDrawing(d);
        build.AddRectangle(-100, -100, 100, 100, 4, ink, red);
        build.access.SetDrawing(nullptr);
        for (int f = 0; f < 6; ++f)
            Expose(hidden, "h", f, f == 0 ? d : nullptr);
    }
    // Hidden after its levels are filled, so scene 3 is complete but left out of a whole-movie
    // export.
    three->SetVisible(0);

    set.SetCurrentScene(one);
    // The current cell starts on scene one's composition order, matching the current scene just
    // set.
    AS_GetCurrentCell().Reset(one, one->GetCompositionOrder());
}

FlashExportTestProject::~FlashExportTestProject() { CAnimationSetObj::SetCurrent(nullptr); }

void FlashExportTestProject::AddCameraMove()
{
    // scenes[0] is "Street", since the set's own first scene never enters scenes.
    CDopeSheetObj* scene = scenes[0];
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    // Moves the child's node under the peg's node in the scene-planning order, so the peg's motion
    // applies to it.
    auto hang = [&](AS_DopeSheetLevelObj* child, AS_PegLevelObj* peg) {
        order->ReparentNode(order->FindNode(child->GetLevelId()), order->FindNode(peg->GetLevelId()));
    };
    AS_PegLevelObj* dolly = AS_PegLevelObj::Create("Dolly", scene->NewLevelId(), 48);
    scene->AddLevel(dolly);
    CCatmullCurve* path = dolly->GetSharedData()->GetPath();
    double time = 0;
    // Both path points are set at time 0, then renumbered, giving a dolly path from (-300, -150,
    // 0) to (350, 200, -900).
    path->MovePoint(0, C3DPoint(-300, -150, 0), time);
    path->MovePoint(1, C3DPoint(350, 200, -900), time);
    path->RenumberPoints();
    hang(scene->GetCameraLevel(), dolly);

    AS_PegLevelObj* turn = AS_PegLevelObj::Create("Turn", scene->NewLevelId(), 48);
    scene->AddLevel(turn);
    turn->GetSharedData()->SetBaseAngle(25.0);
    turn->GetSharedData()->SetBaseScaleX(1.3);
    turn->GetSharedData()->SetBaseScaleY(0.8);
    // Only the first level named "Walk" is hung; without one the turn peg stays unattached.
    for (int p = 0; p < order->GetCount(); ++p)
        if (AS_DopeSheetLevelObj* level = order->GetLevelAt(p); level && level->GetName().str() == "Walk") {
            hang(level, turn);
            break;
        }
}

CDopeSheetObj* FlashExportTestProject::AddBenchScene(int frames, int levels, int drawings, int strokes)
{
    // Each call adds another "bench" colour to the palette.
    const uint64_t ink = AddColor("bench", CM_Color::kSolid, {{0, 10, 10, 120, 255}});
    CDopeSheetObj* scene = AddScene("Bench", frames);
    for (int l = 0; l < levels; ++l) {
        AS_VectorGraphicLevelObj* level = AddLevel(scene, ("E" + std::to_string(l)).c_str());
        std::vector<GR_VectorDrawingObj*> made(size_t(drawings), nullptr);
        for (int f = 0; f < frames; ++f) {
            // Level l starts its cycle l drawings along: with 3 drawings, level 1 shows drawings
            // 1, 2, 0, 1 at frames 0 to 3.
            const int k = (f + l) % drawings;
            GR_VectorDrawingObj* d = nullptr;
            // A drawing is built the first time its index comes up; later frames pass null and
            // reuse it by the cell name "e" + k.
            if (!made[size_t(k)]) {
                d = new GR_VectorDrawingObj;
                FlashExportTestDrawing build;
                build.access.SetDrawing(d);
                std::vector<GR_StrokeData> strokes_;
                for (int s = 0; s < strokes; ++s) {
                    const double a = 0.7 * s + 0.3 * k + l;
                    // Strokes spread over the field by the moduli 4000 and 2800; stroke 100 starts
                    // at (1700, -1400). Each is 60 units long at angle a.
                    const double x = -2000 + (s * 37 % 4000), y = -1400 + (s * 53 % 2800);
                    strokes_.push_back(Line(x, y, x + 60 * std::cos(a), y + 60 * std::sin(a), ink, 4));
                }
                build.AddLayer(strokes_);
                build.access.SetDrawing(nullptr);
                made[size_t(k)] = d;
            }
            Expose(level, "e" + std::to_string(k), f, d);
        }
    }
    return scene;
}

CDopeSheetObj* FlashExportTestProject::AddPictureScene()
{
    CDopeSheetObj* scene = AddScene("Pictures", 12);
    // Like Expose, but a given bitmap is wrapped in a ZVX bitmap and a bitmap drawing first.
    auto expose = [](AS_BitmapLevelObj* level, const std::string& name, int frame, BM_Bitmap* map) {
        level->SetCellDrawing(name.c_str(), frame);
        if (map) {
            auto* drawing = new GR_BitmapDrawingObj(new BM_ZVXBitmap(map));
            drawing->SetModified();
            level->GetDrawingAt(frame)->SetDrawing(drawing);
        }
    };
    auto* opaque = new BM_PixelMap<BM_PixelBgr24>(101, 60);
    for (uint32_t y = 0; y < 60; ++y)
        for (uint32_t x = 0; x < 101; ++x) {
            uint8_t* p = opaque->GetPixelAddress(x, y);
            // The first byte rises from 40 to 240 across the 101 columns, the second falls 3 a
            // row, and the third switches at column 50.
            p[0] = uint8_t(40 + 2 * x);
            p[1] = uint8_t(200 - 3 * y);
            p[2] = uint8_t(x < 50 ? 230 : 30);
        }
    AS_BitmapLevelObj* back = AS_CreateBitmapLevel("Photo", scene->NewLevelId());
    scene->AddLevel(back);
    for (int f = 0; f < 12; ++f)
        expose(back, "photo", f, f == 0 ? opaque : nullptr);

    auto* glass = new BM_PixelMap<BM_PixelBgra32>(101, 60);
    for (uint32_t y = 0; y < 60; ++y)
        for (uint32_t x = 0; x < 101; ++x) {
            uint8_t* p = glass->GetPixelAddress(x, y);
            p[0] = 220;
            p[1] = uint8_t(y < 30 ? 60 : 180);
            p[2] = 20;
            p[3] = 128;
        }
    auto* sticker = new BM_PixelMap<BM_PixelRgba32>(104, 50);
    for (uint32_t y = 0; y < 50; ++y)
        for (uint32_t x = 0; x < 104; ++x) {
            uint8_t* p = sticker->GetPixelAddress(x, y);
            p[0] = 250;
            p[1] = 200;
            p[2] = 0;
            // Alpha runs from 0 at column 0 to 255 at column 103; column 51 gives 126.
            p[3] = uint8_t(x * 255 / 103);
        }
    AS_BitmapLevelObj* front = AS_CreateBitmapLevel("Overlay", scene->NewLevelId());
    scene->AddLevel(front);
    for (int f = 0; f < 12; ++f)
        expose(front, f < 6 ? "glass" : "sticker", f, f == 0 ? static_cast<BM_Bitmap*>(glass) : f == 6 ? static_cast<BM_Bitmap*>(sticker) : nullptr);
    return scene;
}

CDopeSheetObj* FlashExportTestProject::AddScene(const char* name, int frames)
{
    // The scene is held by a unique pointer until the set takes it in AddScene.
    auto owned = std::make_unique<CDopeSheetObj>();
    owned->Init(set.NewSceneId(), name, set.GetPaletteList());
    CDopeSheetObj* scene = owned.get();
    set.AddScene(owned.release(), -1);
    AS_CameraLevelObj* camera =
        AS_CameraLevelObj::Create("Camera", scene->NewLevelId(), frames - 1, m_width, m_height);
    // Far enough back for the 30 degree view to take in the whole field.
    camera->positionFB = 9330.0;
    scene->AddLevel(camera);
    scene->SetCameraLevel(camera);
    // Only scenes made here enter scenes, in creation order.
    scenes.push_back(scene);
    return scene;
}

AS_VectorGraphicLevelObj* FlashExportTestProject::AddLevel(CDopeSheetObj* scene, const char* name)
{
    AS_VectorGraphicLevelObj* level = AS_CreateVectorLevel(name, scene->NewLevelId());
    scene->AddLevel(level);
    return level;
}

uint64_t FlashExportTestProject::AddColor(const char* name, int type,
                                          const std::vector<std::vector<int>>& markers)
{
    // Every marker must hold five values: its position over 255, then red, green, blue and alpha.
    auto* color = new CM_Color(name, type, -1, 0);
    for (const std::vector<int>& m : markers)
        color->AddMarker(CM_GradientData(m[0] / 255.0, CM_RGBA(uint8_t(m[1]), uint8_t(m[2]), uint8_t(m[3]),
                                                                uint8_t(m[4]))));
    m_palette->AddColor(color);
    return uint64_t(color->GetId());
}

void FlashExportTestProject::Expose(AS_VectorGraphicLevelObj* level, const std::string& name, int frame,
                                    GR_VectorDrawingObj* drawing)
{
    // Names the cell at the frame; with null, the frame shows whatever drawing the name already
    // has.
    level->SetCellDrawing(name.c_str(), frame);
    if (drawing) {
        // Marked modified before it is attached.
        drawing->SetModified();
        level->GetDrawingAt(frame)->SetDrawing(drawing);
    }
}
