#include "EndToEndSession.h"
#include "SavedProjectStrokes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Undo and redo pressed as real keys on a pencil stroke, and Edit > Delete
// chosen with the mouse from the open menu, in the built program under a
// virtual X display with a window manager (EndToEndUndoAndMenus.sh). What
// each step did is read back from the project saved after it.

namespace {

TEST(EndToEndUndoAndMenus, KeysUndoAndRedoAStrokeAndAMenuItemChosenWithTheMouseActs)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;

    ASSERT_EQ(home.RunTestScript("EndToEndUndoAndMenus.sh"), 0);
    EXPECT_EQ(SavedProjectStrokes(home / "drawn.zvpd"), 1);
    EXPECT_EQ(SavedProjectStrokes(home / "undone.zvpd"), 0) << "Ctrl+Z undid the stroke";
    EXPECT_EQ(SavedProjectStrokes(home / "redone.zvpd"), 1) << "Ctrl+Shift+Z redid it";
    EXPECT_EQ(SavedProjectStrokes(home / "deleted.zvpd"), 0) << "Edit > Delete removed the selected stroke";
    EXPECT_EQ(SavedProjectStrokes(home / "restored.zvpd"), 1) << "the deletion was the step undone";
}

// Play Scene by its key on a new project (EndToEndPlayScene.sh): the
// playback window opens over the frame cache it was rendered into, and when
// the window manager has closed it, the cache file is gone too.
TEST(EndToEndUndoAndMenus, PlaySceneOpensThePlaybackWindowAndClosingItDeletesItsFrameCache)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;

    ASSERT_EQ(home.RunTestScript("EndToEndPlayScene.sh"), 0);
    const std::map<std::string, std::string> records = home.Records();
    ASSERT_TRUE(records.contains("caches"));
    EXPECT_EQ(records.at("caches"), "1") << "one frame cache while the window is open";
    EXPECT_EQ(records.at("cachesafter"), "0") << "the cache went with the window";
}

} // namespace
