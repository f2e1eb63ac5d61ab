// The playback frame cache: frames rendered through each scene's camera into
// the cache, compared with the same frames drawn alone through Cairo; the
// progress panel's Stop and Cancel; the memory and disk alerts with the free
// space a test chooses; the sounds of the same range.

#include "support/FrameCacheScene.h"

#include "Playback/MMX_FrameImage.h"
#include "Playback/MMX_SoundCollector.h"
#include "Playback/MMX_VideoEngine.h"
#include "TestProgressPanel.h"

#include "Bitmap/BM_PixelMap.h"
#include "Convert/BM_Convert.h"
#include "FileUtils/UT_FileUtils.h"
#include "Interface/MessagePanel.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Preferences/PR_Preferences.h"
#include "Preferences/PR_Renderer.h"
#include "Canvas/VS_BitmapCanvas.h"
#include "Broadcast/AS_CellIteratorObservable.h"
#include "Cells/AS_CellIterator.h"
#include "Composition/AS_SPCompositionOrder.h"
#include "Scene/CDopeSheetObj.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Shell/UT_ShellHooks.h"
#include "Text/LocalizedText.h"
#include "View/CGraphicOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace {

PR_PlaybackPref& PlaybackPref()
{
    return *dynamic_cast<PR_PlaybackPref*>(PR_Preferences::Instance().Find("PR_PlaybackPref"));
}

// The free memory and disk space the engine sees, set by the test.
class InjectedVideoEngine : public MMX_VideoEngine {
public:
    std::optional<uint64_t> freeMemory;
    std::optional<uint64_t> freeDisk;
    std::vector<std::string> diskFolders;

protected:
    uint64_t GetFreeMemory() override { return freeMemory ? *freeMemory : MMX_VideoEngine::GetFreeMemory(); }
    uint64_t GetFreeDiskSpace(const UT_String& folder) override
    {
        diskFolders.push_back(folder.str());
        return freeDisk ? *freeDisk : MMX_VideoEngine::GetFreeDiskSpace(folder);
    }
};

class FrameCacheTests : public testing::Test {
protected:
    void SetUp() override
    {
        TestProgressPanel_reset();
        m_saved = PlaybackPref().GetDefaults();
        PlaybackPref().GetSettings(&m_saved);
        m_folder = UT_AddTrailingSlash(UT_MakeTempFolder());
        PlaybackPref().SetTemporaryFolder(m_folder);
        m_previousPresenter = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request);
            return answers.empty() ? 1 : answers.at(std::min(alerts.size(), answers.size()) - 1);
        });
    }
    void TearDown() override
    {
        MessagePanel_SetPresenter(m_previousPresenter);
        PlaybackPref().SetWidth(m_saved.width);
        PlaybackPref().SetHeight(m_saved.height);
        PlaybackPref().SetColourDepth(m_saved.colourDepth);
        PlaybackPref().SetNoDiskStreaming(m_saved.noDiskStreaming);
        PlaybackPref().SetTemporaryFolder(m_saved.temporaryFolder.c_str());
        TestProgressPanel_reset();
    }
    static void UsePlayback(int32_t width, int32_t height, uint16_t depth, uint16_t storage)
    {
        PlaybackPref().SetWidth(width);
        PlaybackPref().SetHeight(height);
        PlaybackPref().SetColourDepth(depth);
        PlaybackPref().SetNoDiskStreaming(storage);
    }
    UT_String CachePath() const { return m_folder + "frames.kPB"; }
    int CountAlerts(const char* title) const
    {
        int count = 0;
        for (const MessagePanelRequest& alert : alerts)
            count += alert.title == CString_localizedString(title).str() ? 1 : 0;
        return count;
    }

    std::vector<MessagePanelRequest> alerts;
    // The answer of the n-th alert (the last one repeats); none: Continue.
    std::vector<int> answers;

private:
    PR_PlaybackSettings m_saved;
    UT_String m_folder;
    MessagePanelPresenter m_previousPresenter;
};

bool SameBytes(const MMX_FrameImage& image, const BM_Bitmap& expected)
{
    return image.GetByteCount() == expected.GetRowBytes() * expected.GetHeight() &&
           std::memcmp(image.GetPixels(), expected.GetPixels(), image.GetByteCount()) == 0;
}

