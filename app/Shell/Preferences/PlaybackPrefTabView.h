#pragma once

#include "Shell/Preferences/PrefTabView.h"

#include <cstdint>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// How the animation is played back: frame size and depth, frames in memory
// (row 0) or streamed from disk (row 1) through a temporary folder; beside
// them the memory one frame needs and the free memory and disk space. The
// group "Playback".
class PlaybackPrefTabView : public PrefTabView {
    Q_OBJECT
public:
    explicit PlaybackPrefTabView(QWidget* parent = nullptr);

    // The menus from "InitData" ("Playback": "ResolutionModes", "ColorPalette").
    void initTabViewControls(const PlistValue::Dictionary& initData) override;
    void storePreferences(NSUserDefaultsRef& defaults) override;
    void loadPreferences(NSUserDefaultsRef& defaults) override;
    void updateControlsToPreferences(const PlistValue::Dictionary& group);

    // Recomputes the memory one frame needs.
    void onDisplayModeChanged();
    // Enables the folder controls for disk streaming; refreshes the figures.
    void onStreamingChanged();
    // Lets the user choose the temporary folder.
    void onSetFolder();
    // Refreshes the free memory and free disk figures.
    void updateInfo();
    // All three, as the window does each time it is shown.
    void updateFigures();

    // Kilobytes the selected size and depth need per frame.
    int memoryNeededKilobytes() const;
    // The folder the figures are for: the field's, else the private
    // temporary folder.
    std::string measuredFolder() const;

    QComboBox* resolutionModes() const { return m_resolutionModes; }
    QComboBox* colorPalette() const { return m_colorPalette; }
    QButtonGroup* streamingModes() const { return m_streamingModes; }
    QLineEdit* temporaryFolder() const { return m_temoratelyFolder; }
    QPushButton* setButton() const { return m_setButton; }
    QLabel* ramInformation() const { return m_ramInformation; }
    QLabel* diskInformation() const { return m_diskInformation; }
    QLabel* memoryNeededInfo() const { return m_memoryNeededInfo; }

private:
    QComboBox* m_resolutionModes = nullptr;
    QComboBox* m_colorPalette = nullptr;
    QButtonGroup* m_streamingModes = nullptr;
    QLineEdit* m_temoratelyFolder = nullptr;
    QPushButton* m_setButton = nullptr;
    QLabel* m_ramInformation = nullptr;
    QLabel* m_diskInformation = nullptr;
    QLabel* m_memoryNeededInfo = nullptr;
};

// The free physical memory in bytes; 0 when the system does not tell.
std::uint64_t PlaybackPrefTabView_freeMemory();
