#pragma once

// Registers the classes that toolbar dictionaries name (toolbars, items,
// item views, menu-form builders) in the class registry.
void ToolbarClasses_register();
