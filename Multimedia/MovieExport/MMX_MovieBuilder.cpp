/*
 * Runs a movie export: it opens an export component for the builder's subtype, fills its settings
 * from stored preferences or from the document, and hands it a video track source and sound track
 * sources that render and mix the frames on demand. Each frame is drawn into a 32-bit offscreen
 * world, with the open parts flattened onto the frame background, while a progress window counts
 * the frames and may cancel. The component writes to a hidden scratch file beside the target, and
 * the files it wrote are then renamed onto the target's name. The order matters: OpenExporter
 * comes before the settings are read, and BeginFrames comes before BeginIncremental, which uses
 * the frame range that BeginFrames stores.
 */
#include "MovieExport/MMX_MovieBuilder.h"

#include "MovieExport/MMX_FFmpegExportComponent.h"

#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/MMX_MovieBuilderPref.h"
#include "MovieExport/MMX_SoundTrackSourceConfigurable.h"
#include "MovieExport/MMX_VideoTrackSourceConfigurable.h"
#include "MovieExport/QT_Atoms.h"
#include "MovieExport/QT_Exception.h"
#include "MovieExport/QT_GWorld.h"
#include "Playback/MMX_SoundCollector.h"

#include "Bitmap/BM_PixelMap.h"
#include "Canvas/VS_BitmapCanvas.h"
#include "Cells/AS_CellIterator.h"
#include "Convert/BM_Convert.h"
#include "FileUtils/FileUtils.h"
#include "Interface/CProgressWnd.h"
#include "Project/AS_Settings.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"
#include "Shell/UT_ShellHooks.h"
#include "Text/LocalizedText.h"

#include <cstdio>
#include <filesystem>
#include <numeric>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

// A callback shared by every builder, built on the first call. SetDocumentViewTransform sets it
// and DocumentViewTransform reads it.
std::function<UT_Matrix4()>& MMX_ViewTransformSource()
{
    static std::function<UT_Matrix4()> source;
    return source;
}

// The sound of every export: 16-bit stereo at 44.1 kHz in blocks of 512
// samples (256 frames).
MMX_SoundFormat MMX_ExportSoundFormat() { return MMX_SoundFormat{2, 16, 44100, 512}; }

// A new empty file beside `target`, whose name keeps the target's
// extension, with the permissions the target has (or, new, those the user's
// umask gives); empty when none can be made.
std::string MMX_NewFileBeside(const std::filesystem::path& target)
{
    const std::string extension = target.extension().string();
    // The name is hidden by a leading dot and keeps the extension, e.g. target "/a/walk.mov" gives
    // "/a/.walk-XXXXXX.mov".
    std::string name = (target.parent_path() / ("." + target.stem().string() + "-XXXXXX" + extension)).string();
    // The second argument is the suffix length, so only the six X before the extension are
    // replaced; the file is created and opened.
    const int fd = mkstemps(name.data(), int(extension.size()));
    if (fd < 0)
        return {};
    fchmod(fd, mode_t(FileUtils_ModeForReplacing(target.string(), false)));
    // The empty file stays behind and holds the name until ExportToFile removes it.
    close(fd);
    return name;
}

void MMX_RemoveFile(const std::string& path)
{
    std::error_code ignored;
    // The error_code overload means a missing file or a failed removal throws nothing.
    std::filesystem::remove(path, ignored);
}

// Demuxes the file and counts its packets per video stream. It answers 0 when the file cannot be
// opened or its stream info cannot be read.
int32_t MMX_CountVideoPackets(const std::string& path)
{
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return 0;
    int32_t count = 0;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        std::vector<int32_t> perStream(format->nb_streams, 0);
        AVPacket* packet = av_packet_alloc();
        while (packet && av_read_frame(format, packet) >= 0) {
            // The index is checked before streams is used; packets of other media types are not
            // counted.
            if (unsigned(packet->stream_index) < format->nb_streams &&
                format->streams[packet->stream_index]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                ++perStream[size_t(packet->stream_index)];
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        // The largest stream count wins, e.g. video streams with 48 and 50 packets give 50.
        for (int32_t n : perStream)
            count = std::max(count, n);
    }
    avformat_close_input(&format);
    return count;
}

} // namespace

