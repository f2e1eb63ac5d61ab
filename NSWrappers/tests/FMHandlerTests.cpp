/*
 * Tests of the default file manager handler, which decides whether an operation carries on after
 * an error. The tests cover both its answer for a given error dictionary and how copying and
 * removal use it on real folders. The permission checks run under RunUnprivileged, because
 * permission bits only bind an account without privileges.
 */
#include "FileManager/FMHandler.h"
#include "FileManager/NSFileManagerRef.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

NSFileManagerRef FMHandlerTestsManager() { return NSFileManagerRef_defaultManager(); }

} // namespace

TEST(FMHandler, OnlyAFailedRemovalOfSomethingGoneGoesOn)
{
    ScratchFolder dir;
    const std::string file = dir.WriteFile("still-here", "x");
    const std::string dangling = dir / "dangling";
    // The link points at nothing, yet the link itself exists.
    ASSERT_EQ(::symlink((dir / "nothing").c_str(), dangling.c_str()), 0);
    // Nothing is ever created at gone.
    const std::string gone = dir / "gone";
    struct Case {
        const char* error;
        std::string path;
        bool proceeds;
    };
    // Only a removal error for a path where nothing exists any more lets the operation go on.
    const Case cases[] = {
        {"Error removing", gone, true},
        {"Error removing", file, false},
        // The link itself is still there to be removed.
        {"Error removing", dangling, false},
        {"Error copying", gone, false},
        {"Error moving", gone, false},
        {"Error removing", "", false},
    };
    const auto handler = FMHandler::defaultHandler();
    for (const Case& c : cases) {
        const PlistValue::Dictionary info{{"Error", PlistValue(c.error)}, {"Path", PlistValue(c.path)}};
        EXPECT_EQ(handler->fileManagerShouldProceedAfterError(FMHandlerTestsManager(), info), c.proceeds)
            << c.error << " " << c.path;
    }
    // An empty dictionary has no error to excuse and gives false.
    EXPECT_FALSE(handler->fileManagerShouldProceedAfterError(FMHandlerTestsManager(), {}));
    EXPECT_TRUE(handler->fileManagerWillProcessPath(FMHandlerTestsManager(), file));
    // Each call gives a new handler, so two calls never compare equal.
    EXPECT_NE(FMHandler::defaultHandler(), FMHandler::defaultHandler());
}

// A removal stops at an item it cannot remove, and a copy at one it cannot
// read: both answer false and leave what they could not handle in place.
TEST(FMHandler, FileOperationsStopAtAnErrorThatLeavesTheItem)
{
    ScratchFolder dir;
    const std::string tree = dir / "tree";
    ::mkdir(tree.c_str(), 0777);
    ::chmod(tree.c_str(), 0777);
    const std::string locked = tree + "/locked";
    ::mkdir(locked.c_str(), 0777);
    const std::string kept = dir.WriteFile("tree/locked/kept", "x");
    const std::string secret = dir.WriteFile("tree/secret", "y");
    ::chmod(secret.c_str(), 0);
    ::chmod(locked.c_str(), 0555);
    const std::string answer = RunUnprivileged([&] {
        const bool copied = NSFileManagerRef_copyPath(FMHandlerTestsManager(), tree, dir / "copy");
        const bool removed = NSFileManagerRef_removeFileAtPath(FMHandlerTestsManager(), tree);
        return std::string(copied ? "copied " : "not-copied ") + (removed ? "removed" : "not-removed");
    });
    ::chmod(locked.c_str(), 0777);
    EXPECT_EQ(answer, "not-copied not-removed");
    EXPECT_TRUE(NSFileManagerRef_fileExistsAtPath(FMHandlerTestsManager(), kept));
    // Nothing there is gone: removing it goes through the handler and passes.
    EXPECT_TRUE(NSFileManagerRef_removeFileAtPath(FMHandlerTestsManager(), dir / "never-was"));
}
