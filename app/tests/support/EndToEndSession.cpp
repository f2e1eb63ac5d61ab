/*
 * Runs a session script on a private X server with a fresh scratch home and reads back the records
 * it left there. Run builds one shell command line in which the home, config, cache and output
 * folder all point into that scratch home, so each session keeps its settings and files apart. The
 * destructor prints the logs when the test has failed, and it copies the screenshots out when
 * QUENLO_SCREENSHOTS names a folder.
 */
#include "EndToEndSession.h"

#include "EndToEndDesktop.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sys/wait.h>

EndToEndSession::~EndToEndSession()
{
    // The trace, the program log and the record are printed only for a test that has already
    // failed, each under its own path.
    if (::testing::Test::HasFailure()) {
        for (const char* name : {"trace", "program.log", "record"}) {
            std::ifstream file(m_home / name);
            std::cerr << (m_home / name) << ":\n";
            // An empty file would leave the stream failed for the rest.
            if (file.peek() != std::ifstream::traits_type::eof())
                std::cerr << file.rdbuf();
            std::cerr << "\n";
        }
    }
    // Copies every .ppm in the home into the named folder; errors from cp are discarded, so a
    // session that took no screenshots leaves nothing to report.
    const char* to = std::getenv("QUENLO_SCREENSHOTS");
    if (to && *to)
        std::system(("mkdir -p '" + std::string(to) + "' && cp '" + Home() + "'/*.ppm '" + to + "' 2>/dev/null").c_str());
}

bool EndToEndSession::HaveTools()
{
    return std::system("command -v Xvfb >/dev/null && command -v xdotool >/dev/null && "
                       "command -v xwininfo >/dev/null && command -v import >/dev/null") == 0;
}

int EndToEndSession::Run(const std::string& script, const std::string& variables,
                         const std::string& serverArguments) const
{
    const std::string home = Home();
    // Unsetting QT_QPA_PLATFORM leaves the program to choose its platform for the new display.
    const std::string command = "env -u QT_QPA_PLATFORM HOME='" + home + "' XDG_CONFIG_HOME='" + home +
                                "/config' XDG_CACHE_HOME='" + home + "/cache' Q='" + TestProgramPath() + "' " +
                                EndToEndDriverVariables(home) + variables + " " +
                                EndToEndDesktop(serverArguments) + "sh '" + script + "'";
    const int status = std::system(command.c_str());
    // A script ended by a signal gives -1 rather than an exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int EndToEndSession::RunTestScript(const std::string& name, const std::string& variables) const
{
    return Run(TestSourceDir() + "/app/tests/" + name, variables);
}

std::map<std::string, std::string> EndToEndSession::Records() const
{
    std::map<std::string, std::string> records;
    std::ifstream in(m_home / "record");
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        // Each line is split at its first space, so "frame 12 34" maps frame to "12 34". A line
        // with no space maps its whole text to "", and a repeated name keeps its last value.
        records[line.substr(0, space)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    return records;
}
