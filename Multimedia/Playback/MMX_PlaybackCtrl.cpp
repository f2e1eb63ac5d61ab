#include "Playback/MMX_PlaybackCtrl.h"

#include "MMX_Mixer.h"
#include "MMX_OutputTimeSource.h"
#include "MMX_SoundBuffer.h"
#include "MMX_SoundEngine.h"
#include "MMX_SynchEngine.h"
#include "MMX_SynchEntryPoints.h"
#include "MMX_SynchInfo.h"
#include "MMX_SynchStatus.h"
#include "Playback/MMX_PlaybackWindowHooks.h"
#include "Playback/MMX_SoundCollector.h"
#include "Playback/MMX_VideoEngine.h"

#include "Cells/AS_CellIterator.h"
#include "FileUtils/FileUtils.h"
#include "FileUtils/UT_FileUtils.h"
#include "Preferences/PR_PlaybackPref.h"
#include "Preferences/PR_Preferences.h"
#include "Project/CAnimationSetObj.h"
#include "Scene/CDopeSheetObj.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

std::optional<std::string> MMX_PlaybackFolder()
{
    PR_PlaybackSettings settings;
    if (auto* pref = dynamic_cast<PR_PlaybackPref*>(PR_Preferences::Instance().Find("PR_PlaybackPref")))
        pref->GetSettings(&settings);
    // An empty setting means the user's private temporary folder, not a
    // shared fixed one where other accounts could plant the name.
    if (settings.temporaryFolder.empty())
        return std::nullopt;
    return settings.temporaryFolder;
}

} // namespace

MMX_PlaybackCtrl::MMX_PlaybackCtrl() : m_soundEngine(&MMX_SoundEngine::GetInstance()) {}

MMX_PlaybackCtrl::~MMX_PlaybackCtrl()
{
    Release();
}

int32_t MMX_PlaybackCtrl::Prepare(CAnimationSetObj* set, bool scenePlanning, bool wholeMovie,
                                  const UT_Matrix4& viewTransform)
{
    m_animationSet = set;
    CreateEngines(viewTransform);
    if (!m_controller)
        return -1;
    const int32_t mode = !scenePlanning ? kPlayScene : wholeMovie ? kPlayMovie : kPlayPlannedScene;
    const std::optional<std::string> folder = MMX_PlaybackFolder();
    m_temporaryFilePath = UT_String(
        FileUtils_MakeTempFilePath("sample.kPB", folder ? std::optional<std::string_view>(*folder) : std::nullopt, true)
            .c_str());
    // Without its file the frame cache has nowhere to go: no window.
    int32_t rendered = -1;
    if (!m_temporaryFilePath.IsEmpty())
        rendered = m_videoEngine->Render(m_temporaryFilePath, set, mode);
    if (rendered == 0) {
        CollectSounds(mode);
        const MMX_PlaybackWindowHooks& hooks = MMX_GetPlaybackWindowHooks();
        if (hooks.run)
            hooks.run(m_controller);
    }
    Release();
    return rendered == 0 ? 0 : -1;
}

void MMX_PlaybackCtrl::CreateEngines(const UT_Matrix4& viewTransform)
{
    Release();
    if (m_soundEngine->HasSounds()) {
        m_soundEngine->SetAllEnabled(true);
        m_soundEngine->SetPreloaded(true);
    }
    m_clockStart = std::make_unique<MMX_SynchInfo>();
    m_videoEngine = std::make_unique<MMX_VideoEngine>();
    m_videoEngine->SetViewTransform(viewTransform);
    m_notification = MMX_Synch_Create();
    m_clock = std::make_unique<MMX_SynchEngine>();
    m_hasSound = m_soundEngine->IsPreloaded();
    const MMX_PlaybackWindowHooks& hooks = MMX_GetPlaybackWindowHooks();
    m_controller = hooks.create ? hooks.create(GetHandle(), m_hasSound) : nullptr;
    if (m_controller && hooks.registerWith)
        hooks.registerWith(m_controller, m_notification);
}

void MMX_PlaybackCtrl::Release()
{
    m_soundEngine->StopAll();
    if (m_clock && m_clock->IsRunning())
        CancelPlay();
    if (m_controller) {
        const MMX_PlaybackWindowHooks& hooks = MMX_GetPlaybackWindowHooks();
        if (hooks.unregisterFrom)
            hooks.unregisterFrom(m_controller, m_notification);
        if (hooks.release)
            hooks.release(m_controller);
        m_controller = nullptr;
    }
    m_videoEngine.reset();
    // The clock thread reads the start record until it has ended, which
    // the clock engine's destructor waits for: the engine goes first.
    m_clock.reset();
    m_clockStart.reset();
    m_outputTime.reset();
    m_placement.Close();
    MMX_ScheduledSound_ReleaseCopies(m_soundList);
    m_soundList.clear();
    if (m_soundEngine->HasSounds())
        m_soundEngine->SetPreloaded(false);
    // The path stays: a second release finds no file to delete.
    if (!m_temporaryFilePath.IsEmpty())
        UT_DeleteFile(m_temporaryFilePath);
    if (m_notification) {
        MMX_ReleaseObject(m_notification);
        m_notification = nullptr;
    }
}

