// The movie builder's part in the export component's settings dialog: the
// preview it shows and the opening and closing of the component around it.

#include "MovieExport/MMX_MovieBuilder.h"

#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/QT_Exception.h"
#include "MovieExport/QT_GWorld.h"

#include "Project/CAnimationSetObj.h"

#include <cstdlib>

namespace {

// Holds the installed dialog runner in a function-local static. It stays empty until the program
// installs one, and DoSettingsDialog then counts the dialog as cancelled.
MMX_SettingsDialogRunner& MMX_DialogRunner()
{
    static MMX_SettingsDialogRunner runner;
    return runner;
}

// A one-pixel black line, clipped to the world.
void MMX_DrawLine(QT_PixMap& pixels, int32_t h0, int32_t v0, int32_t h1, int32_t v1)
{
    // Integer line stepping with one error term: each step moves across, down or both, whichever
    // keeps the error nearest zero, until the end point is reached.
    const int32_t dh = std::abs(h1 - h0), dv = -std::abs(v1 - v0);
    const int32_t sh = h0 < h1 ? 1 : -1, sv = v0 < v1 ? 1 : -1;
    int32_t error = dh + dv;
    for (;;) {
        if (h0 >= 0 && v0 >= 0 && h0 < pixels.bounds.Width() && v0 < pixels.bounds.Height()) {
            // Four bytes per pixel: the first byte (alpha in the ARGB layout) is set full and the
            // colour bytes to zero, giving opaque black.
            uint8_t* pixel = pixels.baseAddr + size_t(v0) * size_t(pixels.rowBytes) + size_t(h0) * 4;
            pixel[0] = 255;
            pixel[1] = pixel[2] = pixel[3] = 0;
        }
        if (h0 == h1 && v0 == v1)
            break;
        const int32_t twice = 2 * error;
        if (twice >= dv) {
            error += dv;
            h0 += sh;
        }
        if (twice <= dh) {
            error += dh;
            v0 += sv;
        }
    }
}

} // namespace

MMX_SettingsDialogRunner MMX_MovieBuilder::SetSettingsDialogRunner(MMX_SettingsDialogRunner runner)
{
    // Returns the runner it replaces, so a caller can put it back.
    MMX_SettingsDialogRunner previous = std::move(MMX_DialogRunner());
    MMX_DialogRunner() = std::move(runner);
    return previous;
}

std::unique_ptr<QT_GWorld> MMX_MovieBuilder::RenderDialogFrame(CAnimationSetObj* set)
{
    const bool visible = set && set->HasVisibleScene(GetMode() == kMMX_ExportVisibleScenes ? 1 : 0);
    VS_Canvas* canvas = visible ? RenderPreviewFrame(set) : nullptr;
    // Uses the builder's frame size, not a preview size; the rectangle's fields run top, left,
    // bottom, right.
    auto world = std::make_unique<QT_GWorld>(QT_Rect{0, 0, int16_t(GetFrameHeight()), int16_t(GetFrameWidth())}, 32);
    world->Lock();
    if (canvas) {
        CopyCanvasInto(canvas, *world);
    } else {
        world->Erase();
        QT_PixMap pixels = world->GetPixMap();
        // Forty lines, each from the left edge at height i to the bottom row at i across. For
        // example, i = 0 runs down the left edge and i = 195 runs from (0, 195) to (195, 199).
        for (int32_t i = 0; i < 200; i += 5)
            MMX_DrawLine(pixels, 0, i, i, 199);
    }
    world->Unlock();
    if (canvas)
        ReleasePreviewFrame(canvas);
    return world;
}

MMX_DialogMovie MMX_MovieBuilder::BuildDialogMovie(CAnimationSetObj* set)
{
    MMX_DialogMovie movie;
    try {
        movie.frame = RenderDialogFrame(set);
    } catch (...) {
        // A preview that fails to render leaves a null frame, and the sound check still runs.
        movie.frame.reset();
    }
    try {
        // The sources made to learn whether there is sound go at once: the
        // export that follows on this builder makes its own.
        int32_t first = 0, last = 0;
        GetFrameRange(set, first, last);
        m_firstFrame = first;
        m_lastFrame = last;
        movie.hasSound = AddSoundTracks(set);
    } catch (...) {
        movie.hasSound = false;
    }
    DeleteTrackSources();
    return movie;
}

int32_t MMX_MovieBuilder::DoSettingsDialog(CAnimationSetObj* set)
{
    const MMX_DialogMovie movie = BuildDialogMovie(set);
    try {
        if (!OpenExporter())
            return 0;
        ApplyDocumentSettings(set);
        const MMX_SettingsDialogRunner& runner = MMX_DialogRunner();
        const bool cancelled = !runner || runner(*m_exporter, movie);
        if (cancelled) {
            // On cancel the exporter is closed as if useDefaults were set, so CloseExporter stores
            // nothing; the builder's own choice is restored afterwards.
            const bool useDefaults = m_useDefaults;
            m_useDefaults = true;
            CloseExporter();
            m_useDefaults = useDefaults;
            return 0;
        }
        CloseExporter();
        return 1;
    } catch (const QT_Exception&) {
        // A component error drops the exporter without closing it.
        m_exporter.reset();
        return 0;
    }
}
