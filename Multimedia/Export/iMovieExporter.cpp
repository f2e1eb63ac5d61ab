/*
 * Writes a new iMovie project folder, or hands off to an appender for an existing project. Its DV
 * clips are rendered one per visible scene, or one for the current scene. The project is a folder
 * holding a carriage-return text file (header lines, then one shelf entry per clip) and a clip
 * folder; keys and formats come from the iMovie text table. panelUserEnteredFilename runs first,
 * from the save panel, and records the project name and whether to append. writeToFile builds
 * everything in a scratch folder that replaces the project folder only once the project file is
 * written. iMovieExporter_writeClips is shared with the appender.
 */
#include "Export/iMovieExporter.h"

#include "Export/Appender.h"
#include "Export/ExportScratch.h"
#include "Export/ExportTexts.h"
#include "Export/QTComponentsEnumerator.h"
#include "Export/iMovieProjectFile.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "Interface/MessagePanel.h"
#include "MovieExport/MMX_MovieBuilderEntryPoints.h"
#include "MovieExport/QT_Exception.h"
#include "Project/CAnimationSetObj.h"
#include "Shell/UT_ShellHooks.h"
#include "String/CheckedFormat.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

std::string iMovieFormat(std::string_view key, const std::vector<FormatArgument>& arguments)
{
    return CheckedFormat(Export_iMovieText(key), arguments);
}

// The generator is seeded once per process. The name is 16 hex digits from one 64-bit draw, a
// dash, then 8 hex digits from the low 32 bits of another draw: 25 characters.
std::string iMovieRandomName()
{
    static std::mt19937_64 random{std::random_device{}()};
    char text[40];
    std::snprintf(text, sizeof text, "%016llx-%08x", static_cast<unsigned long long>(random()),
                  static_cast<unsigned>(random()));
    return text;
}

// A scene clip writes only the scene at sceneIndex; otherwise the builder writes its whole movie.
int32_t iMovieWriteClip(MMX_MovieBuilderRef builder, const std::string& path, int32_t sceneIndex, bool scene)
{
    return scene ? MMX_MovieBuilder_writeSceneMovie(builder, path.c_str(), sceneIndex)
                 : MMX_MovieBuilder_writeMovie(builder, path.c_str());
}

} // namespace

std::string iMovieExporter::name() const { return Export_text("ExportFormatiMovie"); }
std::string iMovieExporter::fileExtension() const { return Export_text("ExportFormatiMovieExtension"); }
std::string iMovieExporter::fileType() const { return Export_text("ExportFormatiMovieFileType"); }
std::string iMovieExporter::fileCreator() const { return Export_text("ExportFormatiMovieFileCreator"); }

bool iMovieExporter::hasStoredRecentSettings() const
{
    const std::optional<PlistValue::Dictionary> stored =
        NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("QTExportSettings");
    // True only when the QTExportSettings dictionary holds an entry under kSettingsKey.
    return stored && stored->count(kSettingsKey) != 0;
}

void iMovieExporter::launchPlayerForFile(const std::string&, const ExportReport&)
{
    std::fprintf(stderr, "-[iMovieExporter launchPlayerForFile] not implemented\n");
}

// Replaces every space with a colon: "Scene 2.dv" becomes "Scene:2.dv".
std::string iMovieExporter::convertString(const std::string& text)
{
    std::string converted = text;
    for (char& c : converted)
        if (c == ' ')
            c = ':';
    return converted;
}

std::string iMovieExporter::videoStandardStringForContainer(const QT_AtomContainer* settings)
{
    // The value stays 1 (NTSC) when there is no container or reading the atom throws. Only a
    // stored 0 gives PAL, and any other value gives NTSC.
    uint8_t standard = 1;
    if (settings) {
        try {
            QT_GetVideoAtomData(*settings, QT_FourCC("dvcv"), 1, &standard);
        } catch (const QT_Exception&) {
            standard = 1;
        }
    }
    return Export_iMovieText(standard == 0 ? "VideoStandardPAL" : "VideoStandardNTSC");
}

