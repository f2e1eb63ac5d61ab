#pragma once

#include "Geometry/UT_Matrix4.h"
#include "MMX_FramePlacement.h"
#include "MMX_ScheduledSound.h"
#include "Playback/MMX_PlaybackCtrlEntryPoints.h"
#include "String/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAnimationSetObj;
class MMX_FrameImage;
class MMX_OutputTimeSource;
class MMX_SoundEngine;
class MMX_Synch;
class MMX_SynchEngine;
class MMX_SynchTimeSource;
class MMX_VideoEngine;
struct MMX_SynchInfo;
struct MMX_SynchStatus;

// One playback of the document in the playback window: renders the range
// into the frame cache (a "kPB" file), collects the range's sounds, runs
// the window (through the installed window hooks) and, on each frame the
// clock announces, starts and stops the sounds the frame crosses.
//
// While the sound output is open for a playback, the clock's time is the
// output's play position, and every sound is handed to the mixer at the
// output sample of its first frame: picture and sound follow one time line.
// Without sound the steady clock paces the pictures.
//
// Main thread only. The window holds the object as its handle
// (GetHandle / FromHandle).
class MMX_PlaybackCtrl {
public:
    // Playback modes, as the frame exporter and the sound collector read them.
    static constexpr int32_t kPlayScene = 1;
    static constexpr int32_t kPlayMovie = 2;
    static constexpr int32_t kPlayPlannedScene = 3;

    MMX_PlaybackCtrl();
    virtual ~MMX_PlaybackCtrl();
    MMX_PlaybackCtrl(const MMX_PlaybackCtrl&) = delete;
    MMX_PlaybackCtrl& operator=(const MMX_PlaybackCtrl&) = delete;

    MMX_PlaybackCtrlRef GetHandle() { return reinterpret_cast<MMX_PlaybackCtrlRef>(this); }
    static MMX_PlaybackCtrl* FromHandle(MMX_PlaybackCtrlRef handle)
    {
        return reinterpret_cast<MMX_PlaybackCtrl*>(handle);
    }

    // The whole playback: 0 after the window was shown, -1 when no window
    // controller could be made (nothing rendered) or the rendering was
    // cancelled (no window).
    int32_t Prepare(CAnimationSetObj* set, bool scenePlanning, bool wholeMovie, const UT_Matrix4& viewTransform);
    void CreateEngines(const UT_Matrix4& viewTransform);
    // Frees the engines, the window controller and the frame cache file.
    // Safe on an empty object and when repeated.
    void Release();
    void CollectSounds(int32_t mode);

    // Non-zero, doing nothing, while the clock runs; else starts the clock
    // at `frame` for the frames up to the last one.
    int32_t Play(int32_t frame, uint16_t fps);
    // Waits until the clock thread has left its frame loop.
    void Stop();
    // As Stop, without waiting for the clock thread.
    void CancelPlay();
    // The clock's latest frame.
    void OnFrame();
    // The same for a given snapshot of the clock.
    void OnFrame(const MMX_SynchStatus& status);
    void OnFinish();
    void Restart(int32_t frame, uint16_t fps);

    // The scene of playback position `position` (a frame − 1) in a whole
    // movie; 0 elsewhere.
    int32_t GetSceneAt(uint32_t position) const;
    void SetScene(int32_t index);

    int32_t GetFirstFrame() const;
    int32_t GetLastFrame() const;
    int32_t GetFrameCount() const;
    uint16_t GetFrameRate() const;
    bool IsPlaying();
    MMX_FrameImage* GetFrameImage(int32_t frame);
    // 0 to 100; 50 plays each sound at its own level.
    void SetVolume(double volume);

    // True when the sound engine held sounds at CreateEngines (the window's
    // sound controls are on).
    bool HasSound() const { return m_hasSound; }
    int32_t GetCurrentScene() const { return m_currentScene; }
    const UT_String& GetTemporaryFilePath() const { return m_temporaryFilePath; }
    std::vector<MMX_ScheduledSound>& GetSoundList() { return m_soundList; }
    const std::vector<int32_t>& GetFrameSceneTable() const { return m_frameSceneTable; }
    MMX_SynchEngine* GetClock() { return m_clock.get(); }
    MMX_Synch* GetNotification() { return m_notification; }
    // The output sample at which frame `frame` sounds in the running
    // playback; -1 when the steady clock paces it.
    int64_t GetOutputSampleOfFrame(uint32_t frame) const;

    // What the clock waits with while it follows the output (null: the
    // steady clock); virtual time in tests. Set it before Play.
    void SetWaitTimeSource(MMX_SynchTimeSource* source) { m_waitTimeSource = source; }

private:
    void StopSounds(const MMX_SynchStatus& status);
    void StartSounds(const MMX_SynchStatus& status);
    void StartSound(MMX_ScheduledSound& sound, uint32_t cur, uint16_t fps, const MMX_SynchStatus& status);
    bool OpenOutputTimeLine(uint32_t frame, uint32_t frameCount, uint16_t fps);

    CAnimationSetObj* m_animationSet = nullptr;
    std::unique_ptr<MMX_SynchEngine> m_clock;
    std::unique_ptr<MMX_SynchInfo> m_clockStart;
    MMX_SoundEngine* m_soundEngine = nullptr;
    std::unique_ptr<MMX_VideoEngine> m_videoEngine;
    void* m_controller = nullptr;
    MMX_Synch* m_notification = nullptr;
    UT_String m_temporaryFilePath;
    std::vector<MMX_ScheduledSound> m_soundList;
    int32_t m_currentScene = 0;
    std::vector<int32_t> m_frameSceneTable;

    bool m_hasSound = false;
    // The last frame OnFrame handled since the clock started, and whether
    // there was one: the frames between it and the next one handled were
    // passed over.
    uint32_t m_lastHandledFrame = 0;
    bool m_handledAny = false;
    // The time line of the running playback (closed: paced by the steady
    // clock) and how far its sounds went to the mixer.
    MMX_FramePlacement m_placement;
    std::unique_ptr<MMX_OutputTimeSource> m_outputTime;
    MMX_SynchTimeSource* m_waitTimeSource = nullptr;
};
