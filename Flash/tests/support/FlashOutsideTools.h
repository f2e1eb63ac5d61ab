#pragma once
// Running the outside programs the Flash tests check written movies with.

#include <string>

struct FlashToolRun {
    int status = -1;  // the exit status; 77 means the tool is missing
    std::string output;
};

// Runs a shell command and collects its standard output (and its standard
// error, for the message of a failure).
FlashToolRun FlashRunTool(const std::string& command);
// A script of Flash/tests/tools.
std::string FlashToolPath(const std::string& name);
// A fresh folder for one test's files, under the test temporary folder,
// named after the process: two runs at once (two clones, or a run beside
// a developer's) never clear each other's pictures. The pictures stay there
// for a look after the run; a failure names the folder.
std::string FlashTestFolder(const std::string& name);
