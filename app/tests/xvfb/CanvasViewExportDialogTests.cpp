// The export dialogs on the real windows of a new project (xvfb-run, xcb
// platform), chosen from the File menu and answered as a user would: the
// export dialog's format list, ranges and settings, its remembered choices,
// a movie and an image sequence written through it, the Flash export with
// its quality, and the append dialog's project list and version question.
#include "support/NewProjectFixture.h"

#include "Multimedia/AppendDelegate.h"
#include "Multimedia/ExportController.h"
#include "Multimedia/ExportDelegate.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "Document/CCorvaneDocImp.h"
#include "Shell/CCorvaneDoc.h"
#include "Export/iMovieExporter.h"
#include "Interface/MessagePanel.h"
#include "MainLoop/MainLoop.h"
#include "QtCommandRouting.h"
#include "QtFilePanels.h"
#include "QtMainLoop.h"
#include "TestPaths.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QAbstractItemView>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include "FilePanels/NSSavePanelRef.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr int kExportWaitMs = 30000;

std::vector<std::string> MenuTitles(QComboBox* menu)
{
    std::vector<std::string> titles;
    auto* model = qobject_cast<QStandardItemModel*>(menu->model());
    for (int i = 0; i < menu->count(); ++i) {
        const bool separator = menu->itemData(i, Qt::AccessibleDescriptionRole).toString() == "separator";
        std::string title = separator ? "-" : menu->itemText(i).toStdString();
        if (!separator && model && !model->item(i)->isEnabled())
            title = "(" + title + ")";
        titles.push_back(title);
    }
    return titles;
}

std::string Probe(const std::string& file, const char* entries)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                            QString("stream=") + entries, "-of", "csv=p=0", QString::fromStdString(file)});
    probe.waitForFinished(60000);
    return probe.readAllStandardOutput().trimmed().toStdString();
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ExportDialogTest : public NewProjectFixture {
protected:
    using Step = std::function<void(QWidget*)>;

    void SetUp() override
    {
        NewProjectFixture::SetUp();
        if (setUpEndedEarly())
            return;
        ZVApplication::shared()->setDelegate(app.get());
        MainLoop_install(&m_loop);
        m_previous = MessagePanel_SetPresenter([this](const MessagePanelRequest& request) {
            alerts.push_back(request.title);
            return answer;
        });
    }

    void TearDown() override
    {
        MessagePanel_SetPresenter(m_previous);
        MainLoop_install(nullptr);
        ZVApplication::shared()->setDelegate(nullptr);
        NewProjectFixture::TearDown();
    }

    QAction* item(const std::string& path) const
    {
        auto* main = qobject_cast<QMainWindow*>(drawing->window());
        for (QAction* top : main->menuBar()->actions()) {
            if (!top->menu() || top->text().toStdString() + "/" != path.substr(0, path.find('/') + 1))
                continue;
            for (QAction* action : top->menu()->actions())
                if (top->text().toStdString() + "/" + action->text().toStdString() == path)
                    return action;
        }
        return nullptr;
    }

    // Chooses the menu item and runs one step per modal window that comes
    // up, each when a window of its class shows; answers how many ran.
    size_t runWith(const std::string& path, std::vector<std::pair<const char*, Step>> steps)
    {
        size_t done = 0;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (done >= steps.size() || !modal || !modal->isVisible() || !modal->inherits(steps[done].first))
                return;
            poll.stop();
            QTest::qWaitForWindowExposed(modal);
            QTest::qWait(100);
            const Step step = steps[done++].second;
            step(modal);
            poll.start();
        });
        poll.start();
        QAction* action = item(path);
        EXPECT_NE(action, nullptr) << path;
        if (!action)
            return 0;
        EXPECT_TRUE(QtAction_validate(action)) << path;
        action->trigger();
        settle();
        QTest::qWaitFor([&] { return done == steps.size(); }, 2000);
        poll.stop();
        return done;
    }

    static void choose(QComboBox* menu, const std::string& title)
    {
        const int index = menu->findText(QString::fromStdString(title));
        ASSERT_GE(index, 0) << title;
        menu->setCurrentIndex(index);
        emit menu->activated(index);
    }

    // Types the name into the running panel and confirms it with Return.
    static void confirm(QWidget* panel, const fs::path& folder, const std::string& name)
    {
        auto* dialog = qobject_cast<QFileDialog*>(panel);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QString::fromStdString(folder.string()));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(name));
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static void shoot(QWidget* window, const char* name)
    {
        window->grab().save(QString::fromStdString((fs::temp_directory_path() / name).string()));
    }

    fs::path out() const { return m_scratch / "out"; }

    std::vector<std::string> alerts;
    int answer = 1;

