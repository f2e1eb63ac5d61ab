#pragma once

#include "Broadcast/AS_DopeSheetObserverInterface.h"
#include "Document/TL_PelmoLayerList.h"
#include "Settings/SPO_SettingsMgr.h"
#include "Timeline/TL_Timeline.h"
#include "Window/TimelineControllerRef.h"

class CAnimationSetObj;
class SP_SelectionMgrObservable;

// The timeline of the open document: its layer list, the current frame and
// the playback range kept in step with the scene-planning settings (whose
// records it never sends back to itself), and the range fitted to the shown
// frames unless the user made it free.
class TL_PelmoTimeline : public TL_Timeline, public AS_DopeSheetObserverInterface, public SPO_SettingsObserverInterface {
public:
    explicit TL_PelmoTimeline(TimelineControllerRef controller);
    // Leaves every broadcaster and observer list it is still in: a deleted
    // timeline never stays registered.
    ~TL_PelmoTimeline() override;

    // All null unbinds. Binding another document leaves the earlier one's
    // broadcaster first.
    void SetDocument(CAnimationSetObj* document, SP_SelectionMgrObservable* manager, SPO_SettingsMgr* settings);

    void SetStartFrame(int frame, int flag) override;
    void SetEndFrame(int frame, int flag) override;
    void SetCurrentFrame(int frame) override;
    bool IsPlaybackRangeFree() const override { return m_rangeFree != 0; }
    void SetPlaybackRangeFree(bool free) override;
    int GetStartFrame() const override { return m_startFrame; }
    int GetEndFrame() const override { return m_endFrame; }
    void StoreStartFrame(int frame) override;
    void StoreEndFrame(int frame) override;
    virtual void RefreshWaveformFlag() { m_list.RefreshWaveformFlag(); }
    virtual void AskCurrentFrame(TimelineControllerRef controller);
    virtual void AskStartFrame(TimelineControllerRef controller);
    virtual void AskEndFrame(TimelineControllerRef controller);

    void OnDopeSheetUpdate(const AS_DopeSheetUpdateData& data) override;
    void SettingsUpdate(const SPO_SettingsUpdateData& data) override;

    // Fits the playback range to the shown frames.
    void FitPlaybackRange();
    TL_PelmoLayerList& GetPelmoLayerList() { return m_list; }
    SPO_SettingsMgr* GetSettings() const { return m_settings; }

private:
    void LeaveBroadcaster();
    // Stores the frame of the kind in the settings and tells the other
    // observers, unless the settings hold it already.
    void PassOn(int32_t kind, int frame);

    int m_rangeFree = 0;
    int m_startFrame = 0;
    int m_endFrame = 0;
    TL_PelmoLayerList m_list;
    SPO_SettingsMgr* m_settings = nullptr;
};
