#pragma once

#include <QApplication>

// The one application object of the test program, made by whichever test
// needs it first. Never destroyed: the pointing devices that synthetic mouse
// events create must not outlive it at exit.
inline QApplication& DopeSheetUiTestApp()
{
    if (auto* existing = qobject_cast<QApplication*>(QApplication::instance()))
        return *existing;
    static int argc = 1;
    static char name[] = "DopeSheetUi_Tests";
    static char* argv[] = {name, nullptr};
    return *new QApplication(argc, argv);
}
