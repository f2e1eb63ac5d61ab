#pragma once

#include "Interface/BaseResponder.h"

class CGridControl;

// The grid's place in the window's responder chain: its menu actions go to
// the control's plain entry points, and its items are validated by the
// control's update handlers. Holds the control without owning it.
class GridResponder : public BaseResponder {
public:
    explicit GridResponder(CGridControl* control);

    std::string className() const override { return "GridResponder"; }
    CGridControl* GetControl() const { return m_control; }

protected:
    bool validateUserInterfaceItemBridge(CCmdUI* cmdui, const std::string& action) override;

private:
    CGridControl* m_control;
};

// A new responder for the control, with one reference for the caller.
NSResponder* GridResponder_create(CGridControl* control);
