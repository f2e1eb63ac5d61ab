#pragma once

#include "FilePanels/NSSavePanelRef.h"
#include "PropertyList/PlistValue.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QWidget;

// The save panel's accessory that the movie and Flash exports share: the
// range (entire movie or current scene), whether the player opens the
// written file, and an Options button. It sits in the panel from
// attach() until it is destroyed.
class ExportRangeAccessory {
public:
    struct Texts {
        QString range, fullMovie, currentScene, launchPlayer, options;
    };
    ExportRangeAccessory(const char* objectName, const Texts& texts, bool fullMovie, bool launchPlayer);
    ~ExportRangeAccessory();
    ExportRangeAccessory(const ExportRangeAccessory&) = delete;
    ExportRangeAccessory& operator=(const ExportRangeAccessory&) = delete;

    void attach(NSSavePanelRef panel);
    NSSavePanelRef savePanel() const { return m_savePanel; }

    QWidget* view() const { return m_view.get(); }
    QRadioButton* rangeRow(int row) const;
    QCheckBox* launchPlayerButton() const { return m_launchPlayerButton; }
    QPushButton* optionsButton() const { return m_optionsButton; }

    bool isLaunchPlayer() const;
    // Row 0 of the range.
    bool isFullMovie() const;
    // Drawing mode exports the current scene only.
    void lockToCurrentScene();
    // The stored launch and range choices, each where it parses.
    void restore(const PlistValue::Dictionary& settings, const char* launchKey, const char* fullMovieKey);

private:
    std::unique_ptr<QWidget> m_view;
    QButtonGroup* m_rangeMatrix = nullptr;
    QCheckBox* m_launchPlayerButton = nullptr;
    QPushButton* m_optionsButton = nullptr;
    NSSavePanelRef m_savePanel = nullptr;
};

// A stored number of any kind (integer, real or yes/no), as the platform
// reads one; none when absent or of another kind.
std::optional<int64_t> ExportSettingsNumber(const PlistValue::Dictionary& settings, const char* key);
