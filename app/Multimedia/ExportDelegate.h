#pragma once

#include "Multimedia/ExportControllerDelegate.h"

#include "Export/Exporter.h"
#include "Export/ExporterRegistry.h"

#include <memory>

// The export dialog's delegate: the registry of formats, the exporter of
// the chosen one, the range and settings entries, the export with its one
// failure alert, and the player.
class ExportDelegate : public ExportControllerDelegate {
public:
    ExportDelegate() = default;
    ~ExportDelegate() override;

    void reloadExportFormats(ExportController& controller) override;
    int numberOfExportFormats(ExportController& controller) override;
    std::optional<std::string> formatNameAt(ExportController& controller, int index, bool* valid) override;
    std::optional<std::string> rangeVariantName(ExportController& controller, int index, bool* valid) override;
    std::optional<std::string> settingsVariantName(ExportController& controller, int index, bool* valid) override;
    void selectedExportRangeVariant(ExportController& controller, int index) override;
    void selectedExportFormatName(ExportController& controller, const std::string& title) override;
    void selectedExportSettingsVariant(ExportController& controller, int index) override;
    bool canLaunchPlayer(ExportController& controller) override;
    void exportControllerWillShow(ExportController& controller) override;
    void exportControllerWillClose(ExportController& controller) override;
    int32_t doExport(ExportController& controller) override;
    void launchPlayer(ExportController& controller) override;
    std::optional<std::string> panelUserEnteredFilename(ExportController& controller, const std::string& path,
                                                        bool confirmed) override;

    // The exporter of the chosen format; null when none could be made.
    virtual Exporter* exporter() { return m_exporter.get(); }
    ExporterRegistry& registry() { return m_registry; }
    const ExportReport& report() const { return m_report; }

protected:
    // Makes the current exporter for the title.
    virtual void createExporterNamed(const std::string& title);

    ExporterRegistry m_registry;
    std::unique_ptr<Exporter> m_exporter;
    ExportReport m_report;
};

// The File menu's Export command: the dialog on the shared save panel.
void ExportDelegate_runExportCommand();
