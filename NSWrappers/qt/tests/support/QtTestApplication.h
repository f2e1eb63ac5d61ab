#pragma once

#include <QApplication>

// The one application object of the test program, made on first use. Widgets
// need a QApplication and Qt allows one per process, so every test takes this
// one rather than making its own; it is never destroyed, because a static
// application torn down at exit, after Qt's own globals, crashes.
inline QApplication& QtTestApplication()
{
    static int argc = 1;
    static char name[] = "NSWrappersQt_Tests";
    static char* argv[] = {name, nullptr};
    static QApplication* const app = new QApplication(argc, argv);
    return *app;
}
