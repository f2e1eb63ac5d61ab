#pragma once

// Registers the library's six stored node classes (the program and the
// tests call it; static linking drops registrations nothing names).
void TemplateBrowser_RegisterPersistentTypes();
