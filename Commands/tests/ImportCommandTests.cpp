// Image import into a bitmap level, bitmap vectorisation into a vector level,
// and media reset: the cells made, where they go, and one undo step that
// takes back exactly what was done (also after failures and a cancel).

#include "support/CommandTestSupport.h"

#include "Bitmap/BM_PixelMap.h"
#include "Color/CM_PaletteList.h"
#include "Drawing/GR_BitmapDrawingObj.h"
#include "Drawings/AS_BitmapLevelObj.h"
#include "Drawings/AS_DopeSheetDrawingObj.h"
#include "FileUtils/UT_FileUtils.h"
#include "ImportCommands/DC_BitmapVectorizationImport.h"
#include "ImportCommands/DC_ImportImageCommand.h"
#include "ImageFiles/BM_ImageImport.h"
#include "Import/IM_Filter.h"
#include "Interface/MessagePanel.h"
#include "TestProgressPanel.h"
#include "Vector/GR_Layer.h"
#include "Vector/GR_VectorDrawingObj.h"

#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// A PNG written by Cairo: white, with a black rectangle.
void ImportCommandTests_WritePng(const std::string& path, int w, int h, int x0, int y0, int x1, int y1)
{
    // RGB24 has no alpha, and the paint fills the surface white first.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr);
    cairo_destroy(cr);
    // A failure here is fatal but returns only from this helper.
    ASSERT_EQ(cairo_surface_write_to_png(s, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(s);
}

class ImportCommandTests : public CommandFixture {
public:
    void SetUp() override
    {
        // The base setup runs first, since scene and set come from it.
        CommandFixture::SetUp();
        folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.message);
            return 1;
        });
        // Clears any progress-panel presses scripted earlier.
        TestProgressPanel_reset();
        const int32_t id = scene->NewLevelId();
        bitmaps = AS_CreateBitmapLevel("Photos", id);
        // Frames 0 to 12 hold drawings named 1 to 13, so frame 9 shows 10 and frame 13 onward is
        // empty.
        for (int frame = 0; frame < 13; ++frame)
            bitmaps->SetCellDrawing(std::to_string(frame + 1).c_str(), frame);
        scene->AddLevel(bitmaps);
    }
    void TearDown() override
    {
        MessagePanel_SetPresenter(previous);
        TestProgressPanel_reset();
        std::filesystem::remove_all(folder);
    }

    std::string Png(const char* name, int w = 40, int h = 30)
    {
        const std::string path = folder + name;
        // Ink covers the middle half: for 40 x 30 that is x 10 to 30 and y 7 to 22 by integer
        // division.
        ImportCommandTests_WritePng(path, w, h, w / 4, h / 4, 3 * w / 4, 3 * h / 4);
        return path;
    }
    std::string Garbage(const char* name, const std::string& bytes)
    {
        const std::string path = folder + name;
        // The bytes are written as they stand, to make unreadable or mislabelled files.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    int32_t Column(AS_DopeSheetLevelObj* level) const
    {
        return scene->GetDSCompositionOrder()->FindPosition(level->GetLevelId());
    }
    int32_t ImportAt(int32_t frame, const std::vector<std::string>& files)
    {
        std::vector<UT_String> paths;
        for (const std::string& f : files)
            paths.emplace_back(f.c_str());
        // One command on the bitmap level's column, run as one history step named Import; its
        // handled count is returned.
        DC_ImportImageCommand command(&set, 1, Cell(frame, Column(bitmaps)), paths, Options(1, 0), 0,
                                      scene->GetSceneId());
        EXPECT_TRUE(History().Execute(command, "Import"));
        return command.GetHandledCount();
    }
    // Every cell of the scene's drawing levels by drawing name. Removing
    // cells keeps their drawings in the level's table (unexposed), so the
    // stored bytes differ after an undo while the sheet is as it was.
    std::string Sheet() const
    {
        // The palette count is included, so an undo that leaves a palette behind also shows.
        return Picture(*a) + " | " + Picture(*b) + " | " + Picture(*bitmaps) + " | " +
               std::to_string(set.GetPaletteList()->GetPaletteCount());
    }
    // Names of frames 9 to 16 of the bitmap level; "+" for a new drawing.
    std::string Around()
    {
        std::string out;
        for (int32_t frame = 9; frame <= 16; ++frame) {
            const AS_DopeSheetDrawingObj* d = bitmaps->GetDrawingAt(frame);
            // Cells set up by name have no drawing content, so only imported cells show +.
            const bool made = d && d->GetDrawing() != nullptr;
            out += d ? (made ? std::string("+") : d->GetName().str()) : std::string(".");
            out += ' ';
        }
        return out;
    }

    std::string folder;
    std::vector<std::string> alerts;
    MessagePanelPresenter previous;
    AS_BitmapLevelObj* bitmaps = nullptr;
};

