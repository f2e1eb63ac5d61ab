/*
 * Runs the platform's shared open panel so the user can pick one sound file, with the controller
 * acting as the panel's delegate to decide which entries are listed. An accessory pop-up switches
 * between a sound-files filter and all files; changing it reloads the listing, and each entry then
 * goes through panelShouldShowFilename. OpenWaveDialog_chooseFile creates the controller, attaches
 * the panel, runs it modally, and records the folder the user ended in for the next sound pick.
 */
#include "OpenWaveDialogController.h"

#include "Bundle/NSBundleRef.h"
#include "FilePanels/FileExchangeEnabler.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

namespace {

// The extensions the sound files item lets through, ignoring case.
constexpr const char* kOpenWaveSoundTypes = "wav;mp3;aif;aiff";

// The extension comes back with its dot, so any size under 2 means no usable extension. For
// example, "Take.WAV" gives ".WAV", which becomes "wav" and matches, while "archive.tar.gz" is
// checked only as "gz".
bool OpenWaveIsSoundType(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    if (extension.size() < 2)
        return false;
    extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::istringstream types(kOpenWaveSoundTypes);
    for (std::string type; std::getline(types, type, ';');)
        if (type == extension)
            return true;
    return false;
}

} // namespace

OpenWaveDialogController::~OpenWaveDialogController()
{
    // The delegate is cleared only if it still points here, so another delegate installed on the
    // shared panel is left alone. The accessory is emptied before the reference is given back.
    if (_panel) {
        if (NSSavePanel_delegate(_panel) == this)
            NSSavePanel_setDelegate(_panel, nullptr);
        NSSavePanel_setAccessoryPopUp(_panel, std::string(), {}, 0);
        NSSavePanel_release(_panel);
    }
}

void OpenWaveDialogController::setPanel(NSSavePanelRef panel)
{
    // The new panel is retained before the old one is released, so passing the panel already held
    // never drops it to zero references.
    if (panel)
        NSSavePanel_retain(panel);
    if (_panel)
        NSSavePanel_release(_panel);
    _panel = panel;
    if (!_panel)
        return;
    NSSavePanel_setTreatsFilePackagesAsDirectories(_panel, true);
    NSSavePanel_setDelegate(_panel, this);
    NSSavePanel_setAccessoryPopUp(_panel, NSBundle_localizedString("OpenWaveDialog_FileType"),
                                  {NSBundle_localizedString("OpenWaveDialog_SoundFiles"),
                                   NSBundle_localizedString("OpenWaveDialog_AllFiles")},
                                  kSoundFilesItem);
}

void OpenWaveDialogController::updateBrowser()
{
    if (_panel)
        NSSavePanel_reloadListing(_panel);
}

// Reloading the listing makes the panel ask panelShouldShowFilename again for each entry under the
// newly chosen item.
void OpenWaveDialogController::panelAccessoryPopUpChanged(NSSavePanelRef, int) { updateBrowser(); }

std::optional<bool> OpenWaveDialogController::panelShouldShowFilename(NSSavePanelRef panel, const std::string& path)
{
    std::error_code error;
    const std::filesystem::path item(path);
    const std::filesystem::file_status own = std::filesystem::symlink_status(item, error);
    // symlink_status looks at the entry itself. Anything it cannot stat is hidden.
    if (error || !std::filesystem::exists(own))
        return false;
    // Links (the platform's aliases) count as what they lead to; a link
    // that leads nowhere is no folder and no sound.
    const std::filesystem::file_status resolved = std::filesystem::status(item, error);
    if (error || !std::filesystem::exists(resolved))
        return false;
    // Folders stay listed under both items so the user can still navigate.
    if (std::filesystem::is_directory(resolved))
        return true;
    if (NSSavePanel_accessoryPopUpIndex(panel) == kAllFilesItem)
        return true;
    const std::filesystem::path target =
        std::filesystem::is_symlink(own) ? std::filesystem::canonical(item, error) : item;
    return !error && OpenWaveIsSoundType(target);
}

std::string OpenWaveDialog_chooseFile()
{
    NSSavePanelRef panel = NSSavePanel_sharedOpenPanel();
    OpenWaveDialogController controller;
    controller.setPanel(panel);
    // setPanel already took its own reference, so this function gives back the one it got from the
    // shared panel. The panel stays alive until the controller's destructor releases it on return.
    NSSavePanel_release(panel);
    NSSavePanel_setAllowsMultipleSelection(panel, false);
    NSSavePanel_setCanChooseFiles(panel, true);
    NSSavePanel_setCanChooseDirectories(panel, false);
    // No name filter of the panel's own: the controller decides what is
    // listed, so that the pop-up's second item can show every file.
    const bool confirmed = NSSavePanel_runModal(
        panel, FileExchangeEnabler::defaultDirectoryForKind(FileExchangeEnabler::kSound), std::string(), std::nullopt);
    // A cancelled panel, or one with no selection, yields an empty string and leaves the stored
    // folder unchanged.
    if (!confirmed || NSSavePanel_filenames(panel).empty())
        return std::string();
    FileExchangeEnabler::setDefaultDirectoryForKind(NSSavePanel_directory(panel), FileExchangeEnabler::kSound);
    // Multiple selection is off, so the first name is the only one.
    return NSSavePanel_filenames(panel).front();
}
