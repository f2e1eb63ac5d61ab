#pragma once

#include <cstdint>
#include <optional>

// Modifier flag bits of an event, as the engine tests them.
enum : std::uint32_t {
    NSShiftKeyMask = 1u << 17,
    NSControlKeyMask = 1u << 18,
    NSAlternateKeyMask = 1u << 19,
    NSCommandKeyMask = 1u << 20,
};

// The modifier keys of a Linux keyboard, as the toolkit reports them.
enum NSHostModifier : std::uint32_t {
    kNSHostShift = 1u << 0,
    kNSHostCtrl = 1u << 1,
    kNSHostAlt = 1u << 2,
    kNSHostMeta = 1u << 3,
};

// Ctrl plays Command, Alt plays Option and Meta plays Control, so that the
// engine's Command shortcuts land on the key Linux users press for them.
std::uint32_t NSEventRef_modifierFlagsFromHost(std::uint32_t hostModifiers);

// The shell calls this for every key, modifier-change and pointer event it
// dispatches, before the event reaches its handler, with the modifier keys
// held in that event (NSHostModifier bits). What it records stays the
// current event's state until the next call, as the current event did.
void NSEventRef_setCurrentEventModifiers(std::uint32_t hostModifiers);
// Forgets the current event (start-up, tests).
void NSEventRef_clearCurrentEvent();
// The modifier flags (NS...KeyMask bits) of the event being handled, or
// empty when no event has been dispatched.
std::optional<std::uint32_t> NSEventRef_currentModifierFlags();