// Both scenes, in memory and on disk, at both depths: frame n of the cache is
// the n-th frame of the visible scenes in order, as Cairo draws it.
TEST_F(FrameCacheTests, VisibleScenesFillTheCacheFrameByFrameAsCairoDrawsThem)
{
    FrameCacheScene project({10, 20});
    struct Case {
        uint16_t depth;
        uint16_t storage;
    };
    for (const Case c : {Case{32, 1}, Case{16, 1}, Case{32, 0}, Case{16, 0}}) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " storage " << c.storage);
        UsePlayback(160, 120, c.depth, c.storage);
        MMX_VideoEngine engine;
        ASSERT_EQ(engine.Render(CachePath(), &project.set, kMMX_ExportVisibleScenes), 0);
        EXPECT_EQ(engine.GetFirstFrame(), 0);
        EXPECT_EQ(engine.GetLastStoredFrame(), 31);
        EXPECT_EQ(engine.GetFrameImage(32), nullptr);

        std::vector<std::pair<CDopeSheetObj*, int32_t>> frames;
        for (CDopeSheetObj* scene : project.visibleScenes) {
            const int32_t length = scene == project.visibleScenes.front() ? 10 : 20;
            for (int32_t f = 0; f <= length; ++f)
                frames.emplace_back(scene, f);
        }
        ASSERT_EQ(frames.size(), 32u);
        std::vector<uint8_t> previous;
        for (int32_t n = 0; n < 32; ++n) {
            auto drawn = project.DrawFrame(frames[size_t(n)].first, frames[size_t(n)].second, 160, 120);
            MMX_FrameImage* image = engine.GetFrameImage(n);
            ASSERT_NE(image, nullptr) << "frame " << n;
            EXPECT_EQ(image->GetWidth(), 160);
            EXPECT_EQ(image->GetHeight(), 120);
            if (c.depth == 32) {
                EXPECT_EQ(image->GetFormat(), kBM_FormatArgb32);
                EXPECT_TRUE(SameBytes(*image, *drawn)) << "frame " << n;
            } else {
                EXPECT_EQ(image->GetFormat(), kBM_FormatRgba16);
                EXPECT_EQ(image->GetRowBytes(), 320u);
                BM_PixelMap<BM_PixelRgba16> converted(160, 120);
                ASSERT_TRUE(BM_Convert(converted, *drawn));
                EXPECT_TRUE(SameBytes(*image, converted)) << "frame " << n;
            }
            // Each frame shows something of its own.
            std::vector<uint8_t> bytes(image->GetPixels(), image->GetPixels() + image->GetByteCount());
            EXPECT_NE(bytes, previous) << "frame " << n;
            previous = std::move(bytes);
        }
        // The settings the cache was made with travel with it.
        PR_PlaybackSettings settings;
        PlaybackPref().GetSettings(&settings);
        const auto expected = MMX_VideoEngine::MakeSettingsRecord(settings);
        ASSERT_EQ(engine.GetCache().LengthOfBlob(kMMX_FrameCacheSettingsBlob), kMMX_FrameCacheSettingsSize);
        std::vector<uint8_t> record(kMMX_FrameCacheSettingsSize);
        ASSERT_TRUE(engine.GetCache().ReadBlob(kMMX_FrameCacheSettingsBlob, record.data()));
        EXPECT_TRUE(std::equal(record.begin(), record.end(), expected.begin()));
        EXPECT_EQ(TestProgressPanel_all().back()->upper, 32);
        EXPECT_EQ(TestProgressPanel_all().back()->position, 32);
    }
    EXPECT_TRUE(alerts.empty());
}

TEST_F(FrameCacheTests, SettingsRecordHoldsSizeDepthStorageAndFolder)
{
    PR_PlaybackSettings settings;
    settings.width = 640;
    settings.height = 480;
    settings.colourDepth = 32;
    settings.noDiskStreaming = 0;
    settings.temporaryFolder = std::string(400, 'x');
    const auto record = MMX_VideoEngine::MakeSettingsRecord(settings);
    const uint8_t head[12] = {0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0, 32, 0, 0, 0};
    EXPECT_EQ(std::memcmp(record.data(), head, sizeof head), 0);
    EXPECT_EQ(record[12], 'x');
    EXPECT_EQ(record[274], 'x');
    EXPECT_EQ(record[275], 0);
}

