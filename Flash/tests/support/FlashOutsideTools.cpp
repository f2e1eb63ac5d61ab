/*
 * Runs shell commands for the Flash tests and makes per-process scratch folders. FlashRunTool
 * merges standard error into the output through the shell. A failed popen leaves status -1 and
 * empty output. A command ended by a signal also gives -1. FlashTestFolder clears any earlier
 * contents before creating the folder again.
 */
#include "support/FlashOutsideTools.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

FlashToolRun FlashRunTool(const std::string& command)
{
    FlashToolRun run;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return run;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        run.output.append(chunk, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string FlashToolPath(const std::string& name) { return TestSourceDir() + "/Flash/tests/tools/" + name; }

std::string FlashTestFolder(const std::string& name)
{
    const std::string folder = ::testing::TempDir() + "quenlo-flash-" + name + "-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}
