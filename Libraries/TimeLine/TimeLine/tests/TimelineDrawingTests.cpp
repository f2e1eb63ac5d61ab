// Rows drawn pixel for pixel, antialiasing off, against the reference images
// in tests/data (TL_*.png). To make them again after a deliberate change, run
// with QUENLO_WRITE_REFERENCES=1 and look at every image before committing.

#include "support/FakeLayerList.h"

#include "Draw/TL_DrawingSymbol.h"
#include "Draw/TL_TimelineMapper.h"
#include "Model/TL_CameraLayer.h"
#include "Model/TL_ElementLayer.h"
#include "Model/TL_PegLayer.h"
#include "Model/TL_SoundLayer.h"
#include "Preferences/PR_Color.h"
#include "TestPaths.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// 100, 150, 200 reads back from an RGB24 pixel as 0x6496C8, the value the rules test expects
// outside a selected run.
const TL_Color kDrawBar(100, 150, 200, 255);
const TL_Color kDrawPeg(200, 120, 40, 255);
// 280 pixels at 10 pixels a column gives the 28 columns that DrawRow passes on.
constexpr int kDrawWidth = 280;
constexpr int kDrawColumn = 10;

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// A sound whose waveform rises by 8 levels a pixel, so every level byte is
// seen, without a sound engine.
class RampSoundLayer : public TL_SoundLayer {
public:
    using TL_SoundLayer::TL_SoundLayer;
    // The first two arguments are ignored. Level i is i * 8 kept to one byte, so 32 pixels run
    // from 0 to 248 and the next pixel starts again at 0.
    void GetWaveform(int, int, int pixels, uint8_t* levels) const override
    {
        for (int i = 0; i < pixels; ++i)
            levels[i] = static_cast<uint8_t>((i * 8) & 0xFF);
    }
};

struct DrawCase {
    // Sets the image height, rows times the row height, so draw must stay within that many rows.
    const char* name;
    int rows;
    // Adds the layers to the list and draws them, one row each.
    std::function<void(FakeLayerList&, cairo_t*, const TL_IndexMapper&)> draw;
};

void DrawRow(TL_Layer& layer, cairo_t* context, int row, bool selected, const TL_CellsSelection& cells,
             const TL_IndexMapper& mapper)
{
    // Row n is drawn from y n times the row height and x 0, in columns of kDrawColumn pixels over
    // kDrawWidth / kDrawColumn columns. The other arguments are passed as given.
    layer.Draw(context, 0, row * TL_Layer::GetRowHeight(), kDrawColumn, selected, cells, true, 0,
               kDrawWidth / kDrawColumn, mapper);
}

// Drawings A, A, none, A, B, B: key, hold, none, key, key, hold.
TL_ElementLayer* AddDrawingElement(FakeLayerList& list)
{
    // The bar starts at column 2 and runs 6 frames, as the rules test reads it: x 20, over 6
    // columns. Frame 2 gets no symbol, which is the "none" of the pattern.
    auto* layer =
        list.AddLayer<TL_ElementLayer>("E", 1, true, false, 2, 6, kDrawBar, kDrawBar, nullptr, false, false);
    TL_Track& track = layer->GetTrack();
    track.SetSymbol(0, TL_ElementLayer::GetKeySymbol());
    track.SetSymbol(1, TL_ElementLayer::GetHoldSymbol());
    track.SetSymbol(3, TL_ElementLayer::GetKeySymbol());
    track.SetSymbol(4, TL_ElementLayer::GetKeySymbol());
    track.SetSymbol(5, TL_ElementLayer::GetHoldSymbol());
    return layer;
}

TL_PegLayer* AddPeg(FakeLayerList& list, int loop)
{
    // Peg bars start at column 0 and run 24 frames, in the peg colour. loop is passed as given;
    // the cases use 1, 8 and 24.
    return list.AddLayer<TL_PegLayer>("P", 1, true, false, 0, 24, kDrawPeg, kDrawBar, nullptr, false, loop, &list);
}

