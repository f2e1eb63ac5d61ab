#pragma once

#include "Interface/CResponder.h"

class SPO_SettingsMgr;

// Playback inside the canvas views, over the project's scene-planning
// settings (its frame range). Its responder answers the in-view playback
// commands once the views exist; until then it enables none.
class CInteractivePlaybackControl : public CResponder {
public:
    explicit CInteractivePlaybackControl(SPO_SettingsMgr* settings);
    ~CInteractivePlaybackControl() override;

    SPO_SettingsMgr* GetSettingsMgr() const { return m_settings; }

protected:
    NSResponder* CreateResponder() override;

private:
    SPO_SettingsMgr* m_settings;
};
