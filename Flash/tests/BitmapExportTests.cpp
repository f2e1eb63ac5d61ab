// Bitmap levels exported as a movie, read back by outside readers: one JPEG
// character and one shape per distinct cell, JPEG streams a strict decoder
// takes, alpha planes as wide as their pictures, colour premultiplied as
// players take it.

#include "support/FlashExportTestProject.h"
#include "support/FlashOutsideTools.h"

#include "Export/FL_BitmapExporter.h"
#include "Export/FL_FlashExport.h"
#include "Interface/MessagePanel.h"
#include "Scene/CDopeSheetObj.h"
#include "testing/TestProgressPanel.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Exports the project's picture scene to a movie file through the fixture, then checks the result
// with outside tools. A tag dumper script prints each tag as a line that starts with its name,
// followed by space-separated key=value fields, and ffprobe, ffmpeg and od inspect the dumped JPEG
// and alpha files. The three helpers split that tool output into lines, read a dumped file whole
// and pull one field out of a line. SetUp swaps in an alert presenter that records every message,
// and TearDown puts the previous one back, so the last check can require that no alert was raised.
// A second test calls the character-data builder directly on small byte vectors.
std::vector<std::string> BitmapExportLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // Text that ends in a newline yields no empty last line, since getline stops at the end of
    // input.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<uint8_t> BitmapExportFile(const std::string& path)
{
    // A missing or unreadable file yields an empty vector, which the size assertions in the test
    // then catch.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "key=value" of a tool's line.
std::string BitmapExportField(const std::string& line, const std::string& key)
{
    // The key is searched with a leading space, so a longer key that ends in the same letters is
    // not matched; a key at the very start of the line is never found.
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return "";
    // Skips the space, the key and the equals sign. For "DefineBitsJPEG3 id=4 alpha=6240" and key
    // "id", at is 15 and start is 19, giving "4".
    const size_t start = at + key.size() + 2;
    // With no later space, find returns npos and substr clamps the length, so the value runs to
    // the end of the line.
    return line.substr(start, line.find(' ', start) - start);
}

class BitmapExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Graphics_RegisterPersistentTypes();
        TestProgressPanel_reset();
        // Every alert message is recorded and answered with 1 instead of being shown; the
        // presenter it replaces is kept for TearDown.
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& r) {
            alerts.push_back(r.message);
            return 1;
        });
        folder = FlashTestFolder("BitmapExport");
        path = folder + "/pictures.swf";
        // Only the pictures' scene.
        for (CDopeSheetObj* scene : project.scenes)
            scene->SetVisible(0);
        // Added after the loop, so the new scene is not among those hidden.
        project.AddPictureScene();
    }
    void TearDown() override
    {
        MessagePanel_SetPresenter(previous);
        TestProgressPanel_reset();
    }

    int Export()
    {
        FL_ExportSource source;
        source.animationSet = &project.set;
        // A return of 1 is what the tests treat as a successful export.
        return FL_FlashExport_ExportFlashmovie(source, UT_String(path.c_str()), 90, true, nullptr);
    }

    FlashExportTestProject project;
    MessagePanelPresenter previous;
    std::vector<std::string> alerts;
    std::string folder;
    std::string path;
};

