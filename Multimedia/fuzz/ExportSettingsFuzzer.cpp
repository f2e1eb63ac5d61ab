// Feeds arbitrary bytes, as the user defaults keep a movie exporter's
// settings, to the exporter that the first byte picks: bytes that are no
// settings container count as none; a container that is taken is written
// back as the same container, and drives a short export (two small frames
// and a little sound) through FFmpeg into a scratch folder. Settings that
// claim sizes, rates or codecs the writer cannot take must end the export
// with an error, never a crash, a leak or an allocation beyond the frames.

#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/MMX_FFmpegExportComponent.h"
#include "MovieExport/MMX_MovieTrackSource.h"
#include "MovieExport/MMX_TrackSourceManager.h"
#include "MovieExport/QT_Atoms.h"
#include "MovieExport/QT_Exception.h"
#include "MovieExport/QT_GWorld.h"
#include "MovieExport/QT_Handle.h"
#include "ScratchFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

namespace {

// The movie builder's side of the export: nothing to render, never cancelled.
class ExportSettingsManager : public MMX_TrackSourceManager {
public:
    void RewindFrames(int32_t) override {}
    void RenderVideoFrame(int32_t, AS_CellIterator*, int32_t) override {}
    QT_PixMap GetFramePixMap() override { return {}; }
    bool IsCancelled() override { return false; }
    MMX_ExportComponent* GetExporter() override { return nullptr; }
    int32_t NextFrame() override { return 1; }
};

// Two frames of 16 x 16 ARGB pixels at 12 frames a second.
class ExportSettingsVideo : public MMX_MovieTrackSource {
public:
    explicit ExportSettingsVideo(MMX_TrackSourceManager* manager) : MMX_MovieTrackSource(manager, 12, 1)
    {
        m_description.width = 16;
        m_description.height = 16;
        m_description.rowBytes = 64;
        m_description.depth = 32;
        m_description.dataSize = int32_t(m_pixels.size());
        for (size_t i = 0; i < m_pixels.size(); ++i)
            m_pixels[i] = uint8_t(i * 7);
    }
    uint32_t GetMediaType() const override { return QT_FourCC("vide"); }
    int32_t GetTimeScale() const override { return 12; }
    int32_t GetData(MMX_ExportGetDataParams& params) override
    {
        if (params.requestedTime >= 2)
            return kMMX_EndOfData;
        params.actualTime = params.requestedTime;
        params.trackID = m_trackID;
        params.dataPtr = m_pixels.data();
        params.dataSize = m_description.dataSize;
        params.desc = &m_description;
        params.descType = GetMediaType();
        params.descSeed = 1;
        params.actualSampleCount = 1;
        params.durationPerSample = 1;
        return 0;
    }

private:
    MMX_ImageDescription m_description;
    std::vector<uint8_t> m_pixels = std::vector<uint8_t>(16 * 16 * 4);
};

// A sixth of a second of stereo sound at 44.1 kHz, in one block.
class ExportSettingsSound : public MMX_MovieTrackSource {
public:
    explicit ExportSettingsSound(MMX_TrackSourceManager* manager) : MMX_MovieTrackSource(manager, 12, 1)
    {
        for (size_t i = 0; i < m_samples.size(); ++i)
            m_samples[i] = int16_t((i % 100) * 300 - 15000);
    }
    uint32_t GetMediaType() const override { return QT_FourCC("soun"); }
    int32_t GetTimeScale() const override { return 44100; }
    int32_t GetData(MMX_ExportGetDataParams& params) override
    {
        if (params.requestedTime > 0)
            return kMMX_EndOfData;
        params.trackID = m_trackID;
        params.dataPtr = m_samples.data();
        params.dataSize = int32_t(m_samples.size() * sizeof(int16_t));
        params.desc = &m_description;
        params.descType = GetMediaType();
        params.actualSampleCount = int32_t(m_samples.size() / 2);
        params.durationPerSample = 1;
        return 0;
    }

private:
    MMX_SoundDescription16 m_description;
    std::vector<int16_t> m_samples = std::vector<int16_t>(7350 * 2);
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const ScratchFolder folder;
    static const bool quiet = (av_log_set_level(AV_LOG_QUIET), true);
    (void)quiet;
    if (size < 1)
        return 0;
    const std::vector<uint32_t> subtypes = MMX_ExportComponentSubtypes();
    if (subtypes.empty())
        return 0;
    const uint32_t subtype = subtypes[data[0] % subtypes.size()];
    QT_Handle stored(QT_NewBlock(size - 1));
    if (size > 1)
        std::memcpy(stored.Get()->bytes.data(), data + 1, size - 1);
    const std::optional<QT_AtomContainer> settings = QT_ContainerFromBlock(stored.Get());
    if (!settings)
        return 0;
    QT_Handle again(QT_NewBlockFromContainer(*settings));
    const std::optional<QT_AtomContainer> reread = QT_ContainerFromBlock(again.Get());
    if (!reread || !(*reread == *settings)) {
        std::fprintf(stderr, "export settings fuzzer: the container does not come back as it was stored\n");
        std::abort();
    }

    std::unique_ptr<MMX_ExportComponent> exporter = MMX_OpenExportComponent(subtype);
    if (!exporter || exporter->SetSettings(*settings) != 0)
        return 0;
    // A camera may be 8,192 pixels a side, and the export of frames that
    // large takes seconds and a gigabyte or two: the program's own, not a
    // finding, and it would only slow the search. Larger claims must be
    // refused quickly, so they are exported.
    try {
        uint8_t side[4] = {};
        QT_GetVideoAtomData(*settings, QT_FourCC("wdth"), 4, side);
        const uint32_t width = QT_GetBE32(side) >> 16;
        QT_GetVideoAtomData(*settings, QT_FourCC("hegt"), 4, side);
        const uint32_t height = QT_GetBE32(side) >> 16;
        const auto slow = [](uint32_t length) {
            return length > 1024 && length <= uint32_t(MMX_FFmpegExportComponent::kMaxFrameSide);
        };
        if (slow(width) || slow(height))
            return 0;
    } catch (const QT_Exception&) {
    }
    ExportSettingsManager manager;
    ExportSettingsVideo video(&manager);
    ExportSettingsSound sound(&manager);
    try {
        if (QT_IsVideoEnabled(*settings))
            video.AddToExporter(exporter.get());
        if (QT_IsSoundEnabled(*settings))
            sound.AddToExporter(exporter.get());
    } catch (const QT_Exception&) {
        return 0;
    }
    const std::string path = (std::filesystem::path(folder.Path()) / "export").string() + "." +
                             exporter->GetFileExtension();
    (void)exporter->ExportFromProceduresToFile(path);
    std::error_code ignored;
    for (const std::string& written : exporter->GetWrittenFiles())
        std::filesystem::remove(written, ignored);
    std::filesystem::remove(path, ignored);
    return 0;
}
