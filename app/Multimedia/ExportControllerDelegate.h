#pragma once

#include "FilePanels/NSSavePanelRef.h"

#include <cstdint>
#include <optional>
#include <string>

class ExportController;

// What the export dialog asks of the one who knows the formats: every
// entry of its three menus with its validity, the reaction to each choice,
// the export itself and the player. The dialog passes itself first.
class ExportControllerDelegate {
public:
    virtual ~ExportControllerDelegate() = default;

    virtual void reloadExportFormats(ExportController& controller) = 0;
    virtual int numberOfExportFormats(ExportController& controller) = 0;
    // A title, or none for a separator; `valid` is preset to false.
    virtual std::optional<std::string> formatNameAt(ExportController& controller, int index, bool* valid) = 0;
    virtual std::optional<std::string> rangeVariantName(ExportController& controller, int index, bool* valid) = 0;
    virtual std::optional<std::string> settingsVariantName(ExportController& controller, int index,
                                                           bool* valid) = 0;
    virtual void selectedExportRangeVariant(ExportController& controller, int index) = 0;
    virtual void selectedExportFormatName(ExportController& controller, const std::string& title) = 0;
    virtual void selectedExportSettingsVariant(ExportController& controller, int index) = 0;
    virtual bool canLaunchPlayer(ExportController& controller) = 0;
    virtual void exportControllerWillShow(ExportController& controller) = 0;
    virtual void exportControllerWillClose(ExportController& controller) = 0;
    // 1 written, 0 failed, -1 stopped.
    virtual int32_t doExport(ExportController& controller) = 0;
    virtual void launchPlayer(ExportController& controller) = 0;
    // The name the panel is to use; none keeps the panel open.
    virtual std::optional<std::string> panelUserEnteredFilename(ExportController& controller,
                                                                const std::string& path, bool confirmed) = 0;
    virtual std::optional<bool> panelShouldShowFilename(ExportController& controller, const std::string& path)
    {
        return std::nullopt;
    }
};
