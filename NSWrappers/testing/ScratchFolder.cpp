/*
 * Gives tests a private temporary folder that is open to everyone and is removed with all its
 * contents, even folders whose rights a test took away. It also runs probe functions in a forked
 * child that drops to user and group 65534 when the test runs as root, and reads the child's text
 * back through a pipe. RunUnprivileged forks only when the process is root; RunInChild always
 * forks and can end a hung child with an alarm.
 */
#include "ScratchFolder.h"

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

ScratchFolder::ScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    // TMPDIR is used only when it is an absolute path; mkdtemp replaces the XXXXXX in place.
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/quenlo-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    ::chmod(pattern.c_str(), 0777);
    m_path = pattern;
}

namespace {

// Opens every folder below `path` again (tests take rights away inside),
// each before it is entered.
void OpenUp(const std::filesystem::path& path)
{
    std::error_code ec;
    // symlink_status keeps a link to a folder from being followed. Each folder is opened before it
    // is listed, because a folder without read and execute rights cannot be iterated.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(path, ec)))
        return;
    ::chmod(path.c_str(), 0777);
    for (auto it = std::filesystem::directory_iterator(path, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        OpenUp(it->path());
}

} // namespace

ScratchFolder::~ScratchFolder()
{
    // remove_all cannot delete inside folders without write rights, so they are opened first.
    // Errors go into `ec`, so the destructor never throws.
    OpenUp(m_path);
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string ScratchFolder::WriteFile(const std::string& name, const std::string& bytes) const
{
    const std::string path = *this / name;
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string RunInChild(const std::function<std::string()>& probe, unsigned watchdogSeconds)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return "<child failed>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The default action for SIGALRM kills the child, which the parent reports as "<hung>".
        if (watchdogSeconds > 0)
            ::alarm(watchdogSeconds);
        // The group is dropped before the user, because a process that has given up root can no
        // longer change its group. A failure ends the child with status 2.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        std::string answer;
        try {
            answer = probe();
        } catch (...) {
            // Never back into the test program: the child ends here.
            answer = "<exception escaped>";
        }
        // _exit skips the atexit handlers and static destructors of the forked copy of the test
        // program. A short write gives status 3, which the parent turns into "<child failed>".
        const ssize_t written = ::write(fds[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 3);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[4096];
    ssize_t n;
    // Reads until end of file, which comes once the child exits; that works only because the
    // parent closed its own write end first.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "<hung>";
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "<child failed>";
    return answer;
}

std::string RunUnprivileged(const std::function<std::string()>& probe)
{
    // Without root there is no right to lose, so the probe runs in this process.
    if (::geteuid() != 0)
        return probe();
    return RunInChild(probe, 0);
}