private:
    QtMainLoop m_loop;
    MessagePanelPresenter m_previous;
};

// The list a new user sees: the three fixed formats, then every further
// component sorted by medium; in drawing mode the full movie cannot be
// chosen; Escape stores nothing.
TEST_F(ExportDialogTest, TheDialogListsTheFormatsAndCancellingStoresNothing)
{
    NSUserDefaultsRef::standardUserDefaults().removeObjectForKey("ExportDefaults");
    std::vector<std::string> formats, ranges, settings;
    bool launchEnabled = true;
    const size_t ran = runWith("File/Export…", {{"QFileDialog", [&](QWidget* panel) {
        formats = MenuTitles(panel->findChild<QComboBox*>("exportFormat"));
        ranges = MenuTitles(panel->findChild<QComboBox*>("exportRange"));
        settings = MenuTitles(panel->findChild<QComboBox*>("exportSettings"));
        launchEnabled = panel->findChild<QCheckBox*>("launchPlayerAfterExport")->isEnabled();
        shoot(panel, "ExportDialog.png");
        QTest::keyClick(panel, Qt::Key_Escape);
    }}});
    ASSERT_EQ(ran, 1u);
    EXPECT_EQ(formats, (std::vector<std::string>{"Flash Movie", "iMovie Project", "QuickTime Movie", "-",
                                                 "Movie – DV Stream", "Video – Image Sequence", "Sound – Wave"}));
    EXPECT_EQ(ranges, (std::vector<std::string>{"Current Scene", "(Full Movie)"}));
    EXPECT_EQ(settings, (std::vector<std::string>{"Default Settings", "(Most Recent Settings)", "-",
                                                  "Custom Settings…"}));
    EXPECT_TRUE(launchEnabled);  // the Flash movie, first, can be played
    EXPECT_FALSE(NSUserDefaultsRef::standardUserDefaults().objectForKey("ExportDefaults").has_value());
}

// The panel keeps its place and size under "ExportDialog", and the shared
// save panel's other uses do not take them.
TEST_F(ExportDialogTest, ThePanelOpensWhereItWasClosed)
{
    NSUserDefaultsRef::standardUserDefaults().removeObjectForKey("NSWindow Frame ExportDialog");
    const QRect moved(60, 70, 820, 560);
    ASSERT_EQ(runWith("File/Export…", {{"QFileDialog", [&](QWidget* panel) {
                  panel->setGeometry(moved);
                  QApplication::processEvents();
                  QTest::keyClick(panel, Qt::Key_Escape);
              }}}),
              1u);
    const std::optional<std::string> stored =
        NSUserDefaultsRef::standardUserDefaults().stringForKey("NSWindow Frame ExportDialog");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, "60 70 820 560");

    QRect reopened;
    ASSERT_EQ(runWith("File/Export…", {{"QFileDialog", [&](QWidget* panel) {
                  reopened = panel->geometry();
                  QTest::keyClick(panel, Qt::Key_Escape);
              }}}),
              1u);
    EXPECT_EQ(reopened, moved);

    // Another use of the shared save panel leaves the stored frame alone,
    // and is not titled as the export.
    NSSavePanelRef shared = NSSavePanel_sharedSavePanel();
    std::string otherTitle;
    QTimer::singleShot(0, [&otherTitle] {
        if (QWidget* panel = QApplication::activeModalWidget()) {
            otherTitle = panel->windowTitle().toStdString();
            panel->setGeometry(10, 10, 500, 400);
            QTest::keyClick(panel, Qt::Key_Escape);
        }
    });
    EXPECT_FALSE(NSSavePanel_runModal(shared, out().string(), "Other.txt", std::nullopt));
    NSSavePanel_release(shared);
    EXPECT_EQ(NSUserDefaultsRef::standardUserDefaults().stringForKey("NSWindow Frame ExportDialog"),
              std::optional<std::string>("60 70 820 560"));
    EXPECT_NE(otherTitle, "Export");
}

