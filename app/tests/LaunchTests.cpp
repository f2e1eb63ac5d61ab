#include "TestPaths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fstream>
#include <string>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Waits for `pid` for at most `limit`; returns true when it ended.
bool WaitForExit(pid_t pid, int& status, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// True once `pid` catches SIGTERM (its handler is in place), as the
// kernel reports it in /proc; false if that has not happened by `limit`.
bool WaitForTermHandler(pid_t pid, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const std::string statusPath = "/proc/" + std::to_string(pid) + "/status";
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream status(statusPath);
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) != 0)
                continue;
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            if (caught & (1ULL << (SIGTERM - 1)))
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

} // namespace

TEST(Launch, ProgramStaysUpAndQuitsCleanlyOnSigterm)
{
    std::string program = TestProgramPath();
    char* argv[] = {program.data(), nullptr};
    // A first start opens the welcome page: a stand-in for the desktop's
    // opener takes it, so no browser starts and no panel reports a missing one.
    std::vector<std::string> variables;
    const std::string opener = TestSourceDir() + "/app/tests/support/opener";
    const char* path = std::getenv("PATH");
    variables.push_back("PATH=" + opener + ":" + (path ? path : "/usr/bin:/bin"));
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "PATH=", 5) != 0)
            variables.emplace_back(*entry);
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environment.data()), 0);

    int status = 0;
    const bool endedEarly = WaitForExit(pid, status, std::chrono::seconds(2));
    ASSERT_FALSE(endedEarly) << "the program ended within two seconds of starting";
    // A slow start (a loaded machine) may still be loading its libraries,
    // where SIGTERM can only kill it: wait until the program takes it.
    ASSERT_TRUE(WaitForTermHandler(pid, std::chrono::seconds(30))) << "the program never took SIGTERM";

    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    if (!WaitForExit(pid, status, std::chrono::seconds(30))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the program did not quit after SIGTERM";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
