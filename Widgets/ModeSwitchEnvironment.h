#pragma once

#include "WidgetsExport.h"

#include <string>

class ModeSwitchCell;
class ModeSwitchControl;

// Who sends an action or asks for validation: the control itself, or one of
// its cells (then `cell` is set), with the action, target and tag that apply.
struct ModeSwitchSender {
    std::string action;
    // The program's object that should receive the action; null: the
    // responder chain. The library never follows it.
    void* target = nullptr;
    int tag = -1;
    ModeSwitchControl* control = nullptr;
    ModeSwitchCell* cell = nullptr;
};

// What the library needs of the program it is loaded into, since it links
// no program code: the program's action lookup and its user defaults. The
// program installs one at start-up; without one nothing validates (every
// control ends disabled), no action is sent and the colour variant is 0.
class WIDGETS_EXPORT ModeSwitchEnvironment {
public:
    virtual ~ModeSwitchEnvironment();

    // Whether the object that would receive the sender's action (its target,
    // or the first responder of the chain that answers the action) exists,
    // answers it and, when it validates items, agrees.
    virtual bool validateAction(const ModeSwitchSender& sender) = 0;
    // Sends the action to that object; false when there is none.
    virtual bool sendAction(const ModeSwitchSender& sender) = 0;
    // The integer value of the user default "AppleAquaColorVariant" (0 when
    // missing); 6 is graphite.
    virtual int colorVariant() = 0;
};

// Installs `environment` (not owned; null removes it) and answers the one
// it replaces.
WIDGETS_EXPORT ModeSwitchEnvironment* ModeSwitch_setEnvironment(ModeSwitchEnvironment* environment);
WIDGETS_EXPORT ModeSwitchEnvironment* ModeSwitch_environment();

// The program calls this whenever its user defaults changed: every control
// that is in a window redraws, since the colour variant picks its images.
WIDGETS_EXPORT void ModeSwitch_userDefaultsDidChange();