// "ExportDefaults" restores what it names, entry by entry: a damaged entry
// leaves only itself at its default, and a choice made is stored back.
TEST_F(ExportDialogTest, StoredChoicesComeBackAndDamagedEntriesAreIgnoredOneByOne)
{
    struct Case {
        const char* what;
        PlistValue stored;
        std::string format;
        bool launch;
        int range;
    };
    using D = PlistValue::Dictionary;
    const Case cases[] = {
        {"whole", PlistValue(D{{"format", PlistValue("QuickTime Movie")}, {"launches player", PlistValue(true)},
                               {"range", PlistValue("Current Scene")}, {"hide file extension", PlistValue(false)}}),
         "QuickTime Movie", true, 0},
        {"format not a string", PlistValue(D{{"format", PlistValue(int64_t(7))}, {"launches player", PlistValue(true)}}),
         "Flash Movie", true, 0},
        {"flag not a number", PlistValue(D{{"format", PlistValue("Sound – Wave")}, {"launches player", PlistValue("yes")}}),
         "Sound – Wave", false, 0},
        {"disabled range", PlistValue(D{{"range", PlistValue("Full Movie")}}), "Flash Movie", false, 0},
        {"unknown format", PlistValue(D{{"format", PlistValue("Betamax")}}), "Flash Movie", false, 0},
        {"not a dictionary", PlistValue("garbage"), "Flash Movie", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NSUserDefaultsRef::standardUserDefaults().setObject(c.stored, "ExportDefaults");
        ExportController controller;
        ExportDelegate delegate;
        controller.setDelegate(&delegate);
        controller.reloadExporters();
        controller.reloadExportRanges();
        controller.reloadExportSettings();
        delegate.exportControllerWillShow(controller);
        controller.restoreGeneralDefaults();
        EXPECT_EQ(controller.formatMenu()->currentText().toStdString(), c.format);
        EXPECT_EQ(controller.exportFormatName(), c.format);
        ASSERT_TRUE(delegate.exporter());
        EXPECT_EQ(delegate.exporter()->decoratedName().find(c.format == "QuickTime Movie" ? "QuickTime" : c.format),
                  c.format == "QuickTime Movie" ? std::string("Movie – ").size() : 0u);
        EXPECT_EQ(controller.launchPlayerAfterExport(), c.launch);
        EXPECT_EQ(controller.exportRange(), c.range);
        controller.storeGeneralDefaults();
        const auto stored = NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("ExportDefaults");
        ASSERT_TRUE(stored);
        EXPECT_EQ(*stored->at("format").AsString(), c.format);
        EXPECT_EQ(*stored->at("launches player").AsBoolean(), c.launch);
        EXPECT_EQ(*stored->at("range").AsString(), "Current Scene");
    }
}

// Choosing a format with stored settings selects "most recent"; one
// without them falls back from it to the default; the checkbox shows the
// user's wish again for a format that can play.
TEST_F(ExportDialogTest, SettingsAndPlayerFollowTheChosenFormat)
{
    NSUserDefaultsRef::standardUserDefaults().setObject(
        PlistValue(PlistValue::Dictionary{{"jpeg compression quality", PlistValue(0.7)}}), "FlashExportOptions");
    ExportController controller;
    ExportDelegate delegate;
    controller.setDelegate(&delegate);
    controller.reloadExporters();
    controller.reloadExportRanges();
    controller.reloadExportSettings();
    EXPECT_EQ(controller.exportSettings(), 1);
    EXPECT_EQ(delegate.exporter()->exportSettingsVariant(), 1);
    controller.setLaunchPlayerAfterExport(true);
    struct Step {
        const char* format;
        int settings;
        bool mostRecentValid;
        bool launchShown;
        bool launchEnabled;
    };
    for (const Step& s : {Step{"QuickTime Movie", 0, false, true, true}, Step{"Flash Movie", 1, true, true, true},
                          Step{"Video – Image Sequence", 0, false, false, false},
                          Step{"Flash Movie", 1, true, true, true}}) {
        SCOPED_TRACE(s.format);
        choose(controller.formatMenu(), s.format);
        EXPECT_EQ(controller.exportSettings(), s.settings);
        EXPECT_EQ(controller.settingsMenu()->currentIndex(), s.settings);
        EXPECT_EQ(delegate.exporter()->exportSettingsVariant(), s.settings);
        EXPECT_EQ(MenuTitles(controller.settingsMenu())[1] == "Most Recent Settings", s.mostRecentValid);
        EXPECT_EQ(controller.launchPlayerCheckBox()->isChecked(), s.launchShown);
        EXPECT_EQ(controller.launchPlayerCheckBox()->isEnabled(), s.launchEnabled);
    }
    NSUserDefaultsRef::standardUserDefaults().removeObjectForKey("FlashExportOptions");
}

// File > Export, a format chosen, a name typed, Save: the movie is written
// at the camera size, and so is an image sequence, one PNG a frame.
TEST_F(ExportDialogTest, ExportingThroughTheDialogWritesTheChosenFormat)
{
    fs::create_directories(out());
    struct Case {
        const char* format;
        const char* name;
    };
    for (const Case& c : {Case{"QuickTime Movie", "Walk"}, Case{"Video – Image Sequence", "Frames"},
                          Case{"iMovie Project", "Trip"}}) {
        SCOPED_TRACE(c.format);
        const size_t ran = runWith("File/Export…", {{"QFileDialog", [&](QWidget* panel) {
            choose(panel->findChild<QComboBox*>("exportFormat"), c.format);
            confirm(panel, out(), c.name);
        }}});
        ASSERT_EQ(ran, 1u);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, kExportWaitMs));
        settle();
    }
    std::string listing;
    for (const auto& entry : fs::directory_iterator(out()))
        listing += entry.path().filename().string() + " ";
    int32_t width = 0, height = 0, rate = 0;
    CCorvaneDocImp_GetProjectSettings(doc->docImp(), &width, &height, &rate);
    // H.264 takes even sizes: an odd camera side loses its last line.
    EXPECT_EQ(Probe((out() / "Walk.mov").string(), "codec_name,width,height"),
              "h264," + std::to_string(width & ~1) + "," + std::to_string(height & ~1))
        << listing;
    int images = 0;
    for (const auto& entry : fs::directory_iterator(out()))
        images += entry.path().extension() == ".png" && entry.path().filename().string().starts_with("Frames");
    ASSERT_TRUE(fs::is_directory(out() / "Trip" / "Media"));
    EXPECT_GE(images, 1);
    EXPECT_EQ(Probe((out() / "Walk.mov").string(), "nb_read_frames"), std::to_string(images));
    // The project: its folder named as typed, the project file and one DV
    // clip of the current scene.
    EXPECT_TRUE(fs::is_regular_file(out() / "Trip" / "Trip.iMovieProject"));
    int clips = 0;
    for (const auto& entry : fs::directory_iterator(out() / "Trip" / "Media", std::filesystem::directory_options{}))
        clips += entry.path().extension() == ".dv";
    EXPECT_EQ(clips, 1);
    EXPECT_TRUE(alerts.empty());
    const auto stored = NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("ExportDefaults");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->at("format").AsString(), "iMovie Project");
}

