#pragma once

// Registers the stored classes of the bitmap library (BM_ZVXBitmap) with the
// persistent-type registry. The program and the tests call it before the
// first archive is read; calling it again does nothing.
void Bitmaps_RegisterPersistentTypes();
