/*
 * Stands in for the open and save panel functions in engine tests. The panel state lives in
 * NSSavePanelObject, and there are two shared static panels. Setters store their values, and a few
 * setters accept and drop theirs. A modal run copies the panel's settings into g_lastRun, lists
 * the script's candidates through the delegate, and calls the script's `during` hook while
 * g_running is set. It then keeps those chosen items the delegate accepts. Alert sheets are
 * recorded in a list rather than shown.
 */
#include "ScriptedPanels.h"

#include "Images/NSImages.h"

#include <algorithm>

// The state of one panel. `references` starts at 1 and is only counted, never used to free the
// panel.
class NSSavePanelObject {
public:
    explicit NSSavePanelObject(bool open) : openPanel(open) {}
    bool openPanel;
    int references = 1;
    NSFilePanelDelegate* delegate = nullptr;
    bool multiple = false;
    bool packagesAsFolders = false;
    bool canChooseFiles = true;
    std::string title;
    std::string prompt;
    std::optional<std::string> requiredType;
    std::vector<std::string> recentDocuments;
    std::vector<std::string> accessoryItems;
    int accessoryIndex = -1;
    NSViewRef accessoryView = nullptr;
    std::vector<std::string> filenames;
    std::string directory;
};

namespace {
// Overwritten by each modal run. g_running is true only while the script's `during` hook runs, so
// a reload outside a run changes nothing.
ScriptedPanelRun g_lastRun;
bool g_running = false;

std::vector<std::string> ScriptedPanelsListing(NSSavePanelRef panel)
{
    std::vector<std::string> shown;
    // A candidate is listed only when there is a delegate and it does not answer false; an empty
    // answer counts as yes. With no delegate, the listing is empty.
    for (const std::string& item : ScriptedPanels_script().candidates)
        if (panel->delegate && panel->delegate->panelShouldShowFilename(panel, item).value_or(true))
            shown.push_back(item);
    return shown;
}
}

ScriptedPanelScript& ScriptedPanels_script()
{
    static ScriptedPanelScript script;
    return script;
}

const ScriptedPanelRun& ScriptedPanels_lastRun()
{
    return g_lastRun;
}

std::vector<std::vector<std::string>>& ScriptedPanels_sheets()
{
    static std::vector<std::vector<std::string>> sheets;
    return sheets;
}

// Each call returns the same static panel and adds a reference, so the first call already gives a
// count of 2.
NSSavePanelRef NSSavePanel_sharedOpenPanel()
{
    static NSSavePanelObject panel(true);
    ++panel.references;
    return &panel;
}

NSSavePanelRef NSSavePanel_sharedSavePanel()
{
    static NSSavePanelObject panel(false);
    ++panel.references;
    return &panel;
}

void NSSavePanel_retain(NSSavePanelRef panel) { ++panel->references; }
void NSSavePanel_release(NSSavePanelRef panel) { --panel->references; }
int NSSavePanel_retainCount(NSSavePanelRef panel) { return panel->references; }
bool NSSavePanel_isOpenPanel(NSSavePanelRef panel) { return panel->openPanel; }
NSFilePanelDelegate* NSSavePanel_delegate(NSSavePanelRef panel) { return panel->delegate; }
void NSSavePanel_setDelegate(NSSavePanelRef panel, NSFilePanelDelegate* delegate) { panel->delegate = delegate; }
void NSSavePanel_setAllowsMultipleSelection(NSSavePanelRef panel, bool flag) { panel->multiple = flag; }
void NSSavePanel_setCanChooseFiles(NSSavePanelRef panel, bool flag) { panel->canChooseFiles = flag; }
void NSSavePanel_setCanChooseDirectories(NSSavePanelRef, bool) {}
void NSSavePanel_setTreatsFilePackagesAsDirectories(NSSavePanelRef panel, bool flag) { panel->packagesAsFolders = flag; }
bool NSSavePanel_treatsFilePackagesAsDirectories(NSSavePanelRef panel) { return panel->packagesAsFolders; }
void NSSavePanel_setRecentDocuments(NSSavePanelRef panel, const std::vector<std::string>& paths)
{
    panel->recentDocuments = paths;
}
void NSSavePanel_setRequiredFileType(NSSavePanelRef panel, const std::optional<std::string>& type)
{
    panel->requiredType = type;
}
void NSSavePanel_setTitle(NSSavePanelRef panel, const std::string& title) { panel->title = title; }
void NSSavePanel_setFrameAutosaveName(NSSavePanelRef, const std::string&) {}
void NSSavePanel_setPrompt(NSSavePanelRef panel, const std::string& prompt) { panel->prompt = prompt; }

