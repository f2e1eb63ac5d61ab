// The open-wave panel on a real X server, driven by keys: sound files of
// any case and folders are listed, other files only with the pop-up's
// second item; the chosen sound and its folder come back. A screenshot of
// the panel showing every file is left for a person to look at.
#include "OpenWaveDialogController.h"
#include "NSWrappers/qt/tests/support/PlatformSkips.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "FilePanels/FileExchangeEnabler.h"
#include "QtFilePanels.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Reads the name in column 0 of each row under the list view's root index, that is, the folder
// being shown. With no child named listView, or no model, it gives an empty set, so the waits
// below time out instead of crashing.
std::set<std::string> OpenWaveListed(QFileDialog* dialog)
{
    std::set<std::string> names;
    auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
    if (!list || !list->model())
        return names;
    const QModelIndex root = list->rootIndex();
    for (int row = 0; row < list->model()->rowCount(root); ++row)
        names.insert(list->model()->index(row, 0, root).data().toString().toStdString());
    return names;
}

TEST(OpenWaveDialogTests, ListsSoundsAndFoldersAndEveryFileWithTheSecondItem)
{
    // Its screenshot is of the server's screen.
    QUENLO_SKIP_WITHOUT_X_SERVER();
    ScratchFolder folder;
    // Points the standard defaults at a file inside the scratch folder before the panel or the
    // directory setting below can touch them.
    NSUserDefaultsRef::setStandardUserDefaultsFile(folder / "Quenlo.plist");
    // The upper-case extension checks that the sound filter ignores case. notes.txt is the one
    // entry the first pop-up item must hide, and the folder Takes is listed under both items.
    std::ofstream(folder / "Voice.AIFF") << "x";
    std::ofstream(folder / "song.mp3") << "x";
    std::ofstream(folder / "notes.txt") << "x";
    std::filesystem::create_directory(folder / "Takes");
    // Makes the scratch folder the one the panel opens in for sounds; the last check of the first
    // run reads it back.
    FileExchangeEnabler::setDefaultDirectoryForKind(folder.Path(), FileExchangeEnabler::kSound);

    bool checked = false;
    // Runs once the modal loop of OpenWaveDialog_chooseFile is spinning, so the panel is driven
    // while that call blocks. A failed ASSERT leaves only this lambda, and checked then stays
    // false for the check after the call.
    QTimer::singleShot(0, [&] {
        NSSavePanelRef panel = NSSavePanel_sharedOpenPanel();
        QFileDialog* dialog = QtFilePanels_dialog(panel);
        NSSavePanel_release(panel);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const std::set<std::string> sounds = {"Takes", "Voice.AIFF", "song.mp3"};
        // The list fills after the panel appears, so it is polled for up to five seconds; on
        // failure only the count of listed names is printed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return OpenWaveListed(dialog) == sounds; }, 5000))
            << "listed: " << OpenWaveListed(dialog).size();

        auto* popUp = dialog->findChild<QComboBox*>(QStringLiteral("accessoryPopUp"));
        ASSERT_NE(popUp, nullptr);
        ASSERT_EQ(popUp->count(), 2);
        EXPECT_EQ(popUp->currentIndex(), 0);
        // Focus comes first so the Down key goes to the pop-up, which moves its selection to the
        // every-file item without opening its list.
        popUp->setFocus();
        QTest::keyClick(popUp, Qt::Key_Down);
        EXPECT_EQ(popUp->currentIndex(), 1);
        const std::set<std::string> everything = {"Takes", "Voice.AIFF", "notes.txt", "song.mp3"};
        EXPECT_TRUE(QTest::qWaitFor([&] { return OpenWaveListed(dialog) == everything; }, 5000));
        // A short pause lets the new list be painted before ImageMagick's import captures the
        // whole screen; a missing tool or a failed capture makes the exit code nonzero.
        QTest::qWait(200);
        const std::string shot = (std::filesystem::temp_directory_path() / "OpenWaveDialog.png").string();
        EXPECT_EQ(std::system(("import -window root '" + shot + "'").c_str()), 0);
        std::printf("screenshot: %s\n", shot.c_str());

        // Back to the sound filter, so the name typed next is accepted under it.
        QTest::keyClick(popUp, Qt::Key_Up);
        EXPECT_TRUE(QTest::qWaitFor([&] { return OpenWaveListed(dialog) == sounds; }, 5000));

        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Voice.AIFF"));
        QTest::keyClick(name, Qt::Key_Return);
        checked = true;
    });
    // Returns only after the panel closes; the folder chosen from is then the one stored for the
    // sound kind.
    const std::string chosen = OpenWaveDialog_chooseFile();
    EXPECT_TRUE(checked);
    EXPECT_EQ(chosen, folder / "Voice.AIFF");
    EXPECT_EQ(FileExchangeEnabler::defaultDirectoryForKind(FileExchangeEnabler::kSound), folder.Path());

    // Cancelled, the panel answers nothing.
    QTimer::singleShot(0, [] {
        NSSavePanelRef panel = NSSavePanel_sharedOpenPanel();
        QFileDialog* dialog = QtFilePanels_dialog(panel);
        NSSavePanel_release(panel);
        ASSERT_NE(dialog, nullptr);
        // Escape rejects the panel, and the chooser returns an empty string.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(OpenWaveDialog_chooseFile(), "");
}

} // namespace
