// One colour change from the colour panel to the redrawn drawing view. The
// palette page opens the shared colour dialog on the colour that the 10,000
// strokes of the current drawing are painted in; every change is a new
// colour set in the dialog, which runs as the user's pick does: the panel,
// the palette editor's OnColorChange (its undo record and swatch), the
// colour-editor observers (the drawing view among them), then one frame of
// the drawing view's layers at 1920 x 1080 on Mesa off screen, read back so
// that the frame is finished. The bench's canvas is not the view's own, so
// it brings what the canvas cached to the new colour as the view does its
// own on a colour change. Counters: ms a change and its share of a 16.7 ms display frame;
// of it, ms from the dialog to the last observer; and one frame redrawn
// from the canvas's cache with nothing changed.
// Qt runs on the offscreen platform.
#include "ColorUI/CUI_ColorPanel.h"
#include "ColorUI/CUI_ColorView.h"
#include "Shell/ZVApplication.h"

#include "support/DrawingViewTestScene.h"

#include "Cache/VS_CanvasObjManager.h"
#include "Color/CM_Palette.h"
#include "Color/CM_PaletteList.h"
#include "OpenGL/VS_CanvasGL.h"
#include "Palette/CUI_PaletteEditorImp.h"
#include "View/CCanvasObjList.h"
#include "View/CDrawingView.h"
#include "View/CGraphicOps.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QColorDialog>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int32_t kColorBenchWidth = 1920;
constexpr int32_t kColorBenchHeight = 1080;
constexpr int32_t kColorBenchStrokes = 10000;
constexpr double kColorBenchDisplayFrame = 0.0167;

// The colour of change `n`: never the one before it, so the dialog always
// reports a change.
QColor ChangeColor(int64_t n) { return QColor(int(n % 200), 40 + int(n % 7) * 20, 255 - int(n % 200)); }

// A project whose one drawing holds the strokes, all in one colour of the
// palette shown on the palette page, and a drawing view over it.
struct ColorChangeScene {
    ColorChangeScene()
    {
        ink = scene.AddColor(30, 30, 30);
        AS_VectorGraphicLevelObj* level = scene.AddLevel("Ink");
        // A wide band through the middle, where the frame is checked.
        GR_VectorDrawingObj* drawing = scene.Expose(level, "1", 0, 0, ink, {{-2000, 2000, 0, 80}});
        uint32_t seed = 4242;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return double(seed >> 8) / double(1u << 24);
        };
        for (int32_t s = 1; s < kColorBenchStrokes; ++s) {
            const double x = -2400 + 4800 * next(), y = -1300 + 2600 * next();
            const double a = 6.2832 * next(), r = 60 + 200 * next();
            DrawingViewTestScene::AddBand(*drawing, ink, {x, x + r * std::cos(a), y + r * std::sin(a), 6});
        }
        scene.SetCurrentCell(0, 0);
        view = std::make_unique<CDrawingView>(&scene.set, nullptr, nullptr, nullptr);
        view->Initialize();
        DrawingViewTest_setUpView(ops, kColorBenchWidth, kColorBenchHeight);
        ops.SetPaletteList(scene.palettes);

        page.changeDocument(&scene.set);
        page.setWorkingDoc(&scene.set);
    }
    ~ColorChangeScene()
    {
        CUI_ColorPanel::sharedColorPanel().hidePanel();
        page.setWorkingDoc(nullptr);
        page.changeDocument(nullptr);
        view->DetachView();
    }

    // The ink's palette and swatch chosen on the palette page, and the
    // colour panel opened on it as its button does.
    bool OpenPanelOnInk()
    {
        auto* editor = dynamic_cast<CUI_PaletteEditorImp*>(page.impRef());
        if (!editor)
            return false;
        const CM_PaletteList& list = *scene.palettes;
        for (size_t p = 0; p < list.GetPaletteCount(); ++p) {
            const CM_Palette* palette = list.GetPalette(p);
            const size_t at = palette->FindColor(int64_t(ink));
            if (at < palette->GetColorCount()) {
                editor->SelectPaletteAt(int(p));
                editor->SelectColorAt(int(at));
                break;
            }
        }
        if (editor->GetCurrentColorId() != int64_t(ink))
            return false;
        page.onShowPickerEdit(nullptr);
        return CUI_ColorPanel::sharedColorPanel().client() != nullptr;
    }

    // One frame of the view's layers, finished by reading a pixel back.
    void Redraw(VS_CanvasGL& canvas, uint8_t middle[3])
    {
        view->GetCanvasObjList()->Draw(ops);
        canvas.MakeCurrent();
        canvas.ReadPixelsInto(kColorBenchWidth / 2, kColorBenchHeight / 2, 1, 1, 0, middle);
    }

    DrawingViewTestScene scene;
    uint64_t ink = 0;
    std::unique_ptr<CDrawingView> view;
    CGraphicOps ops;
    CUI_ColorView page;
};

void BM_ColorChangeToRedrawnView(benchmark::State& state)
{
    VS_CanvasGL canvas;
    if (!canvas.AttachToBitmap(kColorBenchWidth, kColorBenchHeight, 32)) {
        state.SkipWithError("no off-screen OpenGL here");
        return;
    }
    const uint8_t white[4] = {255, 255, 255, 255};
    canvas.SetBackgroundColor(white);
    canvas.SetBlending(1);
    canvas.SetAntialiasing(0);

    ColorChangeScene scene;
    if (!scene.OpenPanelOnInk()) {
        state.SkipWithError("the colour panel did not open on the strokes' colour");
        return;
    }
    CCanvasObjList& list = *scene.view->GetCanvasObjList();
    list.SetTarget(nullptr, &canvas);
    scene.ops.SetCanvas(&canvas);
    QColorDialog* dialog = CUI_ColorPanel::sharedColorPanel().colorPanel();
    uint8_t middle[3] = {};
    scene.Redraw(canvas, middle);

    int64_t n = 0;
    double seconds = 0.0, notifying = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        dialog->setCurrentColor(ChangeColor(++n));
        const auto notified = std::chrono::steady_clock::now();
        CDrawingView::RecolorCachedLists(canvas, scene.ops);
        scene.Redraw(canvas, middle);
        const auto end = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(end - start).count();
        notifying += std::chrono::duration<double>(notified - start).count();
    }
    // The same frame with nothing changed, from what the canvas cached: what
    // the change itself costs beyond an ordinary redraw.
    constexpr int kCachedFrames = 5;
    const auto cachedStart = std::chrono::steady_clock::now();
    for (int f = 0; f < kCachedFrames; ++f)
        scene.Redraw(canvas, middle);
    const double cached =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - cachedStart).count() / kCachedFrames;
    const QColor last = ChangeColor(n);
    const bool shown = std::abs(middle[0] - last.red()) <= 1 && std::abs(middle[1] - last.green()) <= 1 &&
                       std::abs(middle[2] - last.blue()) <= 1;
    list.SetTarget(nullptr, nullptr);
    scene.ops.SetCanvas(nullptr);
    if (!shown) {
        state.SkipWithError("the redrawn view does not show the changed colour");
        return;
    }
    const double change = state.iterations() ? seconds / double(state.iterations()) : 0.0;
    state.counters["ms_per_change"] = change * 1e3;
    state.counters["of_frame"] = change / kColorBenchDisplayFrame;
    state.counters["ms_cached_frame"] = cached * 1e3;
    state.counters["ms_to_observers"] = state.iterations() ? notifying * 1e3 / double(state.iterations()) : 0.0;
}

} // namespace

BENCHMARK(BM_ColorChangeToRedrawnView)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ZVApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
