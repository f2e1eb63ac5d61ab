#pragma once

#include "Types/NSHandles.h"

#include <optional>
#include <string>
#include <vector>

class NSSavePanelObject;
// An open or save panel of the window system (an open panel is a kind of
// save panel). Opaque to the engine.
using NSSavePanelRef = NSSavePanelObject*;

// The questions a panel asks its delegate while it runs. An answer of none
// means the delegate does not answer that question.
class NSFilePanelDelegate {
public:
    virtual ~NSFilePanelDelegate() = default;
    // Whether the chosen file may be taken (asked when the user confirms).
    virtual std::optional<bool> panelIsValidFilename(NSSavePanelRef panel, const std::string& path)
    {
        return std::nullopt;
    }
    // Whether the item is listed.
    virtual std::optional<bool> panelShouldShowFilename(NSSavePanelRef panel, const std::string& path)
    {
        return std::nullopt;
    }
    // The name to use for what the user typed.
    virtual std::optional<std::string> panelUserEnteredFilename(NSSavePanelRef panel, const std::string& name,
                                                                bool confirmed)
    {
        return std::nullopt;
    }
    // The user chose another item of the panel's accessory pop-up.
    virtual void panelAccessoryPopUpChanged(NSSavePanelRef panel, int index) {}
};

// The shared panels: every call answers the same panel and takes one
// reference to it, which NSSavePanel_release gives back.
NSSavePanelRef NSSavePanel_sharedOpenPanel();
NSSavePanelRef NSSavePanel_sharedSavePanel();
void NSSavePanel_retain(NSSavePanelRef panel);
void NSSavePanel_release(NSSavePanelRef panel);
// The platform's own reference counts as one.
int NSSavePanel_retainCount(NSSavePanelRef panel);

bool NSSavePanel_isOpenPanel(NSSavePanelRef panel);
NSFilePanelDelegate* NSSavePanel_delegate(NSSavePanelRef panel);
void NSSavePanel_setDelegate(NSSavePanelRef panel, NSFilePanelDelegate* delegate);
// Open panels: whether several items may be chosen, files, folders.
void NSSavePanel_setAllowsMultipleSelection(NSSavePanelRef panel, bool flag);
void NSSavePanel_setCanChooseFiles(NSSavePanelRef panel, bool flag);
void NSSavePanel_setCanChooseDirectories(NSSavePanelRef panel, bool flag);
// Whether packages (folders such as projects) are browsed into; otherwise
// they are chosen like files (so a panel that chooses folders only shows
// them but takes none).
void NSSavePanel_setTreatsFilePackagesAsDirectories(NSSavePanelRef panel, bool flag);
bool NSSavePanel_treatsFilePackagesAsDirectories(NSSavePanelRef panel);
// Documents the panel offers for a quick choice (recently used ones, full
// paths, newest first): shown beside the folders while the panel runs,
// kept until set again.
void NSSavePanel_setRecentDocuments(NSSavePanelRef panel, const std::vector<std::string>& paths);
// The panel's window title and the text of its confirm button, kept until
// set again (empty: the platform's own).
void NSSavePanel_setTitle(NSSavePanelRef panel, const std::string& title);
// The name under which the panel keeps its frame in the user defaults
// ("NSWindow Frame <name>", as the dialogs keep theirs): a run opens the
// panel where and as large as the last run of that name closed it. Kept
// until set again (empty: the platform places the panel).
void NSSavePanel_setFrameAutosaveName(NSSavePanelRef panel, const std::string& name);
void NSSavePanel_setPrompt(NSSavePanelRef panel, const std::string& prompt);
// Save panels: the extension the chosen name is given (none: any name).
void NSSavePanel_setRequiredFileType(NSSavePanelRef panel, const std::optional<std::string>& type);

// An accessory below the file list: a pop-up of `items` after `label`,
// showing the item at `selected`; kept until set again (no items: none).
void NSSavePanel_setAccessoryPopUp(NSSavePanelRef panel, const std::string& label,
                                   const std::vector<std::string>& items, int selected);
// The pop-up's chosen item; -1 without one.
int NSSavePanel_accessoryPopUpIndex(NSSavePanelRef panel);
// A view of the caller's own below the file list (and below the pop-up),
// shown while the panel runs; kept until set again (null: none). The caller
// keeps it: the panel gives it back untouched when a run ends.
void NSSavePanel_setAccessoryView(NSSavePanelRef panel, NSViewRef view);
NSViewRef NSSavePanel_accessoryView(NSSavePanelRef panel);
// Lists the running panel's folder again, asking the delegate anew which
// items show; nothing when the panel does not run.
void NSSavePanel_reloadListing(NSSavePanelRef panel);

// Runs the panel modally in `folder`, with a preset file name (save) and,
// for an open panel, the extensions it offers (none: every file). True when
// the user confirmed.
bool NSSavePanel_runModal(NSSavePanelRef panel, const std::string& folder, const std::string& name,
                          const std::optional<std::vector<std::string>>& types);
// After a confirmed run: the chosen items (full paths) and the folder the
// panel ended in.
// The list stays valid (and unchanged) until the panel runs again.
const std::vector<std::string>& NSSavePanel_filenames(NSSavePanelRef panel);
std::string NSSavePanel_directory(NSSavePanelRef panel);
// A sheet on the running panel with one button; the panel stays open.
void NSSavePanel_beginAlertSheet(NSSavePanelRef panel, const std::string& title, const std::string& message,
                                 const std::string& button);
