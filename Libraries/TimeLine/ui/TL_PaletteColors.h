#pragma once

// Gives the timeline's drawing the window system's greys: the engine's
// light grey and control shadow, highlight and dark shadow answer from the
// application's palette as it is when they are asked. The tracks view and
// the ruler install them as they are made; installing again changes
// nothing.
void TL_PaletteColors_install();
