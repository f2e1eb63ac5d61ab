/*
 * Keeps a JPEG quality between 0 and 1 in m_jpegQuality and shows it twice in a dialog built on
 * first use: a slider of 1000 steps and a field of whole percent limited to 0 through 100. Moving
 * the slider rewrites the field and finishing an edit moves the slider, each through
 * m_jpegQuality. run() loads the exporter's quality, runs the dialog modally and writes the value
 * back only when OK ended it with 1, so cancel leaves the exporter unchanged.
 */
#include "Multimedia/FlashMovieExporterOptionsController.h"

#include "Export/ExportTexts.h"
#include "Export/FlashMovieExporter.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The slider's steps per unit of quality.
constexpr int kFlashSliderSteps = 1000;

} // namespace

// The exporter may be null; run() then neither reads nor writes a quality.
FlashMovieExporterOptionsController::FlashMovieExporterOptionsController(FlashMovieExporter* exporter)
    : m_exporter(exporter)
{
}

FlashMovieExporterOptionsController::~FlashMovieExporterOptionsController() = default;

QDialog* FlashMovieExporterOptionsController::panel()
{
    // The dialog is built once; slider() and edit() call panel() so their pointers are set before
    // use, and the dialog owns both widgets.
    if (m_panel)
        return m_panel.get();
    m_panel = std::make_unique<QDialog>();
    m_panel->setObjectName(QStringLiteral("FlashExportOptions"));
    m_panel->setWindowTitle(QString::fromStdString(Export_text("FlashOptionsTitle")));
    m_slider = new QSlider(Qt::Horizontal, m_panel.get());
    m_slider->setObjectName(QStringLiteral("jpegQualitySlider"));
    m_slider->setRange(0, kFlashSliderSteps);
    m_edit = new QLineEdit(m_panel.get());
    m_edit->setObjectName(QStringLiteral("jpegQualityEdit"));
    m_edit->setValidator(new QIntValidator(0, 100, m_edit));
    auto* okButton = new QPushButton(QString::fromStdString(Export_mainText("OKButton")), m_panel.get());
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    auto* cancelButton = new QPushButton(QString::fromStdString(Export_mainText("CancelButton")), m_panel.get());
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel(QString::fromStdString(Export_text("FlashQualityLabel")), m_panel.get()));
    row->addWidget(m_slider, 1);
    row->addWidget(m_edit);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(m_panel.get());
    layout->addLayout(row);
    layout->addLayout(buttons);
    QObject::connect(m_slider, &QSlider::sliderMoved, m_panel.get(), [this](int) { changeJpegQualitySlider(); });
    QObject::connect(m_slider, &QSlider::actionTriggered, m_panel.get(), [this](int) {
        // Keyboard and page steps land after the action; read them then.
        QMetaObject::invokeMethod(m_panel.get(), [this] { changeJpegQualitySlider(); }, Qt::QueuedConnection);
    });
    // QLineEdit emits editingFinished on Return or loss of focus, and only when the validator
    // accepts the text.
    QObject::connect(m_edit, &QLineEdit::editingFinished, m_panel.get(), [this] { changeJpegQualityEdit(); });
    QObject::connect(okButton, &QPushButton::clicked, m_panel.get(), [this] { ok(); });
    QObject::connect(cancelButton, &QPushButton::clicked, m_panel.get(), [this] { cancel(); });
    return m_panel.get();
}

void FlashMovieExporterOptionsController::setJpegQuality(float quality)
{
    m_jpegQuality = FlashMovieExporter_clampQuality(quality);
    // The slider rounds to the nearest step while the field truncates: 0.4567 sets the slider to
    // 457 and the field to 45.
    slider()->setValue(int(m_jpegQuality * kFlashSliderSteps + 0.5f));
    m_edit->setText(QString::number(int(m_jpegQuality * 100.0f)));
}

void FlashMovieExporterOptionsController::changeJpegQualitySlider()
{
    m_jpegQuality = float(slider()->value()) / kFlashSliderSteps;
    // Slider position 725 gives 0.725 and the field shows 72; setText also clears the field's
    // modified flag, so ok() keeps the finer slider value.
    m_edit->setText(QString::number(int(m_jpegQuality * 100.0f)));
}

void FlashMovieExporterOptionsController::changeJpegQualityEdit()
{
    // Typed 73 becomes 0.73 and the slider 730; text that does not parse gives 0. The modified
    // flag is cleared so ok() does not apply the same text again.
    m_jpegQuality = FlashMovieExporter_clampQuality(edit()->text().toInt() / 100.0);
    m_edit->setModified(false);
    m_slider->setValue(int(m_jpegQuality * kFlashSliderSteps + 0.5f));
}

void FlashMovieExporterOptionsController::ok()
{
    int position = 0;
    // The check runs on a copy of the text; empty text or a number above 100 is not Acceptable to
    // the 0 to 100 validator.
    QString text = edit()->text();
    // An entry the field cannot accept keeps the panel open.
    if (m_edit->validator()->validate(text, position) != QValidator::Acceptable) {
        QApplication::beep();
        return;
    }
    // Ending an edit takes the typed value; a moved slider's stays exact.
    if (m_edit->isModified())
        changeJpegQualityEdit();
    m_panel->done(1);
}

void FlashMovieExporterOptionsController::cancel() { panel()->done(0); }

int FlashMovieExporterOptionsController::run()
{
    if (m_exporter)
        setJpegQuality(m_exporter->jpegQuality());
    // exec() blocks until ok() or cancel() calls done(); closing the dialog any other way gives 0.
    const int answer = panel()->exec();
    if (answer == 1 && m_exporter)
        m_exporter->setJpegQuality(m_jpegQuality);
    m_panel->hide();
    return answer;
}

int FlashMovieExporterOptionsController::runForExporter(FlashMovieExporter& exporter)
{
    // A fresh controller per call, so the dialog is built and destroyed each time and nothing
    // carries over between runs except what the exporter keeps.
    FlashMovieExporterOptionsController controller(&exporter);
    return controller.run();
}
