#pragma once

#include <string>
#include <string_view>
#include <vector>

// Helpers of the stored window states and of the window-menu items.

// The screen-size key ("1024x768") of the largest layout that fits a display
// of `width` by `height` pixels; "1024x768" when none fits. Keys are taken in
// the given order; a later key of the same size replaces an earlier one.
std::string BestScreenSizeKey(const std::vector<std::string>& keys, int width, int height);
// The same for the main display.
std::string BestScreenSizeKey(const std::vector<std::string>& keys);

// How much higher (positive) a window stored for the key's screen height
// stands on a display `height` pixels high: the display height minus the
// key's height.
int ScreenHeightOffsetForKey(std::string_view key, int height);
int ScreenHeightOffsetForKey(std::string_view key);

// Accelerators: the key character, then ":" and a modifier word for each
// modifier ("t:cmd:shift"); "::cmd" is the colon key with Command.
std::string KeyEquivalentFromAccelerator(std::string_view accelerator);
// The mask (bits of MenuKeyMask) of "ctrl", "cmd", "alt" and "shift".
unsigned ModifierMaskFromAccelerator(std::string_view accelerator);

// The main display's size in pixels.
void MainDisplaySize(int& width, int& height);