// File > Export Flash Movie: the quality set in its options panel goes into
// the movie's settings, which the next run shows again.
TEST_F(ExportDialogTest, FlashExportRemembersItsQuality)
{
    fs::create_directories(out());
    const size_t ran = runWith("File/Export Flash Movie…",
                               {{"QFileDialog", [&](QWidget* panel) {
                                     shoot(panel, "FlashExportDialog.png");
                                     auto* options = panel->findChild<QPushButton*>("optionsButton");
                                     ASSERT_NE(options, nullptr);
                                     QTimer::singleShot(0, options, [options] { options->click(); });
                                 }},
                                {"QDialog", [&](QWidget* dialog) {
                                     auto* edit = dialog->findChild<QLineEdit*>("jpegQualityEdit");
                                     ASSERT_NE(edit, nullptr);
                                     edit->selectAll();
                                     QTest::keyClicks(edit, "90");
                                     QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
                                 }},
                                {"QFileDialog", [&](QWidget* panel) { confirm(panel, out(), "Flip"); }}});
    ASSERT_EQ(ran, 3u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, kExportWaitMs));
    const auto stored = NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("FlashExportSettings");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->at("JPEGQuality").AsInteger(), 90);
    // Read back by Debian's yaswfp, a reader apart from ours.
    QProcess yaswfp;
    yaswfp.start(QString::fromStdString(TestSourceDir() + "/Flash/tests/tools/swf_yaswfp_dump.py"),
                 {QString::fromStdString((out() / "Flip.swf").string())});
    ASSERT_TRUE(yaswfp.waitForFinished(60000));
    const std::string header0 = yaswfp.readAllStandardOutput().toStdString();
    if (yaswfp.exitCode() != 77) {
        const std::string header = header0.substr(0, header0.find('\n'));
        int32_t width = 0, height = 0, rate = 0;
        CCorvaneDocImp_GetProjectSettings(doc->docImp(), &width, &height, &rate);
        // The rate in the header is 8.8 fixed point.
        EXPECT_NE(header.find(" rate=" + std::to_string(rate * 256)), std::string::npos) << header;
        EXPECT_EQ(header.find(" frames=0"), std::string::npos) << header;
        EXPECT_EQ(header.rfind("header ", 0), 0u) << header;
    }
    int shown = -1;
    runWith("File/Export Flash Movie…", {{"QFileDialog", [&](QWidget* panel) {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* slider = top->findChild<QSlider*>("jpegQualitySlider"))
                        shown = slider->value();
                QTest::keyClick(panel, Qt::Key_Escape);
            }}});
    EXPECT_EQ(shown, 90);
}

