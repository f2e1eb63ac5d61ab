// A project exported as a movie: which scenes, frames and elements go in,
// each cell defined once and placed again, the size report against the
// file's bytes, and an existing movie left alone by a failed or cancelled
// export.

#include "support/FlashExportTestProject.h"
#include "support/FlashOutsideTools.h"
#include "support/FlashTestStream.h"

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Composition/AS_CompositionOrder.h"
#include "Export/FL_ExportContext.h"
#include "Export/FL_FlashExport.h"
#include "Export/FL_StageMatrix.h"
#include "Interface/MessagePanel.h"
#include "Levels/AS_DopeSheetLevelObj.h"
#include "Scene/CDopeSheetObj.h"
#include "testing/TestProgressPanel.h"
#include "Graphics_RegisterPersistentTypes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The tags of a written movie, read here from the bytes as the format
// describes them, apart from our own reader.
struct SwfTag {
    // One tag: its code comes from the upper 10 bits of the header, and the body is stored without
    // the header bytes.
    int code = 0;
    std::vector<uint8_t> body;
};

struct SwfFile {
    // Set only when an End tag (code 0) ends exactly at the last byte of the file. Any overrun or
    // trailing bytes leave it false.
    bool valid = false;
    uint32_t declaredLength = 0;
    int frameCount = 0;
    std::vector<SwfTag> tags;
};

// Reads n little-endian bytes, starting from the highest one. For example, bytes 34 12 give
// 0x1234. It does no bounds checking, so every caller checks the size first.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | b[at + size_t(i)];
    return v;
}

SwfFile ReadSwf(const std::vector<uint8_t>& b)
{
    SwfFile swf;
    // Only the uncompressed FWS signature is read. Any other file, or one under 9 bytes, comes
    // back invalid.
    if (b.size() < 9 || b[0] != 'F' || b[1] != 'W' || b[2] != 'S')
        return swf;
    swf.declaredLength = Le(b, 4, 4);
    // The frame RECT starts at byte 8. Its top 5 bits give the bit width of each of its four
    // fields. For nbits 15, that is 5+60 = 65 bits, which rounds up to 9 bytes. Frame rate and
    // frame count (2 bytes each) follow.
    const int nbits = b[8] >> 3;
    size_t at = 8 + size_t((5 + 4 * nbits + 7) / 8);
    if (at + 4 > b.size())
        return swf;
    swf.frameCount = int(Le(b, at + 2, 2));
    at += 4;
    while (at + 2 <= b.size()) {
        // A short header puts the code in the upper 10 bits and the length in the lower 6. A
        // length of 63 means a 4-byte length follows.
        const uint32_t header = Le(b, at, 2);
        at += 2;
        uint32_t length = header & 63;
        if (length == 63) {
            if (at + 4 > b.size())
                return swf;
            length = Le(b, at, 4);
            at += 4;
        }
        // A tag longer than the rest of the file stops the walk with valid still false.
        if (at + length > b.size())
            return swf;
        swf.tags.push_back({int(header >> 6), std::vector<uint8_t>(b.begin() + long(at), b.begin() + long(at + length))});
        at += length;
        if (swf.tags.back().code == 0) {
            swf.valid = at == b.size();
            break;
        }
    }
    return swf;
}

// Tag codes that Replay interprets. All other codes are only recorded in tagsOfFrame.
constexpr int kShowFrame = 1;
constexpr int kDefineShape3 = 32;
constexpr int kPlaceObject2 = 26;
constexpr int kRemoveObject2 = 28;

// What each frame of a movie holds, replayed from its control tags.
struct SwfFrames {
    std::vector<std::vector<int>> tagsOfFrame;    // codes before each ShowFrame
    std::vector<std::map<int, int>> displayLists; // depth -> character after each frame
    std::vector<int> defined;                     // characters in definition order
    // Set when a PlaceObject2 names a character id that no earlier DefineShape3 defined.
    bool placedBeforeDefined = false;
};