std::string iMovieExporter::projectHeaderForVideoStandard(const std::string& standard)
{
    // Eleven lines, each ended by '\r'. The empty strings give the blank lines, so the text ends
    // with one before any shelf entry.
    const std::vector<std::string> lines = {
        Export_iMovieText("Header"),
        Export_iMovieText("CreatorComment"),
        "",
        Export_iMovieText("DefaultExternalVersion"),
        Export_iMovieText("DefaultVersion"),
        "",
        iMovieFormat("VideoStandardFmt", {standard}),
        Export_iMovieText("DefaultProjectSelection"),
        Export_iMovieText("DefaultPlayHead"),
        Export_iMovieText("DefaultAudioTrackMute"),
        "",
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r";
    return text;
}

std::string iMovieExporter::shelfForClip(const std::string& clipName, const std::string& file, int32_t totalFrames,
                                         int32_t first, int32_t last, int fileNo)
{
    // Each entry is four lines plus a blank line. Its position is column fileNo % 3, row fileNo /
    // 3: fileNo 4 gives column 1, row 1.
    return iMovieFormat("ShelfNameFmt", {clipName}) + "\r" + iMovieFormat("ShelfFileFmt", {convertString(file)}) +
           "\r" + iMovieFormat("DefaultShelfFileDescFmt", {totalFrames, first, last}) + "\r" +
           iMovieFormat("ShelfPositionFmt", {fileNo % 3, fileNo / 3}) + "\r" + "\r";
}

iMovieProjectKeys iMovieExporter::projectKeys()
{
    iMovieProjectKeys keys;
    keys.separator = Export_iMovieText("KeyFromValueSeparator");
    keys.externalVersionKey = Export_iMovieText("ExternalVersionKey");
    keys.versionKey = Export_iMovieText("VersionKey");
    keys.videoStandardKey = Export_iMovieText("VideoStandardKey");
    keys.shelfPositionKey = Export_iMovieText("ShelfPositionKey");
    // strtod gives 0 for text that does not start with a number.
    keys.maxExternalVersion = std::strtod(Export_iMovieText("MaxSupportedExternalVersionValue").c_str(), nullptr);
    keys.maxVersion = std::strtod(Export_iMovieText("MaxSupportedVersionValue").c_str(), nullptr);
    return keys;
}

// "/" becomes "-", and control characters become spaces. Leading dots and spaces and trailing
// spaces go. Examples: "Intro/Part 1\n" gives "Intro-Part 1", ".hidden" gives "hidden", and "..."
// gives the fallback "Scene".
std::string iMovieExporter::clipBaseName(const std::string& sceneName)
{
    std::string name;
    for (char c : sceneName)
        name += (c == '/' || uint8_t(c) < 0x20 || c == 0x7f) ? (c == '/' ? '-' : ' ') : c;
    // A hidden name would vanish from the clip list; "." and ".." name no file.
    const size_t start = name.find_first_not_of(". ");
    name = start == std::string::npos ? std::string() : name.substr(start);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    // Room for " n" and the extension within a file name's 255 bytes.
    if (name.size() > 200) {
        // The cut is at 200 bytes. Trailing continuation bytes and then a lead byte are dropped,
        // so a UTF-8 character at the cut goes whole rather than being left partial.
        name.resize(200);
        while (!name.empty() && (uint8_t(name.back()) & 0xC0) == 0x80)
            name.pop_back();
        if (!name.empty() && uint8_t(name.back()) >= 0xC0)
            name.pop_back();
    }
    return name.empty() ? std::string("Scene") : name;
}

// Example: if "Intro" is taken the next try is "Intro 1", then "Intro 2"; a base of "Take 5" goes
// on to "Take 6". symlink_status makes a dangling link count as taken. After 100000 tries a random
// suffix is added.
std::string iMovieExporter::createUniqueFilename(const std::string& base, const std::string& extension)
{
    const fs::path basePath(base);
    const std::string suffix = extension.empty() ? std::string() : "." + extension;
    std::string name = basePath.filename().string();
    for (int guard = 0; guard < 100000; ++guard) {
        const fs::path candidate = basePath.parent_path() / (name + suffix);
        std::error_code error;
        if (!fs::exists(fs::symlink_status(candidate, error)))
            return candidate.string();
        int n = 0;
        const size_t space = name.rfind(' ');
        if (space != std::string::npos && space + 1 < name.size()) {
            const std::string last = name.substr(space + 1);
            n = std::atoi(last.c_str());
            // The bound keeps n + 1 within int. A trailing word that is not a positive number
            // stays, and the count is appended after it.
            if (n > 0 && n < 1000000000)
                name.erase(space);
            else
                n = 0;
        }
        name += " " + std::to_string(n + 1);
    }
    return (basePath.parent_path() / (name + "-" + iMovieRandomName() + suffix)).string();
}

// With extension "ext", "Trip.ext" gives "Trip", while "Trip.mov" stays "Trip.mov".
std::string iMovieExporter::projectNameFor(const std::string& name) const
{
    const std::string extension = fileExtension();
    const fs::path path(name);
    if (!extension.empty() && path.extension().string() == "." + extension)
        return path.stem().string();
    return path.filename().string();
}

bool iMovieExporter::isValidTypeOfFile(const std::string& path) const
{
    if (!Exporter::isValidTypeOfFile(path))
        return false;
    const std::string text = iMovieProjectFile_read(path);
    const std::string header = Export_iMovieText("Header");
    // Empty text is accepted. Other text must begin with the header line followed by '\r'.
    return text.empty() || text.compare(0, header.size() + 1, header + "\r") == 0;
}

// Returns the name the save panel should use, or none to cancel. Without confirmation it only
// echoes the name. Each call first clears the append flag.
std::optional<std::string> iMovieExporter::panelUserEnteredFilename(const std::string& directory,
                                                                    const std::string& name, bool confirmed)
{
    setShouldAppend(false);
    const fs::path path = fs::path(directory) / name;
    if (!confirmed)
        return path.filename().string();
    const std::string project = projectNameFor(name);
    const fs::path folder = fs::path(directory) / project;
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        // The folder goes only when the new project is written in its place.
        const int answer = MessagePanel_run(
            {kMessagePanelCritical, Export_text("DeleteExistsingTitle"),
             CheckedFormat(Export_text("DeleteExistingMessageFmt"), {folder.filename().string(), directory}),
             Export_text("ReplaceButton"), Export_mainText("CancelButton"), ""});
        if (answer != 1)
            return std::nullopt;
    }
    std::optional<fs::path> existing;
    // The first non-folder project file found wins. Directory iteration order is unspecified, so
    // with several projects any one may be chosen.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error)) {
        if (!entry.is_directory(error) && isValidTypeOfFile(entry.path().string())) {
            existing = entry.path();
            break;
        }
    }
    if (!existing) {
        setProjectName(project);
        return path.filename().string();
    }
    const bool same = existing->stem().string() == project;
    const int answer =
        same ? MessagePanel_run({kMessagePanelCritical, Export_text("ReplaceiMovieTitle"),
                                 CheckedFormat(Export_text("ReplaceiMovieMessage"), {directory}),
                                 Export_text("ReplaceButton"), Export_mainText("AppendButton"),
                                 Export_mainText("CancelButton")})
             : MessagePanel_run({kMessagePanelInformational, Export_text("PlaceInsideiMovieTitle"),
                                 CheckedFormat(Export_text("PlaceInsideiMovieMessage"), {directory}),
                                 Export_mainText("ContinueButton"), Export_mainText("AppendButton"),
                                 Export_mainText("CancelButton")});
    // 0 (the second button) appends to the project found. The returned name is random and matches
    // nothing in the directory. 1 makes a new project under the entered name, and any other answer
    // cancels.
    if (answer == 0) {
        setShouldAppend(true);
        setProjectName(existing->filename().string());
        std::string dummy;
        do
            dummy = iMovieRandomName();
        while (fs::exists(fs::path(directory) / dummy, error));
        return dummy;
    }
    if (answer == 1) {
        setProjectName(project);
        return path.filename().string();
    }
    return std::nullopt;
}

