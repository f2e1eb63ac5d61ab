#pragma once

#include "FilePanels/NSSavePanelRef.h"
#include "Multimedia/ExportRangeAccessory.h"

#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

// The File menu's Flash export: its options in the save panel (the range,
// whether the movie opens in the player, and the JPEG quality in an options
// panel), remembered in the user default "FlashExportSettings".
class ExportFlashController {
public:
    ExportFlashController();
    ~ExportFlashController();
    ExportFlashController(const ExportFlashController&) = delete;
    ExportFlashController& operator=(const ExportFlashController&) = delete;

    // The panel (not retained) shows the options.
    void setSavePanel(NSSavePanelRef panel);
    // True when the user confirmed the panel; the file is path().
    bool runModal();
    const std::string& path() const { return m_path; }

    void storeUserDefaults();
    void restoreUserDefaults();

    bool isLaunchPlayer() const;
    // Row 0 of the range.
    bool isFullMovie() const;
    // 0 to 100.
    int jpegQuality() const;

    void onOptions();
    void onJpegQualitySlider();
    void onJpegQualityEdit();
    void onOK();
    void onCancel();

    QWidget* exportView() const { return m_accessory.view(); }
    QRadioButton* rangeRow(int row) const { return m_accessory.rangeRow(row); }
    QCheckBox* launchPlayerButton() const { return m_accessory.launchPlayerButton(); }
    QPushButton* optionsButton() const { return m_accessory.optionsButton(); }
    QDialog* optionsPanel() const { return m_optionsPanel.get(); }
    QSlider* qualitySlider() const { return m_jpegQualitySlider; }
    QLineEdit* qualityEdit() const { return m_jpegQualityEdit; }

    static constexpr int kOptionsOK = 1000;
    static constexpr int kOptionsCancel = 1001;

private:
    ExportRangeAccessory m_accessory;
    std::unique_ptr<QDialog> m_optionsPanel;
    QSlider* m_jpegQualitySlider = nullptr;
    QLineEdit* m_jpegQualityEdit = nullptr;
    std::string m_path;
};

// The File menu's Flash export command: the dialog on the shared save
// panel, the Flash writer, then, when asked, the movie in the player.
void ExportFlashController_exportFlash();