// Each ShowFrame snapshots the tag codes seen since the previous one and the current
// depth-to-character map. Tags after the last ShowFrame, such as End, are not snapshotted.
SwfFrames Replay(const SwfFile& swf)
{
    SwfFrames out;
    std::set<int> defined;
    std::map<int, int> list;
    std::vector<int> tags;
    for (const SwfTag& tag : swf.tags) {
        if (tag.code == kShowFrame) {
            out.tagsOfFrame.push_back(tags);
            out.displayLists.push_back(list);
            tags.clear();
            continue;
        }
        tags.push_back(tag.code);
        if (tag.code == kDefineShape3 && tag.body.size() >= 2) {
            const int id = int(Le(tag.body, 0, 2));
            defined.insert(id);
            out.defined.push_back(id);
        } else if (tag.code == kPlaceObject2 && tag.body.size() >= 3) {
            const uint8_t flags = tag.body[0];
            const int depth = int(Le(tag.body, 1, 2));
            // Flag bit 0x02 means a character id follows the depth. Without it, the tag only
            // modifies what already sits at that depth, so the map is left as it was.
            if ((flags & 2) && tag.body.size() >= 5) {
                const int id = int(Le(tag.body, 3, 2));
                if (!defined.count(id))
                    out.placedBeforeDefined = true;
                list[depth] = id;
            }
        } else if (tag.code == kRemoveObject2 && tag.body.size() >= 2) {
            // RemoveObject2 carries only a depth, which is dropped from the map.
            list.erase(int(Le(tag.body, 0, 2)));
        }
    }
    return out;
}

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // Directory order is unspecified, but the failure test expects exactly one name, so order does
    // not matter there.
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class FlashExportDriverTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        Graphics_RegisterPersistentTypes();
        TestProgressPanel_reset();
        // Alerts are collected in alerts instead of opening a window. The previous presenter is
        // kept for TearDown.
        previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& r) {
            alerts.push_back(r.message);
            return 1;
        });
        // Each test gets a folder named after itself, emptied first so files left by an earlier
        // run cannot pass or fail it.
        folder = FlashTestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = folder + "/movie.swf";
    }
    void TearDown() override
    {
        MessagePanel_SetPresenter(previous);
        FL_ExportContext::SetStreamOpenerForTesting(nullptr);
        TestProgressPanel_reset();
        // Write permission is restored before removing, because the failure test may have left the
        // folder read-and-search only.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }

    // Returns the exporter's result. The tests expect 1 after a written movie, 0 after a failure
    // or when nothing is visible, and -1 after a cancel.
    int Export(bool scenePlanning, bool wholeMovie, UT_String* report = nullptr)
    {
        FL_ExportSource source;
        source.animationSet = &project.set;
        source.scenePlanning = scenePlanning;
        return FL_FlashExport_ExportFlashmovie(source, UT_String(path.c_str()), 80, wholeMovie, report);
    }

    FlashExportTestProject project;
    MessagePanelPresenter previous;
    std::vector<std::string> alerts;
    std::string folder;
    std::string path;
};

} // namespace

TEST(FlashStageMatrix, DrawingWidthOf5000SpansTheFrameWithYDown)
{
    // With 0.75, x from -2500 to 2500 maps to 0..1. y=0 maps to 0.375 and y=1875 maps to 0. The
    // visible height is therefore 0.75*5000 = 3750 units centred on y=0, with y flipped so it
    // grows downward.
    const UT_Matrix4 m = FL_MakeStageMatrix(0.75);
    const UT_Vector3 left = m.TransformPoint(UT_Vector3(-2500, 0, 0));
    const UT_Vector3 right = m.TransformPoint(UT_Vector3(2500, 1875, 0));
    EXPECT_NEAR(left.x, 0.0, 1e-9);
    EXPECT_NEAR(left.y, 0.375, 1e-9);
    EXPECT_NEAR(right.x, 1.0, 1e-9);
    EXPECT_NEAR(right.y, 0.0, 1e-9);
}

