/*
 * Appends to an existing iMovie project. The helpers read the project file's text and ask the
 * iMovieProject functions for its version, video standard and highest shelf row. writeToFile
 * renders new DV clips into the project's clip folder with the same builder steps as a new
 * project. When customizing isn't allowed and the project already has a standard, chosen settings
 * that differ are forced to that standard. The project text then gains one shelf entry per clip
 * and is written back.
 */
#include "Export/iMovieAppender.h"

#include "Export/ExportScratch.h"
#include "Export/ExportTexts.h"
#include "Export/QTComponentsEnumerator.h"
#include "Export/iMovieExporter.h"
#include "Export/iMovieProjectFile.h"

#include "Interface/MessagePanel.h"
#include "MovieExport/MMX_MovieBuilderEntryPoints.h"
#include "MovieExport/QT_Exception.h"

#include <filesystem>

namespace fs = std::filesystem;

iMovieAppender::iMovieAppender(iMovieExporter* exporter, std::unique_ptr<Exporter> owned)
    : Appender(exporter, std::move(owned))
{
}

// A project whose text reads as empty is treated as new.
bool iMovieAppender::isEmptyFile(const std::string& path) const { return iMovieProjectFile_read(path).empty(); }

bool iMovieAppender::checkVersion(const std::string& path) const
{
    return iMovieProject_checkVersion(iMovieProjectFile_read(path), iMovieExporter::projectKeys());
}

// Customizing is allowed only while the project fixes no standard: empty text, no standard key or
// an empty value.
bool iMovieAppender::allowCustomizing(const std::string& path) const
{
    if (isEmptyFile(path))
        return true;
    const std::optional<std::string> standard = videoStandardOfFile(path);
    return !standard || standard->empty();
}

std::optional<std::string> iMovieAppender::videoStandardOfFile(const std::string& path) const
{
    return iMovieProject_videoStandard(iMovieProjectFile_read(path), iMovieExporter::projectKeys());
}

void iMovieAppender::setVideoStandard(const std::string& standard, QT_AtomContainer& settings)
{
    // The dvcv atom holds 1 for the NTSC text and 0 for anything else.
    // videoStandardStringForContainer reads 0 back as PAL.
    const uint8_t ntsc = standard == Export_iMovieText("VideoStandardNTSC") ? 1 : 0;
    QT_SetVideoAtomData(settings, QT_FourCC("dvcv"), 1, &ntsc);
}

int iMovieAppender::maxYShelf(const std::string& path) const
{
    return iMovieProject_maxYShelf(iMovieProjectFile_read(path), iMovieExporter::projectKeys());
}

int32_t iMovieAppender::writeToFile(const std::string& path, ExportReport* report)
{
    if (report)
        report->reset();
    Exporter* exporter = this->exporter();
    QTComponentsEnumerator dv(QTComponentsEnumerator::kMovieExportType, iMovieExporter::kDVSubtype);
    // Without an exporter or a DV component the result is 0, before anything on disk is touched.
    if (!exporter || !dv.next())
        return 0;
    // A folder is no project file: writing the project over it would put a
    // file where the folder and everything in it were.
    std::error_code isFolder;
    if (fs::is_directory(path, isFolder))
        return 0;
    const int32_t variant = exporter->exportSettingsVariant();
    // Decided from the project as it stands, before any clip is written.
    const bool customizable = allowCustomizing(path);
    const fs::path clipFolder = fs::path(path).parent_path() / Export_iMovieText("ClipDirectory");
    std::error_code error;
    // The clip folder beside the project file is reused when present, otherwise created; failing
    // both gives 0.
    if (!fs::is_directory(clipFolder, error) && !fs::create_directory(clipFolder, error))
        return 0;
    const std::string title = exporter->exportProgressTitle();
    // Always created with 0 as its second argument. For the default variant a separate builder
    // created with 1 only supplies the settings to examine and is deleted at once.
    MMX_MovieBuilderRef builder =
        MMX_MovieBuilder_new(iMovieExporter::kDVSubtype, 0, iMovieExporter::kSettingsKey, title.c_str(), 0);
    if (!builder)
        return 0;
    int32_t result = 1;
    if (variant == kExportCustomSettings && MMX_MovieBuilder_runSettingsDialog(builder) != 1)
        result = -1;
    const std::string projectText = iMovieProjectFile_read(path);
    std::string standard;
    if (result == 1) {
        QT_Handle examined;
        if (variant != kExportDefaultSettings) {
            examined.Reset(MMX_MovieBuilder_getSettings(builder));
        } else {
            MMX_MovieBuilderRef defaults =
                MMX_MovieBuilder_new(iMovieExporter::kDVSubtype, 1, iMovieExporter::kSettingsKey, title.c_str(), 0);
            examined.Reset(MMX_MovieBuilder_getSettings(defaults));
            MMX_MovieBuilder_delete(defaults);
        }
        std::optional<QT_AtomContainer> settings = QT_ContainerFromBlock(examined.Get());
        standard = iMovieExporter::videoStandardStringForContainer(settings ? &*settings : nullptr);
        const std::optional<std::string> projectStandard =
            iMovieProject_videoStandard(projectText, iMovieExporter::projectKeys());
        // Example: the project says PAL, the settings say NTSC, and customizing is not allowed.
        // Recent or custom settings show the panel, and only the first button (1) goes on. The
        // dvcv atom is rewritten to PAL and installed on the builder. Default settings are
        // converted without asking.
        if (!customizable && projectStandard && standard != *projectStandard) {
            if (variant != kExportDefaultSettings &&
                MessagePanel_run({kMessagePanelInformational, Export_text("CannotAlterSettingsTitle"),
                                  Export_text("CannotAlterSettings"), Export_mainText("Continue"),
                                  Export_mainText("CancelButton"), ""}) != 1) {
                result = -1;
            } else {
                // The clips must match the project's standard.
                QT_AtomContainer changed = settings ? *settings : QT_AtomContainer(PlistValue::Dictionary{});
                setVideoStandard(*projectStandard, changed);
                QT_Handle block(QT_NewBlockFromContainer(changed));
                MMX_MovieBuilder_setSettings(builder, block.Get());
                standard = *projectStandard;
            }
        }
    }
    std::vector<iMovieClip> clips;
    if (result == 1)
        result = iMovieExporter_writeClips(builder, exporter->exportRangeVariant(), title, clipFolder.string(),
                                           dv.fileExtension().value_or(std::string()), clips);
    MMX_MovieBuilder_delete(builder);
    if (result == 1) {
        std::string text = projectText.empty() ? iMovieExporter::projectHeaderForVideoStandard(standard) : projectText;
        const int64_t row = iMovieProject_maxYShelf(projectText, iMovieExporter::projectKeys());
        // New rows start below the rows in use. If the highest row is 2, the first clip gets
        // fileNo 9, which is column 0, row 3, and the next gets 10, which is column 1, row 3.
        int64_t fileNo = 3 * row + 3;
        for (const iMovieClip& clip : clips)
            text += iMovieExporter::shelfForClip(fs::path(clip.file).stem().string(), clip.file, clip.frames, 0,
                                                 clip.frames, int(fileNo++));
        // The project file is written only after every clip succeeded; file type and creator are
        // then set on it.
        if (!iMovieProjectFile_write(path, text))
            result = 0;
        else
            exporter->setTypeAndCreatorForFile(path, nullptr);
    }
    // On a failure or cancel, the clips this call wrote are removed; their names are relative to
    // the clip folder.
    if (result != 1) {
        for (const iMovieClip& clip : clips)
            ExportScratch_remove((clipFolder / clip.file).string());
    }
    return result;
}
