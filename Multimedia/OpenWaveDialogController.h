#pragma once

#include "FilePanels/NSSavePanelRef.h"

#include <optional>
#include <string>

// The open-wave panel: the shared open panel for one sound file, with an
// accessory pop-up that lists either the sound files (and folders) or
// every file. The controller is the panel's delegate while it runs.
class OpenWaveDialogController : public NSFilePanelDelegate {
public:
    OpenWaveDialogController() = default;
    ~OpenWaveDialogController() override;
    OpenWaveDialogController(const OpenWaveDialogController&) = delete;
    OpenWaveDialogController& operator=(const OpenWaveDialogController&) = delete;

    // Keeps the panel (one reference, the old one given back), browses
    // packages as folders, becomes its delegate and gives it the accessory.
    void setPanel(NSSavePanelRef panel);
    NSSavePanelRef panel() const { return _panel; }
    // The pop-up's action: lists the folder again under the chosen filter.
    void updateBrowser();

    std::optional<bool> panelShouldShowFilename(NSSavePanelRef panel, const std::string& path) override;
    void panelAccessoryPopUpChanged(NSSavePanelRef panel, int index) override;

    // The pop-up's items: sound files only, all files.
    static constexpr int kSoundFilesItem = 0;
    static constexpr int kAllFilesItem = 1;

private:
    NSSavePanelRef _panel = nullptr;
};

// Runs the open-wave panel in the sound files' folder; the chosen path, or
// an empty string when the user cancelled. The folder the user ended in
// becomes the sound files' folder.
std::string OpenWaveDialog_chooseFile();
