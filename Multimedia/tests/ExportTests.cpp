// The exporters of the export dialog: the format list, the exporters'
// settings and results, that a file already at the target survives every
// export that does not finish, the iMovie project with its DV clips (read
// back with ffprobe), and the appender's rules over project texts.

#include "support/MovieExportProject.h"

#include "Export/ExportRun.h"
#include "Export/ExporterRegistry.h"
#include "Export/FlashMovieExporter.h"
#include "Export/QTComponentsEnumerator.h"
#include "Export/QTExporter.h"
#include "Export/iMovieAppender.h"
#include "Export/iMovieExporter.h"
#include "Export/iMovieProjectFile.h"
#include "MovieExport/MMX_DVExportComponent.h"
#include "MovieExport/MMX_ExportComponent.h"
#include "MovieExport/MMX_MovieBuilder.h"
#include "MovieExport/MMX_MovieBuilderEntryPoints.h"
#include "MovieExport/QT_Exception.h"
#include "TestProgressPanel.h"
#include "iMovieProjectScanner.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "FileUtils/UT_FileUtils.h"
#include "Interface/MessagePanel.h"
#include "Scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparisons against expected bytes
// simply fail.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The error_code form makes a missing folder list as empty instead of throwing. Sorting removes
// any dependence on directory order, so whole listings can be compared.
std::vector<std::string> Listing(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The output format default=nw=1 prints one "key=value" line per field without section wrappers.
// The file name is single-quoted for the shell. A field that ffprobe leaves out is absent from the
// map: at() throws for it, while operator[] gives an empty string.
std::map<std::string, std::string> ProbeVideo(const std::string& file)
{
    const std::string out = MovieExportRun(
        "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
        "stream=codec_name,width,height,r_frame_rate,nb_read_frames -of default=nw=1 '" + file + "'");
    std::map<std::string, std::string> fields;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        const auto eq = line.find('=');
        if (eq != std::string::npos)
            fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return fields;
}

// The shelf entries of a project text: file name, frames, column, row.
struct Shelf {
    std::string file;
    int frames = 0;
    int column = 0;
    int row = 0;
};

// An entry matches only as a FILE line, a "FRAMES:n 0 m" line and a "POSITION:column row" line,
// each ending in CR. The third number of FRAMES (group 3) is not kept. Entries laid out any other
// way are skipped silently.
std::vector<Shelf> Shelves(const std::string& text)
{
    std::vector<Shelf> shelves;
    const std::regex entry("FILE:([^\r]*)\rFRAMES:(\\d+) 0 (\\d+)\rPOSITION:(\\d+) (\\d+)\r");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        shelves.push_back({(*it)[1], std::stoi((*it)[2]), std::stoi((*it)[4]), std::stoi((*it)[5])});
    return shelves;
}

class ExportTests : public testing::Test {
protected:
    // Removing both defaults keys makes every test start from the exporters' default settings. The
    // presenter records every alert and answers with the queued m_answers in order, or with 1 once
    // the queue is empty.
    void SetUp() override
    {
        TestProgressPanel_reset();
        m_folder = fs::path(UT_MakeTempFolder().str());
        for (const char* key : {"QTExportSettings", "FlashExportOptions"})
            NSUserDefaultsRef::standardUserDefaults().removeObjectForKey(key);
        // The presenter that was active before is kept so TearDown can put it back.
        m_previousPresenter = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            m_alerts.push_back(request);
            return m_answers.empty() ? 1 : [this] {
                const int answer = m_answers.front();
                m_answers.erase(m_answers.begin());
                return answer;
            }();
        });
    }
    void TearDown() override
    {
        // Undoes what SetUp and the tests install: the presenter, both Flash hooks, the defaults
        // keys and the progress script. The temporary folder is then removed, with errors ignored.
        MessagePanel_SetPresenter(m_previousPresenter);
        FlashMovieExporter::setWriter(nullptr);
        FlashMovieExporter::setOptionsRunner(nullptr);
        for (const char* key : {"QTExportSettings", "FlashExportOptions"})
            NSUserDefaultsRef::standardUserDefaults().removeObjectForKey(key);
        TestProgressPanel_reset();
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    fs::path m_folder;
    // Every alert shown during a test, in order; tests compare its size to count the questions
    // asked.
    std::vector<MessagePanelRequest> m_alerts;
    // Answers handed out front first, one per alert.
    std::vector<int> m_answers;
    MessagePanelPresenter m_previousPresenter;
};

