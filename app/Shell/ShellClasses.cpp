/*
 * Fills the class registry with the shell's window, controller and control classes under the names
 * that resources use, then lets the toolbar module add its own classes.
 */
#include "Shell/ShellClasses.h"

#include "Shell/ClassRegistry.h"
#include "Shell/KivoWindowController.h"
#include "Shell/Controls/PopupButton.h"
#include "Shell/Controls/SceneSlider.h"
#include "Shell/Controls/UT_CoordinateTextField.h"
#include "Shell/Controls/ZVStepper.h"
#include "Shell/OffModeWindow.h"
#include "Shell/Palettes/CameraList.h"
#include "Shell/Palettes/ToolbarWindow.h"
#include "Shell/Palettes/ToolbarWindowController.h"
#include "Shell/ProjectWindow.h"
#include "Shell/ProjectWindowController.h"
#include "Shell/Toolbars/ToolbarClasses.h"

void ShellClasses_register()
{
    // Each string must match the name resources look up exactly; a renamed string leaves those
    // resources with no class to create.
    ClassRegistry_add<KivoWindowController>("KivoWindowController");
    ClassRegistry_add<ProjectWindowController>("ProjectWindowController");
    ClassRegistry_add<OffModeWindow>("OffModeWindow");
    ClassRegistry_add<ProjectWindow>("ProjectWindow");
    // Tool palettes, and the controls that windows place by class name.
    ClassRegistry_add<ToolbarWindowController>("ToolbarWindowController");
    ClassRegistry_add<ToolbarWindow>("ToolbarWindow");
    ClassRegistry_add<CameraList>("CameraList");
    ClassRegistry_add<PopupButton>("PopupButton");
    ClassRegistry_add<ReshapePopupButton>("ReshapePopupButton");
    ClassRegistry_add<SceneSlider>("SceneSlider");
    ClassRegistry_add<ZVStepper>("ZVStepper");
    ClassRegistry_add<UT_CoordinateTextField>("UT_CoordinateTextField");
    ClassRegistry_add<UT_AngleTextField>("UT_AngleTextField");
    // Toolbar classes are registered by ToolbarClasses_register, so this single call covers both
    // sets.
    ToolbarClasses_register();
}
