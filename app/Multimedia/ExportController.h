#pragma once

#include "Multimedia/ExportControllerDelegate.h"

#include "FilePanels/NSSavePanelRef.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QWidget;

// The export dialog: the save panel with an accessory of three pop-ups
// (format, range, settings) and a launch-player checkbox. It knows no
// format: entries, validity, reactions and the export come from its
// delegate. The last choices are kept in the user default "ExportDefaults".
class ExportController : public NSFilePanelDelegate {
public:
    ExportController();
    ~ExportController() override;
    ExportController(const ExportController&) = delete;
    ExportController& operator=(const ExportController&) = delete;

    void setDelegate(ExportControllerDelegate* delegate) { m_delegate = delegate; }
    ExportControllerDelegate* delegate() const { return m_delegate; }

    // 1 when the user confirmed the panel (whatever the export then did), 0
    // when cancelled.
    int32_t run();
    // The chosen path, or none.
    virtual std::optional<std::string> runSelf();

    int32_t exportRange() const { return m_exportRange; }
    int32_t exportSettings() const { return m_exportSettings; }
    const std::string& exportFormatName() const { return m_exportFormatName; }
    bool launchPlayerAfterExport() const { return m_launchPlayerAfterExport; }
    bool extensionHidden() const { return m_extensionHidden; }
    // The path the panel gave (valid after a confirmed run).
    const std::string& path() const { return m_path; }
    virtual NSSavePanelRef savePanel();

    void setExportRange(int32_t range);
    void setExportSettings(int32_t settings);
    void setExportFormat(const std::string& title);
    void setLaunchPlayerAfterExport(bool launch);

    // The controls' actions.
    void setExportRangeVariant(QComboBox* sender);
    virtual void setExportFormatVariant(QComboBox* sender);
    void setExportSettingsVariant(QComboBox* sender);
    void setLaunchPlayerAfterExportVariant(QCheckBox* sender);

    void reloadExporters();
    void reloadExportRanges();
    void reloadExportSettings();

    QWidget* customView();
    QComboBox* formatMenu() { customView(); return m_formatMenu; }
    QComboBox* rangeMenu() { customView(); return m_rangeMenu; }
    QComboBox* settingsMenu() { customView(); return m_settingsMenu; }
    QCheckBox* launchPlayerCheckBox() { customView(); return m_launchPlayerBox; }

    std::optional<bool> panelIsValidFilename(NSSavePanelRef panel, const std::string& path) override;
    std::optional<bool> panelShouldShowFilename(NSSavePanelRef panel, const std::string& path) override;
    std::optional<std::string> panelUserEnteredFilename(NSSavePanelRef panel, const std::string& name,
                                                        bool confirmed) override;

    void restoreGeneralDefaults();
    void storeGeneralDefaults();

protected:
    NSSavePanelRef m_savePanel = nullptr;
    std::string m_path;

private:
    void loadIfNeeded();
    void awake();
    // Empties the menu and fills it from the delegate's answers.
    void fillMenu(QComboBox* menu, int count, int separatorAt,
                  const std::function<std::optional<std::string>(int, bool*)>& entry);

    std::unique_ptr<QWidget> m_customView;
    QComboBox* m_rangeMenu = nullptr;
    QComboBox* m_formatMenu = nullptr;
    QComboBox* m_settingsMenu = nullptr;
    QCheckBox* m_launchPlayerBox = nullptr;
    int32_t m_exportRange = 0;
    int32_t m_exportSettings = 0;
    std::string m_exportFormatName;
    bool m_launchPlayerAfterExport = false;
    bool m_extensionHidden = false;
    bool m_loaded = false;
    bool m_refusedName = false;
    ExportControllerDelegate* m_delegate = nullptr;
};
