#include "EndToEndSession.h"
#include "SavedProjectSheet.h"
#include "TemplateLibraryFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <set>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// The exposure sheet driven through its menus, contextual menus, keys and
// dialogs in the built program under a virtual X display with a window
// manager (EndToEndDopeSheet.sh). What each step did is read back from the
// project saved after it.

namespace {

std::vector<int> Numbers(const std::string& text)
{
    std::vector<int> numbers;
    std::istringstream in(text);
    for (std::string word; in >> word;) {
        if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos)
            numbers.push_back(std::stoi(word));
    }
    return numbers;
}

// `count` words of `text` from word `first`, joined by blanks.
std::string Words(const std::string& text, size_t first, size_t count)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    std::string joined;
    for (size_t i = first; i < std::min(words.size(), first + count); ++i)
        joined += (joined.empty() ? "" : " ") + words[i];
    return joined;
}

// How many words of `text` start with `prefix`.
size_t Count(const std::string& text, const std::string& prefix)
{
    std::istringstream in(text);
    size_t count = 0;
    for (std::string word; in >> word;)
        count += word.rfind(prefix, 0) == 0;
    return count;
}

std::vector<int> Rgb(const std::string& text)
{
    std::vector<int> rgb;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        rgb.push_back(std::atoi(part.c_str()));
    return rgb;
}

TEST(EndToEndDopeSheet, MenusKeysAndDialogsEditTheSheetAndTheSavedProjectKeepsEveryEdit)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    if (std::system("command -v ffmpeg >/dev/null") != 0)
        GTEST_SKIP() << "the ffmpeg program makes the sound";
    EndToEndSession home;
    const std::string sound = home / "tone.wav";
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=2 -ac 1 '" + sound +
                           "'")
                              .c_str()),
              0);

    ASSERT_EQ(home.RunTestScript("EndToEndDopeSheet.sh", "SOUND='" + sound + "'"), 0);
    std::map<std::string, std::string> records = home.Records();
    EXPECT_EQ(records["alert1"], "Number Out of Range") << "the number is checked before the name";
    EXPECT_EQ(records["alert2"], "Rename Element") << "a name the scene has is refused";

    // Each row: the step, then what the saved sheet holds after it.
    const struct {
        const char* step;
        std::map<std::string, std::string> sheet;
    } steps[] = {
        {"added", {{"order", "Walk Drawing"}, {"hidden", ""}}},
        {"newelement", {{"order", "Drawing 2 Walk Drawing"}}},
        {"typed", {{"Drawing 2", "1 1 2"}}},
        {"exposure", {{"Drawing 2", "1 1 2 2"}}},
        {"inserted", {{"Drawing 2", "1 1 2 2 3 4 5"}}},
        {"locked", {{"Drawing 2", "1 1 2 2 3# 4 5"}}},
        {"noted", {{"Drawing 2", "1 1 2 2 3# 4[Blink here] 5"}}},
        {"toback", {{"order", "Walk Drawing Drawing 2"}}},
        {"hidden", {{"order", "Walk"}, {"hidden", "Drawing Drawing 2"}}},
        {"shown", {{"order", "Walk Drawing Drawing 2"}, {"hidden", ""}}},
        {"soundelement", {{"order", "Sound Walk Drawing Drawing 2"}, {"Sound", ""}}},
        {"sound", {{"Sound", "<tone.wav>"}}},
    };
    for (const auto& s : steps) {
        std::map<std::string, std::string> saved = SavedProjectSheet(home / (std::string(s.step) + ".zvpd"));
        for (const auto& [key, value] : s.sheet)
            EXPECT_EQ(saved[key], value) << "after " << s.step << ": " << key;
    }

    // Lip-sync on hands the sound to the recogniser: every frame of the two
    // seconds carries the mouth it heard (0 to 7, X being 0), not all X for
    // a tone; mouth B (2) chosen on the third frame stays there.
    const std::string mouth = SavedProjectSheet(home / "mouth.zvpd")["Sound"];
    ASSERT_EQ(mouth.rfind("<tone.wav> ", 0), 0u) << mouth;
    const std::vector<int> mouths = Numbers(mouth);
    ASSERT_GE(mouths.size(), 24u) << "two seconds of frames: " << mouth;
    EXPECT_EQ(mouths[2], 2) << mouth;
    size_t heard = 0;
    for (size_t frame = 0; frame < mouths.size(); ++frame) {
        EXPECT_GE(mouths[frame], 0) << "frame " << frame;
        EXPECT_LE(mouths[frame], 7) << "frame " << frame;
        heard += frame != 2 && mouths[frame] != 0;
    }
    EXPECT_GT(heard, 0u) << "the recogniser gave the tone's frames their mouths: " << mouth;
    EXPECT_EQ(records["mouthmarked"], "yes") << "a mouth chosen marks the project edited";

    EXPECT_LT(std::atoi(records["reopened"].c_str()), 100)
        << "the sheet reopened shows as it was saved (pixels apart: " << records["reopened"] << ")";
    EXPECT_EQ(records["editsound"], "yes") << "Edit Sound opens the sound-level editor";
    EXPECT_EQ(records["tooltip"], "yes") << "the note shows as the cell's tool tip";
    const std::vector<int> soundCell = Rgb(records["soundcell"]);
    const std::vector<int> besideCell = Rgb(records["besidecell"]);
    ASSERT_EQ(soundCell.size(), 3u);
    ASSERT_EQ(besideCell.size(), 3u);
    EXPECT_GT(soundCell[2] - soundCell[0], 30) << "a cell far down the sound shows selected";
    EXPECT_LT(besideCell[2] - besideCell[0], 10) << "the cell beside it does not";
}

