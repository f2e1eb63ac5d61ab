#pragma once

#include "Export/Exporter.h"

// Writes a Flash movie of the open document; its one setting is the JPEG
// quality of the movie's bitmaps, a fraction from 0 to 1, kept in the user
// default "FlashExportOptions".
class FlashMovieExporter : public Exporter {
public:
    // The Flash writer of the open document: path, quality 0 to 100, full
    // movie, report to append to (may be null); 1 written, 0 failed, -1
    // stopped. The program installs it.
    using Writer = std::function<int32_t(const std::string& path, int quality, bool fullMovie, std::string* report)>;
    // The options panel: 1 accepted (the exporter then holds the new
    // quality), 0 cancelled.
    using OptionsRunner = std::function<int32_t(FlashMovieExporter& exporter)>;
    static Writer setWriter(Writer writer);
    static OptionsRunner setOptionsRunner(OptionsRunner runner);

    FlashMovieExporter() = default;

    // The installed writer, into a new file beside `path` that replaces it
    // only when a whole movie was written.
    static int32_t writeMovie(const std::string& path, int qualityPercent, bool fullMovie, std::string* report);

    int32_t writeToFile(const std::string& path, ExportReport* report) override;
    void launchPlayerForFile(const std::string& path, const ExportReport& report) override;
    std::string name() const override;
    std::string decoratedName() const override { return name(); }
    std::string fileExtension() const override;
    std::string fileType() const override;
    std::string fileCreator() const override;
    bool hasStoredRecentSettings() const override;
    bool canExportSound() const override { return true; }
    bool canExportVideo() const override { return true; }
    bool canLaunchPlayer() const override { return true; }

    void loadSettings();
    void storeSettings() const;
    int32_t runCustomizationDialog();
    float jpegQuality() const { return m_jpegQuality; }
    // Limited to 0 .. 1.
    void setJpegQuality(float quality);
    // The whole percentage the writer takes (the fraction dropped).
    int jpegQualityPercent() const;

private:
    float m_jpegQuality = 0.5f;
};

// A quality fraction limited to 0 .. 1 (not-a-number gives 0).
float FlashMovieExporter_clampQuality(double quality);