MMX_MovieBuilder::MMX_MovieBuilder(uint32_t subtype, bool useDefaults, const char* settingsKey,
                                   const char* progressTitle)
    : m_subtype(subtype), m_useDefaults(useDefaults)
{
    // The flag tells "no key" apart from an empty key; without a key, preferences are loaded and
    // saved with a null key.
    if (settingsKey) {
        m_settingsKey = settingsKey;
        m_hasSettingsKey = true;
    }
    SetProgressTitle(progressTitle);
}

MMX_MovieBuilder::~MMX_MovieBuilder()
{
    DeleteTrackSources();
    // A component a failed export left open goes without storing anything.
    m_exporter.reset();
}

void MMX_MovieBuilder::SetDocumentViewTransform(std::function<UT_Matrix4()> source)
{
    MMX_ViewTransformSource() = std::move(source);
}

UT_Matrix4 MMX_MovieBuilder::DocumentViewTransform()
{
    const auto& source = MMX_ViewTransformSource();
    // With no callback registered, the identity is used.
    return source ? source() : UT_Matrix4::Identity();
}

void MMX_MovieBuilder::SetUpForDocument(CAnimationSetObj* set, const UT_Matrix4& viewTransform, bool fullMovie)
{
    m_fullMovie = fullMovie;
    SetViewTransform(viewTransform);
    SetFrameBackground(-1);
    // The frame size follows the camera only when the document has settings; otherwise the current
    // size stays.
    if (set && set->GetSettings())
        SetFrameSize(set->GetSettings()->m_cameraWidth, set->GetSettings()->m_cameraHeight);
    SetTransparency(true);
    // In scene planning, a full movie takes the visible scenes and anything else the current
    // scene; every other shell mode exports the current cell.
    if (UT_Shell_currentMode() == kUT_ScenePlanningMode)
        SetMode(fullMovie ? kMMX_ExportVisibleScenes : kMMX_ExportCurrentScene);
    else
        SetMode(kMMX_ExportCurrentCell);
}

void MMX_MovieBuilder::SetProgressTitle(const char* title)
{
    // A null title makes BeginFrames use the default localized title.
    m_hasProgressTitle = title != nullptr;
    m_progressTitle = title ? UT_String(title) : UT_String();
}

// ---- the component ----

bool MMX_MovieBuilder::OpenExporter()
{
    // A component already open is kept as it is, and its settings are not read again.
    if (m_exporter)
        return true;
    std::unique_ptr<MMX_ExportComponent> component = MMX_OpenExportComponent(m_subtype);
    if (!component)
        throw QT_Exception(-3000);
    m_hasVideo = false;
    m_hasSound = false;
    for (const MMX_ExportMediaEntry& entry : component->GetMediaList()) {
        if (entry.mediaType == QT_FourCC("soun")) {
            // Each sound gets its own track only when the component takes 65535 sound tracks; any
            // other limit mixes all the sounds into one track.
            if (m_trackPerSound && entry.maxCount != 65535)
                m_trackPerSound = false;
            m_hasSound = true;
        } else if (entry.mediaType == QT_FourCC("vide")) {
            m_hasVideo = true;
        }
    }
    m_exporter = std::move(component);
    // With defaults, stored preferences are neither loaded nor applied.
    if (m_useDefaults)
        return true;
    // A stored block that is missing or unreadable leaves the component's own defaults and the
    // media flags from its list.
    QT_Handle stored(MMX_MovieBuilderPref_loadSettings(m_subtype, m_hasSettingsKey ? m_settingsKey.c_str() : nullptr));
    const std::optional<QT_AtomContainer> settings = QT_ContainerFromBlock(stored.Get());
    if (!settings)
        return true;
    // Stored settings can switch a medium off, but never on when the component lacks it.
    m_hasVideo = m_hasVideo && QT_IsVideoEnabled(*settings);
    m_hasSound = m_hasSound && QT_IsSoundEnabled(*settings);
    // m_exporter already holds the component, so the caller's cleanup closes it after this throw.
    if (const int32_t error = m_exporter->SetSettings(*settings))
        throw QT_Exception(error);
    return true;
}