// ---- registry and components ----

TEST_F(ExportTests, FormatListFollowsTheComponentTable)
{
    // `removed` lists the component subtypes unregistered for a case. A separator entry appears in
    // the list as nullopt and is written as "-" in `names`.
    struct Case {
        const char* what;
        std::vector<uint32_t> removed;
        std::vector<std::string> names;  // "-" a separator
        bool iMovieValid;
    };
    const Case cases[] = {
        {"every component", {}, {"Flash Movie", "iMovie Project", "QuickTime Movie", "-", "Movie – DV Stream",
                                  "Video – Image Sequence", "Sound – Wave"}, true},
        {"the movie alone", {QT_FourCC("dvc!"), QT_FourCC("grex"), QT_FourCC("WAVE")},
         {"Flash Movie", "iMovie Project", "QuickTime Movie"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<uint32_t, MMX_ExportComponentMaker> saved;
        for (uint32_t subtype : c.removed)
            saved[subtype] = MMX_RegisterExportComponent(subtype, nullptr);
        ExporterRegistry registry;
        registry.reload();
        std::vector<std::string> names;
        for (const auto& name : registry.names())
            names.push_back(name.value_or("-"));
        EXPECT_EQ(names, c.names);
        bool valid = false;
        // The iMovie entry stays at index 1 in both cases. Once the three components are removed,
        // it is still listed but reports itself as not valid.
        EXPECT_EQ(registry.nameAt(1, &valid), "iMovie Project");
        EXPECT_EQ(valid, c.iMovieValid);
        EXPECT_EQ(registry.nameAt(int(names.size()), &valid), std::nullopt);
        for (auto& [subtype, maker] : saved)
            MMX_RegisterExportComponent(subtype, maker);
    }
    ExporterRegistry registry;
    registry.reload();
    bool valid = false;
    // Index 3 is the separator in the full list: it has no name, yet it still counts as a valid
    // index.
    EXPECT_EQ(registry.nameAt(3, &valid), std::nullopt);
    EXPECT_TRUE(valid);
    // Every registered title makes the exporter it names.
    for (const auto& name : registry.names()) {
        if (!name)
            continue;
        const std::unique_ptr<Exporter> exporter = (*registry.factoryForName(*name))();
        ASSERT_TRUE(exporter) << *name;
        // The QuickTime entry is left out of the name comparison; every other entry must decorate
        // to its own title.
        if (*name != "QuickTime Movie")
            EXPECT_EQ(exporter->decoratedName(), *name);
    }
}

TEST_F(ExportTests, ComponentTitlesSortByMediaClassThenByNameIgnoringCase)
{
    const std::array<std::string, 3> prefixes = {"Movie – ", "Video – ", "Sound – "};
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // The sign of the result is what is checked. A title without a prefix sorts before prefixed
    // ones, and prefixes order Movie, then Video, then Sound. Within a prefix, case is ignored, so
    // "apple" comes before "Banana" and "DV" equals "dv".
    for (const Case& c : {Case{"Plain", "Movie – A", -1}, Case{"Movie – z", "Video – a", -1},
                          Case{"Sound – a", "Video – z", 1}, Case{"Movie – apple", "Movie – Banana", -1},
                          Case{"Video – DV", "Video – dv", 0}}) {
        const int order = CompareExporterNames(c.a, c.b, prefixes);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST_F(ExportTests, EnumeratorDescribesEachComponentAndStartsOverAtTheEnd)
{
    // An unknown subtype enumerates nothing, and no exporter can be made for it.
    QTComponentsEnumerator none(QTComponentsEnumerator::kMovieExportType, QT_FourCC("none"));
    EXPECT_FALSE(none.next());
    EXPECT_EQ(Exporter::newQTExporter(QTComponentsEnumerator::kMovieExportType, QT_FourCC("none")), nullptr);

    QTComponentsEnumerator wave(QTComponentsEnumerator::kMovieExportType, QT_FourCC("WAVE"));
    ASSERT_TRUE(wave.next());
    EXPECT_TRUE(wave.canProcessSound());
    EXPECT_FALSE(wave.canProcessVideo());
    EXPECT_EQ(wave.decoratedName(), "Sound – Wave");
    EXPECT_EQ(wave.fileExtension(), "wav");
    EXPECT_EQ(wave.fileType(), "WAVE");
    // After the only Wave component, next() is false and the per-component answers become nullopt.
    // The next call starts over at the first component.
    EXPECT_FALSE(wave.next());
    EXPECT_EQ(wave.fileExtension(), std::nullopt);
    EXPECT_EQ(wave.fileType(), std::nullopt);
    EXPECT_TRUE(wave.next());

    const std::unique_ptr<Exporter> movie = Exporter::newQTExporter(QTComponentsEnumerator::kMovieExportType,
                                                                    QT_FourCC("MooV"));
    ASSERT_TRUE(movie);
    // The HFS type is the "MooV" subtype packed as a big-endian 32-bit value.
    EXPECT_EQ(movie->fileHFSTypeCode(), 0x4D6F6F56u);
    EXPECT_EQ(movie->exportProgressTitle(), "Exporting Movie – QuickTime Movie");
    EXPECT_TRUE(movie->canLaunchPlayer());
    EXPECT_FALSE(Exporter::newQTExporter(QTComponentsEnumerator::kMovieExportType, QT_FourCC("grex"))
                     ->canLaunchPlayer());
}

// ---- the Flash exporter ----

TEST_F(ExportTests, FlashQualityIsLimitedAndHandedOnAsWholePercent)
{
    std::vector<int> written;
    // The stub writer records the quality it receives and writes a short "FWS" body, so the export
    // counts as having produced a file.
    FlashMovieExporter::setWriter([&](const std::string& path, int quality, bool, std::string*) {
        written.push_back(quality);
        std::ofstream(path, std::ios::binary) << "FWS";
        return 1;
    });
    struct Case {
        double stored;
        int32_t variant;
        int quality;
    };
    // Stored qualities are clamped to 0..1 and truncated to whole percent: 1.7 gives 100, -0.2
    // gives 0, and 0.999 gives 99, not 100. With variant 0, the stored 0.9 is not used and the
    // default 0.5 gives 50.
    for (const Case c : {Case{1.7, 1, 100}, Case{-0.2, 1, 0}, Case{0.999, 1, 99}, Case{0.9, 0, 50}}) {
        SCOPED_TRACE(c.stored);
        NSUserDefaultsRef::standardUserDefaults().setObject(
            PlistValue(PlistValue::Dictionary{{"jpeg compression quality", PlistValue(c.stored)}}),
            "FlashExportOptions");
        FlashMovieExporter exporter;
        exporter.setExportSettingsVariant(c.variant);
        written.clear();
        ASSERT_EQ(exporter.writeToFile((m_folder / "a.swf").string(), nullptr), 1);
        EXPECT_EQ(written, std::vector<int>{c.quality});
    }
    // Damaged entries leave the default.
    for (const PlistValue& damaged : {PlistValue("0.9"), PlistValue(PlistValue::Dictionary{
                                                             {"jpeg compression quality", PlistValue("0.9")}})}) {
        NSUserDefaultsRef::standardUserDefaults().setObject(damaged, "FlashExportOptions");
        FlashMovieExporter exporter;
        exporter.loadSettings();
        EXPECT_FLOAT_EQ(exporter.jpegQuality(), 0.5f);
    }
}

// ---- an existing file survives every export that does not finish ----

TEST_F(ExportTests, ExistingFileSurvivesFailedStoppedAndCancelledExports)
{
    MovieExportProject project({12}, {{0, 2}}, 12, 32, 24);
    const fs::path movie = m_folder / "old.mov";
    const fs::path flash = m_folder / "old.swf";
    const std::string old = "the file that was here";
    // The settings dialog stub accepts without a dialog. The previous runner is restored once the
    // failing cases are done.
    const MMX_SettingsDialogRunner previousRunner = MMX_MovieBuilder::SetSettingsDialogRunner(
        [](MMX_ExportComponent&, const MMX_DialogMovie&) { return true; });
    FlashMovieExporter::setOptionsRunner([](FlashMovieExporter&) { return 0; });
    struct Case {
        const char* what;
        bool flash;
        int32_t settings;
        bool hidden;       // nothing visible to export
        int pressAt;       // the progress pump that presses Stop, 0 none
        int flashResult;   // what the Flash writer answers (after writing `flashBytes`)
        const char* flashBytes;
        int32_t result;
    };
    // Case results are 0 for failed and -1 for stopped or cancelled. Settings variant 3 cancels
    // the options step, and a nonzero pressAt presses Stop on that progress pump. A Flash writer
    // that answers 1 but writes no bytes still counts as a failure.
    const Case cases[] = {
        {"movie of nothing visible", false, 0, true, 0, 0, "", 0},
        {"movie stopped", false, 0, false, 4, 0, "", -1},
        {"movie settings cancelled", false, 3, false, 0, 0, "", -1},
        {"Flash failed halfway", true, 0, false, 0, 0, "FWS half", 0},
        {"Flash stopped", true, 0, false, 0, -1, "FWS", -1},
        {"Flash wrote nothing", true, 0, false, 0, 1, "", 0},
        {"Flash options cancelled", true, 3, false, 0, 1, "FWS", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = c.flash ? flash : movie;
        std::ofstream(target, std::ios::binary) << old;
        m_alerts.clear();
        TestProgressPanel_reset();
        if (c.pressAt)
            TestProgressPanel_scriptPress(c.pressAt, kProgressCancel);
        project.scenes[0]->SetVisible(c.hidden ? 0 : 1);
        // The writer is reinstalled for each case, so the reference to `c` always points at the
        // current case.
        FlashMovieExporter::setWriter([&c](const std::string& path, int, bool, std::string*) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << c.flashBytes;
            return c.flashResult;
        });
        std::unique_ptr<Exporter> exporter =
            c.flash ? Exporter::newFlashMovieExporter()
                    : Exporter::newQTExporter(QTComponentsEnumerator::kMovieExportType, QT_FourCC("MooV"));
        exporter->setExportSettingsVariant(c.settings);
        EXPECT_EQ(ExportRun_write(exporter.get(), target.string(), nullptr), c.result);
        // The bytes already at the target remain, exactly one alert appears only for a failure,
        // and no scratch file is left in the folder.
        EXPECT_EQ(ReadBytes(target), old);
        EXPECT_EQ(m_alerts.size(), c.result == 0 ? 1u : 0u);
        EXPECT_EQ(Listing(m_folder), (std::vector<std::string>{target.filename().string()}));
        fs::remove(target);
    }
    project.scenes[0]->SetVisible(1);
    MMX_MovieBuilder::SetSettingsDialogRunner(previousRunner);

    // A finished export does replace the file.
    std::ofstream(movie, std::ios::binary) << old;
    std::unique_ptr<Exporter> exporter =
        Exporter::newQTExporter(QTComponentsEnumerator::kMovieExportType, QT_FourCC("MooV"));
    // After a finished export, the old file is replaced by a real H.264 movie, and no other file
    // is left beside it.
    ASSERT_EQ(ExportRun_write(exporter.get(), movie.string(), nullptr), 1);
    EXPECT_EQ(ProbeVideo(movie.string())["codec_name"], "h264");
    EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"old.mov"});
}

// ---- the iMovie project ----

class iMovieTests : public ExportTests {
protected:
    // DV settings of the standard (0 PAL, 1 NTSC) stored for the iMovie key.
    void StoreStandard(uint8_t standard)
    {
        // The builder is opened for the DV subtype under the iMovie settings key. Its settings
        // have the 'dvcv' video atom set to the standard byte, and the changed settings are stored
        // back. An export with kExportMostRecentSettings then uses that standard.
        MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(iMovieExporter::kDVSubtype, 0,
                                                           iMovieExporter::kSettingsKey, nullptr, 0);
        QT_Handle block(MMX_MovieBuilder_getSettings(builder));
        std::optional<QT_AtomContainer> settings = QT_ContainerFromBlock(block.Get());
        QT_SetVideoAtomData(*settings, QT_FourCC("dvcv"), 1, &standard);
        QT_Handle changed(QT_NewBlockFromContainer(*settings));
        MMX_MovieBuilder_setSettings(builder, changed.Get());
        MMX_MovieBuilder_delete(builder);
    }
    int32_t Export(const std::string& name, int32_t range, int32_t settings)
    {
        iMovieExporter exporter;
        exporter.setExportRangeVariant(range);
        exporter.setExportSettingsVariant(settings);
        const std::optional<std::string> chosen = exporter.panelUserEnteredFilename(m_folder.string(), name, true);
        // -2 stands for the panel giving no name, which no writeToFile result below uses.
        return chosen ? exporter.writeToFile((m_folder / *chosen).string(), nullptr) : -2;
    }
};

TEST_F(iMovieTests, NewProjectHoldsOneDVClipPerSceneInItsShelf)
{
    MovieExportProject project({12, 6}, {}, 12, 32, 24);
    project.scenes[0]->SetName("My Scene");
    project.scenes[1]->SetName("Two");
    struct Case {
        uint8_t standard;
        const char* text;
        const char* height;
        const char* rate;
        int frames[2];  // each scene's frames at the DV rate
    };
    // The expected frame counts are one second and half a second at each DV rate: 25 and 13 at
    // PAL, 30 and 15 at NTSC, allowed to differ by one.
    for (const Case c : {Case{0, "PAL", "576", "25/1", {25, 13}}, Case{1, "NTSC", "480", "30000/1001", {30, 15}}}) {
        SCOPED_TRACE(c.text);
        StoreStandard(c.standard);
        ASSERT_EQ(Export("Walk", kExportFullMovie, kExportMostRecentSettings), 1);
        const fs::path folder = m_folder / "Walk";
        EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"Walk"});
        EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Media", "Walk.iMovieProject"}));
        EXPECT_EQ(Listing(folder / "Media"), (std::vector<std::string>{"My Scene.dv", "Two.dv"}));
        const std::string text = iMovieProjectFile_read((folder / "Walk.iMovieProject").string());
        EXPECT_NE(text.find(std::string("VIDEOSTANDARD:") + c.text + "\r"), std::string::npos);
        const std::vector<Shelf> shelves = Shelves(text);
        ASSERT_EQ(shelves.size(), 2u);
        // The space in the clip's name appears as ':' in the shelf entry.
        EXPECT_EQ(shelves[0].file, "My:Scene.dv");
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(shelves[size_t(i)].column, i);
            EXPECT_EQ(shelves[size_t(i)].row, 0);
            const auto video = ProbeVideo((folder / "Media" / (i ? "Two.dv" : "My Scene.dv")).string());
            EXPECT_EQ(video.at("codec_name"), "dvvideo");
            EXPECT_EQ(video.at("width"), "720");
            EXPECT_EQ(video.at("height"), c.height);
            EXPECT_EQ(video.at("r_frame_rate"), c.rate);
            // The frame count in the shelf entry must equal the frames ffprobe actually decodes
            // from the clip.
            EXPECT_EQ(video.at("nb_read_frames"), std::to_string(shelves[size_t(i)].frames));
            EXPECT_NEAR(shelves[size_t(i)].frames, c.frames[i], 1);
        }
        // The appender accepts what the exporter wrote.
        iMovieAppender appender(nullptr, nullptr);
        EXPECT_TRUE(appender.checkVersion((folder / "Walk.iMovieProject").string()));
        EXPECT_EQ(appender.videoStandardOfFile((folder / "Walk.iMovieProject").string()), c.text);
        // The NTSC run exports over the existing Walk folder, so it raises one replace question,
        // answered by the default 1.
        EXPECT_EQ(m_alerts.size(), c.standard == 0 ? 0u : 1u);  // the second run asked to replace Walk
    }
    // Index 4 with three shelves per row gives column 4 % 3 = 1 and row 4 / 3 = 1.
    EXPECT_EQ(iMovieExporter::shelfForClip("c", "c.dv", 5, 0, 5, 4).find("POSITION:1 1\r") != std::string::npos,
              true);
}