// File > Append to iMovie Project: only project files are offered; a
// project of a newer version asks first, and Cancel writes nothing and
// shows no failure.
TEST_F(ExportDialogTest, AppendOffersOnlyProjectsAndAsksAboutANewerVersion)
{
    const fs::path folder = out() / "Holiday";
    fs::create_directories(folder);
    const std::string newer = "iMovie 2 Project File\r\rEXTERNALVERSION:3.0\rVERSION:3.0\r";
    std::ofstream(folder / "Holiday.iMovieProject", std::ios::binary) << newer;
    std::ofstream(folder / "notes.txt") << "x";
    std::ofstream(folder / "Other.iMovieProject") << "not a project";
    {
        ExportController controller;
        AppendDelegate delegate;
        controller.setDelegate(&delegate);
        controller.reloadExporters();
        struct Case {
            const char* file;
            bool shown;
        };
        for (const Case& c : {Case{"Holiday.iMovieProject", true}, Case{"notes.txt", false},
                              Case{"Other.iMovieProject", false}})
            EXPECT_EQ(delegate.panelShouldShowFilename(controller, (folder / c.file).string()), c.shown) << c.file;
    }
    answer = 0;  // Cancel
    const size_t ran = runWith("File/Append to iMovie Project…", {{"QFileDialog", [&](QWidget* panel) {
        EXPECT_EQ(panel->findChild<QComboBox*>("exportRange")->currentIndex(), 0);
        EXPECT_EQ(qobject_cast<QFileDialog*>(panel)->fileMode(), QFileDialog::ExistingFile);
        // The listing's own filter keeps the projects in view, not movies.
        EXPECT_EQ(qobject_cast<QFileDialog*>(panel)->nameFilters().join(' ').toStdString(), "(*.iMovieProject)");
        confirm(panel, folder, "Holiday.iMovieProject");
    }}});
    ASSERT_EQ(ran, 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, kExportWaitMs));
    EXPECT_EQ(alerts, std::vector<std::string>{"Unknown Project Version"});
    EXPECT_EQ(ReadBytes(folder / "Holiday.iMovieProject"), newer);
    EXPECT_FALSE(fs::exists(folder / "Media"));
}