TEST_F(ImportCommandTests, ThreeImagesGoToFramesTenToTwelveAndUndoTakesThemBack)
{
    const std::string before = Sheet();
    // Frames 10 to 12 get new drawings, and the old 11, 12 and 13 move down three frames: the
    // import inserts.
    EXPECT_EQ(ImportAt(10, {Png("a.png"), Png("b.png"), Png("c.png")}), 3);
    EXPECT_EQ(Around(), "10 + + + 11 12 13 . ");
    auto* content = dynamic_cast<GR_BitmapDrawingObj*>(bitmaps->GetDrawingAt(11)->GetDrawing());
    ASSERT_TRUE(content);
    EXPECT_TRUE(alerts.empty());
    History().Undo();
    // Undo takes out the inserted cells and moves the old ones back up, leaving 13 to 16 empty.
    EXPECT_EQ(Around(), "10 11 12 13 . . . . ");
    EXPECT_EQ(Sheet(), before);
}

TEST_F(ImportCommandTests, FailuresAndCancelUndoOnlyTheCellsMade)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> files;
        int cancelAtPump; // 0: never
        int made;
        const char* around;
        size_t alerts;
    };
    const Case cases[] = {
        {"a failure in the middle", {"a.png", "bad.png", "c.png"}, 0, 2, "10 + + 11 12 13 . . ", 1},
        {"every file fails", {"bad.png", "bad.png"}, 0, 0, "10 11 12 13 . . . . ", 2},
        {"cancel before the second file", {"a.png", "b.png", "c.png"}, 2, 1, "10 + 11 12 13 . . . ", 0},
    };
    for (const Case& c : cases) {
        alerts.clear();
        TestProgressPanel_reset();
        std::vector<std::string> files;
        for (const std::string& name : c.files)
            files.push_back(name == "bad.png" ? Garbage("bad.png", "\x89PNG\r\n\x1a\n truncated")
                                              : Png(name.c_str()));
        if (c.cancelAtPump)
            TestProgressPanel_scriptPress(c.cancelAtPump, kProgressCancel);
        const std::string before = Sheet();
        EXPECT_EQ(ImportAt(10, files), c.made) << c.what;
        EXPECT_EQ(Around(), c.around) << c.what;
        EXPECT_EQ(alerts.size(), c.alerts) << c.what;
        History().Undo();
        EXPECT_EQ(Around(), "10 11 12 13 . . . . ") << c.what;
        EXPECT_EQ(Sheet(), before) << c.what;
        // Cells before the target are untouched by the undo.
        EXPECT_EQ(bitmaps->GetDrawingAt(9)->GetName().str(), "10") << c.what;
    }
}

TEST(BitmapVectorization, FiltersThresholdAndScale)
{
    // The function fixes the order, not the bits: 0xff gives 2, 4, 32, 128 then 1, and 4 | 1 gives
    // 4 then 1.
    EXPECT_EQ(DC_BitmapVectorizationImport::BuildFilterList(0xff), (std::vector<int32_t>{2, 4, 32, 128, 1}));
    EXPECT_EQ(DC_BitmapVectorizationImport::BuildFilterList(4 | 1), (std::vector<int32_t>{4, 1}));

    // The box blur of a 4 x 3 picture: two outputs, the rest kept.
    BM_PixelMap<BM_PixelGray8> source(4, 3), destination(4, 3);
    // Row by row: x is k % 4 and y is k / 4.
    const uint8_t grey[12] = {0, 90, 180, 9, 9, 9, 9, 9, 255, 255, 255, 0};
    for (int k = 0; k < 12; ++k)
        *source.GetPixelAddress(k % 4, k / 4) = grey[k];
    // A fill of 7 shows which pixels the filter writes.
    std::memset(destination.GetPixels(), 7, destination.GetBufferSize());
    IM_Filter filters;
    DC_BitmapVectorizationImport::ApplyFilter(filters.Find(4), source, destination);
    // Mean of the 3 x 3 block at x 0 to 2, y 0 to 2: 1062 / 9 = 118. Only the two window positions
    // that fit whole are written.
    EXPECT_EQ(*destination.GetPixelAddress(0, 0), (0 + 90 + 180 + 9 + 9 + 9 + 255 + 255 + 255) / 9);
    // 816 / 9 truncates to 90.
    EXPECT_EQ(*destination.GetPixelAddress(1, 0), (90 + 180 + 9 + 9 + 9 + 9 + 255 + 255 + 0) / 9);
    EXPECT_EQ(*destination.GetPixelAddress(2, 0), 7);
    EXPECT_EQ(*destination.GetPixelAddress(0, 1), 7);
    // A sharpening kernel clamps instead of wrapping.
    DC_BitmapVectorizationImport::ApplyFilter(filters.Find(128), source, destination);
    // The sharpened corner goes below 0 and is held at 0.
    EXPECT_EQ(*destination.GetPixelAddress(0, 0), 0);
    // No kernel writes nothing.
    std::memset(destination.GetPixels(), 7, destination.GetBufferSize());
    DC_BitmapVectorizationImport::ApplyFilter(filters.Find(1), source, destination);
    EXPECT_EQ(*destination.GetPixelAddress(0, 0), 7);

    std::vector<UT_String> none;
    // No paths and no set: not ready.
    DC_BitmapVectorizationImport importer(AS_DopeSheetCellIterator(), &none, nullptr);
    EXPECT_EQ(importer.IsReady(), 0);
    importer.SetThreshold(127);
    // Nine pixels give two bytes at one bit per pixel, highest bit first; a value below the
    // threshold is ink.
    BM_PixelMap<BM_PixelGray8> two(9, 1);
    *two.GetPixelAddress(0, 0) = 126;
    *two.GetPixelAddress(1, 0) = 127;
    *two.GetPixelAddress(8, 0) = 200;
    importer.Threshold(two);
    const uint8_t* bits = importer.GetCurrentImage()->GetPixels();
    // Pixels 2 to 7 stay 0 from the zero fill, which is also ink.
    EXPECT_EQ(bits[0], 0x40); // 126 is ink (0), 127 is paper (1)
    // Pixel 8 (200) is paper, the top bit of byte 1.
    EXPECT_EQ(bits[1], 0x80);
}

