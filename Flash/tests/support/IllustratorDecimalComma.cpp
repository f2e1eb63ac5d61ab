/*
 * Switches LC_NUMERIC to a locale whose decimal separator is a comma. It first tries the installed
 * German and French locales. If none is installed, it builds a de_DE.UTF-8 locale with localedef
 * into a scratch folder once per process and points LOCPATH at that folder. The constructor then
 * checks with snprintf that the comma really appears, and the destructor returns to the "C"
 * locale.
 */
#include "support/IllustratorDecimalComma.h"

#include "ScratchFolder.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

bool IllustratorCommaLocale()
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
        if (std::setlocale(LC_NUMERIC, name))
            return true;
    // Built once per process; the folder goes with the process.
    static std::unique_ptr<ScratchFolder> built;
    static bool tried = false;
    // tried makes the build run at most once per process, even when localedef failed.
    if (!tried) {
        tried = true;
        auto folder = std::make_unique<ScratchFolder>();
        const std::string command = "localedef -i de_DE -f UTF-8 '" + (*folder / "de_DE.UTF-8") + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
            built = std::move(folder);
    }
    if (!built)
        return false;
    setenv("LOCPATH", built->Path().c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        return true;
    // LOCPATH is removed again so that later locale lookups are not sent to the built folder.
    unsetenv("LOCPATH");
    return false;
}

} // namespace

IllustratorDecimalComma::IllustratorDecimalComma()
{
    active = IllustratorCommaLocale();
    if (active) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
        // The locale must actually print 0.5 as "0,5"; otherwise active stays false.
        active = std::string(buffer) == "0,5";
    }
}

IllustratorDecimalComma::~IllustratorDecimalComma()
{
    // The destructor sets "C" rather than the locale that was active before.
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
}
