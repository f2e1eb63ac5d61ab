/*
 * Drives CProgressWnd against a scripted test panel that records what the window did to it: its
 * text, titles, pumps, animation, saved frame and whether it was destroyed. Each test scripts a
 * button press for a given pump and runs the window the way a client loop would. It then reads the
 * recorded panel back from TestProgressPanel_all. TearDown resets the script and the record, so no
 * panel carries over from one test to the next.
 */
#include "Interface/CProgressWnd.h"

#include "TestProgressPanel.h"

#include <gtest/gtest.h>

namespace {

class ProgressWndTest : public testing::Test {
protected:
    void TearDown() override { TestProgressPanel_reset(); }
};

TEST_F(ProgressWndTest, AClientLoopStopsWhenTheUserCancels)
{
    // The expectations below show that the cancel lands on the third pump, so the loop body runs
    // three times and the fourth file is never reached.
    TestProgressPanel_scriptPress(3, kProgressCancel);
    CProgressWnd wnd;
    ASSERT_TRUE(wnd.CreateModal(ProgressControllerRef_mainWindow(), "Export"));
    wnd.SetText("%d files", 4);
    wnd.SetRange(0, 4);
    int done = 0;
    for (int i = 0; i < 4 && !wnd.IsCancelled(); ++i) {
        ++done;
        wnd.StepIt();
        wnd.PeekAndPump();
    }
    EXPECT_EQ(done, 3);
    TestProgressPanel* panel = TestProgressPanel_all().at(0);
    EXPECT_EQ(panel->text, "4 files");
    EXPECT_TRUE(panel->animation);
    EXPECT_TRUE(panel->destroyed);
    EXPECT_TRUE(panel->savedFrame);
    EXPECT_EQ(panel->pumps, 3);
    // Each StepIt moves one step of the range 0..4 and retitles the panel with the percentage: 1
    // of 4 is 25%, 3 of 4 is 75%, and no fourth step is taken.
    EXPECT_EQ(panel->titles, (std::vector<std::string> {"Export [25%]", "Export [50%]", "Export [75%]"}));
    EXPECT_EQ(wnd.GetPanel(), nullptr);
    // A closed panel is pumped no more.
    wnd.PeekAndPump();
    EXPECT_EQ(panel->pumps, 3);
}

TEST_F(ProgressWndTest, TheCustomButtonIsNotACancel)
{
    TestProgressPanel_scriptPress(1, kProgressCustomButton);
    CProgressWnd wnd(nullptr, "Playback", true, true, "Stop");
    TestProgressPanel* panel = TestProgressPanel_all().at(0);
    EXPECT_TRUE(panel->hasCustomButton);
    EXPECT_EQ(panel->customTitle, "Stop");
    EXPECT_FALSE(panel->animation);
    wnd.SetSavePosition(false);
    wnd.PeekAndPump();
    EXPECT_TRUE(wnd.IsButtonPressed());
    EXPECT_FALSE(wnd.IsCancelled());
    // With saving turned off, the closing panel does not store its frame, unlike the panel in the
    // first test.
    EXPECT_FALSE(panel->savedFrame);

    // Clear makes both flags false again; the window stays closed.
    wnd.Clear();
    EXPECT_FALSE(wnd.IsButtonPressed());
    EXPECT_EQ(wnd.GetPanel(), nullptr);
}

TEST_F(ProgressWndTest, ARangeSetBeforeThePanelIsNotKept)
{
    CProgressWnd wnd;
    wnd.SetRange(50, 60, 5);
    // Without a panel SetPos answers 0, and the range set just above is dropped rather than
    // applied when the panel is created.
    EXPECT_EQ(wnd.SetPos(7), 0);
    ASSERT_TRUE(wnd.Create(nullptr, "Import"));
    // The defaults 0..100 with step 1 are still in place.
    EXPECT_EQ(wnd.StepIt(), 0);
    wnd.Clear();
    TestProgressPanel* panel = TestProgressPanel_all().at(0);
    // Clear puts the panel's position back to 0 and empties its text, and the last title shows 0%.
    EXPECT_EQ(panel->position, 0);
    EXPECT_EQ(panel->text, "");
    EXPECT_EQ(panel->titles.back(), "Import [0%]");
}

TEST_F(ProgressWndTest, CreatingAgainReplacesTheWindow)
{
    CProgressWnd wnd(nullptr, "First");
    EXPECT_TRUE(wnd.SetModal());
    ASSERT_TRUE(wnd.Create(nullptr, "Second"));
    ASSERT_EQ(TestProgressPanel_all().size(), 2u);
    EXPECT_TRUE(TestProgressPanel_all()[0]->destroyed);
    EXPECT_FALSE(TestProgressPanel_all()[1]->destroyed);

    // From here on no panel can be made, but Create still destroys the current panel first, so
    // SetModal finds no window.
    TestProgressPanel_failCreation(true);
    EXPECT_FALSE(wnd.Create(nullptr, "Third"));
    EXPECT_TRUE(TestProgressPanel_all()[1]->destroyed);
    EXPECT_FALSE(wnd.SetModal());
}

} // namespace