class VectorizationImportTests : public ImportCommandTests {
public:
    int32_t Run(int32_t frame, const std::vector<std::string>& files)
    {
        paths.clear();
        for (const std::string& f : files)
            paths.emplace_back(f.c_str());
        // Targets the given frame on a's column.
        importer = std::make_unique<DC_BitmapVectorizationImport>(Cell(frame, Column(a)), &paths, &set);
        EXPECT_EQ(importer->IsReady(), 1);
        EXPECT_EQ(importer->Run(127, 0, 0), 1);
        return importer->GetHandledCount();
    }
    std::vector<UT_String> paths;
    std::unique_ptr<DC_BitmapVectorizationImport> importer;
};

TEST_F(VectorizationImportTests, ImagesBecomeDrawingsFiveThousandUnitsWideAndOneUndoTakesAllBack)
{
    const std::string before = Sheet();
    const size_t palettes = set.GetPaletteList()->GetPaletteCount();
    // 400 pixels wide: 12.5 units a pixel; the ink from x 100 to 300. The
    // fitted outline may round the ink's corners out by a few pixels.
    EXPECT_EQ(Run(1, {Png("wide.png", 400, 300), Png("small.png", 40, 30)}), 2);
    // The scale is that of the last file: 5000 units over 40 pixels is 125.
    EXPECT_DOUBLE_EQ(importer->GetScale(), 5000.0 / 40);
    // The import adds one palette, and undo removes it again.
    EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes + 1);
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(a->GetDrawingAt(1)->GetDrawing());
    ASSERT_TRUE(drawing);
    ASSERT_EQ(drawing->GetLayerCount(), 1u);
    EXPECT_GE(drawing->GetLayer(0)->GetStrokeCount(), 1u);
    const GR_Box2d box = drawing->GetLayer(0)->GetBounds();
    // At 12.5 units a pixel, 400 pixels span 5000 units centred on 0, so x 100 to 300 maps to
    // -1250 to 1250; 60 units is under 5 pixels.
    EXPECT_NEAR(box.minX, 100 * 12.5 - 2500.0, 60.0);
    EXPECT_NEAR(box.maxX, 300 * 12.5 - 2500.0, 60.0);
    // Rows turned up: the ink's rows 75..225 of 300 from the bottom.
    EXPECT_NEAR(box.minY, 75 * 12.5 - 1875.0, 60.0);
    EXPECT_NEAR(box.maxY, 225 * 12.5 - 1875.0, 60.0);
    EXPECT_TRUE(a->GetDrawingAt(2)->GetDrawing());

    History().Undo();
    EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes);
    EXPECT_EQ(Sheet(), before);
}

