#pragma once

#include <cstdint>

class NSEvent;

// How a canvas view hands key events to its engine view.

// 1 for a first press, 2 for an auto-repeated one.
std::int32_t CanvasKeyForwarding_repeatCount(const NSEvent* event);
// Whether a modifier change is the release of the modifier that the key
// code belongs to: its flag is no longer held. Keys that belong to no
// modifier (Caps Lock) are never released this way.
bool CanvasKeyForwarding_isModifierRelease(std::uint16_t keyCode, std::uint32_t modifierFlags);