int32_t MMX_MovieBuilder::CloseExporter()
{
    // Always answers 0. Unless defaults are used, the component's settings are saved to
    // preferences before it goes.
    if (!m_exporter)
        return 0;
    if (!m_useDefaults) {
        QT_Handle settings(QT_NewBlockFromContainer(m_exporter->GetSettings()));
        MMX_MovieBuilderPref_saveSettings(settings.Get(), m_subtype, m_hasSettingsKey ? m_settingsKey.c_str() : nullptr);
    }
    m_exporter.reset();
    return 0;
}

void MMX_MovieBuilder::ApplyDocumentSettings(CAnimationSetObj* set)
{
    if (!m_exporter)
        return;
    QT_AtomContainer settings = m_exporter->GetSettings();
    // Rates are 16.16 fixed point, e.g. 24 fps gives 24 << 16 = 0x180000.
    const uint32_t rate = uint32_t(set ? set->GetFrameRate() : 0) << 16;
    try {
        uint8_t temporal[12] = {};
        // The 12-byte 'tprl' block is read first so that only its rate, at bytes 4 to 7, changes.
        QT_GetVideoAtomData(settings, QT_FourCC("tprl"), sizeof temporal, temporal);
        QT_PutBE32(temporal + 4, rate);
        QT_SetVideoAtomData(settings, QT_FourCC("tprl"), sizeof temporal, temporal);
        uint8_t size[4] = {};
        QT_PutBE32(size, uint32_t(GetFrameWidth()) << 16);
        QT_SetVideoAtomData(settings, QT_FourCC("wdth"), 4, size);
        QT_PutBE32(size, uint32_t(GetFrameHeight()) << 16);
        QT_SetVideoAtomData(settings, QT_FourCC("hegt"), 4, size);
    } catch (const QT_Exception&) {
        // Image sequences and DV keep their rate in 'time'.
        uint8_t fixed[4] = {};
        QT_PutBE32(fixed, rate);
        QT_InsertAtomData(settings, QT_FourCC("time"), QT_FourCC("fps "), 4, fixed);
    }
    m_exporter->SetSettings(settings);
}

void MMX_MovieBuilder::ReadFrameSize()
{
    if (!m_exporter)
        return;
    const QT_AtomContainer& settings = m_exporter->GetSettings();
    int32_t width = GetFrameWidth(), height = GetFrameHeight();
    try {
        uint8_t w[4] = {}, h[4] = {};
        QT_GetVideoAtomData(settings, QT_FourCC("wdth"), 4, w);
        QT_GetVideoAtomData(settings, QT_FourCC("hegt"), 4, h);
        // The sizes are 16.16 fixed, e.g. 0x02800000 >> 16 = 640.
        const int32_t storedWidth = int32_t(QT_GetBE32(w) >> 16);
        const int32_t storedHeight = int32_t(QT_GetBE32(h) >> 16);
        // Stored settings come from the user defaults: a size no camera has
        // leaves the camera's.
        if (storedWidth <= MMX_FFmpegExportComponent::kMaxFrameSide &&
            storedHeight <= MMX_FFmpegExportComponent::kMaxFrameSide) {
            width = storedWidth;
            height = storedHeight;
        }
    } catch (const QT_Exception&) {
        // DV has a fixed width: standard 0 gives 720 by 576, any other value 720 by 480. Other
        // components without size atoms keep the current size.
        if (m_subtype == QT_FourCC("dvc!")) {
            uint8_t standard = 0;
            QT_GetVideoAtomData(settings, QT_FourCC("dvcv"), 1, &standard);
            width = 720;
            height = standard == 0 ? 576 : 480;
        }
    }
    SetFrameSize(width, height);
}

QT_BlockRef MMX_MovieBuilder::GetSettings()
{
    // A failure here cannot pass through the plain entry points: no
    // settings is the answer.
    try {
        // True when this call opens the component, which is then closed again; closing also saves
        // its settings unless defaults are used.
        const bool opened = !m_exporter;
        if (!OpenExporter())
            return nullptr;
        QT_BlockRef settings = QT_NewBlockFromContainer(m_exporter->GetSettings());
        if (opened)
            CloseExporter();
        return settings;
    } catch (const QT_Exception&) {
        return nullptr;
    }
}

