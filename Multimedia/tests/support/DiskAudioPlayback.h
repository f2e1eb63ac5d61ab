#pragma once
// What a bench needs to play a document in real time: SDL's disk driver
// playing into a capture file at a sound card's pace (so the clock follows
// the output's position as with a sound card), pictures of a given size,
// a sound of the given samples in the sound engine, and a main loop of its
// own. Everything is undone at the end.
#include "support/WaveTestSupport.h"

#include "MMX_Mixer.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "Playback/MMX_PlaybackCtrl.h"
#include "Playback/MMX_PlaybackCtrlEntryPoints.h"
#include "TestMainLoop.h"

#include "FileUtils/UT_FileUtils.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Preferences/PR_Preferences.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

class DiskAudioPlayback {
public:
    // `samples`: 16-bit stereo at the mixer's rate; `fps` the sound's rate.
    DiskAudioPlayback(int32_t width, int32_t height, const std::vector<int16_t>& samples, uint16_t fps)
        : capture(std::string(UT_MakeTempFolder().str()) + "/capture.raw")
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
        auto* pref = dynamic_cast<PR_PlaybackPref*>(PR_Preferences::Instance().Find("PR_PlaybackPref"));
        pref->SetWidth(width);
        pref->SetHeight(height);
        pref->SetNoDiskStreaming(1);
        m_previousLoop = MainLoop_current();
        MainLoop_install(&loop);
        m_wave = FxWriteWave(samples, MMX_Mixer::kRate, 2);
        soundId = MMX_SoundEngine::GetInstance().AddSound(UT_CountedPtr<MMX_SoundSource>(new FxPathSource(m_wave)),
                                                          fps, nullptr, 0);
    }
    ~DiskAudioPlayback()
    {
        MMX_SoundEngine::GetInstance().RemoveSound(soundId);
        MMX_Mixer::GetInstance().SetDevice(nullptr);
        UT_DeleteFile(UT_String(capture.c_str()));
        UT_DeleteFile(m_wave);
        MainLoop_install(m_previousLoop);
    }
    DiskAudioPlayback(const DiskAudioPlayback&) = delete;
    DiskAudioPlayback& operator=(const DiskAudioPlayback&) = delete;

    // The sound, `length` frames long from `base`, in the playback's list.
    void Schedule(MMX_PlaybackCtrl& ctrl, uint32_t base, uint32_t length) const
    {
        MMX_ScheduledSound sound;
        sound.soundId = soundId;
        sound.buffer = MMX_SoundEngine::GetInstance().FindSound(soundId);
        sound.baseFrame = base;
        sound.endFrame = length;
        ctrl.GetSoundList().push_back(sound);
    }
    // Plays from frame 0 and returns once the playback ended and the loop
    // has nothing left to run.
    void PlayToEnd(MMX_PlaybackCtrlRef handle, uint16_t fps)
    {
        MMX_PlaybackCtrl_setVolume(handle, 50);
        MMX_PlaybackCtrl_play(handle, 0, fps);
        while (MMX_PlaybackCtrl_isPlaying(handle) || loop.RunPending() > 0) {
            loop.WaitForPostFromThread(std::chrono::milliseconds(5));
            loop.RunPending();
        }
    }

    const std::string capture;
    TestMainLoop loop;
    int32_t soundId = -1;

private:
    UT_String m_wave;
    MainLoop* m_previousLoop = nullptr;
};
