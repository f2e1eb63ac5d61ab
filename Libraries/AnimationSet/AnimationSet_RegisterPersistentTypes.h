#pragma once

// Registers the stored classes of the document model with the persistent-type
// registry. The program and the tests call it before the first archive is
// read; calling it again does nothing.
void AnimationSet_RegisterPersistentTypes();