int32_t MMX_MovieBuilder::SetSettings(QT_BlockRef block)
{
    try {
        const bool opened = !m_exporter;
        OpenExporter();
        const std::optional<QT_AtomContainer> settings = QT_ContainerFromBlock(block);
        // A block that is not a container answers -50.
        int32_t result = settings ? m_exporter->SetSettings(*settings) : -50;
        if (opened) {
            const int32_t closed = CloseExporter();
            // The result of closing only replaces a success, so the first error is the one
            // reported.
            if (result == 0)
                result = closed;
        }
        return result;
    } catch (const QT_Exception& e) {
        // An exception carrying 0 still reports failure, as -50.
        return e.GetCode() != 0 ? e.GetCode() : -50;
    }
}

// ---- track sources ----

int32_t MMX_MovieBuilder::VideoTimeScale(int32_t frameRate) const
{
    // 600 holds the usual rates whole; any other takes a scale it divides.
    return frameRate > 0 ? std::lcm(600, frameRate) : 600;
}

bool MMX_MovieBuilder::BeginIncremental(CAnimationSetObj* set)
{
    // Without video media nothing is rendered, and only sound tracks can be made.
    if (!m_hasVideo)
        return false;
    if (!MMX_BitmapExporter::BeginIncremental(set))
        return false;
    const int32_t rate = set ? set->GetFrameRate() : 0;
    // 'MooV' gets the plain source and every other subtype the configurable one. The frame count
    // comes from the range that BeginFrames stored.
    auto source = std::unique_ptr<MMX_VideoTrackSource>(
        m_subtype == QT_FourCC("MooV")
            ? new MMX_VideoTrackSource(this, uint32_t(rate), m_lastFrame - m_firstFrame, VideoTimeScale(rate),
                                       GetFramePixMap())
            : new MMX_VideoTrackSourceConfigurable(this, uint32_t(rate), m_lastFrame - m_firstFrame,
                                                   VideoTimeScale(rate), GetFramePixMap()));
    // The cursor keeps raw pointers to the iterators in their order, so they must outlive the
    // source; DeleteTrackSources therefore runs before the base class ends.
    for (const std::unique_ptr<AS_CellIterator>& cells : GetIterators())
        source->GetFrameCursor().Append(cells.get());
    // A non-owning alias of the source owned by m_trackSources; both are cleared together.
    m_videoSource = source.get();
    m_trackSources.push_back(std::move(source));
    return true;
}

void MMX_MovieBuilder::EndIncremental()
{
    DeleteTrackSources();
    MMX_BitmapExporter::EndIncremental();
}

void MMX_MovieBuilder::DeleteTrackSources()
{
    m_trackSources.clear();
    m_videoSource = nullptr;
    m_soundSource = nullptr;
}

bool MMX_MovieBuilder::AddSoundTracks(CAnimationSetObj* set)
{
    std::vector<MMX_PlaybackRecord> records;
    // Sounds are collected before the media check, and an empty collection answers false just as a
    // component without sound does.
    MMX_SoundCollector().Collect(set, GetMode(), records);
    std::vector<MMX_ScheduledSound> sounds;
    for (const MMX_PlaybackRecord& record : records)
        sounds.push_back(MMX_ScheduledSound::FromRecord(record));
    if (sounds.empty() || !m_hasSound)
        return false;
    const int32_t rate = set ? set->GetFrameRate() : 0;
    const auto make = [&](const std::vector<MMX_ScheduledSound>& list) {
        auto source = std::unique_ptr<MMX_SoundTrackSource>(
            m_subtype == QT_FourCC("MooV")
                ? new MMX_SoundTrackSource(this, uint32_t(rate), m_firstFrame, m_lastFrame, MMX_ExportSoundFormat(),
                                           list)
                : new MMX_SoundTrackSourceConfigurable(this, uint32_t(rate), m_firstFrame, m_lastFrame,
                                                       MMX_ExportSoundFormat(), list));
        m_soundSource = source.get();
        m_trackSources.push_back(std::move(source));
    };
    // With one track per sound, each source holds a single sound, and m_soundSource ends at the
    // last one made.
    if (m_trackPerSound) {
        for (const MMX_ScheduledSound& sound : sounds)
            make({sound});
    } else {
        make(sounds);
    }
    return true;
}

