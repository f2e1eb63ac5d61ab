#pragma once

#include "MovieExport/QT_Atoms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MMX_MovieTrackSource;
struct MMX_ExportGetDataParams;

// One entry of a component's media list ('src#'): a medium it takes and how
// many tracks of it (65535: any number).
struct MMX_ExportMediaEntry {
    uint32_t mediaType = 0;
    uint16_t maxCount = 1;
};

// A movie-export component that takes its media from data sources: it pulls
// frames at 0, d, 2d, ... of the video source's time scale, and sound in
// blocks, on the caller's thread, and writes them through FFmpeg. Components
// are found by subtype in one table ('MooV', 'dvc!', 'grex', 'WAVE').
class MMX_ExportComponent {
public:
    explicit MMX_ExportComponent(uint32_t subtype) : m_subtype(subtype) {}
    virtual ~MMX_ExportComponent();
    MMX_ExportComponent(const MMX_ExportComponent&) = delete;
    MMX_ExportComponent& operator=(const MMX_ExportComponent&) = delete;

    uint32_t GetSubtype() const { return m_subtype; }
    virtual std::vector<MMX_ExportMediaEntry> GetMediaList() const = 0;
    // The file extension the component writes, without the dot.
    virtual std::string GetFileExtension() const = 0;
    // The name the user sees for the component; empty when it has none.
    virtual std::string GetName() const { return {}; }

    const QT_AtomContainer& GetSettings() const { return m_settings; }
    // 0, or a parameter error (nothing changed) when `settings` is not a
    // dictionary.
    virtual int32_t SetSettings(const QT_AtomContainer& settings);

    // Registers a source (not owned) and hands out its track id.
    int32_t AddDataSource(MMX_MovieTrackSource* source, int32_t& trackID);
    // Pulls the sources' media and writes the movie into `path`; 0 or an
    // error code (QT_Exception's codes). The files it wrote, the movie or
    // each image of a sequence, are in GetWrittenFiles, also on failure.
    int32_t ExportFromProceduresToFile(const std::string& path);
    const std::vector<std::string>& GetWrittenFiles() const { return m_written; }

protected:
    // What the component does with the media, between Begin and End.
    virtual int32_t Begin(const std::string& path, bool hasVideo, bool hasSound) = 0;
    // One frame lasting `duration` units of `timeScale` from `time`.
    virtual int32_t WriteFrame(const MMX_ExportGetDataParams& frame, int32_t timeScale) = 0;
    // Interleaved 16-bit stereo samples at 44.1 kHz.
    virtual int32_t WriteSound(const int16_t* samples, int32_t frames) = 0;
    virtual int32_t End() = 0;

    QT_AtomContainer m_settings;
    std::vector<std::string> m_written;

private:
    int32_t Pull();

    uint32_t m_subtype;
    std::vector<MMX_MovieTrackSource*> m_sources;
};

using MMX_ExportComponentMaker = std::function<std::unique_ptr<MMX_ExportComponent>()>;

// A new component of the subtype; null when the table has none.
std::unique_ptr<MMX_ExportComponent> MMX_OpenExportComponent(uint32_t subtype);
// The subtypes of the table, in its order.
std::vector<uint32_t> MMX_ExportComponentSubtypes();
// Puts a component into the table under its subtype (an empty maker takes it
// out); answers the maker it replaced. For components outside the four.
MMX_ExportComponentMaker MMX_RegisterExportComponent(uint32_t subtype, MMX_ExportComponentMaker maker);
