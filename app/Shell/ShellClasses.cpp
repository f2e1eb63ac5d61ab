#include "Shell/ShellClasses.h"

#include "Shell/ClassRegistry.h"
#include "Shell/KivoWindowController.h"
#include "Shell/OffModeWindow.h"
#include "Shell/ProjectWindow.h"
#include "Shell/ProjectWindowController.h"
#include "Shell/Toolbars/ToolbarClasses.h"

void ShellClasses_register()
{
    ClassRegistry_add<KivoWindowController>("KivoWindowController");
    ClassRegistry_add<ProjectWindowController>("ProjectWindowController");
    ClassRegistry_add<OffModeWindow>("OffModeWindow");
    ClassRegistry_add<ProjectWindow>("ProjectWindow");
    ToolbarClasses_register();
}