void MMX_PlaybackCtrl::CollectSounds(int32_t mode)
{
    m_soundList.clear();
    std::vector<MMX_PlaybackRecord> records;
    MMX_SoundCollector().Collect(m_animationSet, mode, records);
    for (const MMX_PlaybackRecord& record : records)
        m_soundList.push_back(MMX_ScheduledSound::FromRecord(record));
    m_frameSceneTable.clear();
    if (mode != kPlayMovie || !m_animationSet)
        return;
    // The scenes as the movie's frames show them: hidden scenes have no
    // frames there, so they take no room in the table either.
    for (int32_t i = 0; i < m_animationSet->GetSceneCount(); ++i) {
        CDopeSheetObj* scene = m_animationSet->GetSceneAt(i);
        if (!scene || !scene->IsVisible())
            continue;
        AS_CellIterator cells;
        cells.Reset(scene, scene->GetSPCompositionOrder());
        const int32_t length = std::max(cells.GetSceneLength() + 1, 0);
        m_frameSceneTable.insert(m_frameSceneTable.end(), size_t(length), i);
    }
}

int32_t MMX_PlaybackCtrl::Play(int32_t frame, uint16_t fps)
{
    if (IsPlaying())
        return 1;
    if (!m_clock || !m_clockStart)
        return -1;
    SetScene(GetSceneAt(uint32_t(frame - GetFirstFrame())));
    m_clockStart->m_fps = fps;
    m_clockStart->m_FrameCount = uint32_t(std::max(GetFrameCount() - (frame - GetFirstFrame()), 1));
    m_clockStart->m_pNotification = m_notification;
    m_clockStart->m_StartFrame = uint32_t(frame);
    m_handledAny = false;
    m_lastHandledFrame = 0;
    m_placement.Close();
    const bool timeLine = m_hasSound && OpenOutputTimeLine(uint32_t(frame), m_clockStart->m_FrameCount, fps);
    m_clock->SetTimeSource(timeLine ? m_outputTime.get() : nullptr);
    if (timeLine) {
        // The sounds of the first frames go to the mixer now: the clock
        // shows the first frame only once the output has played up to it,
        // and by then the mixer is past it.
        MMX_SynchStatus start;
        start.fps = fps;
        start.currentFrame = uint32_t(frame);
        start.startFrame = uint32_t(frame);
        start.frameCount = m_clockStart->m_FrameCount;
        StartSounds(start);
    }
    m_clock->Run(m_clockStart.get());
    return 0;
}

bool MMX_PlaybackCtrl::OpenOutputTimeLine(uint32_t frame, uint32_t frameCount, uint16_t fps)
{
    const uint32_t end = uint32_t(std::min<uint64_t>(uint64_t(frame) + frameCount, UINT32_MAX));
    if (!m_placement.Open(frame, end, fps))
        return false;
    m_outputTime = std::make_unique<MMX_OutputTimeSource>(MMX_Mixer::GetInstance(), m_waitTimeSource);
    m_outputTime->SetStartFrame(m_placement.GetOriginSample());
    return true;
}

int64_t MMX_PlaybackCtrl::GetOutputSampleOfFrame(uint32_t frame) const
{
    return m_placement.GetSampleOfFrame(frame);
}

void MMX_PlaybackCtrl::Stop()
{
    if (m_clock)
        m_clock->Stop();
    m_soundEngine->StopAll();
    MMX_ScheduledSound_ClearPlaying(m_soundList);
}

void MMX_PlaybackCtrl::CancelPlay()
{
    if (m_clock)
        m_clock->RequestStop();
    m_soundEngine->StopAll();
    MMX_ScheduledSound_ClearPlaying(m_soundList);
}

void MMX_PlaybackCtrl::OnFrame()
{
    MMX_SynchStatus status;
    if (!m_clock || !m_clock->GetStatus(&status))
        return;
    OnFrame(status);
}

void MMX_PlaybackCtrl::OnFrame(const MMX_SynchStatus& status)
{
    const uint32_t cur = status.currentFrame;
    const int32_t index = GetSceneAt(uint32_t(int64_t(cur) - GetFirstFrame()));
    if (index != m_currentScene)
        SetScene(index);
    StopSounds(status);
    StartSounds(status);
    m_lastHandledFrame = cur;
    m_handledAny = true;
    const MMX_PlaybackWindowHooks& hooks = MMX_GetPlaybackWindowHooks();
    if (m_controller && hooks.update)
        hooks.update(m_controller, &status);
    if (uint64_t(cur) > uint64_t(status.startFrame) + status.frameCount - 1) {
        m_soundEngine->StopAll();
        MMX_ScheduledSound_ClearPlaying(m_soundList);
    }
}

