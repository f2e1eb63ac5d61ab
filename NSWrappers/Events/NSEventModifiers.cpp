/*
 * Translates the toolkit's modifier bits into NS...KeyMask bits and keeps one process-wide copy of
 * the current event's flags, which the shell sets per event and readers query.
 */
#include "Events/NSEventModifiers.h"

namespace {

std::optional<std::uint32_t>& CurrentFlags()
{
    static std::optional<std::uint32_t> flags;
    return flags;
}

} // namespace

// Ctrl|Shift, for example, gives NSCommandKeyMask|NSShiftKeyMask.
std::uint32_t NSEventRef_modifierFlagsFromHost(std::uint32_t hostModifiers)
{
    std::uint32_t flags = 0;
    if (hostModifiers & kNSHostShift)
        flags |= NSShiftKeyMask;
    if (hostModifiers & kNSHostCtrl)
        flags |= NSCommandKeyMask;
    if (hostModifiers & kNSHostAlt)
        flags |= NSAlternateKeyMask;
    if (hostModifiers & kNSHostMeta)
        flags |= NSControlKeyMask;
    return flags;
}

void NSEventRef_setCurrentEventModifiers(std::uint32_t hostModifiers)
{
    CurrentFlags() = NSEventRef_modifierFlagsFromHost(hostModifiers);
}

void NSEventRef_clearCurrentEvent() { CurrentFlags().reset(); }

std::optional<std::uint32_t> NSEventRef_currentModifierFlags() { return CurrentFlags(); }