TEST_F(BitmapExportTest, EachDistinctCellIsOneJpegCharacterAndOneShapeThatOutsideReadersTake)
{
    ASSERT_EQ(Export(), 1);
    const std::string dump = folder + "/media";
    std::filesystem::create_directories(dump);
    const FlashToolRun run =
        FlashRunTool(FlashToolPath("swf_raw_tags.py") + " --dump-dir '" + dump + "' '" + path + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    std::map<std::string, int> counts;
    std::vector<std::string> jpeg3;
    std::string jpeg2;
    for (const std::string& line : BitmapExportLines(run.output)) {
        // The tag name is the first word of the line; a line with no space is taken whole.
        const std::string name = line.substr(0, line.find(' '));
        ++counts[name];
        if (name == "DefineBitsJPEG3")
            jpeg3.push_back(line);
        if (name == "DefineBitsJPEG2")
            jpeg2 = line;
    }
    EXPECT_EQ(counts["DefineBitsJPEG2"], 1) << run.output;
    EXPECT_EQ(counts["DefineBitsJPEG3"], 2) << run.output;
    EXPECT_EQ(counts["DefineShape3"], 3) << run.output;
    // Three shapes across twelve shown frames: each distinct cell is defined once, however often
    // it is shown.
    EXPECT_EQ(counts["ShowFrame"], 12);
    ASSERT_EQ(jpeg3.size(), 2u);
    // Both pictures with alpha are coded 104 pixels wide, the 101-wide one
    // with three transparent columns.
    EXPECT_EQ(BitmapExportField(jpeg3[0], "alpha"), std::to_string(104 * 60));
    EXPECT_EQ(BitmapExportField(jpeg3[1], "alpha"), std::to_string(104 * 50));

    // Ids follow the order the sizes below expect: the picture without alpha first, then the alpha
    // ones in tag order.
    std::vector<std::string> ids = {BitmapExportField(jpeg2, "id")};
    for (const std::string& line : jpeg3)
        ids.push_back(BitmapExportField(line, "id"));
    const std::vector<std::string> sizes = {"101,60", "104,60", "104,50"};
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        const std::string jpeg = dump + "/bitmap" + ids[i] + ".jpg";
        const std::vector<uint8_t> bytes = BitmapExportFile(jpeg);
        ASSERT_GE(bytes.size(), 4u);
        // One stream, opened and closed once: strict decoders refuse a
        // second start marker.
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xD8);
        EXPECT_FALSE(bytes[2] == 0xFF && bytes[3] == 0xD8);
        // The stream must also end on the end-of-image marker, with nothing after it.
        EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
        EXPECT_EQ(bytes[bytes.size() - 1], 0xD9);
        const FlashToolRun probe = FlashRunTool("ffprobe -v error -select_streams v:0 -show_entries "
                                                "stream=codec_name,width,height -of csv=p=0 '" + jpeg + "'");
        // With csv=p=0 only codec, width and height are printed, so the whole output must match
        // one line.
        EXPECT_EQ(probe.output, "mjpeg," + sizes[i] + "\n");
        const FlashToolRun decoded = FlashRunTool("ffmpeg -v error -i '" + jpeg + "' -f null -");
        EXPECT_EQ(decoded.status, 0) << decoded.output;
        // With -v error, any decode complaint would appear in the output.
        EXPECT_EQ(decoded.output, "");
    }

    // The half-transparent picture: alpha 128 over its width, 0 in the
    // added columns; its colour premultiplied (blue 220, green 60, red 20 at
    // alpha 128 gives 110, 30, 10).
    const std::vector<uint8_t> alpha = BitmapExportFile(dump + "/bitmap" + ids[1] + ".alpha");
    ASSERT_EQ(alpha.size(), size_t(104 * 60));
    // Row 10, column 100 is the last real column of the 101-wide picture. Column 101 is the first
    // added one, and the last byte is the bottom-right added pixel.
    EXPECT_EQ(alpha[10 * 104 + 100], 128);
    EXPECT_EQ(alpha[10 * 104 + 101], 0);
    EXPECT_EQ(alpha[59 * 104 + 103], 0);
    const FlashToolRun rgb = FlashRunTool("ffmpeg -v error -i '" + dump + "/bitmap" + ids[1] +
                                          ".jpg' -f rawvideo -pix_fmt rgb24 - | od -An -tu1 -v -j " +
                                          std::to_string((10 * 104 + 20) * 3) + " -N3");
    std::istringstream values(rgb.output);
    // Starting at -1 makes empty tool output fail the checks rather than pass as zero.
    int r = -1, g = -1, b = -1;
    values >> r >> g >> b;
    // The tolerance of 6 leaves room for JPEG loss.
    EXPECT_NEAR(r, 10, 6) << rgb.output;
    EXPECT_NEAR(g, 30, 6);
    EXPECT_NEAR(b, 110, 6);

    const FlashToolRun movie = FlashRunTool("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 '" + path + "'");
    // ffprobe must find at least one mjpeg stream in the movie file itself.
    EXPECT_NE(movie.output.find("mjpeg"), std::string::npos) << movie.output;

    const FlashToolRun yaswfp = FlashRunTool(FlashToolPath("swf_yaswfp_dump.py") + " '" + path + "'");
    // An exit status of 77 is left unchecked; any other status must be 0.
    if (yaswfp.status != 77) {
        EXPECT_EQ(yaswfp.status, 0) << yaswfp.output;
    }
    EXPECT_TRUE(alerts.empty());
}

TEST(BitmapExportCharacter, TheJpegStreamGoesInAsItIsWithItsLengthBeforeTheAlpha)
{
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9};
    const std::vector<uint8_t> alpha = {0x78, 0x9C, 9};
    // Without alpha, the character data is the JPEG bytes unchanged.
    EXPECT_EQ(FL_BitmapExporter::CharacterData(jpeg, nullptr), jpeg);
    const std::vector<uint8_t> withAlpha = FL_BitmapExporter::CharacterData(jpeg, &alpha);
    // With alpha, the JPEG length 7 comes first as four bytes, low byte first, then the stream as
    // given, then the alpha bytes.
    EXPECT_EQ(withAlpha, (std::vector<uint8_t>{7, 0, 0, 0, 0xFF, 0xD8, 1, 2, 3, 0xFF, 0xD9, 0x78, 0x9C, 9}));
}

} // namespace
