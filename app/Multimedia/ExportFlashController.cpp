/*
 * Runs a separate Flash export on a caller-given save panel. The panel carries an accessory with
 * range choice, launch checkbox and an Options button. The button opens a modal dialog whose JPEG
 * quality slider and text field are kept in step, and Cancel restores the quality from before.
 * `runModal` restores the saved settings, locks the range to the current scene in drawing mode,
 * asks for a path and stores the settings on confirm. The free function drives one controller,
 * then writes the movie and may play it.
 */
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

// User-defaults key of the dictionary holding the quality, the launch flag and the full-movie
// flag.
constexpr const char* kFlashExportSettings = "FlashExportSettings";

} // namespace

ExportFlashController::ExportFlashController()
    : m_accessory("ExportFlashView",
                  {QString::fromStdString(Export_text("RangeLabel")),
                   QString::fromStdString(Export_text("ExportRangeVariant_FullMovie")),
                   QString::fromStdString(Export_text("ExportRangeVariant_CurrentScene")),
                   QString::fromStdString(Export_text("LaunchPlayerLabel")),
                   QString::fromStdString(Export_text("OptionsButton"))},
                  false, false)
{
    // The dialog itself is modal; the button only opens it.
    QObject::connect(m_accessory.optionsButton(), &QPushButton::clicked, m_accessory.view(), [this] { onOptions(); });

    // Built once and hidden until Options; its child widgets die with it.
    m_optionsPanel = std::make_unique<QDialog>();
    m_optionsPanel->setObjectName(QStringLiteral("FlashExportSettingsOptions"));
    m_optionsPanel->setWindowTitle(QString::fromStdString(Export_text("FlashOptionsTitle")));
    m_jpegQualitySlider = new QSlider(Qt::Horizontal, m_optionsPanel.get());
    m_jpegQualitySlider->setObjectName(QStringLiteral("jpegQualitySlider"));
    // Slider and field both start at 50, and the validator keeps typed text to whole numbers 0 to
    // 100.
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
    // The slider updates the field on every change. The field updates the slider only on
    // `editingFinished`, which Qt emits only for text the validator accepts.
    QObject::connect(m_jpegQualitySlider, &QSlider::valueChanged, m_optionsPanel.get(),
                     [this](int) { onJpegQualitySlider(); });
    QObject::connect(m_jpegQualityEdit, &QLineEdit::editingFinished, m_optionsPanel.get(),
                     [this] { onJpegQualityEdit(); });
    QObject::connect(ok, &QPushButton::clicked, m_optionsPanel.get(), [this] { onOK(); });
    QObject::connect(cancel, &QPushButton::clicked, m_optionsPanel.get(), [this] { onCancel(); });
}

ExportFlashController::~ExportFlashController() = default;

void ExportFlashController::setSavePanel(NSSavePanelRef panel) { m_accessory.attach(panel); }

bool ExportFlashController::isLaunchPlayer() const { return m_accessory.isLaunchPlayer(); }
bool ExportFlashController::isFullMovie() const { return m_accessory.isFullMovie(); }
int ExportFlashController::jpegQuality() const { return m_jpegQualitySlider->value(); }

// The quality before the dialog is kept, so a cancel puts both the slider and the field back to
// it.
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
    // Text that is not a number reads as 0; the clamp keeps the slider within 0 to 100.
    m_jpegQualitySlider->setValue(std::clamp(m_jpegQualityEdit->text().toInt(), 0, 100));
}

// Text that is not acceptable, such as an empty field, beeps and leaves the dialog open. Otherwise
// the field's value is pushed into the slider before closing, because `jpegQuality` reads the
// slider.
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

// Defaults are restored first and the drawing-mode lock applied after, so the lock overrides a
// restored full-movie choice. Returns false with no panel or on cancel, and then stores nothing.
bool ExportFlashController::runModal()
{
    restoreUserDefaults();
    if (UT_Shell_currentMode() == kUT_DrawingMode)
        m_accessory.lockToCurrentScene();
    if (!m_accessory.savePanel())
        return false;
    const std::optional<std::string> path = FileExchangeEnabler::pathFromSavePanel(
        m_accessory.savePanel(), FileExchangeEnabler::kFlashMovie, false, true);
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

// Without a stored dictionary the widgets keep their values, such as quality 50. A stored quality
// is clamped to 0 to 100, and the field is set from the slider so the two agree.
void ExportFlashController::restoreUserDefaults()
{
    const std::optional<PlistValue::Dictionary> settings =
        NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(kFlashExportSettings);
    if (!settings)
        return;
    if (const std::optional<int64_t> quality = ExportSettingsNumber(*settings, "JPEGQuality")) {
        m_jpegQualitySlider->setValue(int(std::clamp<int64_t>(*quality, 0, 100)));
        m_jpegQualityEdit->setText(QString::number(m_jpegQualitySlider->value()));
    }
    m_accessory.restore(*settings, "LaunchPlayerAfterExport", "ExportFullMovie");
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
    // A report is collected only when the player is to be launched, and playback starts only when
    // the write returned 1.
    const int32_t result = FlashMovieExporter::writeMovie(path, quality, full, launch ? &report : nullptr);
    if (launch && result == 1)
        PlayMovieInPlaybackWindow(path, true, false, ExportReport(report), true, true);
}
