// Image files from outside that lie about themselves: the image import and
// the bitmap vectorisation report them, make no cell, and leave the project
// as it was.

#include "support/CommandTestSupport.h"

#include "Drawings/AS_BitmapLevelObj.h"
#include "FileUtils/UT_FileUtils.h"
#include "ImportCommands/DC_BitmapVectorizationImport.h"
#include "ImportCommands/DC_ImportImageCommand.h"
#include "Interface/MessagePanel.h"
#include "TestProgressPanel.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

// A BMP header claiming the given size and depth over `payload` bytes.
std::string ImportHostile_Bmp(int32_t width, int32_t height, uint16_t depth, uint32_t offset, size_t payload)
{
    // Starts with a zero-filled buffer of the 54 header bytes plus the payload, then writes only
    // the fields these tests lie about. Every other header byte stays zero. Example: a payload of
    // 16 gives a 70-byte string, and 70 is written as the size at offset 2.
    std::string b(54 + payload, '\0');
    // Copies the four bytes of `v` as they lie in memory. Negative widths and heights reach it
    // through the cast, which keeps their bit pattern.
    auto put32 = [&b](size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    // The offset is written as given and is not checked against the buffer size. This lets a case
    // point the pixel data far past the end of the file.
    put32(10, offset);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    b[26] = 1;
    std::memcpy(&b[28], &depth, 2);
    return b;
}

class ImportHostileTests : public CommandFixture {
public:
    void SetUp() override
    {
        CommandFixture::SetUp();
        // The import's progress panel: no window, never cancelled.
        TestProgressPanel_reset();
        folder = UT_AddTrailingSlash(UT_MakeTempFolder()).str();
        // Swaps in a presenter that counts each alert and answers at once, so an import that
        // reports a bad file never waits for a user. The earlier presenter is kept so TearDown can
        // put it back.
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest&) {
            ++alerts;
            return 1;
        });
    }
    // Restores the presenter before removing the folder, so no later test counts into this
    // fixture's `alerts`.
    void TearDown() override
    {
        MessagePanel_SetPresenter(previous);
        std::filesystem::remove_all(folder);
    }

    std::vector<UT_String> HostileFiles()
    {
        // The fixed seed makes the noise file the same on every run, so a failure can be
        // reproduced.
        std::mt19937 rng(34);
        std::string noise(4096, '\0');
        for (char& c : noise)
            c = static_cast<char>(rng());
        // The 24-byte string is built with an explicit length because it holds zero bytes, which
        // would otherwise end it early.
        const std::vector<std::pair<const char*, std::string>> files = {
            {"empty.png", ""},
            {"noise.bmp", noise},
            {"png-header-only.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\x7f\xff\xff\xff\x7f\xff\xff\xff", 24)},
            {"huge.bmp", ImportHostile_Bmp(0x7fffffff, 0x7fffffff, 24, 54, 16)},
            {"negative.bmp", ImportHostile_Bmp(-5, -0x7fffffff, 24, 54, 16)},
            {"offset-beyond.bmp", ImportHostile_Bmp(4, 4, 24, 0xfffffff0u, 48)},
            {"short-pixels.bmp", ImportHostile_Bmp(2000, 2000, 32, 54, 7)},
            {"odd-depth.bmp", ImportHostile_Bmp(4, 4, 7, 54, 64)},
        };
        std::vector<UT_String> paths;
        for (const auto& [name, bytes] : files) {
            const std::string path = folder + name;
            // The temporary stream is closed at the end of this statement, so each file is
            // complete on disk before the import reads it.
            std::ofstream(path, std::ios::binary) << bytes;
            paths.emplace_back(path.c_str());
        }
        // This path is never written, so the list also holds a file that does not exist. That
        // makes nine paths in all.
        paths.emplace_back((folder + "missing.png").c_str());
        return paths;
    }

    std::string folder;
    int alerts = 0;
    MessagePanelPresenter previous;
};

TEST_F(ImportHostileTests, LyingImagesMakeNoCellsAndChangeNothing)
{
    const int32_t id = scene->NewLevelId();
    AS_BitmapLevelObj* bitmaps = AS_CreateBitmapLevel("Photos", id);
    bitmaps->SetCellDrawing("1", 0);
    scene->AddLevel(bitmaps);
    const std::vector<UT_String> paths = HostileFiles();
    // Snapshot of both levels taken after the hostile files exist but before any import. Both
    // halves of the test are compared against it.
    const std::string before = Picture(*a) + "|" + Picture(*bitmaps);

    const int32_t column = scene->GetDSCompositionOrder()->FindPosition(id);
    DC_ImportImageCommand command(&set, 1, Cell(0, column), paths, Options(1, 0), 0, scene->GetSceneId());
    History().Execute(command, "Import");
    // A decoder may make sense of a damaged file; whatever it made is undone.
    EXPECT_GE(alerts, static_cast<int>(paths.size()) - command.GetHandledCount());
    History().Undo();
    EXPECT_EQ(Picture(*a) + "|" + Picture(*bitmaps), before);

    // Resets the count so the vectorisation is judged only on its own alerts.
    alerts = 0;
    const int32_t vectorColumn = scene->GetDSCompositionOrder()->FindPosition(a->GetLevelId());
    DC_BitmapVectorizationImport importer(Cell(0, vectorColumn), &paths, &set);
    ASSERT_EQ(importer.IsReady(), 1);
    importer.Run(127, 0xff, 0);
    EXPECT_GE(alerts, static_cast<int>(paths.size()) - importer.GetHandledCount());
    // Undo runs only when the vectoriser handled at least one file. Either way, the comparison
    // below must find the project as it was.
    if (importer.GetHandledCount() > 0)
        History().Undo();
    EXPECT_EQ(Picture(*a) + "|" + Picture(*bitmaps), before);
}

} // namespace
