/*
 * Tests CProgressWnd driving a Qt progress panel: the percentage in its title, position stepping,
 * sizing for lines of text, the cancel and custom buttons, and the frame saved to user defaults.
 * SetUp points the standard user defaults at a file in a new temporary folder for each test, so a
 * frame saved in one test is not read by the next; TearDown points them at another file, then
 * deletes the folder. Panel reaches the QtProgressController behind a window's panel handle, so
 * tests can read its title, geometry and buttons.
 */
#include "QtProgressController.h"

#include "Defaults/NSUserDefaultsRef.h"
#include "Interface/CProgressWnd.h"
#include "support/QtTestApplication.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class ProgressPanelQt : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QtTestApplication();
    }

    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "progress-XXXXXX").string();
        // mkdtemp fills in the XXXXXX of the writable pattern and returns null when it cannot make
        // the folder.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_folder / "defaults.plist");
    }

    void TearDown() override
    {
        NSUserDefaultsRef::setStandardUserDefaultsFile(m_folder / "other.plist");
        std::filesystem::remove_all(m_folder);
    }

    static QtProgressController* Panel(const CProgressWnd& wnd) { return QtProgressControllerOf(wnd.GetPanel()); }

private:
    std::filesystem::path m_folder;
};

TEST_F(ProgressPanelQt, TheTitleCarriesThePercentageDone)
{
    CProgressWnd wnd;
    ASSERT_TRUE(wnd.CreateModal(ProgressControllerRef_mainWindow(), "Export"));
    wnd.SetRange(0, 200);
    // SetPos returns the previous position: 0 here, then 50. A position of 50 in a range of 0 to
    // 200 is 25%.
    EXPECT_EQ(wnd.SetPos(50), 0);
    EXPECT_EQ(Panel(wnd)->windowTitle(), "Export [25%]");
    // 250 lies past the top of the range and shows 100%; -3 lies below it and shows 0%, so the
    // percentage stays between 0 and 100.
    EXPECT_EQ(wnd.SetPos(250), 50);
    EXPECT_EQ(Panel(wnd)->windowTitle(), "Export [100%]");
    wnd.SetPos(-3);
    EXPECT_EQ(Panel(wnd)->windowTitle(), "Export [0%]");

    // (150 - 100) / (200 - 100) gives 50%.
    wnd.SetRange(100, 200);
    wnd.SetPos(150);
    EXPECT_EQ(Panel(wnd)->windowTitle(), "Export [50%]");

    // An empty range: nothing to divide by, yet a sound answer.
    wnd.SetRange(10, 10);
    // With both ends at 10, a position of 11 shows 100% and a position of 10 shows 0%.
    wnd.SetPos(11);
    EXPECT_EQ(Panel(wnd)->windowTitle(), "Export [100%]");
    wnd.SetPos(10);
    EXPECT_EQ(Panel(wnd)->windowTitle(), "Export [0%]");

    // With a step of 3: from 2, StepIt returns 2 and moves to 5; OffsetPos(-1) returns 5 and moves
    // to 4; SetPos(0) returns 4.
    wnd.SetRange(0, 10, 3);
    wnd.SetPos(2);
    EXPECT_EQ(wnd.StepIt(), 2);
    EXPECT_EQ(wnd.OffsetPos(-1), 5);
    EXPECT_EQ(wnd.SetPos(0), 4);
}

TEST_F(ProgressPanelQt, WithoutAPanelNothingIsStored)
{
    // No CreateModal call, so there is no panel: positions are not kept, and the modal, cancel and
    // destroy calls all answer false.
    CProgressWnd wnd;
    wnd.SetRange(5, 50);
    EXPECT_EQ(wnd.SetPos(20), 0);
    EXPECT_EQ(wnd.StepIt(), 0);
    EXPECT_FALSE(wnd.SetModal());
    wnd.PeekAndPump();
    EXPECT_FALSE(wnd.IsCancelled());
    EXPECT_FALSE(wnd.DestroyWindow());
}

