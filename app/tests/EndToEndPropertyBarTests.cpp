#include "CurvePegProject.h"
#include "EndToEndImage.h"
#include "EndToEndSession.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The property bar with the built program, under a virtual X display with a
// window manager, by mouse and keys (EndToEndPropertyBar.sh): shown when
// scene planning starts, it follows the rows clicked in the timeline, fits
// its window to each tab with the window's top-right corner in place, and
// takes a typed position.

namespace {

struct PropertyBarSessionFrame {
    int x = 0, y = 0, width = 0, height = 0;
};

std::map<std::string, PropertyBarSessionFrame> PropertyBarSession_frames(const std::string& record)
{
    std::map<std::string, PropertyBarSessionFrame> frames;
    std::ifstream in(record);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        PropertyBarSessionFrame f;
        if (words >> name >> f.x >> f.y >> f.width >> f.height)
            frames[name] = f;
    }
    return frames;
}

TEST(EndToEndPropertyBar, FollowsTheTimelineRowsAndKeepsItsTopRightCorner)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    ASSERT_EQ(home.RunTestScript("EndToEndPropertyBar.sh"), 0);

    const auto frames = PropertyBarSession_frames(home / "record");
    ASSERT_EQ(frames.count("empty"), 1u);
    ASSERT_EQ(frames.count("camera"), 1u);
    const PropertyBarSessionFrame& empty = frames.at("empty");
    const PropertyBarSessionFrame& camera = frames.at("camera");
    // The camera's tab is larger than the empty one; the window grew to the
    // left and downwards.
    EXPECT_GT(camera.height, empty.height);
    EXPECT_EQ(camera.x + camera.width, empty.x + empty.width);
    EXPECT_EQ(camera.y, empty.y);

    // Each shot shows a drawn window of the frame recorded.
    for (const char* shot : {"bar-empty", "bar-drawing", "bar-camera", "bar-camera-typed"}) {
        const EndToEndImage image = EndToEndImage::Read(home / (std::string(shot) + ".ppm"));
        EXPECT_GT(image.width, 100) << shot;
    }
}

// The curve editors of a peg opened from the property bar's curve tabs, as a
// user does it (EndToEndCurveEditors.sh, on the project CurvePeg writes):
// the path editor's key dragged and a value typed, then OK; Edit > Undo; the
// path editor again, a drag, Cancel; the rotation editor's key dragged and a
// value typed, then OK; Edit > Undo. The project is saved after each step
// and read back here.
TEST(EndToEndPropertyBar, CurveEditorsCommitOneStepThatUndoesAndCancelChangesNothing)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    std::string why;
    ASSERT_TRUE(CurvePeg::WriteProject(home / "Curves.zvpd", why)) << why;
    const CurvePeg::Curves seeded = CurvePeg::SavedCurves(home / "Curves.zvpd");
    ASSERT_TRUE(seeded.loaded);
    ASSERT_EQ(seeded.pathTimes.size(), 6u);
    ASSERT_EQ(seeded.rotationFrames.size(), 3u);

    ASSERT_EQ(home.RunTestScript("EndToEndCurveEditors.sh"), 0);

    // The path editor's OK: the path changed, the rotation did not. Of the
    // keys' coordinates only the one dragged on the east-west axis (the
    // fourth key's x) and the one typed on the north-south axis (the second
    // key's y, 2 fields up from 100) moved; the keys locked in time kept
    // their frames.
    const CurvePeg::Curves pathEdited = CurvePeg::SavedCurves(home / "path-ok/Curves.zvpd");
    ASSERT_TRUE(pathEdited.loaded);
    EXPECT_NE(pathEdited.path, seeded.path);
    EXPECT_EQ(pathEdited.rotation, seeded.rotation);
    ASSERT_EQ(pathEdited.pathPositions.size(), seeded.pathPositions.size());
    std::vector<size_t> moved;
    for (size_t i = 0; i < seeded.pathPositions.size(); ++i)
        if (pathEdited.pathPositions[i] != seeded.pathPositions[i])
            moved.push_back(i);
    EXPECT_EQ(moved, (std::vector<size_t>{1 * 3 + 1, 3 * 3 + 0}));
    EXPECT_GT(pathEdited.pathPositions[3 * 3 + 0], seeded.pathPositions[3 * 3 + 0]);
    EXPECT_GT(pathEdited.pathPositions[1 * 3 + 1], seeded.pathPositions[1 * 3 + 1]);
    for (size_t key : {0, 1, 3, 5})
        EXPECT_EQ(pathEdited.pathTimes[key], seeded.pathTimes[key]) << key;

    // Undo, the path editor's Cancel after a drag, then the rotation
    // editor's OK: the path as it was, byte for byte (its keys not locked
    // in time included); the rotation key at the typed value, at its frame.
    const CurvePeg::Curves rotationEdited = CurvePeg::SavedCurves(home / "rotation-ok/Curves.zvpd");
    ASSERT_TRUE(rotationEdited.loaded);
    EXPECT_EQ(rotationEdited.path, seeded.path);
    EXPECT_NE(rotationEdited.rotation, seeded.rotation);
    ASSERT_EQ(rotationEdited.rotationFrames, seeded.rotationFrames);
    EXPECT_NEAR(rotationEdited.rotationValues[1], 45.0, 1e-3);

    // Undo of the rotation editor's step: both curves as seeded.
    const CurvePeg::Curves undone = CurvePeg::SavedCurves(home / "undone/Curves.zvpd");
    ASSERT_TRUE(undone.loaded);
    EXPECT_EQ(undone.path, seeded.path);
    EXPECT_EQ(undone.rotation, seeded.rotation);

    for (const char* shot : {"path-editor", "path-dragged", "path-typed", "path-cancel", "rotation-editor",
                             "rotation-dragged", "rotation-typed"}) {
        const EndToEndImage image = EndToEndImage::Read(home / (std::string(shot) + ".ppm"));
        EXPECT_GT(image.width, 200) << shot;
    }
}

} // namespace
