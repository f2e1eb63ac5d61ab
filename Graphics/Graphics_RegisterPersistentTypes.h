#pragma once

// Registers the stored classes of the graphics library (colours, palettes,
// the palette list, the recovery command, pens, colour references, vector drawings and
// their layers). The
// program and the tests call it before the first archive is read; calling it
// again does nothing.
void Graphics_RegisterPersistentTypes();