TEST_F(FlashExportDriverTests, WholeMovieInScenePlanningHoldsEachVisibleFrameOnceAndEachCellOnce)
{
    UT_String report;
    ASSERT_EQ(Export(true, true, &report), 1);
    EXPECT_TRUE(alerts.empty());
    const std::vector<uint8_t> bytes = Bytes(path);
    const SwfFile swf = ReadSwf(bytes);
    ASSERT_TRUE(swf.valid);
    // The header's length field must equal the real file size.
    EXPECT_EQ(swf.declaredLength, bytes.size());
    // 48 frames from the first scene and 10 from the second, matching the display lists checked at
    // indices 47 and 48.
    EXPECT_EQ(swf.frameCount, 48 + 10);

    const SwfFrames frames = Replay(swf);
    ASSERT_EQ(frames.tagsOfFrame.size(), 58u);
    EXPECT_FALSE(frames.placedBeforeDefined);
    // One DefineShape3 per distinct cell. The set comparison on the next line shows no id is
    // defined twice.
    EXPECT_EQ(frames.defined.size(), size_t(FlashExportTestProject::kDistinctCells));
    EXPECT_EQ(std::set<int>(frames.defined.begin(), frames.defined.end()).size(), frames.defined.size());
    for (size_t f = 0; f < frames.displayLists.size(); ++f) {
        SCOPED_TRACE(f);
        // No empty frame between the scenes or at the end.
        EXPECT_FALSE(frames.displayLists[f].empty());
        // Every cell of both scenes is exposed twice: the second frame of a
        // pair repeats the first and costs nothing but its ShowFrame.
        if (f % 2 == 1) {
            EXPECT_TRUE(frames.tagsOfFrame[f].empty());
        }
    }
    // Scene 1 shows background, walk and lines; scene 2 the ball alone.
    EXPECT_EQ(frames.displayLists[47].size(), 3u);
    EXPECT_EQ(frames.displayLists[48].size(), 1u);

    const std::string text = report.str();
    // The report names the visible scenes and leaves out the hidden one.
    EXPECT_NE(text.find("Street"), std::string::npos);
    EXPECT_NE(text.find("Park"), std::string::npos);
    EXPECT_EQ(text.find("Hidden"), std::string::npos);

    const FlashToolRun run = FlashRunTool(FlashToolPath("swf_yaswfp_dump.py") + " '" + path + "'");
    // Status 77 from the dump script is treated as a skip of this check. Any other status must be
    // 0.
    if (run.status != 77) {
        EXPECT_EQ(run.status, 0) << run.output;
    }
}

TEST_F(FlashExportDriverTests, ReportItemsAddUpToTheFileSize)
{
    // The exporter's context is driven directly, over the visible scenes only, so its size
    // reporter can be read after WriteMovie.
    FL_ExportContext context(true, 12, 500, 375, 80, project.set.GetPaletteList(), nullptr);
    for (CDopeSheetObj* scene : project.scenes)
        if (scene->IsVisible())
            context.ExportScene(scene, nullptr, UT_Matrix4::Identity());
    std::string error;
    ASSERT_TRUE(context.WriteMovie(UT_String(path.c_str()), error)) << error;
    const FL_SizeReporter& reporter = context.GetSizeReporter();
    const uint64_t size = Bytes(path).size();
    // The reporter counts bits, so its total must be the file's byte count times 8.
    EXPECT_EQ(reporter.GetTotalBits(), size * 8);
    uint64_t topLevel = 0;
    int scenes = 0, frames = 0;
    for (size_t i = 0; i < reporter.GetItemCount(); ++i) {
        const int depth = reporter.GetDepth(int(i));
        if (depth == 1)
            topLevel += reporter.GetItem(int(i)).bits;
        // Depth-1 items other than item 0 are counted as scenes, and their bits together with item
        // 0 must again add up to the whole file.
        scenes += depth == 1 && i != 0;
        // rfind with position 0 is a prefix test: only depth-2 items whose names begin with "Frame
        // " count.
        frames += depth == 2 && reporter.GetItem(int(i)).name.str().rfind("Frame ", 0) == 0;
    }
    EXPECT_EQ(topLevel, size * 8);
    EXPECT_EQ(scenes, 2);
    EXPECT_EQ(frames, 58);
}

TEST_F(FlashExportDriverTests, SelectionInDrawingModeExportsOnlyItsFramesAndColumns)
{
    CDopeSheetObj* scene = project.scenes[0];
    AS_CompositionOrder* order = scene->GetCompositionOrder();
    int walk = -1;
    for (int p = 0; p < order->GetCount(); ++p)
        if (order->GetLevelAt(p) && order->GetLevelAt(p)->GetName().str() == "Walk")
            walk = p;
    ASSERT_GE(walk, 0);
    ASSERT_EQ(order->GetLevelAt(walk + 1)->GetName().str(), "Lines");
    // Selects rows 5 to 9 across the Walk column and the one after it, so 5 frames and two
    // columns.
    AS_GetCurrentCell().Set(scene, order, {5, walk}, {9, walk + 1}, {5, walk});

    ASSERT_EQ(Export(false, false), 1);
    const SwfFile swf = ReadSwf(Bytes(path));
    ASSERT_TRUE(swf.valid);
    EXPECT_EQ(swf.frameCount, 5);
    const SwfFrames frames = Replay(swf);
    // Walk cells 2, 3 and 4 and the first lines cell; no background.
    EXPECT_EQ(frames.defined.size(), 4u);
    ASSERT_EQ(frames.displayLists.size(), 5u);
    for (const auto& list : frames.displayLists) {
        // Both selected columns stay on screen in every frame, at depths 1 and 2.
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list.begin()->first, 1);
        EXPECT_EQ(list.rbegin()->first, 2);
    }
}