// Cells dragged between the timeline and the sheet in scene planning
// (EndToEndTimelineSheetDrag.sh): the sheet's cells dropped with Option on
// the timeline move; the timeline's bar dropped on the sheet is copied, and
// with Option moved; one undo takes each drag back on both sides and leaves
// the program in scene planning.
TEST(EndToEndDopeSheet, CellsDraggedBetweenTimelineAndSheetAreOneUndoStep)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    ASSERT_EQ(home.RunTestScript("EndToEndTimelineSheetDrag.sh"), 0);
    auto records = home.Records();

    const std::map<std::string, std::string> typed = SavedProjectSheet(home / "typed.zvpd");
    ASSERT_EQ(typed.at("order"), "Drawing 2 Drawing");
    ASSERT_EQ(typed.at("Drawing"), "1 2 3 4");
    ASSERT_EQ(typed.at("Drawing 2"), "");

    // Moved: Drawing's cells gone, Drawing 2 holds four drawings from the
    // frame it was dropped on.
    std::map<std::string, std::string> moved = SavedProjectSheet(home / "moved.zvpd");
    EXPECT_EQ(moved["Drawing"].find_first_not_of(". "), std::string::npos) << moved["Drawing"];
    EXPECT_EQ(Numbers(moved["Drawing 2"]).size(), 4u) << moved["Drawing 2"];

    // Copied: Drawing keeps its cells, Drawing 2 gains four.
    std::map<std::string, std::string> copied = SavedProjectSheet(home / "copied.zvpd");
    EXPECT_EQ(copied["Drawing"], "1 2 3 4");
    EXPECT_EQ(Numbers(copied["Drawing 2"]).size(), 4u) << copied["Drawing 2"];

    // Moved from the timeline with Option: Drawing's cells left it, Drawing
    // 2 holds the four from its seventh frame.
    std::map<std::string, std::string> timelineMoved = SavedProjectSheet(home / "timelinemoved.zvpd");
    EXPECT_EQ(timelineMoved["Drawing"].find_first_not_of(". "), std::string::npos) << timelineMoved["Drawing"];
    EXPECT_EQ(Numbers(timelineMoved["Drawing 2"]), Numbers("1 2 3 4")) << timelineMoved["Drawing 2"];
    EXPECT_EQ(timelineMoved["Drawing 2"].find_first_not_of(". "), 12u) << timelineMoved["Drawing 2"];

    // One undo after each drag: the sheet as typed, both elements, and the
    // program still in scene planning.
    for (const char* step : {"moveundone", "copyundone", "timelinemoveundone"}) {
        std::map<std::string, std::string> undone = SavedProjectSheet(home / (std::string(step) + ".zvpd"));
        EXPECT_EQ(undone["Drawing"], "1 2 3 4") << step;
        EXPECT_EQ(undone["Drawing 2"], "") << step;
    }
    for (const char* mode : {"undomode1", "undomode2", "undomode3"})
        EXPECT_EQ(records[mode], "planning") << mode;
}

