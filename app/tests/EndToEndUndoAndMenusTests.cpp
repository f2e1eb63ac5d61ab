#include "EndToEndSession.h"
#include "SavedProjectStrokes.h"

#include <gtest/gtest.h>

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

} // namespace
