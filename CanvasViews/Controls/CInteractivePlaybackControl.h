#pragma once

#include "Broadcast/AS_CellIteratorObservable.h"
#include "Interface/CResponder.h"

#include <cstdint>

class CCmdUI;
class SPO_SettingsMgr;

// Playback inside the open canvas views, one per open project. A repeating
// timer on the window side queues an idle tick; each tick shows the current
// frame and steps on: the current cell in drawing mode, the scene-planning
// current frame in scene-planning mode. Also the step commands, the loop
// switch and the frame-rate choices.
class CInteractivePlaybackControl : public CResponder, public AS_CellIteratorObserverInterface {
public:
    // Records sent to the current cell's observers.
    enum BroadcastKind : int32_t { kShowFrame = 2, kStepped = 3, kStopped = 4 };

    explicit CInteractivePlaybackControl(SPO_SettingsMgr* settings);
    ~CInteractivePlaybackControl() override;

    SPO_SettingsMgr* GetSettingsMgr() const { return m_settings; }
    bool IsPlaying() const { return m_playing != 0; }
    bool IsLooping() const { return m_loop != 0; }
    int32_t GetFramesPerSecond() const { return m_framesPerSecond; }
    int32_t GetSceneFrame() const { return m_sceneFrame; }

    virtual void PlayStop();
    virtual void UpdatePlayStop(CCmdUI* item);
    virtual void Start();
    virtual void UpdateStart(CCmdUI* item);
    virtual void Stop();
    virtual void UpdateStop(CCmdUI* item);
    virtual void NextFrame();
    virtual void UpdateNextFrame(CCmdUI* item);
    virtual void GoToEnd();
    virtual void UpdateGoToEnd(CCmdUI* item);
    virtual void PrevFrame();
    virtual void UpdatePrevFrame(CCmdUI* item);
    virtual void GoToStart();
    virtual void UpdateGoToStart(CCmdUI* item);
    virtual void ToggleLoop();
    virtual void UpdateLoop(CCmdUI* item);
    virtual void OnIdle();
    virtual void SetRate1() { SetRate(1); }
    virtual void SetRate2() { SetRate(2); }
    virtual void SetRate12() { SetRate(12); }
    virtual void SetRate24() { SetRate(24); }
    virtual void SetRate30() { SetRate(30); }
    virtual void SetDocumentRate();
    virtual void UpdateRate(CCmdUI* item, int32_t rate);
    virtual void UpdateDocumentRate(CCmdUI* item);

    void UpdatePlayStopToggle(CCmdUI* item);
    void SetFrameRate();

    // AS_CellIteratorObserverInterface: another object moved the current cell.
    void OnCellIteratorUpdate(const AS_CellIteratorObserverData& data) override;

protected:
    NSResponder* CreateResponder() override;

private:
    void SetRate(int32_t rate);
    void BroadcastCell(int32_t kind);
    void ShowSceneFrame(int32_t frame);
    void NotifyToolManager(bool start);
    void AdvanceDrawingFrame();
    void AdvanceSceneFrame();
    // Whether the step commands may go forward (or backward) in this mode.
    bool CanStep(bool forward) const;

    int32_t m_loop = 0;
    int32_t m_playing = 0;
    int32_t m_sceneFrame = 0;
    SPO_SettingsMgr* m_settings;
    int32_t m_framesPerSecond = 24;
};
