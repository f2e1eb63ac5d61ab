/*
 * Supplies the export dialog's contents and actions. Formats come from the registry, and each
 * chosen format name gets a fresh exporter from its factory. Range and settings rows are fixed
 * texts: their validity depends on the shell mode and on whether the exporter has stored recent
 * settings. Choices are forwarded to the exporter. `doExport` closes playback and writes through
 * `ExportRun_write` into `m_report`, which `launchPlayer` then passes on. The free command pairs
 * one controller with one delegate for a single run.
 */
#include "Multimedia/ExportDelegate.h"

#include "Multimedia/ExportController.h"
#include "Multimedia/PlaybackController.h"

#include "Export/ExportRun.h"
#include "Export/ExportTexts.h"

#include "Interface/MessagePanel.h"
#include "Shell/UT_ShellHooks.h"
#include "String/CheckedFormat.h"

#include <filesystem>

ExportDelegate::~ExportDelegate() = default;

void ExportDelegate::reloadExportFormats(ExportController&) { m_registry.reload(); }

int ExportDelegate::numberOfExportFormats(ExportController&) { return m_registry.count(); }

std::optional<std::string> ExportDelegate::formatNameAt(ExportController&, int index, bool* valid)
{
    return m_registry.nameAt(index, valid);
}

// Row 0 is the current scene and row 1 the full movie, which is enabled only in scene planning
// mode. Any other index gives none (a separator), and `valid` is set for it too.
std::optional<std::string> ExportDelegate::rangeVariantName(ExportController&, int index, bool* valid)
{
    if (valid)
        *valid = index != 1 || UT_Shell_currentMode() == kUT_ScenePlanningMode;
    if (index == 0)
        return Export_text("ExportRangeVariant_CurrentScene");
    if (index == 1)
        return Export_text("ExportRangeVariant_FullMovie");
    return std::nullopt;
}

// Rows 0, 1 and 3; row 1 is enabled only when the current exporter has stored recent settings.
// Index 2 and any other give none; the controller already makes row 2 a separator without asking.
std::optional<std::string> ExportDelegate::settingsVariantName(ExportController&, int index, bool* valid)
{
    if (valid)
        *valid = index != 1 || (exporter() && exporter()->hasStoredRecentSettings());
    switch (index) {
    case 0:
        return Export_text("ExportSettingsVariant_Default");
    case 1:
        return Export_text("ExportSettingsVariant_MostRecent");
    case 3:
        return Export_text("ExportSettingsVariant_Custom");
    default:
        return std::nullopt;
    }
}

void ExportDelegate::selectedExportRangeVariant(ExportController&, int index)
{
    if (exporter())
        exporter()->setExportRangeVariant(index);
}

void ExportDelegate::createExporterNamed(const std::string& title)
{
    // Reset first, so a title with no factory leaves no exporter from the previous format.
    m_exporter.reset();
    if (const ExporterRegistry::Factory* factory = m_registry.factoryForName(title))
        m_exporter = (*factory)();
}

// The settings choice follows the new exporter. It becomes most-recent when that exporter has
// stored settings. Otherwise a most-recent choice drops to default, because that row is about to
// be disabled. The refill then reselects it and calls back `selectedExportSettingsVariant`, which
// reaches the new exporter.
void ExportDelegate::selectedExportFormatName(ExportController& controller, const std::string& title)
{
    createExporterNamed(title);
    Exporter* current = exporter();
    if (current && current->hasStoredRecentSettings())
        controller.setExportSettings(kExportMostRecentSettings);
    else if (controller.exportSettings() == kExportMostRecentSettings)
        controller.setExportSettings(kExportDefaultSettings);
    controller.reloadExportSettings();
    if (!current)
        return;
    // The range and settings are given again, since the new exporter knows neither yet.
    current->setExportRangeVariant(controller.exportRange());
    current->setExportSettingsVariant(controller.exportSettings());
    const std::string extension = current->fileExtension();
    // An empty extension clears the panel's required type instead of requiring an empty one.
    NSSavePanel_setRequiredFileType(controller.savePanel(),
                                    extension.empty() ? std::nullopt : std::optional<std::string>(extension));
}

void ExportDelegate::selectedExportSettingsVariant(ExportController&, int index)
{
    if (exporter())
        exporter()->setExportSettingsVariant(index);
}

bool ExportDelegate::canLaunchPlayer(ExportController&) { return exporter() && exporter()->canLaunchPlayer(); }

void ExportDelegate::exportControllerWillShow(ExportController& controller)
{
    // Outside scene planning mode the range is forced to the current scene, matching the
    // full-movie row that `rangeVariantName` disables there.
    if (UT_Shell_currentMode() != kUT_ScenePlanningMode) {
        controller.setExportRange(kExportCurrentScene);
        // The exporter heard the range the menu had before: it must not
        // export a full movie that the menu no longer shows.
        if (exporter())
            exporter()->setExportRangeVariant(kExportCurrentScene);
    }
    NSSavePanel_setTitle(controller.savePanel(), Export_text("ExportPanelTitle"));
}

void ExportDelegate::exportControllerWillClose(ExportController&) {}

// Any open playback window is closed before writing. The exporter may be null when passed on; the
// result is what the controller compares with 1.
int32_t ExportDelegate::doExport(ExportController& controller)
{
    PlaybackController::closeCurrentPlaybackController();
    if (exporter())
        exporter()->setExtensionIsHidden(controller.extensionHidden());
    return ExportRun_write(exporter(), controller.path(), &m_report);
}

void ExportDelegate::launchPlayer(ExportController& controller)
{
    std::error_code error;
    // With an error code, `exists` reports false instead of throwing, so an unreadable path also
    // shows the alert.
    if (!std::filesystem::exists(controller.path(), error)) {
        MessagePanel_run({kMessagePanelCritical, Export_text("PlaybackFailedTitle"),
                          CheckedFormat(Export_text("PlaybackFailedMessage"), {controller.path()}),
                          Export_mainText("OKButton"), "", ""});
        return;
    }
    if (exporter())
        exporter()->launchPlayerForFile(controller.path(), m_report);
}

// The exporter sees only the file name. Its answer is joined back to the same folder, and none
// keeps the panel open. Without an exporter the path is passed through unchanged.
std::optional<std::string> ExportDelegate::panelUserEnteredFilename(ExportController&, const std::string& path,
                                                                    bool confirmed)
{
    if (!exporter())
        return path;
    const std::filesystem::path entered(path);
    const std::optional<std::string> name =
        exporter()->panelUserEnteredFilename(entered.parent_path().string(), entered.filename().string(), confirmed);
    if (!name)
        return std::nullopt;
    return (entered.parent_path() / *name).string();
}

void ExportDelegate_runExportCommand()
{
    // Both objects live on the stack for exactly one run; the delegate outlives every call the
    // controller makes during `run`.
    ExportController controller;
    ExportDelegate delegate;
    controller.setDelegate(&delegate);
    controller.run();
}