// ---- progress ----

bool MMX_MovieBuilder::BeginFrames(int32_t first, int32_t last)
{
    // A second call keeps the range and window of the first.
    if (m_progress)
        return true;
    m_firstFrame = first;
    m_lastFrame = last;
    m_currentFrame = first;
    m_progressFormat = CString_localizedString("MMX_MovieBuilder_Render");
    // The range is inclusive, e.g. frames 1 to 24 give 24 steps.
    const int32_t count = last - first + 1;
    const UT_String title = m_hasProgressTitle ? m_progressTitle : CString_localizedString("MMX_MovieBuilderTitle");
    m_progress = std::make_unique<CProgressWnd>(ProgressControllerRef_mainWindow(), title, true, false, UT_String());
    m_progress->SetRange(0, count, 1);
    m_progress->SetText(m_progressFormat.c_str(), count);
    m_progress->SetModal();
    m_progress->PeekAndPump();
    m_cancelled = false;
    return true;
}

int32_t MMX_MovieBuilder::StoreFrame(int32_t frame, VS_Canvas*)
{
    // Without a progress window, rendering always goes on.
    if (!m_progress)
        return 1;
    // Shows the frames still to come, e.g. frame 20 of 24 shows 5.
    m_progress->SetText(m_progressFormat.c_str(), m_lastFrame - frame + 1);
    m_progress->StepIt();
    m_progress->PeekAndPump();
    // The button stops the export without counting as a cancel; only a cancel makes ExportProper
    // answer -1.
    if (m_progress->IsButtonPressed())
        return 0;
    if (m_progress->IsCancelled()) {
        m_cancelled = true;
        return 0;
    }
    return 1;
}

int32_t MMX_MovieBuilder::NextFrame()
{
    // Counts up from the first frame that BeginFrames stored.
    const int32_t frame = m_currentFrame++;
    return StoreFrame(frame, nullptr);
}

bool MMX_MovieBuilder::IsCancelled() { return m_cancelled || (m_progress && m_progress->IsCancelled()); }

// ---- frames ----

QT_PixMap MMX_MovieBuilder::GetFramePixMap() { return m_frameWorld ? m_frameWorld->GetPixMap() : QT_PixMap{}; }

void MMX_MovieBuilder::RenderVideoFrame(int32_t, AS_CellIterator* iterator, int32_t frame)
{
    try {
        if (!iterator)
            throw QT_Exception(kQT_NilPointer);
        // The pointer is checked before use; any failure marks the render as failed and is thrown
        // on, so ExportProper answers 0 even if the component finishes.
        RenderFrame(iterator->GetScene(), *iterator, frame);
        CopyFrameToWorld();
    } catch (...) {
        // The video ends here; the movie is not the animation.
        m_renderFailed = true;
        throw;
    }
}

void MMX_MovieBuilder::CopyFrameToWorld()
{
    if (m_frameWorld)
        CopyCanvasInto(GetCanvas(), *m_frameWorld);
}

