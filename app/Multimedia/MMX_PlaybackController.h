#pragma once

#include "Multimedia/PlaybackController.h"

#include "Playback/MMX_PlaybackCtrlEntryPoints.h"
#include "Playback/MMX_PlaybackWindowHooks.h"

#include <string>

class BitmapRenderer;
class MMX_Synch;
struct MMX_SynchStatus;

// The playback window of the open document: plays it through the document's
// playback object (reached only through its plain entry points), follows the
// clock's frame and finish notifications, and shows each frame through a
// BitmapRenderer.
class MMX_PlaybackController : public PlaybackController {
    Q_OBJECT
public:
    // `staticMode`: the playback has sound.
    MMX_PlaybackController(MMX_PlaybackCtrlRef control, bool staticMode);
    ~MMX_PlaybackController() override;

    MMX_PlaybackCtrlRef control() const { return m_control; }
    bool inStaticMode() const { return m_staticMode; }
    void setMovieWidth(float width, float height);
    BitmapRenderer* bitmapRenderer();
    // The rate shown while playing.
    float averageFps() const { return m_avgFps; }
    // Set while a rate change restarts the running clock, until the next
    // finish has been handled.
    bool uiInterrupted() const { return m_UIInterrupted; }

    bool hasSound() override { return m_staticMode; }
    bool hasVideo() override { return firstFrame() < lastFrame(); }
    bool playing() override { return !m_stopped; }
    bool looping() override { return m_looping; }
    bool soundMuted() override { return m_soundMuted; }
    float soundVolume() override { return m_soundVolume / 100.0f; }
    int currentFPS() override { return m_fps; }
    int firstFrame() override;
    int currentFrame() override { return m_currentFrame; }
    int lastFrame() override;
    std::string currentPositionReport() override;
    std::string totalReport() override;
    std::string auxilaryReport() override;
    QSizeF nativeMovieSize() override { return m_movieSize; }
    QWidget* makeRendererView(QWidget* area) override;

    void setFPS(int fps) override;
    void setCurrentFrame(int frame) override;
    void setSoundVolume(float volume) override;
    void muteSound(bool flag) override;
    void setLooping(bool flag) override { m_looping = flag; }
    void doPlay(QObject* sender) override;
    void doStop(QObject* sender) override;
    void updateAll() override;
    void onInitialUpdate() override;

    // The clock's notifications, on the notification object's own centre.
    void registerWith(MMX_Synch* synch);
    void unregisterFrom(MMX_Synch* synch);
    void onSynchFrame();
    void onSynchFinish();
    // A frame the playback object has handled: the rate shown, the frame and
    // the reports follow it.
    void update(const MMX_SynchStatus& status);

private:
    void sendVolume();

    MMX_PlaybackCtrlRef m_control;
    bool m_staticMode;
    int m_fps = 0;
    int m_currentFrame = 0;
    bool m_looping = false;
    bool m_soundMuted = false;
    float m_soundVolume = 50.0f;
    QSizeF m_movieSize;
    bool m_UIInterrupted = false;
    bool m_stopped = true;
    std::string m_currentFrameFmt;
    std::string m_totalTimeFmt;
    std::string m_avgFpsFmt;
    float m_avgFps = 0.0f;
};

// A new controller for the playback object, holding one reference for the
// caller.
MMX_PlaybackController* MMX_PlaybackController_create(MMX_PlaybackCtrlRef control, bool hasSound);
void MMX_PlaybackController_registerWith(MMX_PlaybackController* controller, MMX_Synch* synch);
void MMX_PlaybackController_unregisterFrom(MMX_PlaybackController* controller, MMX_Synch* synch);
void MMX_PlaybackController_update(MMX_PlaybackController* controller, const MMX_SynchStatus* status);
// The calls through which the playback object runs these windows.
MMX_PlaybackWindowHooks MMX_PlaybackController_windowHooks();
