/*
 * Runs the toolkit file dialogs behind the program's open and save panels. A zero-delay timer
 * answers each dialog once the blocking panel call has started its modal loop. Every test gets a
 * fresh temporary folder holding a picture, a text file and a project folder with a .zvpd suffix,
 * and user defaults are pointed at a file inside it. The tests check the returned path and the
 * remembered folder, and that folders typed or entered are navigated into rather than returned.
 * They also check the button's label and that project folders are refused where only plain folders
 * may be chosen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QLineEdit>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "Defaults/NSUserDefaultsRef.h"
#include "FilePanels/FileExchangeEnabler.h"
#include "QtFilePanels.h"
#include "support/QtTestApplication.h"

namespace {

class FilePanelDialogs : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One application serves the whole suite and must exist before any dialog is built.
        QtTestApplication();
    }
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "panels-XXXXXX").string();
        // mkdtemp needs a writable buffer whose last six characters are X; it replaces them with a
        // unique name and creates the folder.
        m_folder = mkdtemp(pattern.data());
        // The defaults file lives in the test folder, so the folders the panels remember are
        // written there and removed with it.
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_folder / "Quenlo.plist");
        std::ofstream(m_folder / "photo.JPG") << "x";
        std::ofstream(m_folder / "notes.txt") << "x";
        // The project is a directory, so the tests can tell a project document apart from a plain
        // folder.
        std::filesystem::create_directory(m_folder / "Short.zvpd");
    }
    void TearDown() override
    {
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_folder / "Quenlo.plist");
        std::filesystem::remove_all(m_folder);
    }
    // Answers the panel once it shows.
    static void WhenShown(bool open, std::function<void(QFileDialog*)> answer)
    {
        // A zero timeout fires on the next pass of an event loop, which is the modal loop of the
        // panel call made after WhenShown. WhenShown must therefore come before that call.
        // ASSERT_NE inside the lambda only leaves the lambda, not the test.
        QTimer::singleShot(0, [open, answer] {
            NSSavePanelRef panel = open ? NSSavePanel_sharedOpenPanel() : NSSavePanel_sharedSavePanel();
            QFileDialog* dialog = QtFilePanels_dialog(panel);
            // The shared panel reference fetched to find the dialog is released at once; the
            // dialog pointer is used only within this callback.
            NSSavePanel_release(panel);
            ASSERT_NE(dialog, nullptr);
            answer(dialog);
        });
    }
    std::filesystem::path m_folder;
};

TEST_F(FilePanelDialogs, OpenPanelReturnsTheChosenFileAndRemembersTheFolder)
{
    FileExchangeEnabler::setDefaultDirectoryForKind(m_folder.string(), FileExchangeEnabler::kImage);
    WhenShown(true, [this](QFileDialog* dialog) {
        EXPECT_EQ(dialog->directory().absolutePath().toStdString(), m_folder.string());
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        dialog->selectFile(QString::fromStdString((m_folder / "photo.JPG").string()));
        // QFileDialog declares accept as protected. The cast to QDialog makes it callable, and
        // virtual dispatch still runs the file dialog's own accept.
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen = FileExchangeEnabler::pathFromOpenPanelForKind(FileExchangeEnabler::kImage, false);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (m_folder / "photo.JPG").string());
    // Choosing a file makes its folder the image kind's default for next time.
    EXPECT_EQ(FileExchangeEnabler::defaultDirectoryForKind(FileExchangeEnabler::kImage), m_folder.string());

    WhenShown(true, [](QFileDialog* dialog) { dialog->reject(); });
    // A rejected panel yields an empty optional.
    EXPECT_FALSE(FileExchangeEnabler::pathFromOpenPanelForKind(FileExchangeEnabler::kImage, false));
}

TEST_F(FilePanelDialogs, ProjectFoldersAreChosenAsDocuments)
{
    FileExchangeEnabler::setDefaultDirectoryForKind(m_folder.string(), FileExchangeEnabler::kProject);
    WhenShown(true, [this](QFileDialog* dialog) {
        dialog->setDirectory(QString::fromStdString((m_folder / "Short.zvpd").string()));
        // Emitting directoryEntered does what a double click into the project does, and the panel
        // ends with the project folder as its answer.
        emit dialog->directoryEntered(QString::fromStdString((m_folder / "Short.zvpd").string()));
    });
    const auto chosen = FileExchangeEnabler::pathFromOpenPanelForKind(FileExchangeEnabler::kProject, false);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (m_folder / "Short.zvpd").string());
}

// A plain folder named in a panel that opens files is gone into, as a
// double click does: it is never the answer (a folder taken as a file is
// what a writer then puts its file in place of).
TEST_F(FilePanelDialogs, FolderNamedInAFilePanelIsGoneInto)
{
    std::filesystem::create_directory(m_folder / "Pictures");
    FileExchangeEnabler::setDefaultDirectoryForKind(m_folder.string(), FileExchangeEnabler::kImage);
    WhenShown(true, [this](QFileDialog* dialog) {
        // The field is found by its object name, which exists because the dialog is the non-native
        // one checked above.
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setText(QString::fromStdString((m_folder / "Pictures").string()));
        static_cast<QDialog*>(dialog)->accept();
        // Accepting with a plain folder typed in only navigates into it: the dialog stays shown,
        // shows that folder, and clears the field.
        EXPECT_TRUE(dialog->isVisible()) << "the panel stays open";
        EXPECT_EQ(dialog->directory().absolutePath().toStdString(), (m_folder / "Pictures").string());
        EXPECT_TRUE(field->text().isEmpty());
        dialog->reject();
    });
    EXPECT_EQ(FileExchangeEnabler::pathFromOpenPanelForKind(FileExchangeEnabler::kImage, false), std::nullopt);
}

// A panel with a title of its own for its button keeps it once a folder
// typed into it has been gone into (Qt calls it "Open" while the folder shown
// stands for the choice); a folder named in the field reads "Open".
TEST_F(FilePanelDialogs, TheButtonKeepsItsTitleInAFolderGoneInto)
{
    std::filesystem::create_directory(m_folder / "Pictures");
    NSSavePanelRef panel = NSSavePanel_sharedOpenPanel();
    NSSavePanel_setPrompt(panel, "Take");
    std::string typed, entered;
    WhenShown(true, [&](QFileDialog* dialog) {
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setText(QString::fromStdString((m_folder / "Pictures").string()));
        // Read while the field still names a folder: Qt's own label, with the ampersand marking
        // its shortcut letter.
        typed = dialog->labelText(QFileDialog::Accept).toStdString();
        static_cast<QDialog*>(dialog)->accept();
        entered = dialog->labelText(QFileDialog::Accept).toStdString();
        dialog->reject();
    });
    // The callback rejects after navigating, so the modal run reports no choice.
    EXPECT_FALSE(NSSavePanel_runModal(panel, m_folder.string(), std::string(), std::nullopt));
    // The shared panel is restored before release, as later tests fetch the same shared panel.
    NSSavePanel_setPrompt(panel, std::string());
    NSSavePanel_release(panel);
    EXPECT_EQ(typed, "&Open");
    EXPECT_EQ(entered, "Take");
}

TEST_F(FilePanelDialogs, SavePanelPresetsTheNameAndForcesTheType)
{
    FileExchangeEnabler::setDefaultDirectoryForKind(m_folder.string(), FileExchangeEnabler::kFlashMovie);
    WhenShown(false, [](QFileDialog* dialog) {
        auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        // The save panel starts with a preset name. The typed "Walk.cycle" becomes
        // "Walk.cycle.swf", so the movie kind's extension is added even though the name already
        // has a suffix.
        EXPECT_EQ(field->text(), "My Zarvo Movie");
        field->setText("Walk.cycle");
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto saved = FileExchangeEnabler::pathFromSavePanelForKind(FileExchangeEnabler::kFlashMovie, false, true);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, (m_folder / "Walk.cycle.swf").string());
}

// A panel that takes folders only (the place of a new project) shows a
// project as a file: greyed, and neither entering nor confirming it chooses
// it; an ordinary folder beside it is taken.
TEST_F(FilePanelDialogs, AFolderOnlyPanelRefusesProjectFolders)
{
    std::filesystem::create_directory(m_folder / "Plain");
    const QString project = QString::fromStdString((m_folder / "Short.zvpd").string());
    const QString plain = QString::fromStdString((m_folder / "Plain").string());
    NSSavePanelRef panel = NSSavePanel_sharedOpenPanel();
    NSSavePanel_setCanChooseDirectories(panel, true);
    NSSavePanel_setCanChooseFiles(panel, false);
    NSSavePanel_setTitle(panel, "Where");
    NSSavePanel_setPrompt(panel, "Take");
    // A named step lets the list of steps that left the panel open say which way of choosing the
    // project failed to be refused.
    struct Step {
        const char* what;
        std::function<void(QFileDialog*)> act;
    };
    std::vector<std::string> stillOpen;
    WhenShown(true, [&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Where");
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "Take");
        auto* files = qobject_cast<QFileSystemModel*>(dialog->proxyModel()->sourceModel());
        ASSERT_NE(files, nullptr);
        // The file system model is the proxy's source, so the project's index is mapped through
        // the proxy to read the flags the dialog really shows.
        const QModelIndex item = dialog->proxyModel()->mapFromSource(files->index(project));
        EXPECT_FALSE(dialog->proxyModel()->flags(item) & Qt::ItemIsEnabled);
        EXPECT_TRUE(dialog->proxyModel()->flags(dialog->proxyModel()->mapFromSource(files->index(plain))) &
                    Qt::ItemIsEnabled);
        const Step steps[] = {
            {"entered", [&](QFileDialog* d) {
                 d->setDirectory(project);
                 emit d->directoryEntered(project);
             }},
            {"selected and confirmed", [&](QFileDialog* d) {
                 d->setDirectory(QString::fromStdString(m_folder.string()));
                 d->selectFile(project);
                 static_cast<QDialog*>(d)->accept();
             }},
        };
        for (const Step& step : steps) {
            step.act(dialog);
            // A step that chose the project would have closed the dialog, so a still-visible
            // dialog means it was refused; both steps are expected here.
            if (dialog->isVisible())
                stillOpen.push_back(step.what);
        }
        // The plain folder is chosen last; this closes the dialog and becomes the single name read
        // back below.
        dialog->setDirectory(QString::fromStdString(m_folder.string()));
        dialog->selectFile(plain);
        static_cast<QDialog*>(dialog)->accept();
    });
    const bool chosen = NSSavePanel_runModal(panel, m_folder.string(), std::string(), std::nullopt);
    const std::vector<std::string> names = NSSavePanel_filenames(panel);
    NSSavePanel_setTitle(panel, std::string());
    NSSavePanel_setPrompt(panel, std::string());
    // These settings are put back to those of a file-opening panel, so later tests on the shared
    // panel see files again.
    NSSavePanel_setCanChooseDirectories(panel, false);
    NSSavePanel_setCanChooseFiles(panel, true);
    NSSavePanel_release(panel);
    EXPECT_EQ(stillOpen, (std::vector<std::string>{"entered", "selected and confirmed"}));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(names, std::vector<std::string>{(m_folder / "Plain").string()});
}

} // namespace

// Recent projects are places of the open panel's side bar (a vanished one is
// left out) and entering one chooses it.
TEST_F(FilePanelDialogs, RecentProjectsAreOfferedAndChosenByEnteringThem)
{
    const std::string recent = (m_folder / "Short.zvpd").string();
    NSSavePanelRef panel = NSSavePanel_sharedOpenPanel();
    // Gone.zvpd is never created, so it must be left out of the side bar, while the existing
    // project appears there.
    NSSavePanel_setRecentDocuments(panel, {recent, (m_folder / "Gone.zvpd").string()});
    WhenShown(true, [&](QFileDialog* dialog) {
        const QList<QUrl> places = dialog->sidebarUrls();
        EXPECT_TRUE(places.contains(QUrl::fromLocalFile(QString::fromStdString(recent))));
        EXPECT_FALSE(places.contains(QUrl::fromLocalFile(QString::fromStdString((m_folder / "Gone.zvpd").string()))));
        EXPECT_TRUE(dialog->history().contains(QString::fromStdString(m_folder.string())));
        dialog->setDirectory(QString::fromStdString(recent));
        emit dialog->directoryEntered(QString::fromStdString(recent));
    });
    // Entering the recent project ends the panel with that project as the chosen path.
    const auto chosen = FileExchangeEnabler::pathFromOpenPanel(panel, FileExchangeEnabler::kProject, std::nullopt, false);
    NSSavePanel_setRecentDocuments(panel, {});
    NSSavePanel_release(panel);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, recent);
}
