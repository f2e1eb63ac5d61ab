#pragma once

// Registers the stored classes of the graphics library. Calling it again
// does nothing.
void Graphics_RegisterPersistentTypes();