// The template window's drags with the mouse in the built program
// (EndToEndTemplateDrags.sh), over a global template folder of catalogs
// and a template cut from a project: the template dropped on the
// timeline's tracks and on the sheet's cells, two layers of the timeline's
// outline dropped on a catalog, a template moved and copied between
// catalogs, and the folders on disk after the project's save.
TEST(EndToEndDopeSheet, TemplatesDraggedWithTheMouseGoWhereTheyAreDropped)
{
    if (!EndToEndSession::HaveTools())
        GTEST_SKIP() << "Xvfb, xdotool, x11-utils and imagemagick come with scripts/setup";
    EndToEndSession home;
    const std::string library = home / "Library";
    std::string why;
    ASSERT_TRUE(WriteTemplateLibrary(library, why)) << why;
    ASSERT_TRUE(SetGlobalTemplateFolder(home / "config", library));

    ASSERT_EQ(home.RunTestScript("EndToEndTemplateDrags.sh", "LIBRARY='" + library + "'"), 0);
    std::map<std::string, std::string> records = home.Records();

    // 1. On the timeline at frame 12: the template's first element on the
    // row dropped on (Drawing 2), the second on the row under it.
    std::map<std::string, std::string> timeline = SavedProjectSheet(home / "timeline.zvpd");
    EXPECT_EQ(Words(timeline["Drawing 2"], 11, 4), "w1 w2 w3 w4") << timeline["Drawing 2"];
    EXPECT_EQ(Words(timeline["Drawing"], 11, 2), "s1 s2") << timeline["Drawing"];
    EXPECT_EQ(Words(timeline["Drawing 2"], 0, 11), ". . . . . . . . . . .");

    // 2. On the sheet at frame 5 of Drawing 2: both elements from there.
    // The sheet's drags list the last column first, and its drops read them
    // so: the template's first element (Walk) goes to the column beside the
    // one dropped on, its second (Shadow) to that column. The cells the
    // timeline got are still there below.
    std::map<std::string, std::string> sheet = SavedProjectSheet(home / "sheet.zvpd");
    const std::string dropped = Words(sheet["Drawing 2"], 4, 2) + " | " + Words(sheet["Drawing"], 4, 2);
    EXPECT_EQ(dropped, "s1 s2 | w1 w2") << sheet["Drawing 2"] << " / " << sheet["Drawing"];
    EXPECT_EQ(Count(sheet["Drawing 2"] + " " + sheet["Drawing"], "w"), 8u);
    EXPECT_EQ(Count(sheet["Drawing 2"] + " " + sheet["Drawing"], "s"), 4u);

    // 3. The outline's two layers dropped on the project's catalog: a new
    // template, selected with its name open for typing, renamed by what
    // was typed.
    EXPECT_EQ(records["newtemplate"], "Templates - Local/New_Template.zvx");
    EXPECT_EQ(records["local0"], "Templates - Local/Pair.zvx");

    // 4. Moved to Runs, one undo brings it back; with Alt a copy under the
    // name drops get, the source kept.
    EXPECT_EQ(records["movedentry"], "Templates - Global/Runs/walk.zvx");
    EXPECT_EQ(records["moveundone"], "Templates - Global/Walks/walk.zvx");
    EXPECT_EQ(records["copied"], "Templates - Global/Runs/New_Template.zvx");

    // 5. After the project's save, each catalog on disk holds what the
    // browser lists in it.
    const struct {
        const char* listed;
        std::string folder;
        const char* expected;
    } catalogs[] = {
        {"local", home / "Drag.zvpd/Templates", "Pair.zvx"},
        {"walks", library + "/Walks", "walk.zvx"},
        {"runs", library + "/Runs", "New_Template.zvx"},
    };
    for (const auto& catalog : catalogs) {
        std::set<std::string> shown;
        for (int row = 0; row < 5; ++row) {
            const std::string& title = records[std::string(catalog.listed) + std::to_string(row)];
            const size_t slash = title.rfind('/');
            if (slash != std::string::npos && title.rfind(".zvx") == title.size() - 4)
                shown.insert(title.substr(slash + 1));
        }
        std::set<std::string> onDisk;
        for (const auto& entry : std::filesystem::directory_iterator(catalog.folder))
            onDisk.insert(entry.path().filename().string());
        EXPECT_EQ(shown, onDisk) << catalog.listed;
        EXPECT_EQ(onDisk, std::set<std::string>{catalog.expected}) << catalog.listed;
    }

    // 6. A drag held still over Runs: not open at once, open after twice
    // the double-click interval (Qt's 400 ms here). Held still against the
    // left edge of a view scrolled two columns on: three pictures of the
    // first column, each change a second or more after the one before. A
    // change is known only to lie between a capture that missed it and the
    // one that saw it, so the gap fails only when even its widest reading
    // is short.
    EXPECT_EQ(records["restearly"], "Templates - Global/Walks");
    EXPECT_EQ(records["restopen"], "Templates - Global/Runs");
    EXPECT_GE(std::atof(records["restopened"].c_str()), 0.7) << records["restopened"];
    ASSERT_EQ(records["edges"], "3") << "the columns scrolled back, one at a time, to the first";
    EXPECT_GE(std::atof(records["edge3"].c_str()) - std::atof(records["edge2after"].c_str()), 1.0)
        << "after " << records["edge2after"] << ", by " << records["edge2"] << " then by " << records["edge3"];
}

} // namespace