TEST_F(iMovieTests, HiddenScenesAreSkippedAndNamesBecomeDistinctFilesInTheClipFolder)
{
    MovieExportProject project({6, 6, 6, 6, 6}, {}, 12, 32, 24);
    const char* names[] = {"../x", "a/b", "Scene", "Scene", "hidden"};
    for (int i = 0; i < 5; ++i)
        project.scenes[size_t(i)]->SetName(names[i]);
    project.scenes[4]->SetVisible(0);
    ASSERT_EQ(Export("Names", kExportFullMovie, kExportDefaultSettings), 1);
    // "../x" and "a/b" lose their path separators. The second "Scene" becomes "Scene 1", and the
    // hidden scene produces no clip.
    EXPECT_EQ(Listing(m_folder / "Names" / "Media"),
              (std::vector<std::string>{"-x.dv", "Scene 1.dv", "Scene.dv", "a-b.dv"}));
    const std::vector<Shelf> shelves =
        Shelves(iMovieProjectFile_read((m_folder / "Names" / "Names.iMovieProject").string()));
    ASSERT_EQ(shelves.size(), 4u);
    // The four clips fill the shelf three to a row: i = column + 3 * row, so the fourth clip sits
    // at column 0, row 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shelves[size_t(i)].column + 3 * shelves[size_t(i)].row, i);
    EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"Names"});
}

