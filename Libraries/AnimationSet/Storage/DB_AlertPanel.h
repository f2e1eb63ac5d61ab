#pragma once

#include "String/UT_String.h"

// How the project storage shows its critical alerts. The application shell
// installs a panel that runs a modal alert; tests install one that records.
// Title, message and button are finished (localized) texts; the title may be
// empty.
class DB_AlertPanel {
public:
    virtual ~DB_AlertPanel() = default;
    virtual void RunCriticalAlert(const UT_String& title, const UT_String& message, const UT_String& button) = 0;
};

// Installs a panel (not owned; null for none) and returns the previous one.
// With none installed an alert is written to the standard error stream, so
// that no failure goes unreported.
DB_AlertPanel* DB_SetAlertPanel(DB_AlertPanel* panel);
void DB_RunCriticalAlert(const UT_String& title, const UT_String& message, const UT_String& button);
