#pragma once

#include "MMX_ScheduledSound.h"
#include "MMX_SoundMixer.h"
#include "MovieExport/MMX_TrackSourceManager.h"
#include "MovieExport/QT_Handle.h"
#include "Playback/MMX_BitmapExporter.h"
#include "String/UT_String.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAnimationSetObj;
class CProgressWnd;
class MMX_ExportComponent;
class MMX_MovieTrackSource;
class MMX_SoundTrackSource;
class MMX_VideoTrackSource;
class QT_GWorld;
class VS_Canvas;

// What the export component's settings dialog shows of the movie: its
// current frame and whether it has sound.
struct MMX_DialogMovie {
    std::unique_ptr<QT_GWorld> frame;
    bool hasSound = false;
};

// Runs the component's own settings dialog modally over its settings,
// changing them when the user confirms; answers true when cancelled. The
// program installs it, with the application's modal handling stopped around
// the dialog.
using MMX_SettingsDialogRunner = std::function<bool(MMX_ExportComponent& component, const MMX_DialogMovie& movie)>;

// Writes the animation as a movie through an export component picked by its
// subtype: renders the frames one by one as the component asks for them,
// copies each into a 32-bit frame world, and mixes the sounds into one
// track. A movie is written into a new file beside the target and put in
// place only when it is complete, so a refused, failed or cancelled export
// never touches the file that was there.
class MMX_MovieBuilder : public MMX_BitmapExporter, public MMX_TrackSourceManager {
public:
    MMX_MovieBuilder(uint32_t subtype, bool useDefaults, const char* settingsKey, const char* progressTitle);
    ~MMX_MovieBuilder() override;

    // Sets up the builder for the set as a new builder of the open document
    // is: view transform, white background, camera size, range mode.
    void SetUpForDocument(CAnimationSetObj* set, const UT_Matrix4& viewTransform, bool fullMovie);

    // 1 written, -1 cancelled by the user, 0 refused or failed.
    int32_t ExportToFile(CAnimationSetObj* set, const std::string& path, bool fullMovie);
    int32_t ExportSceneToFile(CAnimationSetObj* set, const std::string& path, int32_t sceneIndex);
    // The export proper into `m_outputPath`; see ExportToFile.
    int32_t Export(CAnimationSetObj* set) override;
    // Video frames of the movie last written, read back from the file.
    int32_t CountMovieFrames() const;

    // The component's current settings as a new block, null on failure.
    QT_BlockRef GetSettings();
    // 0, or the error of loading them (also for settings that do not parse).
    int32_t SetSettings(QT_BlockRef settings);

    void SetProgressTitle(const char* title);
    bool GetFullMovie() const { return m_fullMovie; }
    uint32_t GetSubtype() const { return m_subtype; }
    bool HasVideo() const { return m_hasVideo; }
    bool HasSound() const { return m_hasSound; }
    const std::vector<std::unique_ptr<MMX_MovieTrackSource>>& GetTrackSources() const { return m_trackSources; }

    // Opens the component and loads the stored settings (unless
    // useDefaults); false when it has no such component.
    bool OpenExporter();
    // Stores the settings (unless useDefaults) and closes the component.
    int32_t CloseExporter();
    // The document's frame rate and the frame size into the settings.
    void ApplyDocumentSettings(CAnimationSetObj* set);
    // The frame size from the settings.
    void ReadFrameSize();
    // Makes the sound source for the range's sounds; false when there are
    // none or the component takes no sound.
    bool AddSoundTracks(CAnimationSetObj* set);
    void DeleteTrackSources();

    // The component's settings dialog over a preview of the document: 1
    // when confirmed (the settings stored unless useDefaults), 0 when
    // cancelled (nothing stored) or on failure.
    int32_t DoSettingsDialog(CAnimationSetObj* set);
    // The preview: the first frame of the range (a fan of lines in its top
    // left 200 x 200 when nothing can be rendered), and whether the export
    // would have sound. Leaves no track source behind.
    MMX_DialogMovie BuildDialogMovie(CAnimationSetObj* set);
    std::unique_ptr<QT_GWorld> RenderDialogFrame(CAnimationSetObj* set);
    static MMX_SettingsDialogRunner SetSettingsDialogRunner(MMX_SettingsDialogRunner runner);

    // The view transform of the open document, for new builders; the
    // program installs it.
    static void SetDocumentViewTransform(std::function<UT_Matrix4()> source);
    static UT_Matrix4 DocumentViewTransform();

    // MMX_TrackSourceManager
    void RewindFrames(int32_t count) override { m_currentFrame -= count; }
    void RenderVideoFrame(int32_t sceneKey, AS_CellIterator* iterator, int32_t frame) override;
    QT_PixMap GetFramePixMap() override;
    bool IsCancelled() override;
    MMX_ExportComponent* GetExporter() override { return m_exporter.get(); }
    int32_t NextFrame() override;

    bool BeginIncremental(CAnimationSetObj* set) override;
    void EndIncremental() override;

protected:
    bool BeginFrames(int32_t first, int32_t last) override;
    int32_t StoreFrame(int32_t frame, VS_Canvas* canvas) override;

private:
    int32_t ExportProper(CAnimationSetObj* set);
    void CopyFrameToWorld();
    // The rendered frame laid on the background, into the 32-bit world.
    void CopyCanvasInto(VS_Canvas* canvas, QT_GWorld& world) const;
    // Movie frames a second and the time scale their duration divides.
    int32_t VideoTimeScale(int32_t frameRate) const;

    std::string m_outputPath;
    std::vector<std::string> m_writtenFiles;
    std::string m_settingsKey;
    bool m_hasSettingsKey = false;
    UT_String m_progressTitle;
    bool m_hasProgressTitle = false;
    std::vector<std::unique_ptr<MMX_MovieTrackSource>> m_trackSources;
    std::unique_ptr<MMX_ExportComponent> m_exporter;
    uint32_t m_subtype;
    bool m_useDefaults;
    std::unique_ptr<CProgressWnd> m_progress;
    bool m_cancelled = false;
    bool m_renderFailed = false;
    int32_t m_firstFrame = 0;
    int32_t m_lastFrame = 0;
    int32_t m_currentFrame = 0;
    UT_String m_progressFormat;
    std::unique_ptr<QT_GWorld> m_frameWorld;
    MMX_VideoTrackSource* m_videoSource = nullptr;
    MMX_SoundTrackSource* m_soundSource = nullptr;
    bool m_hasVideo = true;
    bool m_hasSound = true;
    bool m_trackPerSound = false;
    bool m_fullMovie = false;
    int32_t m_frameRate = 0;
};
