#pragma once

#include <memory>

class FlashMovieExporter;
class QDialog;
class QLineEdit;
class QSlider;

// The Flash exporter's options panel: the JPEG quality as a slider from 0
// to 1 and as a whole percentage. OK takes the quality into the exporter.
class FlashMovieExporterOptionsController {
public:
    explicit FlashMovieExporterOptionsController(FlashMovieExporter* exporter);
    ~FlashMovieExporterOptionsController();

    FlashMovieExporter* exporter() const { return m_exporter; }
    QDialog* panel();
    // 1 OK, 0 cancelled.
    int run();

    void setJpegQuality(float quality);
    float jpeqQuality() const { return m_jpegQuality; }

    void changeJpegQualitySlider();
    void changeJpegQualityEdit();
    void ok();
    void cancel();

    QSlider* slider() { panel(); return m_slider; }
    QLineEdit* edit() { panel(); return m_edit; }

    // Runs the panel for the exporter (the exporter's options runner).
    static int runForExporter(FlashMovieExporter& exporter);

private:
    std::unique_ptr<QDialog> m_panel;
    QSlider* m_slider = nullptr;
    QLineEdit* m_edit = nullptr;
    float m_jpegQuality = 0.5f;
    FlashMovieExporter* m_exporter = nullptr;
};