TEST_F(VectorizationImportTests, AFileThatFailsIsNotTracedFromThePreviousImage)
{
    const std::string before = Sheet();
    // Two drawings for the readable files and one alert for bad.bmp.
    EXPECT_EQ(Run(1, {Png("one.png"), Garbage("bad.bmp", "BM nonsense"), Png("three.png")}), 2);
    EXPECT_EQ(alerts.size(), 1u);
    History().Undo();
    EXPECT_EQ(Sheet(), before);

    // Nothing readable: nothing made, nothing recorded.
    const size_t palettes = set.GetPaletteList()->GetPaletteCount();
    const size_t steps = History().GetUndoCount();
    // An empty file: the handled count is 0 and the undo count does not change.
    EXPECT_EQ(Run(1, {Garbage("bad.bmp", "")}), 0);
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_EQ(Sheet(), before);
    EXPECT_EQ(set.GetPaletteList()->GetPaletteCount(), palettes);
}

// A 24-bit BMP of w x h, white with the left half black: the plainest file
// an image reader knows, written byte by byte.
std::string ImportCommandTests_Bmp(int w, int h)
{
    // Rows pad to a multiple of 4: w 5 gives 15 bytes padded to 16, while w 40 gives 120 unpadded.
    const int rowBytes = (w * 3 + 3) & ~3;
    std::string b(54 + size_t(rowBytes) * h, '\0');
    auto put32 = [&b](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    b[26] = 1;
    b[28] = 24;
    // From x = w / 2 the pixels are set white; the left half keeps the zero fill, which is black.
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            std::memset(&b[54 + size_t(y) * rowBytes + size_t(x) * 3], 255, 3);
    return b;
}

TEST_F(VectorizationImportTests, TheSheetsActionTakesImagesByTheirLastExtensionAndNamesTheOthers)
{
    const std::string before = Sheet();
    // Upper-case extensions are images too; "x.bmp.png" is read as the PNG
    // it is; "scan.bmp.txt" and a name without extension are left out.
    const std::vector<UT_String> chosen{
        UT_String(Png("scan.PNG").c_str()),
        UT_String(Garbage("SCAN.BMP", ImportCommandTests_Bmp(40, 20)).c_str()),
        UT_String(Png("x.bmp.png").c_str()),
        UT_String(Garbage("scan.bmp.txt", ImportCommandTests_Bmp(40, 20)).c_str()),
        UT_String(Garbage("README", "text").c_str()),
    };
    // Three of the five names are taken, at frames 1 to 3.
    EXPECT_EQ(DC_BitmapVectorizationImport_ImportBitmaps(Cell(1, Column(a)), chosen, &set, 127, 2 | 1), 3);
    for (int32_t frame = 1; frame <= 3; ++frame) {
        auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(a->GetDrawingAt(frame)->GetDrawing());
        ASSERT_TRUE(drawing) << frame;
        EXPECT_GE(drawing->GetLayer(0)->GetStrokeCount(), 1u) << frame;
    }
    // One message names exactly the files left out.
    ASSERT_EQ(alerts.size(), 1u);
    // The names left out are joined by newlines in the order chosen and appear without the folder.
    EXPECT_NE(alerts[0].find("scan.bmp.txt\nREADME"), std::string::npos) << alerts[0];
    EXPECT_EQ(alerts[0].find("SCAN.BMP"), std::string::npos) << alerts[0];
    EXPECT_EQ(alerts[0].find(folder), std::string::npos) << alerts[0];
    History().Undo();
    EXPECT_EQ(Sheet(), before);

    // Nothing importable: nothing made, and still the user is told.
    alerts.clear();
    const std::vector<UT_String> none{UT_String(Garbage("notes.txt", "x").c_str())};
    // No filters, and the text file is not an image.
    EXPECT_EQ(DC_BitmapVectorizationImport_ImportBitmaps(Cell(1, Column(a)), none, &set, 127, 0), 0);
    EXPECT_EQ(Sheet(), before);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("notes.txt"), std::string::npos);
}

TEST(BitmapVectorization, ImageNamesByTheLastExtensionInAnyCase)
{
    // Only the extension after the last dot counts, in any case; a name that is only an extension,
    // a directory with an extension, or a longer suffix is rejected.
    const std::pair<const char*, bool> cases[] = {
        {"scan.PNG", true},       {"SCAN.BMP", true},     {"a/b/x.bmp.png", true}, {"photo.JpEg", true},
        {"page.tiff", true},      {"page.TIF", true},     {"old.tga", true},       {"x.bmp.txt", false},
        {"bmp", false},           {"dir.png/file", false}, {"", false},           {"x.bmpx", false},
    };
    for (const auto& [name, image] : cases)
        EXPECT_EQ(BM_IsImportableImageName(name), image) << name;
    // A null name is rejected rather than read.
    EXPECT_FALSE(BM_IsImportableImageName(nullptr));
}

} // namespace
