/*
 * Writes a Flash movie through a writer function the program installs, and keeps the JPEG quality
 * setting in the user defaults. The writer and the options panel sit in function-local statics
 * that setWriter and setOptionsRunner swap, each handing back the one it replaced. writeToFile
 * loads the stored quality unless default settings are asked for. For custom settings it runs the
 * options panel and stores the accepted quality, then writeMovie renders into a scratch file
 * beside the target. Results keep the convention 1 written, 0 failed, -1 stopped.
 */
#include "Export/FlashMovieExporter.h"

#include "Export/ExportScratch.h"
#include "Export/ExportTexts.h"

#include "Defaults/NSUserDefaultsRef.h"

#include <cmath>
#include <utility>

namespace {

constexpr const char* kFlashExportOptions = "FlashExportOptions";
constexpr const char* kFlashQualityKey = "jpeg compression quality";

// The slot exists from first use and stays empty until setWriter installs a writer; while it is
// empty, writeMovie returns 0.
FlashMovieExporter::Writer& FlashInstalledWriter()
{
    static FlashMovieExporter::Writer writer;
    return writer;
}

FlashMovieExporter::OptionsRunner& FlashInstalledOptionsRunner()
{
    static FlashMovieExporter::OptionsRunner runner;
    return runner;
}

} // namespace

FlashMovieExporter::Writer FlashMovieExporter::setWriter(Writer writer)
{
    // std::exchange installs the new writer and returns the previous one, so a caller can put it
    // back afterwards.
    return std::exchange(FlashInstalledWriter(), std::move(writer));
}

FlashMovieExporter::OptionsRunner FlashMovieExporter::setOptionsRunner(OptionsRunner runner)
{
    return std::exchange(FlashInstalledOptionsRunner(), std::move(runner));
}

float FlashMovieExporter_clampQuality(double quality)
{
    // NaN compares false both ways, so it is tested first. Examples: 1.7 gives 1, -0.2 gives 0,
    // 0.35 stays 0.35.
    if (std::isnan(quality) || quality <= 0.0)
        return 0.0f;
    return quality >= 1.0 ? 1.0f : float(quality);
}

void FlashMovieExporter::setJpegQuality(float quality) { m_jpegQuality = FlashMovieExporter_clampQuality(quality); }

// The conversion truncates: a quality of 0.555 gives 55, not 56.
int FlashMovieExporter::jpegQualityPercent() const { return int(m_jpegQuality * 100.0f); }

std::string FlashMovieExporter::name() const { return Export_text("ExportFormatFlash"); }
std::string FlashMovieExporter::fileExtension() const { return Export_text("ExportFormatFlashExtension"); }
std::string FlashMovieExporter::fileType() const { return Export_text("ExportFormatFlashFileType"); }
std::string FlashMovieExporter::fileCreator() const { return Export_text("ExportFormatFlashFileCreator"); }

bool FlashMovieExporter::hasStoredRecentSettings() const
{
    return NSUserDefaultsRef::standardUserDefaults().objectForKey(kFlashExportOptions).has_value();
}

// Leaves the current quality alone when the dictionary or the key is missing. A real or an integer
// is accepted; an integer such as 80 is clamped to 1.
void FlashMovieExporter::loadSettings()
{
    const std::optional<PlistValue::Dictionary> options =
        NSUserDefaultsRef::standardUserDefaults().dictionaryForKey(kFlashExportOptions);
    if (!options)
        return;
    const auto it = options->find(kFlashQualityKey);
    if (it == options->end())
        return;
    if (const double* real = it->second.AsReal())
        setJpegQuality(float(*real));
    else if (const int64_t* integer = it->second.AsInteger())
        setJpegQuality(float(*integer));
}

void FlashMovieExporter::storeSettings() const
{
    NSUserDefaultsRef& defaults = NSUserDefaultsRef::standardUserDefaults();
    // Stores a fresh one-key dictionary, replacing whatever was kept under the options key before.
    defaults.setObject(PlistValue(PlistValue::Dictionary{{kFlashQualityKey, PlistValue(double(m_jpegQuality))}}),
                       kFlashExportOptions);
    defaults.synchronize();
}

int32_t FlashMovieExporter::runCustomizationDialog()
{
    // The runner is copied, so the call still runs even if the runner installs a replacement
    // meanwhile. With no runner the result is 0, which writeToFile treats as a cancel.
    const OptionsRunner runner = FlashInstalledOptionsRunner();
    return runner ? runner(*this) : 0;
}

int32_t FlashMovieExporter::writeToFile(const std::string& path, ExportReport* report)
{
    std::string text;
    // Default settings use the member's quality (0.5 unless set). The other variants load the
    // stored value first, so the panel opens on it.
    if (exportSettingsVariant() != kExportDefaultSettings)
        loadSettings();
    if (exportSettingsVariant() == kExportCustomSettings) {
        // Cancelling the options is cancelling the export.
        if (runCustomizationDialog() != 1)
            return -1;
        storeSettings();
    }
    // fullMovie is true only for kExportFullMovie. The writer's report text is copied out whatever
    // the result.
    const int32_t result = writeMovie(path, jpegQualityPercent(), exportRangeVariant() == kExportFullMovie, &text);
    if (report)
        *report = text;
    // On success the base writeToFile runs on the written file without a report, and its result
    // becomes the result. 0 or -1 pass through unchanged.
    return result == 1 ? Exporter::writeToFile(path, nullptr) : result;
}

int32_t FlashMovieExporter::writeMovie(const std::string& path, int qualityPercent, bool fullMovie,
                                       std::string* report)
{
    const Writer writer = FlashInstalledWriter();
    if (!writer)
        return 0;
    const std::string scratch = ExportScratch_newFileBeside(path);
    // An empty path means no scratch file could be made, and the target is left as it was.
    if (scratch.empty())
        return 0;
    int32_t result = writer(scratch, qualityPercent, fullMovie, report);
    // A writer that claims success but leaves an empty file counts as a failure, so the target is
    // never replaced by nothing.
    if (result == 1 && ExportScratch_isEmptyFile(scratch))
        result = 0;
    if (result == 1 && !ExportScratch_replace(scratch, path))
        result = 0;
    // Any result other than 1, including -1, drops the scratch file, and the original target stays
    // untouched.
    if (result != 1)
        ExportScratch_remove(scratch);
    return result;
}

void FlashMovieExporter::launchPlayerForFile(const std::string& path, const ExportReport& report)
{
    PlayMovieInPlaybackWindow(path, true, false, report, true, true);
}
