#include "Archive/Foundation_RegisterPersistentTypes.h"

// The foundation stores its points and values inline in their owners'
// bodies; none of its classes is created from a class id yet.
void Foundation_RegisterPersistentTypes() {}
