#pragma once

#include "FilePanels/NSSavePanelRef.h"
#include "Multimedia/ExportRangeAccessory.h"
#include "MovieExport/MMX_MovieBuilderEntryPoints.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

// Exports the animation as a QuickTime movie: puts its options (the range,
// whether the movie opens in the player afterwards, the movie settings)
// into the save panel, runs the panel, lets the user set the movie up and
// has a movie builder write the file. The two options are remembered in
// the "QTExportSettings" dictionary of the user defaults.
class QTExportController {
public:
    QTExportController();
    ~QTExportController();
    QTExportController(const QTExportController&) = delete;
    QTExportController& operator=(const QTExportController&) = delete;

    // Remembers the panel (not retained) and shows the options in it.
    void setSavePanel(NSSavePanelRef panel);
    // True when a whole movie was written; the file is path().
    bool runModal();
    const std::string& path() const { return m_path; }

    bool isLaunchPlayer() const;
    // The full movie rather than the current scene (row 0 of the range).
    bool isFullMovie() const;
    void onOptions();

    void storeUserDefaults();
    void restoreUserDefaults();

    QWidget* exportView() const { return m_accessory.view(); }
    QRadioButton* rangeRow(int row) const { return m_accessory.rangeRow(row); }
    QCheckBox* launchPlayerButton() const { return m_accessory.launchPlayerButton(); }
    QPushButton* optionsButton() const { return m_accessory.optionsButton(); }

private:
    ExportRangeAccessory m_accessory;
    MMX_MovieBuilderRef m_movieBuilder = nullptr;
    std::string m_path;
};

// The File menu's QuickTime movie command: the export on the shared save
// panel, then, when asked and a movie was written, the movie in the player.
void QTExportController_exportMovie();