// Stop keeps what was rendered and plays it; Cancel throws it away (-2).
TEST_F(FrameCacheTests, StopKeepsTheFramesMadeAndCancelAnswersMinusTwo)
{
    FrameCacheScene project({10, 20});
    UsePlayback(80, 60, 32, 0);
    struct Case {
        int press;
        int32_t result;
        bool cancelled;
    };
    // The first pump is the panel's opening one; the n-th after it follows
    // frame n - 1.
    for (const Case c : {Case{kProgressCustomButton, 0, false}, Case{kProgressCancel, -2, true}}) {
        TestProgressPanel_reset();
        {
            // A full cache of an earlier playback at the same path.
            MMX_VideoEngine earlier;
            ASSERT_EQ(earlier.Render(CachePath(), &project.set, kMMX_ExportVisibleScenes), 0);
            ASSERT_EQ(earlier.GetLastStoredFrame(), 31);
        }
        TestProgressPanel_scriptPress(6, c.press);
        MMX_VideoEngine engine;
        EXPECT_EQ(engine.Render(CachePath(), &project.set, kMMX_ExportVisibleScenes), c.result);
        EXPECT_EQ(engine.IsCancelled(), c.cancelled);
        EXPECT_EQ(engine.GetLastStoredFrame(), 4);
        for (int32_t n = 0; n <= 4; ++n)
            EXPECT_NE(engine.GetFrameImage(n), nullptr) << n;
        EXPECT_EQ(engine.GetFrameImage(5), nullptr);
        ASSERT_EQ(TestProgressPanel_all().size(), 2u);
        EXPECT_TRUE(TestProgressPanel_all()[1]->destroyed);
        EXPECT_EQ(TestProgressPanel_all()[1]->customTitle, CString_localizedString("StopButton").str());
    }
}

// The whole range needs 9 MiB; with 5 MiB free the user is asked first, and
// with less than 4 MiB once more while rendering.
TEST_F(FrameCacheTests, MemoryAlertsComeFromTheFreeMemoryInjected)
{
    FrameCacheScene project({10, 20});
    UsePlayback(320, 240, 32, 1);
    {
        answers = {0};
        InjectedVideoEngine engine;
        engine.freeMemory = 5 * 1048576ull;
        EXPECT_EQ(engine.Render(CachePath(), &project.set, kMMX_ExportVisibleScenes), -2);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(CountAlerts("MMX_VideoEngine_OutOfMemory"), 1);
        EXPECT_EQ(engine.GetFrameImage(0), nullptr);
        EXPECT_TRUE(TestProgressPanel_all().empty());
    }
    {
        alerts.clear();
        answers = {1, 1};
        InjectedVideoEngine engine;
        engine.freeMemory = 3 * 1048576ull;
        EXPECT_EQ(engine.Render(CachePath(), &project.set, kMMX_ExportVisibleScenes), 0);
        EXPECT_EQ(engine.GetLastStoredFrame(), 31);
        EXPECT_EQ(CountAlerts("MMX_VideoEngine_OutOfMemory"), 1);
        // Asked once per rendering, not once per frame.
        EXPECT_EQ(CountAlerts("MMX_VideoEngine_LowMemory"), 1);
    }
    {
        alerts.clear();
        answers = {1, 0};
        InjectedVideoEngine engine;
        engine.freeMemory = 3 * 1048576ull;
        EXPECT_EQ(engine.Render(CachePath(), &project.set, kMMX_ExportVisibleScenes), 0);
        EXPECT_EQ(CountAlerts("MMX_VideoEngine_LowMemory"), 1);
        // Cancel here stops, and the first frame stays usable.
        EXPECT_EQ(engine.GetLastStoredFrame(), 0);
        EXPECT_NE(engine.GetFrameImage(0), nullptr);
    }
}

// 4096 x 4096 x 4 bytes x 64 frames is 4 GiB: in 32 bits the need wraps to
// nothing and 1 GiB free would look like enough.
TEST_F(FrameCacheTests, MemoryNeedIsReckonedInSixtyFourBits)
{
    FrameCacheScene project({31, 31}, -1, 1, 1);
    UsePlayback(4096, 4096, 32, 1);
    answers = {0};
    InjectedVideoEngine engine;
    engine.freeMemory = 1024ull * 1048576ull;
    EXPECT_EQ(engine.Render(CachePath(), &project.set, kMMX_ExportVisibleScenes), -2);
    EXPECT_EQ(CountAlerts("MMX_VideoEngine_OutOfMemory"), 1);
}

