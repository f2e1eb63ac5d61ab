#include "Controls/CInteractivePlaybackControl.h"

#include "Interface/BaseResponder.h"
#include "Interface/CCmdUI.h"

namespace {

class InteractivePlaybackResponder final : public BaseResponder {
public:
    std::string className() const override { return "InteractivePlaybackResponder"; }

protected:
    // Known to the chain, but with no command of its own yet: every item it
    // is asked about stays disabled.
    bool validateUserInterfaceItemBridge(CCmdUI*, const std::string&) override { return true; }
};

} // namespace

CInteractivePlaybackControl::CInteractivePlaybackControl(SPO_SettingsMgr* settings)
    : m_settings(settings)
{
}

CInteractivePlaybackControl::~CInteractivePlaybackControl() = default;

NSResponder* CInteractivePlaybackControl::CreateResponder() { return new InteractivePlaybackResponder(); }
