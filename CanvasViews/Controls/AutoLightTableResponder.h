#pragma once

#include "Interface/BaseResponder.h"

class CAutoLightTableControl;

// The automatic light table's place in the window's responder chain: its
// one action goes to the control's plain entry point. Holds the control
// without owning it.
class AutoLightTableResponder : public BaseResponder {
public:
    explicit AutoLightTableResponder(CAutoLightTableControl* control);

    std::string className() const override { return "AutoLightTableResponder"; }
    CAutoLightTableControl* GetControl() const { return m_control; }

protected:
    bool validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action) override;

private:
    CAutoLightTableControl* m_control;
};

// A new responder for the control, with one reference for the caller.
NSResponder* AutoLightTableResponder_create(CAutoLightTableControl* control);
