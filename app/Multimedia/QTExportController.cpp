#include "Multimedia/QTExportController.h"

#include "Multimedia/PlayMovieFile.h"
#include "Multimedia/QTPlaybackController.h"
#include "Shell/CCorvaneApp.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "FilePanels/FileExchangeEnabler.h"
#include "MovieExport/QT_Exception.h"
#include "Shell/UT_ShellHooks.h"
#include "QtViewHandles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kQTExportSettingsKey = "QTExportSettings";
constexpr const char* kQTExportLaunchPlayerKey = "LaunchPlayerAfterQTExport";
constexpr const char* kQTExportFullMovieKey = "QTExportFullMovie";

// A stored number of any kind, as the platform reads one.
std::optional<int64_t> QTExportNumber(const PlistValue::Dictionary& settings, const char* key)
{
    const auto it = settings.find(key);
    if (it == settings.end())
        return std::nullopt;
    if (const int64_t* integer = it->second.AsInteger())
        return *integer;
    if (const double* real = it->second.AsReal())
        return int64_t(*real);
    if (const bool* boolean = it->second.AsBoolean())
        return *boolean ? 1 : 0;
    return std::nullopt;
}

} // namespace

QTExportController::QTExportController() : m_exportView(std::make_unique<QWidget>())
{
    m_exportView->setObjectName(QStringLiteral("QTExportView"));
    auto* range = new QGroupBox(QObject::tr("Export"), m_exportView.get());
    auto* full = new QRadioButton(QObject::tr("Entire movie"), range);
    full->setObjectName(QStringLiteral("fullMovieRow"));
    auto* scene = new QRadioButton(QObject::tr("Current scene"), range);
    scene->setObjectName(QStringLiteral("currentSceneRow"));
    m_exportRangeMatrix = new QButtonGroup(range);
    m_exportRangeMatrix->addButton(full, 0);
    m_exportRangeMatrix->addButton(scene, 1);
    full->setChecked(true);
    auto* rows = new QVBoxLayout(range);
    rows->addWidget(full);
    rows->addWidget(scene);

    m_launchPlayerButton = new QCheckBox(QObject::tr("Open the movie in the player"), m_exportView.get());
    m_launchPlayerButton->setObjectName(QStringLiteral("launchPlayerButton"));
    m_launchPlayerButton->setChecked(true);
    m_optionsButton = new QPushButton(QObject::tr("Options..."), m_exportView.get());
    m_optionsButton->setObjectName(QStringLiteral("optionsButton"));
    QObject::connect(m_optionsButton, &QPushButton::clicked, m_exportView.get(), [this] { onOptions(); });

    auto* side = new QVBoxLayout();
    side->addWidget(m_launchPlayerButton);
    side->addWidget(m_optionsButton, 0, Qt::AlignLeft);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(m_exportView.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(range);
    layout->addLayout(side);
    layout->addStretch(1);
}

QTExportController::~QTExportController()
{
    MMX_MovieBuilder_delete(m_movieBuilder);
    if (m_savePanel)
        NSSavePanel_setAccessoryView(m_savePanel, nullptr);
}

void QTExportController::setSavePanel(NSSavePanelRef panel)
{
    m_savePanel = panel;
    if (panel)
        NSSavePanel_setAccessoryView(panel, QtViewRef(m_exportView.get()));
}

QRadioButton* QTExportController::rangeRow(int row) const
{
    return qobject_cast<QRadioButton*>(m_exportRangeMatrix->button(row));
}

bool QTExportController::isLaunchPlayer() const { return m_launchPlayerButton->isChecked(); }

bool QTExportController::isFullMovie() const { return m_exportRangeMatrix->checkedId() == 0; }

void QTExportController::onOptions() { MMX_MovieBuilder_runSettingsDialog(m_movieBuilder); }

bool QTExportController::runModal()
{
    m_movieBuilder = MMX_MovieBuilder_newForSubtype(QT_FourCC("MooV"), 0);
    m_optionsButton->setEnabled(false);
    restoreUserDefaults();
    if (CCorvaneApp::currentMode() == kUT_DrawingMode) {
        // Drawing mode exports the current scene only.
        rangeRow(1)->setChecked(true);
        rangeRow(0)->setEnabled(false);
        rangeRow(1)->setEnabled(false);
    }
    if (!m_movieBuilder || !m_savePanel)
        return false;
    const std::optional<std::string> path = FileExchangeEnabler::pathFromSavePanel(
        m_savePanel, FileExchangeEnabler::kQuickTimeMovie, false, true);
    if (!path)
        return false;
    m_path = *path;
    storeUserDefaults();
    if (MMX_MovieBuilder_runSettingsDialog(m_movieBuilder) == 0)
        return false;
    // A movie the user stopped in the progress window is not there to play:
    // only a finished one counts.
    return MMX_MovieBuilder_exportToFile(m_movieBuilder, m_path.c_str(), isFullMovie() ? 1 : 0) == 1;
}

void QTExportController::storeUserDefaults()
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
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
    if (!settings)
        return;
    if (const std::optional<int64_t> launch = QTExportNumber(*settings, kQTExportLaunchPlayerKey))
        m_launchPlayerButton->setChecked(std::clamp<int64_t>(*launch, 0, 1) != 0);
    if (const std::optional<int64_t> full = QTExportNumber(*settings, kQTExportFullMovieKey))
        rangeRow(*full != 0 ? 0 : 1)->setChecked(true);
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