// The rows the panel's listing shows in its current folder, by name, once
// the folder has been read (the file system model fills in the background).
std::vector<std::string> ListedRows(QFileDialog* dialog, size_t atLeast)
{
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    std::vector<std::string> rows;
    if (!view)
        return rows;
    QTest::qWaitFor([&] {
        rows.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            rows.push_back(view->model()->index(row, 0, root).data().toString().toStdString());
        return rows.size() >= atLeast;
    }, 5000);
    std::sort(rows.begin(), rows.end());
    return rows;
}

// File > Append to iMovie Project as a user goes at it: the folder typed and
// entered, its listing read from the panel's own view (folders to go into
// and the projects, nothing else), the button keeps the panel's title, and
// a click on the project's row chooses it.
TEST_F(ExportDialogTest, TheAppendPanelListsProjectsAndTakesTheClickedRow)
{
    const fs::path folder = out() / "Holiday";
    fs::create_directories(folder / "Older");
    // A newer version: the question shows which project was chosen, and
    // Cancel leaves it.
    const std::string newer = "iMovie 2 Project File\r\rEXTERNALVERSION:3.0\rVERSION:3.0\r";
    std::ofstream(folder / "Holiday.iMovieProject", std::ios::binary) << newer;
    std::ofstream(folder / "notes.txt") << "x";
    std::ofstream(folder / "clip.mov") << "not a movie";
    std::ofstream(folder / "Other.iMovieProject") << "not a project";
    answer = 0;  // Cancel
    std::vector<std::string> listed;
    std::string prompt, typedPrompt, enteredPrompt, chosenName;
    bool popupOpen = true;
    const size_t ran = runWith("File/Append to iMovie Project…", {{"QFileDialog", [&](QWidget* panel) {
        auto* dialog = qobject_cast<QFileDialog*>(panel);
        prompt = dialog->labelText(QFileDialog::Accept).toStdString();
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromStdString(folder.string()));
        QApplication::processEvents();
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        typedPrompt = buttons->button(QDialogButtonBox::Open)->text().toStdString();
        QTest::keyClick(edit, Qt::Key_Return);
        listed = ListedRows(dialog, 2);
        enteredPrompt = buttons->button(QDialogButtonBox::Open)->text().toStdString();
        // No completion list is left open over the panel: it would take
        // the next click for itself.
        popupOpen = edit->completer() && edit->completer()->popup() && edit->completer()->popup()->isVisible();
        auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        const QModelIndex root = view->rootIndex();
        QModelIndex project;
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            if (view->model()->index(row, 0, root).data().toString() == "Holiday.iMovieProject")
                project = view->model()->index(row, 0, root);
        ASSERT_TRUE(project.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(project).center());
        chosenName = edit->text().toStdString();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    }}});
    ASSERT_EQ(ran, 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, kExportWaitMs));
    EXPECT_EQ(listed, (std::vector<std::string>{"Holiday.iMovieProject", "Older"}));
    EXPECT_EQ(prompt, "Choose");
    EXPECT_EQ(enteredPrompt, prompt) << "the button after the folder was entered";
    EXPECT_FALSE(popupOpen) << "the completion list after the folder was entered";
    EXPECT_EQ(chosenName, "Holiday.iMovieProject");
    EXPECT_EQ(alerts, std::vector<std::string>{"Unknown Project Version"});
    EXPECT_EQ(ReadBytes(folder / "Holiday.iMovieProject"), newer);

    // The shared panels' other uses keep their own titles and buttons.
    std::string openTitle, openPrompt;
    NSSavePanelRef open = NSSavePanel_sharedOpenPanel();
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            openTitle = dialog->windowTitle().toStdString();
            openPrompt = dialog->labelText(QFileDialog::Accept).toStdString();
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    });
    EXPECT_FALSE(NSSavePanel_runModal(open, out().string(), std::string(), std::nullopt));
    NSSavePanel_release(open);
    EXPECT_NE(openTitle, "Append to iMovie Project");
    EXPECT_NE(openPrompt, "Choose");
}

