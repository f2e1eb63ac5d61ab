#pragma once

// Gives the mode-switch controls of libWidgets.so the program's action
// lookup (the responder chain), its user defaults ("AppleAquaColorVariant")
// and word of their changes. The program calls it once at start-up; later
// calls do nothing.
void ModeSwitchProgramEnvironment_install();