bool NSSavePanel_runModal(NSSavePanelRef panel, const std::string& folder, const std::string& name,
                          const std::optional<std::vector<std::string>>& types)
{
    const ScriptedPanelScript& script = ScriptedPanels_script();
    // Aggregate order follows ScriptedPanelRun up to recentDocuments. `shown` starts empty and is
    // filled after the listing, and the remaining fields are set one by one.
    g_lastRun = {folder, name, types, panel->multiple, panel->packagesAsFolders, panel->requiredType, panel->delegate,
                 {}, panel->recentDocuments};
    g_lastRun.canChooseFiles = panel->canChooseFiles;
    g_lastRun.title = panel->title;
    g_lastRun.prompt = panel->prompt;
    g_lastRun.shown = ScriptedPanelsListing(panel);
    g_running = true;
    if (script.during)
        script.during(panel);
    g_running = false;
    // Cleared before the confirm check, so a cancelled run leaves no names from an earlier run.
    panel->filenames.clear();
    if (!script.confirm)
        return false;
    // Without a delegate, every chosen item is kept. With one, an item is dropped only on an
    // explicit false.
    for (const std::string& item : script.chosen)
        if (!panel->delegate || panel->delegate->panelIsValidFilename(panel, item).value_or(true))
            panel->filenames.push_back(item);
    panel->directory = script.directory;
    // Confirmed with every item rejected still answers false.
    return !panel->filenames.empty();
}

void NSSavePanel_setAccessoryPopUp(NSSavePanelRef panel, const std::string&, const std::vector<std::string>& items,
                                   int selected)
{
    panel->accessoryItems = items;
    // The selection is clamped into the items: with 3 items, 7 becomes 2 and -1 becomes 0. No
    // items gives -1.
    panel->accessoryIndex = items.empty() ? -1 : std::clamp(selected, 0, int(items.size()) - 1);
}

int NSSavePanel_accessoryPopUpIndex(NSSavePanelRef panel) { return panel->accessoryIndex; }
void NSSavePanel_setAccessoryView(NSSavePanelRef panel, NSViewRef view) { panel->accessoryView = view; }
NSViewRef NSSavePanel_accessoryView(NSSavePanelRef panel) { return panel->accessoryView; }

void NSSavePanel_reloadListing(NSSavePanelRef panel)
{
    // Only a running panel's listing is redone; otherwise the last run's `shown` stays as it was.
    if (g_running)
        g_lastRun.shown = ScriptedPanelsListing(panel);
}

void ScriptedPanels_chooseAccessoryItem(NSSavePanelRef panel, int index)
{
    // Stored without clamping, then passed to the delegate, which may call
    // NSSavePanel_reloadListing.
    panel->accessoryIndex = index;
    if (panel->delegate)
        panel->delegate->panelAccessoryPopUpChanged(panel, index);
}

const std::vector<std::string>& NSSavePanel_filenames(NSSavePanelRef panel) { return panel->filenames; }
std::string NSSavePanel_directory(NSSavePanelRef panel) { return panel->directory; }

void NSSavePanel_beginAlertSheet(NSSavePanelRef, const std::string& title, const std::string& message,
                                 const std::string& button)
{
    ScriptedPanels_sheets().push_back({title, message, button});
}

std::vector<std::string> NSImage_imageFileTypes()
{
    return {"png", "jpg", "jpeg", "bmp"};
}