// Each case is rendered at 1 and at 2 frames per column and compared with the reference image
// named after it.
const DrawCase kDrawCases[] = {
    {"elements", 3,
     [](FakeLayerList& list, cairo_t* cr, const TL_IndexMapper& mapper) {
         DrawRow(*AddDrawingElement(list), cr, 0, false, {}, mapper);
         DrawRow(*AddDrawingElement(list), cr, 1, true, {}, mapper);
         // TL_CellsSelection(1, 3) marks part of a selected row as a run. The rules test checks
         // such a row pixel by pixel.
         DrawRow(*AddDrawingElement(list), cr, 2, true, TL_CellsSelection(1, 3), mapper);
     }},
    {"pegs", 4,
     [](FakeLayerList& list, cairo_t* cr, const TL_IndexMapper& mapper) {
         TL_PegLayer* eight = AddPeg(list, 8);
         // An element added to the list between the pegs but not drawn.
         list.AddLayer<TL_ElementLayer>("C", 2, true, false, 3, 24, kDrawBar, kDrawBar, nullptr, false, false);
         TL_PegLayer* one = AddPeg(list, 1);
         TL_PegLayer* whole = AddPeg(list, 8);
         TL_PegLayer* run = AddPeg(list, 8);
         DrawRow(*eight, cr, 0, false, {}, mapper);
         DrawRow(*one, cr, 1, false, {}, mapper);
         DrawRow(*whole, cr, 2, true, {}, mapper);
         DrawRow(*run, cr, 3, true, TL_CellsSelection(5, 6), mapper);
     }},
    {"marks", 3,
     [](FakeLayerList& list, cairo_t* cr, const TL_IndexMapper& mapper) {
         TL_ElementLayer* moved = AddDrawingElement(list);
         moved->SetMoveMark(0, 12, TL_CellsSelection());
         TL_PegLayer* loop = AddPeg(list, 24);
         loop->SetLoopEdgeMark(5);
         TL_PegLayer* end = AddPeg(list, 8);
         end->SetEndEdgeMark(3, 0);
         DrawRow(*moved, cr, 0, false, {}, mapper);
         DrawRow(*loop, cr, 1, false, {}, mapper);
         DrawRow(*end, cr, 2, false, {}, mapper);
     }},
    {"waveforms", 4,
     [](FakeLayerList& list, cairo_t* cr, const TL_IndexMapper& mapper) {
         // Waveforms are switched on in the fake list. The sound-bars setting is changed before
         // each row, so rows 0, 2 and 3 are drawn with the settings 1, 2 and 0.
         list.waveforms = true;
         auto add = [&list] {
             return list.AddLayer<RampSoundLayer>("S", 1, true, false, 1, 20, kDrawBar, kDrawBar, nullptr, false,
                                                  nullptr, &list);
         };
         PR_Color::Instance().SetTimelineSoundBars(1);
         DrawRow(*add(), cr, 0, false, {}, mapper);
         DrawRow(*add(), cr, 1, true, TL_CellsSelection(2, 3), mapper);
         PR_Color::Instance().SetTimelineSoundBars(2);
         DrawRow(*add(), cr, 2, false, {}, mapper);
         PR_Color::Instance().SetTimelineSoundBars(0);
         DrawRow(*add(), cr, 3, false, {}, mapper);
     }},
    {"camera", 1,
     [](FakeLayerList& list, cairo_t* cr, const TL_IndexMapper& mapper) {
         // The camera case narrows the list's shown frames to 1 through 20.
         list.firstShown = 1;
         list.lastShown = 20;
         auto* camera = list.AddLayer<TL_CameraLayer>("C", 1, true, false, 4, 6, kDrawBar, kDrawBar, nullptr, true,
                                                      false, &list);
         DrawRow(*camera, cr, 0, false, {}, mapper);
     }},
};

// The parameters are a case index and a frames-per-column zoom. SetUp and TearDown save and
// restore the global sound-bars setting, because the waveforms case changes it.
class TimelineDrawing : public ::testing::TestWithParam<std::tuple<int, int>> {
protected:
    void SetUp() override { m_savedBars = PR_Color::Instance().GetTimelineSoundBars(); }
    void TearDown() override { PR_Color::Instance().SetTimelineSoundBars(m_savedBars); }

    static SurfacePtr Render(const DrawCase& c, int framesPerColumn)
    {
        // A white RGB24 surface as wide as kDrawWidth and as high as the case's rows. A fresh fake
        // list for each render keeps one zoom's layers out of the other.
        SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kDrawWidth,
                                                      c.rows * TL_Layer::GetRowHeight()),
                           cairo_surface_destroy);
        cairo_t* cr = cairo_create(surface.get());
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        TL_TimelineMapper mapper;
        mapper.SetFramesPerColumn(framesPerColumn);
        FakeLayerList list;
        c.draw(list, cr, mapper);
        cairo_destroy(cr);
        // Flushed before it is returned, so that the pixel data can be read directly.
        cairo_surface_flush(surface.get());
        return surface;
    }

    int16_t m_savedBars = 0;
};

uint32_t PixelAt(cairo_surface_t* surface, int x, int y)
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    uint32_t pixel = 0;
    // RGB24 keeps each pixel in 4 bytes with the top byte unused, so that byte is masked off. Rows
    // lie stride bytes apart, which can be more than the width times 4.
    std::memcpy(&pixel, data + y * stride + x * 4, 4);
    return pixel & 0xFFFFFF;
}

