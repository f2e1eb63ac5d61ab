#pragma once

// The inline accessors read the view: its whole type is needed here.
#include "Multimedia/CustomMovieView.h"
#include "Multimedia/PlaybackController.h"

#include <QPointer>
#include <QSizeF>

#include <cstdint>
#include <memory>
#include <string>

class MMX_MoviePlayer;

// The movie player: the playback window playing a written movie file
// (decoded through FFmpeg, its sound through the program's mixer) in a
// CustomMovieView. The window's frame numbers are the movie's time values:
// the first is 0, the last the movie's duration. While the movie plays, an
// idle loop (a notification posted when the main loop is idle) gives the
// view its time and keeps the reports up to date.
//
// The commands that play a written movie set it up (see
// CorvaneCommandHandling_playMovieFile) and run it floating, not modal.
class QTPlaybackController : public PlaybackController {
    Q_OBJECT
public:
    QTPlaybackController();
    ~QTPlaybackController() override;

    // Opens the file as the movie to play; a file that cannot be opened
    // leaves the controller without a movie (the window says why when it
    // opens).
    void setMovieFile(const std::string& path);
    void setMovie(std::unique_ptr<MMX_MoviePlayer> movie);
    MMX_MoviePlayer* movie() const { return m_movie.get(); }
    // The frame rate the movie was made with; also the rate chosen.
    void setFPSOrigin(int fps);
    void setAutoPlay(bool flag) { m_autoplay = flag; }
    void setPlaysEveryFrame(bool flag) { m_playsEveryFrame = flag; }
    // A Flash movie: the player refuses it, FFmpeg reads no vector frames.
    void setIsSWF(bool flag) { m_swf = flag; }
    bool isSWF() const { return m_swf; }
    // The picture size to use while there is no movie.
    void setMovieSize(QSizeF size) { m_movieSize = size; }
    QSizeF movieSize() const { return m_movieSize; }
    int fpsOrigin() const { return m_fpsOrigin; }
    bool autoPlay() const { return m_autoplay; }
    bool playsEveryFrame() const { return m_playsEveryFrame; }

    // The picture view, once the window is made.
    CustomMovieView* movieView() const { return m_view; }

    bool hasSound() override;
    bool hasVideo() override;
    bool playing() override;
    int currentFPS() override { return m_fpsCurrent; }
    int firstFrame() override { return 0; }
    int currentFrame() override;
    int lastFrame() override { return m_movieDuration; }
    float soundVolume() override;
    bool soundMuted() override;
    bool looping() override;
    std::string currentPositionReport() override;
    std::string totalReport() override;
    // Said when the chosen frame rate is beyond what the movie's sound can
    // be played at: the movie then plays without it.
    std::string auxilaryReport() override;
    QSizeF nativeMovieSize() override;
    QWidget* makeRendererView(QWidget* area) override;

    void onGoFirstFrame() override;
    void onStepBackward() override;
    void onStepForward() override;
    void onGoLastFrame() override;
    void setCurrentFrame(int frame) override;
    void setFPS(int fps) override;
    void setSoundVolume(float volume) override;
    void muteSound(bool flag) override;
    void setLooping(bool flag) override;
    void doPlay(QObject* sender) override;
    void doStop(QObject* sender) override;
    void updateAll() override;
    bool initialize() override;
    void onInitialResize() override;
    void onInitialUpdate() override;

    // The idle loop: one pass, and the request for the next.
    void idleTime();
    void requestIdle();

    // The elapsed and total time reports of a movie time: hours, minutes
    // and seconds of the time as seen at the playing rate.
    std::string timeReport(int64_t time, const std::string& format);

private:
    // The rate the view plays at for the chosen frame rate.
    float viewRate() const;
    void idlePass();

    std::unique_ptr<MMX_MoviePlayer> m_movie;
    QPointer<CustomMovieView> m_view;
    // What went wrong opening the file (an FFmpeg code), 0 when nothing did.
    int m_openError = 0;
    std::string m_moviePath;
    int32_t m_fpsOrigin = 24;
    bool m_autoplay = false;
    bool m_playsEveryFrame = false;
    QSizeF m_movieSize{400, 300};
    int32_t m_movieDuration = 0;
    int32_t m_movieTimeScale = 0;
    std::string m_currentTimeFormat;
    std::string m_totalTimeFormat;
    bool m_swf = false;
    int32_t m_fpsCurrent = 12;
    NSNotificationCenterRef::ObserverId m_idleObserver = 0;
    bool m_inIdle = false;
};
