/*
 * Makes the toolbar classes creatable by name through the class registry. This lets the names that
 * toolbar dictionaries give for a toolbar, an item, a custom view or a menu-form builder resolve
 * to these types. The string each class is registered under is the exact name a dictionary must
 * use.
 */
#include "Shell/Toolbars/ToolbarClasses.h"

#include "Shell/ClassRegistry.h"
#include "Shell/ImageStateMenuItem.h"
#include "Shell/Toolbars/ToolbarItemButton.h"
#include "Shell/Toolbars/ToolbarItemCameraList.h"
#include "Shell/Toolbars/ToolbarItemDoubleStateButton.h"
#include "Shell/Toolbars/ToolbarItemPopupButton.h"
#include "Shell/Toolbars/ToolbarModeSwitchControl.h"
#include "Shell/Toolbars/ZVDToolbar.h"
#include "Shell/Toolbars/ZVDToolbarItem.h"
#include "Shell/WebButton.h"

void ToolbarClasses_register()
{
    ClassRegistry_add<ZVDToolbar>("ZVDToolbar");
    ClassRegistry_add<ZVDToolbarItem>("ZVDToolbarItem");
    ClassRegistry_add<ToolbarItemButton>("ToolbarItemButton");
    ClassRegistry_add<ToolbarItemDoubleStateButton>("ToolbarItemDoubleStateButton");
    ClassRegistry_add<ToolbarItemPopupButton>("ToolbarItemPopupButton");
    ClassRegistry_add<ToolbarItemCameraList>("ToolbarItemCameraList");
    ClassRegistry_add<ToolbarModeSwitchControl>("ToolbarModeSwitchControl");
    ClassRegistry_add<ImageStateMenuItem>("ImageStateMenuItem");
    ClassRegistry_add<WebButton>("WebButton");
}