// On disk the cache needs room for its directory and a megabyte besides: the
// rendering stops, with the frames stored so far, when that is gone.
TEST_F(FrameCacheTests, DiskAlertStopsWithTheFramesStoredSoFar)
{
    FrameCacheScene project({10, 20});
    UsePlayback(80, 60, 16, 0);
    InjectedVideoEngine engine;
    // Enough for three blobs' entries, not for four.
    engine.freeDisk = 1048576ull + 20 * 4 - 1;
    EXPECT_EQ(engine.Render(CachePath(), &project.set, kMMX_ExportVisibleScenes), 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(CountAlerts("MMX_VideoEngine_OutOfDiskSpace"), 1);
    EXPECT_EQ(alerts[0].alternateButton, "");
    EXPECT_NE(alerts[0].message.find(PlaybackPref().GetTemporaryFolder().str()), std::string::npos)
        << alerts[0].message;
    EXPECT_EQ(engine.GetLastStoredFrame(), 3);
    EXPECT_NE(engine.GetFrameImage(3), nullptr);
    EXPECT_EQ(engine.GetFrameImage(4), nullptr);
    EXPECT_FALSE(engine.IsCancelled());
    for (const std::string& folder : engine.diskFolders)
        EXPECT_EQ(folder, PlaybackPref().GetTemporaryFolder().str());
}

// The current scene within the open project's scene-planning range, frames
// numbered as in the scene.
TEST_F(FrameCacheTests, CurrentSceneTakesTheScenePlanningRange)
{
    FrameCacheScene project({10, 20});
    project.set.SetCurrentScene(project.visibleScenes.back());
    SPO_SettingsMgr settings;
    settings.SetStartFrame(3);
    settings.SetEndFrame(6);
    UT_ShellHooks hooks;
    hooks.currentSettingsMgr = [&settings] { return &settings; };
    const UT_ShellHooks previous = UT_InstallShellHooks(hooks);
    UsePlayback(80, 60, 32, 1);
    MMX_VideoEngine engine;
    EXPECT_EQ(engine.Render(CachePath(), &project.set, kMMX_ExportCurrentScene), 0);
    UT_InstallShellHooks(previous);
    EXPECT_EQ(engine.GetFirstFrame(), 3);
    EXPECT_EQ(engine.GetLastStoredFrame(), 6);
    EXPECT_EQ(engine.GetFrameImage(2), nullptr);
    EXPECT_EQ(engine.GetFrameImage(7), nullptr);
    for (int32_t frame = 3; frame <= 6; ++frame) {
        MMX_FrameImage* image = engine.GetFrameImage(frame);
        ASSERT_NE(image, nullptr) << frame;
        EXPECT_TRUE(SameBytes(*image, *project.DrawFrame(project.visibleScenes.back(), frame, 80, 60))) << frame;
    }
}

// The current cell's range, drawn flat: its frames under their own numbers,
// each showing the bands of that frame.
TEST_F(FrameCacheTests, CurrentCellRangeIsDrawnFlatUnderItsFrameNumbers)
{
    FrameCacheScene project({10, 20});
    CDopeSheetObj* scene = project.visibleScenes.front();
    AS_GetCurrentCell().Reset(scene, scene->GetCompositionOrder());
    AS_GetCurrentCell().SetRange({2, 0}, {5, AS_GetCurrentCell().GetShownCount() - 1});
    UsePlayback(80, 60, 32, 1);
    MMX_VideoEngine engine;
    EXPECT_EQ(engine.Render(CachePath(), &project.set, kMMX_ExportCurrentCell), 0);
    AS_GetCurrentCell().ClearRange();
    EXPECT_EQ(engine.GetFirstFrame(), 2);
    EXPECT_EQ(engine.GetLastStoredFrame(), 5);
    EXPECT_EQ(engine.GetFrameImage(1), nullptr);
    std::vector<std::vector<uint8_t>> frames;
    for (int32_t frame = 2; frame <= 5; ++frame) {
        MMX_FrameImage* image = engine.GetFrameImage(frame);
        ASSERT_NE(image, nullptr) << frame;
        frames.emplace_back(image->GetPixels(), image->GetPixels() + image->GetByteCount());
    }
    const std::vector<uint8_t> white(frames[0].size(), 0xFF);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_NE(frames[i], white) << i;
        if (i > 0)
            EXPECT_NE(frames[i], frames[i - 1]) << i;
    }
}

// A view transform scaling by 2 and turning by 30 degrees.
class ExposedExporter : public MMX_BitmapExporter {
public:
    using MMX_BitmapExporter::GetGraphicOps;
    using MMX_BitmapExporter::SetUpRendering;
};

