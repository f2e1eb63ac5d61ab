/*
 * Keeps the table of export components by subtype and drives one export.
 * ExportFromProceduresToFile notes which media the sources carry and calls Begin. Pull then feeds
 * frames and sound to the subclass's WriteFrame and WriteSound. End is called in every case. Pull
 * interleaves the media so that each frame's sound follows right after it. The table is built on
 * first use and can be changed through MMX_RegisterExportComponent.
 */
#include "MovieExport/MMX_ExportComponent.h"

#include "MovieExport/MMX_DVExportComponent.h"
#include "MovieExport/MMX_ImageSequenceExportComponent.h"
#include "MovieExport/MMX_MovieTrackSource.h"
#include "MovieExport/MMX_QuickTimeExportComponent.h"
#include "MovieExport/MMX_SoundExportComponent.h"
#include "MovieExport/QT_Exception.h"

#include <algorithm>
#include <map>

namespace {

std::map<uint32_t, MMX_ExportComponentMaker>& MMX_ComponentTable()
{
    static std::map<uint32_t, MMX_ExportComponentMaker> table = {
        {QT_FourCC("MooV"), [] { return std::make_unique<MMX_QuickTimeExportComponent>(); }},
        {QT_FourCC("dvc!"), [] { return std::make_unique<MMX_DVExportComponent>(); }},
        {QT_FourCC("grex"), [] { return std::make_unique<MMX_ImageSequenceExportComponent>(); }},
        {QT_FourCC("WAVE"), [] { return std::make_unique<MMX_SoundExportComponent>(); }},
    };
    return table;
}

} // namespace

MMX_ExportComponent::~MMX_ExportComponent() = default;

int32_t MMX_ExportComponent::SetSettings(const QT_AtomContainer& settings)
{
    if (!settings.AsDictionary())
        return -50;
    m_settings = settings;
    return 0;
}

int32_t MMX_ExportComponent::AddDataSource(MMX_MovieTrackSource* source, int32_t& trackID)
{
    if (!source)
        return -50;
    m_sources.push_back(source);
    // Ids count from 1 in the order sources are added: the third source gets 3.
    trackID = int32_t(m_sources.size());
    return 0;
}

int32_t MMX_ExportComponent::ExportFromProceduresToFile(const std::string& path)
{
    // Cleared first so GetWrittenFiles never shows an earlier export's files.
    m_written.clear();
    bool video = false, sound = false;
    for (MMX_MovieTrackSource* source : m_sources) {
        video = video || source->GetMediaType() == QT_FourCC("vide");
        sound = sound || source->GetMediaType() == QT_FourCC("soun");
    }
    int32_t error = Begin(path, video, sound);
    if (error == 0)
        error = Pull();
    // End runs even when Begin or Pull failed, so the writer is closed; the earlier error wins
    // over End's.
    const int32_t ended = End();
    return error != 0 ? error : ended;
}

int32_t MMX_ExportComponent::Pull()
{
    MMX_MovieTrackSource* video = nullptr;
    MMX_MovieTrackSource* sound = nullptr;
    // Only the first source of each medium is pulled; any further ones stay registered but unread.
    for (MMX_MovieTrackSource* source : m_sources) {
        if (!video && source->GetMediaType() == QT_FourCC("vide"))
            video = source;
        if (!sound && source->GetMediaType() == QT_FourCC("soun"))
            sound = source;
    }
    // With no sound source, 44100 only feeds the time arithmetic below; soundAtEnd starts true, so
    // nothing is written.
    const int32_t soundScale = sound ? sound->GetTimeScale() : 44100;
    int64_t soundTime = 0;
    bool soundAtEnd = !sound;
    // Sound up to `until` (in its own time scale), block by block; with
    // `cut`, the last block ends there (the video's end).
    const auto pullSound = [&](int64_t until, bool cut) -> int32_t {
        while (!soundAtEnd && soundTime < until) {
            MMX_ExportGetDataParams block;
            block.requestedTime = int32_t(soundTime);
            block.sourceTimeScale = soundScale;
            // A failing call or an empty block ends the sound for the rest of the export.
            if (sound->GetData(block) != 0 || block.actualSampleCount <= 0) {
                soundAtEnd = true;
                break;
            }
            // Example: until 1000, soundTime 800, a block of 512 gives 200 frames written with
            // `cut`, yet soundTime still advances by the whole block.
            const int64_t frames = cut ? std::min<int64_t>(block.actualSampleCount, until - soundTime)
                                       : int64_t(block.actualSampleCount);
            if (const int32_t error =
                    WriteSound(static_cast<const int16_t*>(block.dataPtr), int32_t(frames)))
                return error;
            soundTime += block.actualSampleCount;
        }
        return 0;
    };

    if (!video)
        return pullSound(INT64_MAX, false);
    const int32_t scale = video->GetTimeScale();
    int64_t time = 0;
    for (;;) {
        MMX_ExportGetDataParams frame;
        frame.requestedTime = int32_t(time);
        frame.sourceTimeScale = scale;
        if (video->GetData(frame) != 0)
            break;
        if (const int32_t error = WriteFrame(frame, scale))
            return error;
        // The next request starts where this frame ends, so sources with frames of varying length
        // still advance.
        time = int64_t(frame.actualTime) + frame.durationPerSample;
        // The sound of this frame's time goes with it.
        if (const int32_t error = pullSound(time * soundScale / scale, false))
            return error;
    }
    // After the last frame, sound is cut at the video's end: video scale 600 ending at 1200 with
    // sound scale 44100 gives until = 1200 × 44100 / 600 = 88200.
    return pullSound(time * soundScale / scale, true);
}

std::unique_ptr<MMX_ExportComponent> MMX_OpenExportComponent(uint32_t subtype)
{
    const auto& table = MMX_ComponentTable();
    const auto it = table.find(subtype);
    // A subtype registered with an empty maker also yields null.
    return it == table.end() || !it->second ? nullptr : it->second();
}

std::vector<uint32_t> MMX_ExportComponentSubtypes()
{
    std::vector<uint32_t> subtypes;
    for (const auto& [subtype, maker] : MMX_ComponentTable()) {
        if (maker)
            subtypes.push_back(subtype);
    }
    return subtypes;
}

MMX_ExportComponentMaker MMX_RegisterExportComponent(uint32_t subtype, MMX_ExportComponentMaker maker)
{
    auto& table = MMX_ComponentTable();
    // count is checked first so that reading through operator[] does not insert an empty entry.
    MMX_ExportComponentMaker previous = table.count(subtype) ? table[subtype] : nullptr;
    if (maker)
        table[subtype] = std::move(maker);
    else
        table.erase(subtype);
    return previous;
}
