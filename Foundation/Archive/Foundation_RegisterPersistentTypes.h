#pragma once

// Registers the stored classes of this library with the persistent-type
// registry. Every library with stored classes has one such function; the
// program and the tests call each before the first archive is read. Calling
// it again does nothing.
void Foundation_RegisterPersistentTypes();