// Only scene-planning mode offers the full movie: there a stored full-movie
// range comes back and reaches the exporter; in drawing mode the dialog
// starts at the current scene whatever was chosen before.
TEST_F(ExportDialogTest, TheFullMovieIsOfferedInScenePlanningOnly)
{
    NSUserDefaultsRef::standardUserDefaults().setObject(
        PlistValue(PlistValue::Dictionary{{"range", PlistValue("Full Movie")}}), "ExportDefaults");
    struct Case {
        const char* mode;
        std::string fullMovie;
        int range;
    };
    for (const Case& c : {Case{"ScenePlanningMode", "Full Movie", 1}, Case{"DrawingMode", "(Full Movie)", 0}}) {
        SCOPED_TRACE(c.mode);
        app->activateModeNamed(c.mode);
        settle();
        ExportController controller;
        ExportDelegate delegate;
        controller.setDelegate(&delegate);
        controller.setExportRange(1);
        controller.reloadExporters();
        controller.reloadExportRanges();
        controller.reloadExportSettings();
        delegate.exportControllerWillShow(controller);
        controller.restoreGeneralDefaults();
        EXPECT_EQ(MenuTitles(controller.rangeMenu())[1], c.fullMovie);
        EXPECT_EQ(controller.exportRange(), c.range);
        EXPECT_EQ(delegate.exporter()->exportRangeVariant(), c.range);
    }
}

// In scene-planning mode the full movie can be chosen in the panel and is
// written whole.
TEST_F(ExportDialogTest, ScenePlanningExportsTheFullMovie)
{
    fs::create_directories(out());
    app->activateModeNamed("ScenePlanningMode");
    settle();
    const size_t ran = runWith("File/Export…", {{"QFileDialog", [&](QWidget* panel) {
        choose(panel->findChild<QComboBox*>("exportFormat"), "QuickTime Movie");
        choose(panel->findChild<QComboBox*>("exportRange"), "Full Movie");
        confirm(panel, out(), "Whole");
    }}});
    ASSERT_EQ(ran, 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, kExportWaitMs));
    settle();
    EXPECT_EQ(Probe((out() / "Whole.mov").string(), "codec_name"), "h264");
    EXPECT_TRUE(alerts.empty());
    const auto stored = NSUserDefaultsRef::standardUserDefaults().dictionaryForKey("ExportDefaults");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->at("range").AsString(), "Full Movie");
}

// An iMovie project named after a folder that is there asks first; Cancel
// keeps the panel open and the folder as it was.
TEST_F(ExportDialogTest, CancellingTheReplaceQuestionKeepsThePanelOpen)
{
    fs::create_directories(out() / "Trip");
    std::ofstream(out() / "Trip" / "keep.txt") << "mine";
    answer = 0;  // Cancel
    bool stillOpen = false;
    const size_t ran = runWith("File/Export…", {{"QFileDialog", [&](QWidget* panel) {
        choose(panel->findChild<QComboBox*>("exportFormat"), "iMovie Project");
        confirm(panel, out(), "Trip");
        settle();
        stillOpen = panel->isVisible();
        QTest::keyClick(panel, Qt::Key_Escape);
    }}});
    ASSERT_EQ(ran, 1u);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(alerts, std::vector<std::string>{"Replace Folder?"});
    EXPECT_EQ(ReadBytes(out() / "Trip" / "keep.txt"), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(out() / "Trip"), fs::directory_iterator()), 1);
}

} // namespace
