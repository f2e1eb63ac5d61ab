#pragma once

#include "ScratchFolder.h"

#include <map>
#include <string>

// One end-to-end session of the built program: a scratch home, a session
// script run on a desktop of its own (EndToEndDesktop.h) with the program
// as $Q and that home as $OUT, and what the script left there. On a failed
// test it prints the script's trace, the program's log and the records; with
// QUENLO_SCREENSHOTS set it keeps the screenshots in that folder.
class EndToEndSession {
public:
    EndToEndSession() = default;
    ~EndToEndSession();
    EndToEndSession(const EndToEndSession&) = delete;
    EndToEndSession& operator=(const EndToEndSession&) = delete;

    // Whether the X server, xdotool, x11-utils and ImageMagick are at hand.
    static bool HaveTools();

    const std::string& Home() const { return m_home.Path(); }
    std::string operator/(const std::string& name) const { return m_home / name; }

    // Runs `script` (a path) with `variables` ("NAME=value ..." for the
    // script) on a new X server started with `serverArguments`; the
    // script's exit status is the answer.
    int Run(const std::string& script, const std::string& variables = "",
            const std::string& serverArguments = "-screen 0 1280x1024x24") const;
    // Runs the script app/tests/<name> of the source tree, as Run.
    int RunTestScript(const std::string& name, const std::string& variables = "") const;

    // The script's records ($OUT/record): "<name> <value...>" lines, by name.
    std::map<std::string, std::string> Records() const;

private:
    ScratchFolder m_home;
};