TEST_F(FlashExportDriverTests, WholeScenesEndOnTheirLastExposedFrame)
{
    // Whole-movie export must give 58 frames, none empty, both with and without scene planning.
    for (bool scenePlanning : {false, true}) {
        SCOPED_TRACE(scenePlanning);
        ASSERT_EQ(Export(scenePlanning, true), 1);
        const SwfFrames frames = Replay(ReadSwf(Bytes(path)));
        ASSERT_EQ(frames.displayLists.size(), 58u);
        for (const auto& list : frames.displayLists)
            EXPECT_FALSE(list.empty());
    }
}

namespace {

// Tells the opener to refuse after half the size of a good export. That size is only known once
// the first export has run.
constexpr long kHalfTheMovie = -2;

struct FailureCase {
    const char* name;
    long refuseAfter;   // bytes the stream takes before it refuses (-1: no test stream)
    bool lockFolder;    // the folder refuses new files
    int cancelAtPump;   // 0: no cancel
    // Expected return of Export for this case.
    int result;
    // Alerts expected. Each must name movie.swf.
    int alertCount;
};

} // namespace

TEST_F(FlashExportDriverTests, AFailedOrCancelledExportLeavesTheOldMovieAsItWas)
{
    const FailureCase cases[] = {
        {"stream full after the header", 40, false, 0, 0, 1},
        {"stream full half way", kHalfTheMovie, false, 0, 0, 1},
        {"folder refuses new files", -1, true, 0, 0, 1},
        {"cancel during the first scene", -1, false, 5, -1, 0},
    };
    // A good export first gives movieSize for the half-way case and puts a real movie at path.
    ASSERT_EQ(Export(true, true), 1);
    const long movieSize = long(Bytes(path).size());
    const std::vector<uint8_t> old{'o', 'l', 'd', ' ', 'm', 'o', 'v', 'i', 'e'};
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The superuser is not stopped by folder permissions, so a locked folder cannot make the
        // export fail.
        if (c.lockFolder && ::geteuid() == 0)
            continue; // the superuser writes in any folder
        alerts.clear();
        // Resets the panel so the scripted cancel counts pumps from this export only.
        TestProgressPanel_reset();
        {
            // Each case starts from a small old file at path, which must survive byte for byte.
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(old.data()), long(old.size()));
        }
        std::vector<uint8_t> sink;
        // The opener lambda captures sink and c by reference, so it is only valid during this
        // iteration. TearDown clears it again.
        FL_ExportContext::SetStreamOpenerForTesting(
            c.refuseAfter != -1 ? FL_ExportContext::StreamOpener([&](const std::string&) {
                return OpenTestStream(&sink, c.refuseAfter == kHalfTheMovie ? movieSize / 2 : c.refuseAfter);
            })
                               : FL_ExportContext::StreamOpener());
        if (c.cancelAtPump)
            TestProgressPanel_scriptPress(c.cancelAtPump, kProgressCancel);
        if (c.lockFolder)
            fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);

        EXPECT_EQ(Export(true, true), c.result);

        // Write permission is given back before the checks and before the next case.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(Bytes(path), old);
        // Nothing else is left behind in the folder: only the untouched movie.swf.
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"movie.swf"});
        ASSERT_EQ(int(alerts.size()), c.alertCount);
        if (c.alertCount) {
            EXPECT_NE(alerts[0].find("movie.swf"), std::string::npos) << alerts[0];
        }
    }
}

TEST_F(FlashExportDriverTests, NothingVisibleAnswersZeroWithoutAWindow)
{
    for (CDopeSheetObj* scene : project.scenes)
        scene->SetVisible(0);
    EXPECT_EQ(Export(true, true), 0);
    EXPECT_EQ(Export(false, false), 0);
    // No progress window was opened, and no file was created at path.
    EXPECT_TRUE(TestProgressPanel_all().empty());
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(fs::exists(path));
}
