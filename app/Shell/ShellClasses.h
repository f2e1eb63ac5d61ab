#pragma once

// Registers the shell's classes that resources name (window controllers and
// windows of the window list) in the class registry. Each window of a later
// subsystem adds its classes here as it lands.
void ShellClasses_register();
