#include "TemplateBrowser_RegisterPersistentTypes.h"

void TemplateBrowser_RegisterPersistentTypes() {}
