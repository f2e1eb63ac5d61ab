#pragma once

#include "TestPaths.h"

#include <string>

// The start of a shell command that runs the rest of it on a desktop of its
// own: a private X server (scripts/with-xvfb, which picks a free display, so
// tests run side by side) with `serverArguments`, and a stand-in for the
// desktop's opener first on PATH, so that the program's welcome page on a
// first start opens no browser and reports no missing one.
inline std::string EndToEndDesktop(const std::string& serverArguments)
{
    return "PATH='" + TestSourceDir() + "/app/tests/support/opener':\"$PATH\" '" + TestSourceDir() +
           "/scripts/with-xvfb' -s '" + serverArguments + "' ";
}