void MMX_MovieBuilder::CopyCanvasInto(VS_Canvas* rendered, QT_GWorld& world) const
{
    auto* canvas = dynamic_cast<VS_BitmapCanvas*>(rendered);
    BM_Bitmap* bitmap = canvas ? canvas->GetBitmap() : nullptr;
    // Only a bitmap canvas into a 32-bit ARGB world is copied; in every other case the frame is
    // left erased.
    if (!bitmap || world.GetPixDepth() != kQT_DepthArgb) {
        world.Erase();
        return;
    }
    const QT_PixMap pixels = world.GetPixMap();
    // The copy is clipped to the smaller of the two sizes.
    const uint32_t width = std::min<uint32_t>(bitmap->GetWidth(), uint32_t(pixels.bounds.Width()));
    const uint32_t height = std::min<uint32_t>(bitmap->GetHeight(), uint32_t(pixels.bounds.Height()));
    BM_PixelMap<BM_PixelArgb32> view(pixels.baseAddr, width, height, size_t(pixels.rowBytes), false);
    if (BM_As<BM_PixelArgb32>(*bitmap))
        BM_CopyRect(view, 0, 0, width, height, *bitmap, 0, 0);
    else
        BM_Convert(view, *bitmap);
    // A movie frame has no transparency: what the drawings leave open shows
    // the frame's background.
    const auto packed = uint32_t(GetFrameBackground());
    // Each pixel holds alpha in byte 0 and colour in bytes 1 to 3; the background's lowest byte
    // goes to byte 1.
    const uint8_t background[3] = {uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16)};
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* pixel = pixels.baseAddr + size_t(y) * size_t(pixels.rowBytes);
        for (uint32_t x = 0; x < width; ++x, pixel += 4) {
            const uint32_t open = 255u - pixel[0];
            if (open == 0)
                continue;
            for (int c = 0; c < 3; ++c)
                pixel[1 + c] = uint8_t(std::min<uint32_t>(255u, pixel[1 + c] + (background[c] * open + 127) / 255));
            pixel[0] = 255;
        }
    }
}

// ---- the export ----

int32_t MMX_MovieBuilder::Export(CAnimationSetObj* set)
{
    // An export with no set or no visible scene answers 0 and touches nothing.
    if (!set || !set->HasVisibleScene(GetMode() == kMMX_ExportVisibleScenes ? 1 : 0))
        return 0;
    // ReadFrameSize may change the size; it is restored before returning.
    const int32_t width = GetFrameWidth(), height = GetFrameHeight();
    int32_t result = 0;
    try {
        result = ExportProper(set);
    } catch (...) {
        result = 0;
        // What the component wrote before it failed goes; it is closed
        // without storing its settings.
        if (m_exporter)
            m_writtenFiles = m_exporter->GetWrittenFiles();
        m_exporter.reset();
    }
    // This cleanup runs on both paths. The world is unlocked only while still locked, because
    // ExportProper unlocks it itself when it succeeds.
    DeleteTrackSources();
    MMX_BitmapExporter::EndIncremental();
    if (m_frameWorld && m_frameWorld->IsLocked())
        m_frameWorld->Unlock();
    m_progress.reset();
    SetFrameSize(width, height);
    return result;
}

int32_t MMX_MovieBuilder::ExportProper(CAnimationSetObj* set)
{
    // Answers -1 when cancelled, 1 when something was written without a render failure, and 0
    // otherwise.
    m_cancelled = false;
    m_renderFailed = false;
    m_writtenFiles.clear();
    m_frameRate = set->GetFrameRate();
    // A component that cannot open writes nothing: that is a failure.
    if (!OpenExporter())
        return 0;
    if (m_useDefaults)
        ApplyDocumentSettings(set);
    ReadFrameSize();
    const QT_Rect bounds{0, 0, int16_t(GetFrameHeight()), int16_t(GetFrameWidth())};
    // The world is made once at 32 bits and only resized on later exports.
    if (!m_frameWorld)
        m_frameWorld = std::make_unique<QT_GWorld>(bounds, 32);
    else
        m_frameWorld->Update(bounds, 0, 0);
    int32_t first = 0, last = 0;
    GetFrameRange(set, first, last);
    bool wrote = false;
    // When the world cannot be locked, nothing is written and the answer is 0.
    if (m_frameWorld->Lock()) {
        // This must come first: it stores the frame range that the track sources read.
        BeginFrames(first, last);
        const bool video = BeginIncremental(set);
        const bool sound = AddSoundTracks(set);
        if (video || sound) {
            for (const std::unique_ptr<MMX_MovieTrackSource>& source : m_trackSources)
                source->AddToExporter(m_exporter.get());
            // These static fields are shared by every source and are reset before each export.
            MMX_MovieTrackSource::videoAtEnd = false;
            MMX_MovieTrackSource::progressOwner = nullptr;
            const int32_t error = m_exporter->ExportFromProceduresToFile(m_outputPath);
            // The files are recorded before any error is thrown, so a failed write still leaves
            // them for removal.
            m_writtenFiles = m_exporter->GetWrittenFiles();
            if (error != 0)
                throw QT_Exception(error);
            wrote = true;
        }
        EndIncremental();
        m_frameWorld->Unlock();
    }
    // Reached only when nothing is thrown, so settings are saved only then.
    CloseExporter();
    if (m_cancelled)
        return -1;
    return wrote && !m_renderFailed ? 1 : 0;
}

