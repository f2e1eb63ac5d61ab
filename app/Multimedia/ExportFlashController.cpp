#include "Multimedia/ExportFlashController.h"

#include "Export/ExportTexts.h"
#include "Export/Exporter.h"
#include "Export/FlashMovieExporter.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "FilePanels/FileExchangeEnabler.h"
#include "QtViewHandles.h"
#include "Shell/UT_ShellHooks.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kFlashExportSettings = "FlashExportSettings";

std::optional<int64_t> FlashSettingsNumber(const PlistValue::Dictionary& settings, const char* key)
{
    const auto it = settings.find(key);
    if (it == settings.end())
        return std::nullopt;
    if (const int64_t* integer = it->second.AsInteger())
        return *integer;
    if (const double* real = it->second.AsReal())
        return int64_t(std::clamp(*real, -1e9, 1e9));
    if (const bool* boolean = it->second.AsBoolean())
        return *boolean ? 1 : 0;
    return std::nullopt;
}

} // namespace

ExportFlashController::ExportFlashController() : m_exportView(std::make_unique<QWidget>())
{
    m_exportView->setObjectName(QStringLiteral("ExportFlashView"));
    auto* range = new QGroupBox(QString::fromStdString(Export_text("RangeLabel")), m_exportView.get());
    auto* full = new QRadioButton(QString::fromStdString(Export_text("ExportRangeVariant_FullMovie")), range);
    full->setObjectName(QStringLiteral("fullMovieRow"));
    auto* scene = new QRadioButton(QString::fromStdString(Export_text("ExportRangeVariant_CurrentScene")), range);
    scene->setObjectName(QStringLiteral("currentSceneRow"));
    m_exportRangeMatrix = new QButtonGroup(range);
    m_exportRangeMatrix->addButton(full, 0);
    m_exportRangeMatrix->addButton(scene, 1);
    scene->setChecked(true);
    auto* rows = new QVBoxLayout(range);
    rows->addWidget(full);
    rows->addWidget(scene);
    m_launchPlayerButton =
        new QCheckBox(QString::fromStdString(Export_text("LaunchPlayerLabel")), m_exportView.get());
    m_launchPlayerButton->setObjectName(QStringLiteral("launchPlayerButton"));
    m_optionsButton = new QPushButton(QString::fromStdString(Export_text("OptionsButton")), m_exportView.get());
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

    m_optionsPanel = std::make_unique<QDialog>();
    m_optionsPanel->setObjectName(QStringLiteral("FlashExportSettingsOptions"));
    m_optionsPanel->setWindowTitle(QString::fromStdString(Export_text("FlashOptionsTitle")));
    m_jpegQualitySlider = new QSlider(Qt::Horizontal, m_optionsPanel.get());
    m_jpegQualitySlider->setObjectName(QStringLiteral("jpegQualitySlider"));
    m_jpegQualitySlider->setRange(0, 100);
    m_jpegQualitySlider->setValue(50);
    m_jpegQualityEdit = new QLineEdit(QStringLiteral("50"), m_optionsPanel.get());
    m_jpegQualityEdit->setObjectName(QStringLiteral("jpegQualityEdit"));
    m_jpegQualityEdit->setValidator(new QIntValidator(0, 100, m_jpegQualityEdit));
    auto* ok = new QPushButton(QString::fromStdString(Export_mainText("OKButton")), m_optionsPanel.get());
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new QPushButton(QString::fromStdString(Export_mainText("CancelButton")), m_optionsPanel.get());
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QString::fromStdString(Export_text("FlashQualityLabel")), m_optionsPanel.get()));
    row->addWidget(m_jpegQualitySlider, 1);
    row->addWidget(m_jpegQualityEdit);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* panelLayout = new QVBoxLayout(m_optionsPanel.get());
    panelLayout->addLayout(row);
    panelLayout->addLayout(buttons);
    QObject::connect(m_jpegQualitySlider, &QSlider::valueChanged, m_optionsPanel.get(),
                     [this](int) { onJpegQualitySlider(); });
    QObject::connect(m_jpegQualityEdit, &QLineEdit::editingFinished, m_optionsPanel.get(),
                     [this] { onJpegQualityEdit(); });
    QObject::connect(ok, &QPushButton::clicked, m_optionsPanel.get(), [this] { onOK(); });
    QObject::connect(cancel, &QPushButton::clicked, m_optionsPanel.get(), [this] { onCancel(); });
}

ExportFlashController::~ExportFlashController()
{
    if (m_savePanel)
        NSSavePanel_setAccessoryView(m_savePanel, nullptr);
}

void ExportFlashController::setSavePanel(NSSavePanelRef panel)
{
    m_savePanel = panel;
    if (panel)
        NSSavePanel_setAccessoryView(panel, QtViewRef(m_exportView.get()));
}

