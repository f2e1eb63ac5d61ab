#pragma once

#include "TestPaths.h"

#include <filesystem>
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

// The variables that a session script sourcing the shared driver
// (app/tests/support/EndToEndDriver.sh) needs besides the program ($Q): the
// driver ($DRIVER), the program that tells when the program under test has
// handled its input ($ANSWERED, built beside the test programs) and the
// folder for the records, the trace and the screenshots ($OUT).
inline std::string EndToEndDriverVariables(const std::string& out)
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    return "DRIVER='" + TestSourceDir() + "/app/tests/support/EndToEndDriver.sh' ANSWERED='" +
           (self / "EndToEndAnswered").string() + "' OUT='" + out + "' ";
}
