/*
 * Builds a two-scene vector project whose strokes use a palette of three solid colors, and saves
 * it. It then reads the project back and renders its frames as RGB pictures. Those pictures are
 * compared with frames that ffmpeg decodes from an exported movie, scored by Psnr. WriteProject
 * must run on the folder before RenderFrames can read it, and each of the two works on a
 * ProjectOnItsOwn document of its own.
 */
#include "SeededExportProject.h"

#include "ProjectOnItsOwn.h"

#include "Bitmap/BM_Bitmap.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Canvas/VS_BitmapCanvas.h"
#include "Color/CM_Color.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "Document/CCorvaneDocImp.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "Drawings/AS_DrawingLevelObj.h"
#include "Geometry/GR_BezierPath2d.h"
#include "Playback/MMX_BitmapExporter.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"
#include "Vector/GR_VectorStroke.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace SeededExport {
namespace {

// Creates a solid color with a single opaque gradient marker. It returns the id that stroke line
// styles use to refer to the color.
uint64_t AddColor(CM_Palette* palette, const char* name, uint8_t r, uint8_t g, uint8_t b)
{
    auto* color = new CM_Color(name, CM_Color::kSolid, -1, 0);
    color->AddMarker(CM_GradientData(0.0, CM_RGBA(r, g, b, 255)));
    palette->AddColor(color);
    return uint64_t(color->GetId());
}

// A straight stroke from (x0, y0) to (x1, y1) in drawing coordinates, with its width and a palette
// color id.
struct Line {
    double x0, y0, x1, y1, width;
    uint64_t color;
};

// Puts every line, one stroke each and in the given order, on a single new layer at index 0.
GR_VectorDrawingObj* DrawingOf(const std::vector<Line>& lines)
{
    auto* drawing = new GR_VectorDrawingObj();
    drawing->InsertLayer(new GR_Layer, 0);
    for (const Line& line : lines) {
        GR_BezierPath2d path;
        path.AddLine(GR_Point2d(line.x0, line.y0), GR_Point2d(line.x1, line.y1));
        auto* stroke = new GR_VectorStroke(path);
        stroke->data.lineStyle = GR_LineStyle(GR_LineStyle::kColorAndWidth, line.color, line.width);
        drawing->GetLayer(0)->AddStroke(stroke);
    }
    drawing->SetModified();
    return drawing;
}

// Requires drawings to hold at least frames entries. Frame n is exposed with a cell drawing named
// "f" followed by n + 1, so frame 0 is "f1", and it is given the vector drawing built from
// drawings[n].
bool FillScene(CDopeSheetObj* scene, int frames, const std::vector<std::vector<Line>>& drawings, std::string& why)
{
    AS_DrawingLevelObj* level = FirstDrawingLevel(scene);
    if (!level) {
        why = "a scene has no drawing level";
        return false;
    }
    for (int frame = 0; frame < frames; ++frame) {
        level->SetCellDrawing(UT_String(("f" + std::to_string(frame + 1)).c_str()), frame);
        // GetDrawingAt reads the cell that SetCellDrawing just created, so the two calls must stay
        // in this order.
        level->GetDrawingAt(frame)->SetDrawing(DrawingOf(drawings[size_t(frame)]));
    }
    return true;
}

} // namespace

bool WriteProject(const std::string& folder, std::string& why)
{
    ProjectOnItsOwn project;
    if (!project.New(why))
        return false;
    CCorvaneDocImp& doc = project.doc;
    CAnimationSetObj* set = doc.GetAnimationSet();
    CM_Palette* palette = set->GetPaletteList()->AddPalette("Seeded", "Seeded");
    const uint64_t red = AddColor(palette, "Red", 210, 30, 40);
    const uint64_t blue = AddColor(palette, "Blue", 30, 60, 200);
    const uint64_t green = AddColor(palette, "Green", 20, 150, 60);

    // The second scene gets default levels at the project size, so FillScene finds a drawing level
    // in it.
    auto* second = new CDopeSheetObj();
    second->Init(set->NewSceneId(), "Second", set->GetPaletteList());
    second->CreateDefaultLevels(kWidth, kHeight);
    set->AddScene(second, -1);
    if (!doc.SetProjectSettings(kWidth, kHeight, kFps)) {
        why = "the project settings were refused";
        return false;
    }

    // The first scene: a red band that climbs and a blue bar that moves
    // right, so that its first and last frames differ everywhere.
    std::vector<std::vector<Line>> first;
    for (int f = 0; f < kFirstSceneFrames; ++f) {
        // Each frame moves the band up by 100 units and the bar right by 190. Frame 0 has y at
        // -700 and x at -1300, and frame 13 has y at 600 and x at 1170.
        const double y = -700.0 + 100.0 * f;
        const double x = -1300.0 + 190.0 * f;
        first.push_back({{-1500.0, y, 1500.0, y, 140.0, red}, {x, -1000.0, x, 1000.0, 100.0, blue}});
    }
    // The second: a green cross that grows.
    std::vector<std::vector<Line>> crosses;
    for (int f = 0; f < kSecondSceneFrames; ++f) {
        // The half-size grows by 110 each frame, from 150 at frame 0 to 1030 at frame 8. The two
        // diagonals run from (-r, -r) to (r, r) and from (-r, r) to (r, -r).
        const double r = 150.0 + 110.0 * f;
        crosses.push_back({{-r, -r, r, r, 80.0, green}, {-r, r, r, -r, 80.0, green}});
    }
    if (!FillScene(set->GetSceneAt(0), kFirstSceneFrames, first, why) ||
        !FillScene(second, kSecondSceneFrames, crosses, why))
        return false;
    // The first scene is made current before saving.
    set->SetCurrentScene(set->GetSceneAt(0));
    const bool saved = doc.Save(UT_String(folder.c_str()), true);
    doc.Close();
    if (!saved)
        why = "the project was not saved";
    return saved;
}

