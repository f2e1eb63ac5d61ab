#pragma once

#include "FilePanels/NSSavePanelRef.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The open and save panels for engine tests: a run asks the delegate about
// the candidate items, records what it was given, and ends as the script
// says. The panel's own reference starts at 1, as the platform's hold.
struct ScriptedPanelRun {
    std::string folder;
    std::string name;
    std::optional<std::vector<std::string>> types;
    bool allowsMultipleSelection = false;
    bool treatsPackagesAsDirectories = false;
    std::optional<std::string> requiredFileType;
    NSFilePanelDelegate* delegateWhileRunning = nullptr;
    std::vector<std::string> shown;  // candidates the delegate let through
    std::vector<std::string> recentDocuments;
    bool canChooseFiles = true;
    std::string title;
    std::string prompt;
};

struct ScriptedPanelScript {
    std::vector<std::string> candidates;  // items listed during the run
    bool confirm = true;
    std::vector<std::string> chosen;      // handed to panelIsValidFilename, kept when valid
    std::string directory;
    // Called during the run, after the listing (e.g. to look at the state).
    std::function<void(NSSavePanelRef)> during;
};

ScriptedPanelScript& ScriptedPanels_script();
const ScriptedPanelRun& ScriptedPanels_lastRun();
// The user picks an item of the running panel's accessory pop-up; the
// delegate is told, and a listing it asks for replaces `shown`.
void ScriptedPanels_chooseAccessoryItem(NSSavePanelRef panel, int index);
// Sheets shown: title, message, button.
std::vector<std::vector<std::string>>& ScriptedPanels_sheets();
