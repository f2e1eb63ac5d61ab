#include "Shell/Toolbars/ToolbarClasses.h"

#include "Shell/ClassRegistry.h"
#include "Shell/ImageStateMenuItem.h"
#include "Shell/Toolbars/ToolbarModeSwitchControl.h"
#include "Shell/Toolbars/ZVDToolbar.h"
#include "Shell/Toolbars/ZVDToolbarItem.h"
#include "Shell/WebButton.h"

void ToolbarClasses_register()
{
    ClassRegistry_add<ZVDToolbar>("ZVDToolbar");
    ClassRegistry_add<ZVDToolbarItem>("ZVDToolbarItem");
    ClassRegistry_add<ToolbarModeSwitchControl>("ToolbarModeSwitchControl");
    ClassRegistry_add<ImageStateMenuItem>("ImageStateMenuItem");
    ClassRegistry_add<WebButton>("WebButton");
}