TEST_P(TimelineDrawing, RowsMatchTheirReferenceImages)
{
    const auto [index, framesPerColumn] = GetParam();
    const DrawCase& c = kDrawCases[index];
    SurfacePtr drawn = Render(c, framesPerColumn);
    const std::string path =
        TestDataDir() + "/TL_" + c.name + "_" + std::to_string(framesPerColumn) + "fpc.png";
    // With the variable set, the drawn image is written first, so the comparison below reads it
    // back and passes.
    if (std::getenv("QUENLO_WRITE_REFERENCES"))
        ASSERT_EQ(cairo_surface_write_to_png(drawn.get(), path.c_str()), CAIRO_STATUS_SUCCESS);
    SurfacePtr reference(cairo_image_surface_create_from_png(path.c_str()), cairo_surface_destroy);
    ASSERT_EQ(cairo_surface_status(reference.get()), CAIRO_STATUS_SUCCESS) << path;
    ASSERT_EQ(cairo_image_surface_get_width(reference.get()), cairo_image_surface_get_width(drawn.get()));
    ASSERT_EQ(cairo_image_surface_get_height(reference.get()), cairo_image_surface_get_height(drawn.get()));
    int differing = 0;
    for (int y = 0; y < cairo_image_surface_get_height(drawn.get()); ++y)
        for (int x = 0; x < kDrawWidth; ++x)
            if (PixelAt(drawn.get(), x, y) != PixelAt(reference.get(), x, y) && differing++ == 0)
                ADD_FAILURE() << path << ": first difference at " << x << ", " << y;
    EXPECT_EQ(differing, 0) << path;
}

// Every case at 1 and at 2 frames per column. A test name such as pegs_2fpc matches its reference
// file, TL_pegs_2fpc.png.
INSTANTIATE_TEST_SUITE_P(CasesAndZooms, TimelineDrawing,
                         ::testing::Combine(::testing::Range(0, int(std::size(kDrawCases))), ::testing::Values(1, 2)),
                         [](const auto& info) {
                             return std::string(kDrawCases[std::get<0>(info.param)].name) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "fpc";
                         });

// Checks beside the references, from the drawing rules themselves.
TEST(TimelineDrawingRules, WholeSelectionFillsBlackAndRunSeparatesColumnsInWhite)
{
    // Two rows of 18 pixels each.
    SurfacePtr drawn(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kDrawWidth, 36), cairo_surface_destroy);
    cairo_t* cr = cairo_create(drawn.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // The mapper keeps its default zoom. The x positions below assume one frame per 10-pixel
    // column, as the comments read them.
    TL_TimelineMapper mapper;
    FakeLayerList list;
    DrawRow(*AddDrawingElement(list), cr, 0, true, {}, mapper);
    DrawRow(*AddDrawingElement(list), cr, 1, true, TL_CellsSelection(1, 3), mapper);
    cairo_destroy(cr);
    cairo_surface_flush(drawn.get());
    // Bar from column 2 (x 20) over 6 columns; inside it, away from the
    // symbols, the whole selection is black.
    EXPECT_EQ(PixelAt(drawn.get(), 23, 4), 0x000000u);
    // The run covers frames 3 to 5 (x 30 to 59): black, with white lines at
    // x 39 and 49 between its columns; outside it the bar's own colour.
    EXPECT_EQ(PixelAt(drawn.get(), 33, 18 + 4), 0x000000u);
    EXPECT_EQ(PixelAt(drawn.get(), 39, 18 + 4), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(drawn.get(), 49, 18 + 4), 0xFFFFFFu);
    // The bar's own colour, kDrawBar, outside the run.
    EXPECT_EQ(PixelAt(drawn.get(), 65, 18 + 4), 0x6496C8u);
}

TEST(TimelineDrawingRules, DrawingSymbolsOfOtherKindsDrawNothing)
{
    SurfacePtr drawn(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 20, 18), cairo_surface_destroy);
    cairo_t* cr = cairo_create(drawn.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // Kinds 0 and 3 must leave the white surface untouched. The check below stops at the first
    // pixel that is not white.
    for (int kind : {0, 3}) {
        TL_DrawingSymbol symbol(kind);
        symbol.Draw(cr, {0, 0, 20, 18});
    }
    cairo_destroy(cr);
    cairo_surface_flush(drawn.get());
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(PixelAt(drawn.get(), x, y), 0xFFFFFFu) << x << ", " << y;
}

} // namespace
