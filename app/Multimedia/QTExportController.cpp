/*
 * Runs the movie export. The constructor builds the accessory view and wires its Options button to
 * the builder's settings dialog. runModal makes the builder, restores the remembered options, runs
 * the save panel, stores the options, runs the settings dialog and writes the file.
 * QTExportController_exportMovie drives one controller on the shared save panel and afterwards
 * opens the written movie in a playback controller when the user asked for that. The controller
 * owns the builder and deletes it.
 */
#include "Multimedia/QTExportController.h"

#include "Multimedia/PlayMovieFile.h"
#include "Multimedia/QTPlaybackController.h"
#include "Shell/CCorvaneApp.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "FilePanels/FileExchangeEnabler.h"
#include "MovieExport/QT_Exception.h"
#include "Shell/UT_ShellHooks.h"

#include <QPushButton>

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kQTExportSettingsKey = "QTExportSettings";
constexpr const char* kQTExportLaunchPlayerKey = "LaunchPlayerAfterQTExport";
constexpr const char* kQTExportFullMovieKey = "QTExportFullMovie";

} // namespace

QTExportController::QTExportController()
    : m_accessory("QTExportView",
                  {QObject::tr("Export"), QObject::tr("Entire movie"), QObject::tr("Current scene"),
                   QObject::tr("Open the movie in the player"), QObject::tr("Options...")},
                  true, true)
{
    QObject::connect(m_accessory.optionsButton(), &QPushButton::clicked, m_accessory.view(), [this] { onOptions(); });
}

QTExportController::~QTExportController()
{
    MMX_MovieBuilder_delete(m_movieBuilder);
}

void QTExportController::setSavePanel(NSSavePanelRef panel) { m_accessory.attach(panel); }

bool QTExportController::isLaunchPlayer() const { return m_accessory.isLaunchPlayer(); }

bool QTExportController::isFullMovie() const { return m_accessory.isFullMovie(); }

void QTExportController::onOptions() { MMX_MovieBuilder_runSettingsDialog(m_movieBuilder); }

bool QTExportController::runModal()
{
    m_movieBuilder = MMX_MovieBuilder_newForSubtype(QT_FourCC("MooV"), 0);
    // Options starts disabled; runModal itself runs the settings dialog later, once a path is
    // chosen.
    m_accessory.optionsButton()->setEnabled(false);
    restoreUserDefaults();
    // The lock comes after restoreUserDefaults so a remembered range cannot undo it.
    if (CCorvaneApp::currentMode() == kUT_DrawingMode)
        m_accessory.lockToCurrentScene();
    // The remembered options are already in the view, but without a builder or a panel nothing is
    // shown and the export fails.
    if (!m_movieBuilder || !m_accessory.savePanel())
        return false;
    const std::optional<std::string> path = FileExchangeEnabler::pathFromSavePanel(
        m_accessory.savePanel(), FileExchangeEnabler::kQuickTimeMovie, false, true);
    if (!path)
        return false;
    m_path = *path;
    // The options are stored as soon as a path is chosen, even when the settings dialog is then
    // cancelled or the export fails.
    storeUserDefaults();
    // A zero answer from the settings dialog counts as a cancel.
    if (MMX_MovieBuilder_runSettingsDialog(m_movieBuilder) == 0)
        return false;
    // A movie the user stopped in the progress window is not there to play:
    // only a finished one counts.
    return MMX_MovieBuilder_exportToFile(m_movieBuilder, m_path.c_str(), isFullMovie() ? 1 : 0) == 1;
}

void QTExportController::storeUserDefaults()
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    // The code starts from the stored dictionary so that any other keys in it survive the write.
    PlistValue::Dictionary settings =
        defaults.dictionaryForKey(kQTExportSettingsKey).value_or(PlistValue::Dictionary{});
    settings[kQTExportLaunchPlayerKey] = PlistValue(isLaunchPlayer());
    settings[kQTExportFullMovieKey] = PlistValue(isFullMovie());
    defaults.setObject(PlistValue(std::move(settings)), kQTExportSettingsKey);
    defaults.synchronize();
}

void QTExportController::restoreUserDefaults()
{
    const std::optional<PlistValue::Dictionary> settings =
        NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(kQTExportSettingsKey);
    if (settings)
        m_accessory.restore(*settings, kQTExportLaunchPlayerKey, kQTExportFullMovieKey);
}

void QTExportController_exportMovie()
{
    NSSavePanelRef panel = NSSavePanel_sharedSavePanel();
    NSSavePanel_setRequiredFileType(panel, std::string("mov"));
    bool play = false;
    std::string path;
    {
        QTExportController controller;
        controller.setSavePanel(panel);
        play = controller.runModal() && controller.isLaunchPlayer();
        path = controller.path();
    }
    NSSavePanel_release(panel);
    if (play)
        CorvaneCommandHandling_playMovieFile(new QTPlaybackController, path, true, false, std::nullopt, true, false);
}