int32_t iMovieExporter_writeClips(void* builderRef, int32_t range, const std::string& progressTitle,
                                  const std::string& clipFolder, const std::string& extension,
                                  std::vector<iMovieClip>& clips)
{
    // Without a current animation set the result is 0 and no clip is written.
    auto* builder = static_cast<MMX_MovieBuilderRef>(builderRef);
    CAnimationSetObj* set = gCurrentAnimationSet;
    if (!set)
        return 0;
    // Each clip gets a name in the clip folder unused at that moment, built from the scene name.
    // Only a clip written with 1 is recorded, with the builder's frame count read after the write.
    auto writeOne = [&](const std::string& sceneName, int32_t index, bool scene) {
        const std::string clip =
            iMovieExporter::createUniqueFilename((fs::path(clipFolder) / iMovieExporter::clipBaseName(sceneName))
                                                     .string(),
                                                 extension);
        const int32_t result = iMovieWriteClip(builder, clip, index, scene);
        if (result == 1)
            clips.push_back({fs::path(clip).filename().string(), MMX_MovieBuilder_getFrameCount(builder)});
        return result;
    };
    // Any range but the full movie writes one clip, through the whole-movie call, named after the
    // current scene. An unnamed current scene writes nothing and still returns 1.
    if (range != kExportFullMovie) {
        const std::string name = CAnimationSetObj_CopySceneName(set, CAnimationSetObj_GetCurrentSceneIndex(set)).str();
        return name.empty() ? 1 : writeOne(name, 0, false);
    }
    int32_t result = 1;
    const int32_t count = CAnimationSetObj_GetSceneCount(set);
    // Stops at the first result other than 1. Hidden or unnamed scenes are skipped, so a set with
    // none to write returns 1 with no clips.
    for (int32_t i = 0; i < count && result == 1; ++i) {
        const std::string name = CAnimationSetObj_CopySceneName(set, i).str();
        if (!CAnimationSetObj_IsSceneVisible(set, i) || name.empty())
            continue;
        const std::string title = CheckedFormat(Export_text("ProgressForScene"), {progressTitle, name});
        MMX_MovieBuilder_setProgressTitle(builder, title.c_str());
        result = writeOne(name, i, true);
    }
    return result;
}