int32_t MMX_MovieBuilder::ExportToFile(CAnimationSetObj* set, const std::string& path, bool fullMovie)
{
    if (!set || path.empty())
        return 0;
    const std::filesystem::path target(path);
    std::error_code error;
    // A directory target is refused, and so is a scratch file that cannot be made.
    if (std::filesystem::is_directory(target, error))
        return 0;
    const std::string scratch = MMX_NewFileBeside(target);
    if (scratch.empty())
        return 0;
    // Export reads the mode, so it is chosen here for this export.
    if (UT_Shell_currentMode() == kUT_ScenePlanningMode)
        SetMode(fullMovie ? kMMX_ExportVisibleScenes : kMMX_ExportCurrentScene);
    m_outputPath = scratch;
    m_writtenFiles.clear();
    int32_t result = Export(set);
    // The written files take the target's name in place of the scratch
    // file's: the movie itself, or each image of a sequence.
    const std::string scratchStem = std::filesystem::path(scratch).filename().string().substr(
        0, std::filesystem::path(scratch).filename().string().size() - target.extension().string().size());
    const std::string targetStem = target.stem().string();
    std::vector<std::string> finals;
    // A success with no written file is a failure.
    if (result == 1 && m_writtenFiles.empty())
        result = 0;
    // An empty file is no movie: it must not take the old one's place.
    for (const std::string& written : m_writtenFiles) {
        std::error_code sizeError;
        // One empty file, or one whose size cannot be read, fails the whole export.
        if (result == 1 && (std::filesystem::file_size(written, sizeError) == 0 || sizeError))
            result = 0;
    }
    if (result == 1) {
        for (const std::string& written : m_writtenFiles) {
            const std::string name = std::filesystem::path(written).filename().string();
            // A written file not named after the scratch file cannot be mapped to a final name.
            if (name.compare(0, scratchStem.size(), scratchStem) != 0) {
                result = 0;
                break;
            }
            const std::string finalName = targetStem + name.substr(scratchStem.size());
            finals.push_back((target.parent_path() / finalName).string());
        }
    }
    if (result == 1) {
        for (size_t i = 0; i < finals.size(); ++i) {
            if (std::rename(m_writtenFiles[i].c_str(), finals[i].c_str()) != 0) {
                result = 0;
                break;
            }
        }
    }
    // Files already renamed are gone under these names, so only leftovers and the scratch
    // placeholder are removed.
    for (const std::string& written : m_writtenFiles)
        MMX_RemoveFile(written);
    MMX_RemoveFile(scratch);
    // On success the builder reports the final names, with the first one as its output path.
    m_writtenFiles = result == 1 ? finals : std::vector<std::string>{};
    m_outputPath = result == 1 && !finals.empty() ? finals.front() : std::string();
    return result;
}

int32_t MMX_MovieBuilder::ExportSceneToFile(CAnimationSetObj* set, const std::string& path, int32_t sceneIndex)
{
    // Works only in scene planning. Another scene is made current, with the range switched off,
    // just for this export and restored afterwards.
    if (UT_Shell_currentMode() != kUT_ScenePlanningMode || !set)
        return 0;
    const int32_t current = set->GetSceneIndex();
    const bool other = current != sceneIndex;
    if (other) {
        set->SetCurrentSceneByIndex(sceneIndex);
        SetUseRange(false);
    }
    const int32_t result = ExportToFile(set, path, false);
    if (other) {
        set->SetCurrentSceneByIndex(current);
        SetUseRange(true);
    }
    return result;
}

int32_t MMX_MovieBuilder::CountMovieFrames() const
{
    // An image sequence has one file per frame.
    if (m_writtenFiles.size() > 1)
        return int32_t(m_writtenFiles.size());
    // A single file is demuxed, and its video packets are counted as frames.
    return m_writtenFiles.empty() ? 0 : MMX_CountVideoPackets(m_writtenFiles.front());
}
