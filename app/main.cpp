#include "CanvasViews/CanvasViewClasses.h"
#include "ColorUI/PropertyBarController.h"
#include "Shell/CCorvaneApp.h"
#include "Shell/ShellAssertion.h"
#include "Shell/KivoHelpManager.h"
#include "Shell/ShellClasses.h"
#include "Shell/SplashScreen.h"
#include "Shell/TerminationSignals.h"
#include "Shell/ZVApplication.h"
#include "DopeSheet/DopeSheetViewController.h"
#include "ColorUI/InspectorController.h"
#include "SequenceUI/SceneListWindowController.h"
#include "TemplateBrowser/TB_Controller.h"
#include "TimeLine/TimelineController.h"
#include "Startup/WindowSideInstalls.h"

#include "QtCommandRouting.h"
#include "QtEventModifiers.h"
#include "QtMainLoop.h"
#include "QtResponderChain.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Drop/DD_FileDragAdapter.h"
#include "Drop/DD_MediaSceneLoader.h"
#include "Files/TB_TemplateDropReader.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Memory/UT_AllocatorPolicy.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"
#include "TemplateBrowser_RegisterPersistentTypes.h"

int main(int argc, char** argv)
{
    UT_KeepFreedMemory();
    TerminationSignals::holdUntilInstalled();
    // Static libraries drop unreferenced registrations: every library's
    // stored classes are registered here, before the first archive is read.
    Foundation_RegisterPersistentTypes();
    Bitmaps_RegisterPersistentTypes();
    Graphics_RegisterPersistentTypes();
    DragDrop_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();
    TemplateBrowser_RegisterPersistentTypes();
    // Templates dropped on cells are read by the template library.
    DD_SetTemplateReader(TB_ReadDroppedTemplate);
    // Linked media load their files through the file drop.
    DD_InstallMediaSceneLoader();
    // The classes that the window list and the menus name.
    ShellClasses_register();
    CanvasViewClasses_register();
    SceneListWindowController_register();
    TB_Controller_register();
    InspectorController_register();
    DopeSheetViewController_register();
    TimelineController_register();
    PropertyBarController_register();
    // The drawing and scene tools, their managers' responders and the
    // playback responder.
    WindowSideInstalls_install();

    ZVApplication app(argc, argv);
    QApplication::setApplicationName("Quenlo");

    // Key states answer for the event being handled.
    QtCurrentEventTracker eventTracker;
    app.installEventFilter(&eventTracker);

    // Actions go down the responder chain; menus are validated as they show.
    QtResponderChain_install();
    QtCommandRouting_install();

    QtMainLoop mainLoop;
    MainLoop_install(&mainLoop);

    // Every context-help request of the process goes to the program's own
    // help pages.
    KivoHelpManager::install();

    // SIGTERM and SIGINT end the program as a closed window does.
    TerminationSignals terminationSignals(&app);

    int status = 0;
    {
        CCorvaneApp delegate(&app);
        delegate.awakeFromNib(CCorvaneApp::mainMenuResource());
        app.setDelegate(&delegate);
        // Closes itself once launching has finished.
        SplashScreen::showDuringLaunch();
        try {
            delegate.applicationWillFinishLaunching();
        } catch (const ShellAssertion& failure) {
            // A broken window or cursor list: the program runs without the
            // windows it names.
            ShellLog(failure.what());
        }
        delegate.applicationDidFinishLaunching();
        if (!app.terminationRequested())
            status = app.exec();
        app.setDelegate(nullptr);
    }
    MainLoop_install(nullptr);
    return status;
}