// Sets up the bitmap exporter from the saved size and the document's view transform, with
// transparency on. fullMovie chooses every visible scene rather than the current cell. The global
// current-cell iterator is pointed at the first scene before rendering and set back to empty
// afterwards.
std::vector<Picture> RenderFrames(const std::string& folder, bool fullMovie, std::string& why)
{
    ProjectOnItsOwn project;
    CCorvaneDocImp& doc = project.doc;
    std::vector<Picture> pictures;
    if (!doc.Load(UT_String(folder.c_str()))) {
        why = "the project could not be read: " + doc.LoadError();
        return pictures;
    }
    CAnimationSetObj* set = doc.GetAnimationSet();
    CDopeSheetObj* scene = set->GetSceneAt(0);
    int32_t width = 0, height = 0, rate = 0;
    doc.GetProjectSettings(&width, &height, &rate);
    // As the builder sets itself up for the open document.
    MMX_BitmapExporter renderer;
    renderer.SetViewTransform(doc.GetDrawingViewTransform());
    renderer.SetFrameBackground(-1);
    renderer.SetFrameSize(width, height);
    renderer.SetTransparency(true);
    renderer.SetMode(fullMovie ? kMMX_ExportVisibleScenes : kMMX_ExportCurrentCell);
    AS_GetCurrentCell().Reset(scene, scene->GetCompositionOrder());
    if (!renderer.BeginIncremental(set)) {
        why = "the renderer refused the project";
        doc.Close();
        return pictures;
    }
    // RenderNextFrame returns null after the last frame, which ends the loop.
    while (VS_Canvas* canvas = renderer.RenderNextFrame()) {
        const BM_Bitmap* drawn = dynamic_cast<VS_BitmapCanvas*>(canvas)->GetBitmap();
        Picture picture;
        picture.width = int(drawn->GetWidth());
        picture.height = int(drawn->GetHeight());
        picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
        for (int y = 0; y < picture.height; ++y) {
            const uint8_t* row = drawn->GetPixels() + size_t(y) * drawn->GetRowBytes();
            for (int x = 0; x < picture.width; ++x) {
                // Premultiplied ARGB laid on the white background.
                const uint8_t* p = row + 4 * x;
                for (int c = 0; c < 3; ++c)
                    picture.rgb[(size_t(y) * size_t(picture.width) + size_t(x)) * 3 + size_t(c)] =
                        uint8_t(std::min(255, p[c + 1] + (255 * (255 - p[0]) + 127) / 255));
            }
        }
        pictures.push_back(std::move(picture));
    }
    renderer.EndIncremental();
    AS_GetCurrentCell().Set(nullptr, nullptr, {0, 0}, {1, 0}, {0, 0});
    doc.Close();
    return pictures;
}

std::vector<Picture> DecodeFrames(const std::string& file, int width, int height)
{
    std::vector<Picture> pictures;
    // Has ffmpeg write raw rgb24 frames, scaled to width × height, to its standard output. The
    // file path sits inside single quotes.
    FILE* decode = popen(("ffmpeg -nostdin -v error -i '" + file + "' -map 0:v:0 -vf scale=" + std::to_string(width) +
                          ":" + std::to_string(height) + " -f rawvideo -pix_fmt rgb24 -")
                             .c_str(),
                         "r");
    if (!decode)
        return pictures;
    const size_t size = size_t(width) * size_t(height) * 3;
    // Reads one frame of width × height × 3 bytes at a time. A short read ends the loop, so a
    // partial last frame is dropped, and a failed popen gives an empty result.
    for (;;) {
        Picture picture{width, height, std::vector<uint8_t>(size)};
        if (fread(picture.rgb.data(), 1, size, decode) != size)
            break;
        pictures.push_back(std::move(picture));
    }
    pclose(decode);
    return pictures;
}

double Psnr(const Picture& a, const Picture& b)
{
    // Pictures of different sizes, or empty ones, score 0.
    if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size() || a.rgb.empty())
        return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        const double d = double(a.rgb[i]) - double(b.rgb[i]);
        sum += d * d;
    }
    // Identical pictures would give an infinite ratio, so 99 stands for it.
    if (sum == 0.0)
        return 99.0;
    // The mean square error is taken over every channel byte. For example, an error of 1 gives 10
    // × log10(65025), about 48.13 dB.
    const double mse = sum / double(a.rgb.size());
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Writes the "P6" header with the width, height and a maximum value of 255, followed by the raw
// RGB bytes.
void SavePpm(const Picture& picture, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << " " << picture.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
}

} // namespace SeededExport
