#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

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

} // namespace

TEST(Launch, ProgramStaysUpAndQuitsCleanlyOnSigterm)
{
    char* argv[] = {const_cast<char*>(QUENLO_EXECUTABLE), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, QUENLO_EXECUTABLE, nullptr, nullptr, argv, environ), 0);

    int status = 0;
    const bool endedEarly = WaitForExit(pid, status, std::chrono::seconds(2));
    ASSERT_FALSE(endedEarly) << "the program ended within two seconds of starting";

    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    if (!WaitForExit(pid, status, std::chrono::seconds(10))) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the program did not quit after SIGTERM";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
