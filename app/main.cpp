#include "Shell/OffModeWindow.h"
#include "Shell/TerminationSignals.h"

#include "QtEventModifiers.h"
#include "QtMainLoop.h"

#include "AnimationSet_RegisterPersistentTypes.h"
#include "Archive/Foundation_RegisterPersistentTypes.h"
#include "DragDrop_RegisterPersistentTypes.h"
#include "Graphics_RegisterPersistentTypes.h"
#include "Persistent/Bitmaps_RegisterPersistentTypes.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Static libraries drop unreferenced registrations: every library's
    // stored classes are registered here, before the first archive is read.
    Foundation_RegisterPersistentTypes();
    Bitmaps_RegisterPersistentTypes();
    Graphics_RegisterPersistentTypes();
    DragDrop_RegisterPersistentTypes();
    AnimationSet_RegisterPersistentTypes();

    QApplication app(argc, argv);
    QApplication::setApplicationName("Quenlo");

    // Key states answer for the event being handled.
    QtCurrentEventTracker eventTracker;
    app.installEventFilter(&eventTracker);

    QtMainLoop mainLoop;
    MainLoop_install(&mainLoop);

    // SIGTERM and SIGINT end the program as a closed window does.
    TerminationSignals terminationSignals(&app);

    OffModeWindow window;
    window.show();

    const int status = app.exec();
    MainLoop_install(nullptr);
    return status;
}