TEST_F(ProgressPanelQt, TheWindowIsSizedForItsTextLines)
{
    // Built with a title, the window has a panel at once, so Panel can be used right away.
    CProgressWnd wnd(nullptr, "Import");
    wnd.SetText("one line");
    QtProgressController* panel = Panel(wnd);
    EXPECT_EQ(panel->numTextLines(), 1);
    const QRect oneLine = panel->geometry();
    // Setting the same text again leaves the geometry as it was.
    wnd.SetText("one line");
    EXPECT_EQ(panel->geometry(), oneLine);

    wnd.SetText("%d\n%d\n%d\n%d\n%d\n%d\n%d\n%d\n%d\n%d\n%d\n%d", 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    EXPECT_EQ(panel->numTextLines(), 10);
    // Twelve lines are set but the panel counts only 10, so it grows by 9 extra lines of 17
    // pixels, 153 in all, while the label still holds all 11 newlines.
    EXPECT_EQ(panel->geometry().height(), oneLine.height() + 9 * 17);
    EXPECT_EQ(panel->textArea()->text().count('\n'), 11);
    wnd.Clear();
    EXPECT_EQ(panel->numTextLines(), 0);
}

TEST_F(ProgressPanelQt, CancelClosesTheWindowAndSavesItsFrame)
{
    CProgressWnd wnd;
    ASSERT_TRUE(wnd.CreateModal(nullptr, "Render", false));
    wnd.SetRange(0, 10);
    wnd.PeekAndPump();
    EXPECT_FALSE(wnd.IsCancelled());
    QtProgressController* panel = Panel(wnd);
    EXPECT_EQ(panel->cancelButton()->text(), "Cancel");
    EXPECT_EQ(panel->customButton(), nullptr);
    // Moved to a known place so the saved frame can be checked against it.
    panel->move(40, 30);
    const QRect frame = panel->geometry();

    // The click alone is not enough; PeekAndPump turns it into the cancelled state and gives up
    // the panel.
    panel->cancelButton()->click();
    wnd.PeekAndPump();
    EXPECT_TRUE(wnd.IsCancelled());
    EXPECT_FALSE(wnd.IsButtonPressed());
    EXPECT_EQ(wnd.GetPanel(), nullptr);
    wnd.PeekAndPump(); // nothing left to pump
    EXPECT_TRUE(wnd.IsCancelled());

    // The frame is saved as x, y, width and height in decimal, separated by single spaces.
    std::optional<std::string> saved
        = NSUserDefaultsRef::standardUserDefaults().stringForKey(QtProgressController::frameDefaultsKey());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(*saved,
        std::to_string(frame.x()) + " " + std::to_string(frame.y()) + " " + std::to_string(frame.width()) + " "
            + std::to_string(frame.height()));

    // The next panel opens where this one was.
    CProgressWnd next(nullptr, "Render");
    next.SetRange(0, 10);
    // Only the top-left corner is compared.
    EXPECT_EQ(Panel(next)->geometry().topLeft(), frame.topLeft());
}

// The saved frame comes from the settings file: a size larger than the
// screens is cut to them, and numbers no screen reaches are no saved frame.
TEST_F(ProgressPanelQt, ASavedFrameOpensThePanelWithinTheScreens)
{
    // Size of the whole virtual desktop, which bounds any placed panel.
    const QSize screens = QGuiApplication::primaryScreen()->virtualSize();
    struct Case {
        const char* saved;
        QPoint place;
    } const cases[] = {{"40 30 100000 100000", QPoint(40, 30)},
                       {"41 31 2147483647 2147483647", QPoint(-1, -1)},
                       {"2147483647 2147483647 300 200", QPoint(-1, -1)},
                       {"42 32 -300 200", QPoint(-1, -1)}};
    for (const Case& c : cases) {
        NSUserDefaultsRef::standardUserDefaults().setObject(PlistValue(std::string(c.saved)),
                                                            QtProgressController::frameDefaultsKey());
        CProgressWnd wnd(nullptr, "Render");
        // Keeps this panel from writing its own frame back over the case's entry, as the
        // custom-button test confirms.
        wnd.SetSavePosition(false);
        wnd.SetRange(0, 10);
        const QRect placed = Panel(wnd)->geometry();
        EXPECT_LE(placed.width(), screens.width()) << c.saved;
        EXPECT_LE(placed.height(), screens.height()) << c.saved;
        if (c.place != QPoint(-1, -1))
            EXPECT_EQ(placed.topLeft(), c.place) << c.saved;
        else
            EXPECT_LT(placed.left(), 1000000) << c.saved;
    }
}

TEST_F(ProgressPanelQt, TheCustomButtonStopsWithoutCancelling)
{
    // The last argument gives the custom button its label.
    CProgressWnd wnd(nullptr, "Playback", false, true, "Stop");
    wnd.SetSavePosition(false);
    wnd.SetRange(0, 100);
    QtProgressController* panel = Panel(wnd);
    ASSERT_NE(panel->customButton(), nullptr);
    EXPECT_EQ(panel->customButton()->text(), "Stop");
    panel->customButton()->click();
    // The controller keeps its answer until it is gone.
    EXPECT_EQ(ProgressControllerRef_pickEvents(wnd.GetPanel(), 1, 1), kProgressCustomButton);
    wnd.PeekAndPump();
    EXPECT_TRUE(wnd.IsButtonPressed());
    EXPECT_FALSE(wnd.IsCancelled());
    // After the pump the panel is gone, and with saving turned off no frame was stored.
    EXPECT_EQ(wnd.GetPanel(), nullptr);
    EXPECT_FALSE(NSUserDefaultsRef::standardUserDefaults().objectForKey(QtProgressController::frameDefaultsKey()));

    // Clear also resets the pressed state of the button.
    wnd.Clear();
    EXPECT_FALSE(wnd.IsButtonPressed());
}

TEST_F(ProgressPanelQt, ClosingTheWindowCancels)
{
    CProgressWnd wnd(nullptr, "Import");
    wnd.SetRange(0, 3);
    // Closing the window by hand counts as a cancel once the events are pumped.
    Panel(wnd)->close();
    wnd.PeekAndPump();
    EXPECT_TRUE(wnd.IsCancelled());
}

} // namespace
