/*
 * Keeps one process-wide alert panel, which DB_SetAlertPanel swaps. A critical alert goes to that
 * panel, or to standard error when none is set, where the button text is left out.
 */
#include "Storage/DB_AlertPanel.h"

#include <cstdio>

namespace {

DB_AlertPanel* gPanel = nullptr;

} // namespace

DB_AlertPanel* DB_SetAlertPanel(DB_AlertPanel* panel)
{
    DB_AlertPanel* previous = gPanel;
    gPanel = panel;
    return previous;
}

void DB_RunCriticalAlert(const UT_String& title, const UT_String& message, const UT_String& button)
{
    if (gPanel) {
        gPanel->RunCriticalAlert(title, message, button);
        return;
    }
    std::fprintf(stderr, "%s\n%s\n", title.c_str(), message.c_str());
}
