#pragma once

#include "Interface/BaseResponder.h"

class COnionSkinControl;

// The onion skin's place in the window's responder chain: its actions go to
// the control's plain entry points, its items are validated by the
// control's update handlers. Holds the control without owning it.
class OnionSkinResponder : public BaseResponder {
public:
    explicit OnionSkinResponder(COnionSkinControl* control);

    std::string className() const override { return "OnionSkinResponder"; }
    COnionSkinControl* GetControl() const { return m_control; }

protected:
    bool validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action) override;

private:
    COnionSkinControl* m_control;
};

// A new responder for the control, with one reference for the caller.
NSResponder* OnionSkinResponder_create(COnionSkinControl* control);