TEST_F(FrameCacheTests, ViewTransformGivesZoomCentreAndRotation)
{
    UT_Matrix4 transform = UT_Matrix4::Identity();
    transform.SetRotationZ(30.0 * std::numbers::pi / 180.0);
    transform = UT_Matrix4::Scaling(UT_Vector3(2.0, 2.0, 1.0)) * transform;
    transform(3, 0) = 20.0f;
    ExposedExporter exporter;
    exporter.SetViewTransform(transform);
    exporter.SetUpRendering(nullptr);
    const CGraphicOps& ops = *exporter.GetGraphicOps();
    EXPECT_NEAR(ops.GetZoom(), 2.0, 1e-5);
    EXPECT_NEAR(ops.GetRotation(), -30.0, 1e-4);
    // The translation seen from before the turn and the scaling.
    EXPECT_NEAR(ops.GetCenter().x, -10.0 * std::cos(std::numbers::pi / 6), 1e-4);
    EXPECT_NEAR(ops.GetCenter().y, -10.0 * std::sin(std::numbers::pi / 6), 1e-4);
    EXPECT_EQ(ops.GetFieldSize(), 5000);
    EXPECT_EQ(ops.IsFixedScale(), 0);
    EXPECT_EQ(ops.GetViewRect().x1, 319.0);
    EXPECT_EQ(ops.GetViewRect().y1, 239.0);
}

TEST_F(FrameCacheTests, PreviewIsTheFirstFrameOfTheFirstVisibleScene)
{
    FrameCacheScene project({10, 20});
    MMX_BitmapExporter exporter;
    exporter.SetTransparency(PR_Renderer::Instance().GetTransparency() != 0);
    VS_Canvas* canvas = exporter.RenderPreviewFrame(&project.set);
    ASSERT_NE(canvas, nullptr);
    auto* bitmapCanvas = dynamic_cast<VS_BitmapCanvas*>(canvas);
    ASSERT_NE(bitmapCanvas, nullptr);
    auto drawn = project.DrawFrame(project.visibleScenes.front(), 0, 320, 240);
    const BM_Bitmap& preview = *bitmapCanvas->GetBitmap();
    ASSERT_EQ(preview.GetWidth(), 320u);
    EXPECT_EQ(std::memcmp(preview.GetPixels(), drawn->GetPixels(), drawn->GetRowBytes() * 240), 0);
    exporter.ReleasePreviewFrame(canvas);
}

// The second scene's sounds follow the 11 frames of the first; the hidden
// scene between them adds nothing.
TEST_F(FrameCacheTests, SecondScenesSoundsComeElevenFramesLater)
{
    FrameCacheScene project({10, 20}, 2);
    MMX_SoundCollector collector;
    std::vector<MMX_PlaybackRecord> list(3);
    collector.Collect(&project.set, kMMX_ExportVisibleScenes, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].first, 2u);
    EXPECT_EQ(list[0].end, 6u);
    EXPECT_EQ(list[1].first, 13u);
    EXPECT_EQ(list[1].end, 17u);
    collector.Collect(&project.set, kMMX_ExportCurrentScene, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].first, 2u);
}

// Sounds wholly before the range, or starting at its end and going on past
// it, are left out; one overlapping either edge stays.
TEST_F(FrameCacheTests, SoundsInRangeKeepThoseThatOverlapIt)
{
    struct Case {
        int32_t at;
        uint32_t from, to;
        bool kept;
    };
    // Each sound lasts 4 frames.
    for (const Case c : {Case{2, 6, 10, false}, Case{2, 5, 10, true}, Case{8, 0, 8, false}, Case{7, 0, 8, true},
                         Case{4, 4, 8, true}}) {
        SCOPED_TRACE(testing::Message() << "sound at " << c.at << " range " << c.from << ".." << c.to);
        FrameCacheScene project({12}, c.at, 1, 1);
        CDopeSheetObj* scene = project.visibleScenes.front();
        AS_CellIterator cells(scene, scene->GetSPCompositionOrder());
        std::vector<MMX_PlaybackRecord> list;
        MMX_SoundCollector::AddSoundsInRange(cells, 100, c.from, c.to, list);
        ASSERT_EQ(list.size(), c.kept ? 1u : 0u);
        if (c.kept)
            EXPECT_EQ(list[0].first, uint32_t(100 + c.at));
    }
}

} // namespace