// Frame notifications coalesce when the main thread falls behind, so the
// frames between the last one handled here and this one were never seen:
// an end among them is honoured now.
void MMX_PlaybackCtrl::StopSounds(const MMX_SynchStatus& status)
{
    const uint32_t cur = status.currentFrame;
    const bool onTimeLine = m_placement.IsOpen();
    for (MMX_ScheduledSound& sound : m_soundList) {
        if (!sound.buffer || !sound.playing)
            continue;
        const uint32_t end = sound.baseFrame + sound.endFrame;
        if (cur >= end && (end > m_lastHandledFrame || !m_handledAny)) {
            // On the output's time line the voice ended on the sample of its
            // end frame by itself; the buffer may already play the next
            // occurrence of the same sound.
            if (!onTimeLine)
                sound.buffer->Stop();
            sound.playing = false;
        }
    }
}

// A sound starts at its first frame, or at the right point inside it when
// its first frame was passed over since the frame handled last, or when the
// playback started inside it. On the output's time line every start within
// the look-ahead goes to the mixer now, placed on its own sample.
void MMX_PlaybackCtrl::StartSounds(const MMX_SynchStatus& status)
{
    const uint32_t cur = status.currentFrame;
    const uint16_t fps = status.fps;
    if (fps == 0)
        return;
    const bool onTimeLine = m_placement.IsOpen();
    uint32_t horizon = cur;
    if (onTimeLine) {
        m_placement.Advance(cur);
        horizon = m_placement.GetHorizon();
    }
    const bool first = onTimeLine ? m_placement.GetPlacedThrough() < 0 : !m_handledAny;
    const uint32_t covered = onTimeLine ? uint32_t(std::max<int64_t>(m_placement.GetPlacedThrough(), 0))
                                        : m_lastHandledFrame;
    for (MMX_ScheduledSound& sound : m_soundList) {
        const uint32_t s = sound.baseFrame + sound.firstFrame;
        const uint32_t e = sound.baseFrame + sound.endFrame;
        if (!sound.buffer || e <= s || sound.playing)
            continue;
        if (s > horizon || e <= cur)
            continue;
        if (!first && s <= covered)
            continue;
        StartSound(sound, cur, fps, status);
        sound.playing = true;
    }
    if (onTimeLine)
        m_placement.Commit();
}

void MMX_PlaybackCtrl::StartSound(MMX_ScheduledSound& sound, uint32_t cur, uint16_t fps,
                                  const MMX_SynchStatus& status)
{
    const uint32_t s = sound.baseFrame + sound.firstFrame;
    const uint32_t e = sound.baseFrame + sound.endFrame;
    if (!m_placement.IsOpen()) {
        const double time = double(int64_t(cur) - int64_t(s) + sound.offsetFrames) / double(fps);
        sound.buffer->Play(cur == s && sound.offsetFrames == 0 ? 0.0 : time, 0.0);
        return;
    }
    // Nothing sounds before the playback's first frame nor after its last.
    const uint32_t from = std::max(s, status.startFrame);
    const uint64_t rangeEnd = uint64_t(status.startFrame) + status.frameCount;
    const uint32_t until = uint32_t(std::min<uint64_t>(e, rangeEnd));
    const double time = double(int64_t(from) - int64_t(s) + sound.offsetFrames) / double(fps);
    sound.buffer->PlayAt(time, GetOutputSampleOfFrame(from), GetOutputSampleOfFrame(until));
}

void MMX_PlaybackCtrl::OnFinish()
{
    m_soundEngine->StopAll();
    MMX_ScheduledSound_ClearPlaying(m_soundList);
}

void MMX_PlaybackCtrl::Restart(int32_t frame, uint16_t fps)
{
    const bool wasPlaying = IsPlaying();
    Stop();
    if (wasPlaying)
        Play(frame, fps);
}

int32_t MMX_PlaybackCtrl::GetSceneAt(uint32_t position) const
{
    return position < m_frameSceneTable.size() ? m_frameSceneTable[position] : 0;
}

void MMX_PlaybackCtrl::SetScene(int32_t index)
{
    m_currentScene = index;
    m_soundEngine->SetAllEnabled(true);
}

int32_t MMX_PlaybackCtrl::GetFirstFrame() const
{
    return m_videoEngine ? m_videoEngine->GetFirstFrame() : 0;
}

int32_t MMX_PlaybackCtrl::GetLastFrame() const
{
    return m_videoEngine ? m_videoEngine->GetLastStoredFrame() : 0;
}

int32_t MMX_PlaybackCtrl::GetFrameCount() const
{
    return GetLastFrame() - GetFirstFrame() + 1;
}

uint16_t MMX_PlaybackCtrl::GetFrameRate() const
{
    return m_animationSet ? uint16_t(m_animationSet->GetFrameRate() & 0xFFFF) : 0;
}

bool MMX_PlaybackCtrl::IsPlaying()
{
    return m_clock && m_clock->IsRunning();
}

MMX_FrameImage* MMX_PlaybackCtrl::GetFrameImage(int32_t frame)
{
    return m_videoEngine ? m_videoEngine->GetFrameImage(frame) : nullptr;
}

void MMX_PlaybackCtrl::SetVolume(double volume)
{
    const double truncated = std::isfinite(volume) ? std::trunc(volume) : 0.0;
    m_soundEngine->SetAllVolumes(uint8_t(int64_t(std::clamp(truncated, -1e9, 1e9)) & 0xFF));
}