TEST_F(iMovieTests, FailedProjectWriteAnswersZeroAndKeepsTheOldProject)
{
    MovieExportProject project({6, 6}, {}, 12, 32, 24);
    project.scenes[0]->SetName("One");
    project.scenes[1]->SetName("Two");
    ASSERT_EQ(Export("Keep", kExportFullMovie, kExportDefaultSettings), 1);
    const fs::path file = m_folder / "Keep" / "Keep.iMovieProject";
    const std::string before = ReadBytes(file);
    // A name without a Mac OS Roman form cannot go into the project text.
    project.scenes[1]->SetName("\xe6\x97\xa5\xe6\x9c\xac");
    // The second export fails. The old project text and both old clips remain as they were, and no
    // scratch file is left behind.
    EXPECT_EQ(Export("Keep", kExportFullMovie, kExportDefaultSettings), 0);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(Listing(m_folder / "Keep" / "Media"), (std::vector<std::string>{"One.dv", "Two.dv"}));
    EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"Keep"});
}

// What an export writes gets the permissions the user's umask gives, as
// the files a program creates do (the scratch names it writes under first
// are private); a movie written over an old one keeps the old one's.
TEST_F(iMovieTests, WrittenFilesFollowTheUmaskAndReplacedOnesKeepTheirMode)
{
    MovieExportProject project({6}, {}, 12, 32, 24);
    project.scenes[0]->SetName("Scene");
    const auto mode = [](const fs::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    // Sets a known umask and keeps the user's previous one so it can be restored at the end.
    const mode_t previous = ::umask(022);
    for (const mode_t mask : {mode_t(022), mode_t(027)}) {
        SCOPED_TRACE(mask);
        ::umask(mask);
        // Expected modes are the creation defaults minus the mask. For example, mask 027 gives
        // 0640 for files and 0750 for folders.
        const int file = 0666 & ~int(mask), folder = 0777 & ~int(mask);
        const std::string name = "Walk" + std::to_string(mask);
        ASSERT_EQ(Export(name, kExportCurrentScene, kExportDefaultSettings), 1);
        EXPECT_EQ(mode(m_folder / name), folder);
        EXPECT_EQ(mode(m_folder / name / (name + ".iMovieProject")), file);
        EXPECT_EQ(mode(m_folder / name / "Media"), folder);
        EXPECT_EQ(mode(m_folder / name / "Media" / "Scene.dv"), file);

        // A clip appended to the project.
        std::unique_ptr<Appender> appender = Appender::newiMovieAppender();
        appender->exporter()->setExportRangeVariant(kExportCurrentScene);
        // Appending writes a new clip, "Scene 1.dv", beside the existing one and rewrites the
        // project. Both must still follow the umask.
        ASSERT_EQ(appender->writeToFile((m_folder / name / (name + ".iMovieProject")).string(), nullptr), 1);
        EXPECT_EQ(mode(m_folder / name / (name + ".iMovieProject")), file);
        EXPECT_EQ(mode(m_folder / name / "Media" / "Scene 1.dv"), file);

        // A movie, new and then over an old one of its own mode.
        const fs::path movie = m_folder / (name + ".mov");
        // -1 means no movie exists yet, so the new one follows the umask. 0640 is set on the
        // existing movie first, and writing over it must keep 0640.
        for (const int before : {-1, 0640}) {
            if (before >= 0)
                ::chmod(movie.c_str(), mode_t(before));
            MMX_MovieBuilderRef builder = MMX_MovieBuilder_new(QT_FourCC("MooV"), 1, nullptr, nullptr, 1);
            ASSERT_EQ(MMX_MovieBuilder_writeMovie(builder, movie.c_str()), 1);
            MMX_MovieBuilder_delete(builder);
            EXPECT_EQ(mode(movie), before >= 0 ? before : file);
        }
    }
    ::umask(previous);
}

// ---- the appender ----

TEST_F(ExportTests, VersionRulesAcceptTheMaximaAndAnEmptyFile)
{
    const iMovieProjectKeys keys = iMovieExporter::projectKeys();
    struct Case {
        const char* text;
        bool accepted;
    };
    // The maxima are inclusive: 2.01 is over 2.0 and is refused. Missing either key refuses the
    // text, and NaN fails the comparison and is refused too.
    for (const Case& c : {Case{"", true}, Case{"EXTERNALVERSION:2.0\rVERSION:2.1\r", true},
                          Case{"EXTERNALVERSION:1.5\rVERSION:1\r", true},
                          Case{"EXTERNALVERSION:2.01\rVERSION:2.1\r", false},
                          Case{"EXTERNALVERSION:2.0\rVERSION:2.2\r", false}, Case{"VERSION:2.0\r", false},
                          Case{"EXTERNALVERSION:2.0\r", false}, Case{"iMovie 2 Project File\r", false},
                          Case{"EXTERNALVERSION:nan\rVERSION:1\r", false}}) {
        EXPECT_EQ(iMovieProject_checkVersion(c.text, keys), c.accepted) << c.text;
    }
}

TEST_F(ExportTests, ShelfScanFindsTheHighestRowAndAlwaysEnds)
{
    const iMovieProjectKeys keys = iMovieExporter::projectKeys();
    struct Case {
        const char* text;
        int row;
    };
    // Keys without a separator, a column with no row, and a separator with no numbers add nothing.
    // Oversized rows clamp to 10,000,000, and negative rows clamp to 0.
    for (const Case& c : {Case{"", 0}, Case{"SHELF:a\rPOSITION:0 0\r\rSHELF:b\rPOSITION:2 2\rPOSITION:1 1\r", 2},
                          Case{"POSITION:1 2POSITION:0 5", 5}, Case{"POSITION:", 0}, Case{"POSITION:POSITION:3", 0},
                          Case{"POSITION:1 99999999999999", 10000000}, Case{"POSITION:1 -4", 0},
                          Case{"POSITIONPOSITIONPOSITION", 0}}) {
        EXPECT_EQ(iMovieProject_maxYShelf(c.text, keys), c.row) << c.text;
    }
}

TEST_F(ExportTests, UniqueClipNamesCountUp)
{
    for (const char* name : {"Scene.dv", "Scene 1.dv", "Take 3.dv"})
        std::ofstream(m_folder / name) << "x";
    struct Case {
        const char* base;
        const char* result;
    };
    // Scene.dv and Scene 1.dv already exist, so "Scene" becomes Scene 2. A trailing number is
    // counted up, so "Take 3" becomes Take 4. A free name keeps its base.
    for (const Case& c : {Case{"Scene", "Scene 2.dv"}, Case{"Take 3", "Take 4.dv"}, Case{"New", "New.dv"}}) {
        EXPECT_EQ(fs::path(iMovieExporter::createUniqueFilename((m_folder / c.base).string(), "dv")).filename(),
                  c.result);
    }
}

// A DV component that fails on the clip of the scene named Bad.
class FailingDV : public MMX_DVExportComponent {
protected:
    // Any clip path containing "Bad" fails with -43 before the DV component begins, so the scene
    // named Bad always fails.
    int32_t Begin(const std::string& path, bool video, bool sound) override
    {
        if (path.find("Bad") != std::string::npos)
            return -43;
        return MMX_DVExportComponent::Begin(path, video, sound);
    }
};

TEST_F(iMovieTests, AppendPlacesClipsBelowTheRowsInUseAndUndoesAFailure)
{
    MovieExportProject project({6, 6}, {}, 12, 32, 24);
    project.scenes[0]->SetName("Scene");
    project.scenes[1]->SetName("Bad");
    const fs::path folder = m_folder / "Project";
    fs::create_directories(folder / "Media");
    const fs::path file = folder / "Project.iMovieProject";
    struct Case {
        const char* what;
        std::string text;   // the project before
        int32_t range;
        int32_t result;
        int firstFileNo;
    };
    // firstFileNo is 3 * row + column of the first appended clip. After a clip at index 7 (row 2),
    // the new clip starts the next row: 3 * 3 = 9. With no shelves, as with an empty file, it
    // starts at row 1, which gives 3.
    const std::string header = iMovieExporter::projectHeaderForVideoStandard("PAL");
    const Case cases[] = {
        {"shelves up to row 2", header + iMovieExporter::shelfForClip("a", "a.dv", 5, 0, 5, 7), kExportCurrentScene,
         1, 9},
        {"no shelves", header, kExportCurrentScene, 1, 3},
        {"empty file", "", kExportCurrentScene, 1, 3},
        {"second scene fails", header, kExportFullMovie, 0, 0},
    };
    const MMX_ExportComponentMaker previous =
        MMX_RegisterExportComponent(iMovieExporter::kDVSubtype, [] { return std::make_unique<FailingDV>(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "Media");
        fs::create_directory(folder / "Media");
        // An older Scene.dv occupies the name in each case, so the appended clip is named "Scene
        // 1.dv".
        std::ofstream(folder / "Media" / "Scene.dv") << "an older clip";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        const std::string before = ReadBytes(file);
        std::unique_ptr<Appender> appender = Appender::newiMovieAppender();
        appender->exporter()->setExportRangeVariant(c.range);
        EXPECT_EQ(appender->writeToFile(file.string(), nullptr), c.result);
        if (c.result != 1) {
            EXPECT_EQ(ReadBytes(file), before);
            EXPECT_EQ(Listing(folder / "Media"), std::vector<std::string>{"Scene.dv"});
            EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Media", "Project.iMovieProject"}));
            continue;
        }
        const std::string after = iMovieProjectFile_read(file.string());
        // The appended project must begin with the old text unchanged.
        EXPECT_EQ(after.compare(0, before.size(), before), 0);
        // An empty old file is read whole, since the appender may have written more than the
        // shelves. Otherwise only the appended part is scanned.
        const std::vector<Shelf> shelves = Shelves(after.substr(c.text.empty() ? 0 : before.size()));
        ASSERT_EQ(shelves.size(), 1u);
        EXPECT_EQ(shelves[0].file, "Scene:1.dv");
        EXPECT_EQ(3 * shelves[0].row + shelves[0].column, c.firstFileNo);
        EXPECT_TRUE(appender->checkVersion(file.string()));
    }
    MMX_RegisterExportComponent(iMovieExporter::kDVSubtype, previous);

    // A project text that cannot be written (a clip name without a Mac OS
    // Roman form) takes the new clip away again.
    project.scenes[0]->SetName("\xe6\x97\xa5");
    // The name cannot be encoded, so appending fails. The project text keeps its bytes, and the
    // new clip is removed again.
    const std::string before = iMovieExporter::projectHeaderForVideoStandard("PAL");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << before;
    std::unique_ptr<Appender> appender = Appender::newiMovieAppender();
    EXPECT_EQ(appender->writeToFile(file.string(), nullptr), 0);
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(Listing(folder / "Media"), std::vector<std::string>{"Scene.dv"});

    // The project's folder named instead of its file: nothing is written,
    // and the folder keeps all it held.
    const std::string kept = ReadBytes(file);
    // A folder given as the project path is refused by both the appender and
    // iMovieProjectFile_write, with nothing added or changed.
    EXPECT_EQ(Appender::newiMovieAppender()->writeToFile(folder.string(), nullptr), 0);
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Media", "Project.iMovieProject"}));
    EXPECT_EQ(ReadBytes(file), kept);
    EXPECT_EQ(Listing(m_folder), std::vector<std::string>{"Project"});
    EXPECT_FALSE(iMovieProjectFile_write(folder.string(), before));
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Media", "Project.iMovieProject"}));
}

TEST_F(iMovieTests, PanelAsksBeforeReplacingAndAppendsToAProjectInTheFolder)
{
    fs::create_directory(m_folder / "Walk");
    iMovieExporter exporter;
    // Cancel keeps the panel open and leaves the folder.
    m_answers = {0};
    // The name with the project extension refers to the existing Walk folder. Answering 0 cancels,
    // so no name comes back. With the third argument false, "Run" is returned without a question.
    EXPECT_EQ(exporter.panelUserEnteredFilename(m_folder.string(), "Walk.iMovieProject", true), std::nullopt);
    EXPECT_TRUE(fs::is_directory(m_folder / "Walk"));
    EXPECT_EQ(exporter.panelUserEnteredFilename(m_folder.string(), "Run", false), "Run");
    EXPECT_EQ(m_alerts.size(), 1u);
    // A project in the chosen folder: Append hands a free dummy name.
    std::ofstream(m_folder / "Old.iMovieProject", std::ios::binary)
        << iMovieExporter::projectHeaderForVideoStandard("PAL");
    m_answers = {0};
    // With Old.iMovieProject in the folder, the queued 0 chooses Append. The panel then answers
    // with an unused dummy name and switches the exporter to appending to Old.
    const std::optional<std::string> dummy = exporter.panelUserEnteredFilename(m_folder.string(), "Run", true);
    ASSERT_TRUE(dummy);
    EXPECT_FALSE(fs::exists(m_folder / *dummy));
    EXPECT_TRUE(exporter.shouldAppend());
    EXPECT_EQ(exporter.projectName(), "Old.iMovieProject");
    EXPECT_TRUE(exporter.isValidTypeOfFile((m_folder / "Old.iMovieProject").string()));
    EXPECT_FALSE(exporter.isValidTypeOfFile((m_folder / "Walk").string()));
}

} // namespace