int32_t iMovieExporter::writeToFile(const std::string& path, ExportReport* report)
{
    if (report)
        report->reset();
    // The project folder sits beside path. It takes the name the panel recorded, else the name
    // derived from the file name.
    const fs::path projectFolder = fs::path(path).parent_path() / (projectName().empty() ? projectNameFor(
                                                                       fs::path(path).filename().string())
                                                                                          : projectName());
    if (shouldAppend()) {
        // The appender gets the project folder as its path. Its result is returned unchanged, and
        // no appender gives 0.
        std::unique_ptr<Appender> appender = Appender::appenderWithExporter(this);
        return appender ? appender->writeToFile(projectFolder.string(), report) : 0;
    }
    QTComponentsEnumerator dv(QTComponentsEnumerator::kMovieExportType, kDVSubtype);
    if (!dv.next())
        return 0;
    // Everything is made in a new folder beside the project, which takes its
    // place only once the whole project is written.
    const std::string scratch = ExportScratch_newFolderBeside(projectFolder.string());
    if (scratch.empty())
        return 0;
    const std::string extension = fileExtension();
    const std::string projectFileName =
        projectFolder.filename().string() + (extension.empty() ? std::string() : "." + extension);
    const fs::path clipFolder = fs::path(scratch) / Export_iMovieText("ClipDirectory");
    std::error_code error;
    // Any failure from here on removes the scratch folder, leaving an existing project folder as
    // it was.
    if (!fs::create_directory(clipFolder, error)) {
        ExportScratch_remove(scratch);
        return 0;
    }
    const std::string title = exportProgressTitle();
    MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(
        kDVSubtype, exportSettingsVariant() == kExportDefaultSettings ? 1 : 0, kSettingsKey, title.c_str(), 0);
    // A builder that could not be made gives 0; a cancelled custom-settings dialog gives -1.
    int32_t result = builder ? 1 : 0;
    if (builder && exportSettingsVariant() == kExportCustomSettings && MMX_MovieBuilder_runSettingsDialog(builder) != 1)
        result = -1;
    std::string text;
    std::vector<iMovieClip> clips;
    if (result == 1) {
        // The header takes the builder's settings after the dialog, so the standard matches the
        // clips about to be written.
        QT_Handle block(MMX_MovieBuilder_getSettings(builder));
        const std::optional<QT_AtomContainer> settings = QT_ContainerFromBlock(block.Get());
        text = projectHeaderForVideoStandard(videoStandardStringForContainer(settings ? &*settings : nullptr));
        result = iMovieExporter_writeClips(builder, exportRangeVariant(), title, clipFolder.string(),
                                           dv.fileExtension().value_or(std::string()), clips);
    }
    MMX_MovieBuilder_delete(builder);
    if (result == 1) {
        // Shelf positions count from 0: clip i sits at column i % 3, row i / 3.
        for (size_t i = 0; i < clips.size(); ++i)
            text += shelfForClip(fs::path(clips[i].file).stem().string(), clips[i].file, clips[i].frames, 0,
                                 clips[i].frames, int(i));
        const std::string projectFile = (fs::path(scratch) / projectFileName).string();
        // The project file is written inside the scratch folder, which then replaces the project
        // folder. Only then does the base writeToFile run on the project file's final path.
        if (!iMovieProjectFile_write(projectFile, text) ||
            !ExportScratch_replace(scratch, projectFolder.string()))
            result = 0;
        else
            Exporter::writeToFile((projectFolder / projectFileName).string(), nullptr);
    }
    // Cancelled or failed exports remove the whole scratch folder with any clips already written.
    if (result != 1)
        ExportScratch_remove(scratch);
    return result;
}