QRadioButton* ExportFlashController::rangeRow(int row) const
{
    return qobject_cast<QRadioButton*>(m_exportRangeMatrix->button(row));
}

bool ExportFlashController::isLaunchPlayer() const { return m_launchPlayerButton->isChecked(); }
bool ExportFlashController::isFullMovie() const { return m_exportRangeMatrix->checkedId() == 0; }
int ExportFlashController::jpegQuality() const { return m_jpegQualitySlider->value(); }

void ExportFlashController::onOptions()
{
    const int kept = m_jpegQualitySlider->value();
    const int answer = m_optionsPanel->exec();
    m_optionsPanel->hide();
    if (answer == kOptionsCancel) {
        m_jpegQualitySlider->setValue(kept);
        m_jpegQualityEdit->setText(QString::number(kept));
    }
}

void ExportFlashController::onJpegQualitySlider()
{
    m_jpegQualityEdit->setText(QString::number(m_jpegQualitySlider->value()));
}

void ExportFlashController::onJpegQualityEdit()
{
    m_jpegQualitySlider->setValue(std::clamp(m_jpegQualityEdit->text().toInt(), 0, 100));
}

void ExportFlashController::onOK()
{
    QString text = m_jpegQualityEdit->text();
    int position = 0;
    if (m_jpegQualityEdit->validator()->validate(text, position) != QValidator::Acceptable) {
        QApplication::beep();
        return;
    }
    onJpegQualityEdit();
    m_optionsPanel->done(kOptionsOK);
}

void ExportFlashController::onCancel() { m_optionsPanel->done(kOptionsCancel); }

bool ExportFlashController::runModal()
{
    restoreUserDefaults();
    if (UT_Shell_currentMode() == kUT_DrawingMode) {
        // Drawing mode exports the current scene only.
        rangeRow(1)->setChecked(true);
        rangeRow(0)->setEnabled(false);
        rangeRow(1)->setEnabled(false);
    }
    if (!m_savePanel)
        return false;
    const std::optional<std::string> path =
        FileExchangeEnabler::pathFromSavePanel(m_savePanel, FileExchangeEnabler::kFlashMovie, false, true);
    if (!path)
        return false;
    m_path = *path;
    storeUserDefaults();
    return true;
}

void ExportFlashController::storeUserDefaults()
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    defaults.setObject(PlistValue(PlistValue::Dictionary{
                           {"JPEGQuality", PlistValue(int64_t(jpegQuality()))},
                           {"LaunchPlayerAfterExport", PlistValue(isLaunchPlayer())},
                           {"ExportFullMovie", PlistValue(isFullMovie())},
                       }),
                       kFlashExportSettings);
    defaults.synchronize();
}

void ExportFlashController::restoreUserDefaults()
{
    const std::optional<PlistValue::Dictionary> settings =
        NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(kFlashExportSettings);
    if (!settings)
        return;
    if (const std::optional<int64_t> quality = FlashSettingsNumber(*settings, "JPEGQuality")) {
        m_jpegQualitySlider->setValue(int(std::clamp<int64_t>(*quality, 0, 100)));
        m_jpegQualityEdit->setText(QString::number(m_jpegQualitySlider->value()));
    }
    if (const std::optional<int64_t> launch = FlashSettingsNumber(*settings, "LaunchPlayerAfterExport"))
        m_launchPlayerButton->setChecked(std::clamp<int64_t>(*launch, 0, 1) != 0);
    if (const std::optional<int64_t> full = FlashSettingsNumber(*settings, "ExportFullMovie"))
        rangeRow(*full != 0 ? 0 : 1)->setChecked(true);
}

void ExportFlashController_exportFlash()
{
    NSSavePanelRef panel = NSSavePanel_sharedSavePanel();
    NSSavePanel_setRequiredFileType(panel, std::string("swf"));
    std::string path;
    bool launch = false, full = false;
    int quality = 50;
    bool confirmed = false;
    {
        ExportFlashController controller;
        controller.setSavePanel(panel);
        confirmed = controller.runModal();
        path = controller.path();
        launch = controller.isLaunchPlayer();
        full = controller.isFullMovie();
        quality = controller.jpegQuality();
    }
    NSSavePanel_release(panel);
    if (!confirmed)
        return;
    // The same writer as the export dialog's Flash movie: the old file
    // stays unless a whole new movie takes its place.
    std::string report;
    const int32_t result = FlashMovieExporter::writeMovie(path, quality, full, launch ? &report : nullptr);
    if (launch && result == 1)
        PlayMovieInPlaybackWindow(path, true, false, ExportReport(report), true, true);
}
