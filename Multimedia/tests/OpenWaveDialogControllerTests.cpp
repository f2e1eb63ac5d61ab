// What the open-wave panel lists, item by item, and what it answers.

#include "Defaults/NSUserDefaultsRef.h"
#include "FilePanels/FileExchangeEnabler.h"
#include "OpenWaveDialogController.h"
#include "ScratchFolder.h"
#include "ScriptedPanels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Runs the open-wave dialog on scripted panels twice: once chosen and confirmed, once cancelled.
TEST(OpenWaveDialogControllerTests, ListsSoundsAndFoldersOrEveryFile)
{
    ScratchFolder folder;
    // Keeps the defaults this test touches in a file inside the scratch folder.
    NSUserDefaultsRef::setStandardUserDefaultsFile(folder / "Quenlo.plist");
    // Mixed-case extensions, a sound extension followed by .txt and the near miss "aiffx" test how
    // file names are matched; only the first four are expected in the sounds list.
    for (const char* name : {"a.wav", "b.MP3", "c.Aif", "d.AIFF", "e.txt", "noextension", "f.wav.txt", "g.aiffx"})
        std::ofstream(folder / name) << "x";
    std::filesystem::create_directory(folder / "Takes.wav.d");
    // The folder link and the sound link are expected in the sounds list, but the text file named
    // .wav and the broken link are not.
    std::filesystem::create_symlink(folder / "Takes.wav.d", folder / "link-to-folder");
    std::filesystem::create_symlink(folder / "a.wav", folder / "link-to-sound");
    std::filesystem::create_symlink(folder / "e.txt", folder / "link-to-text.wav");
    std::filesystem::create_symlink(folder / "gone", folder / "broken.wav");
    // Sounds.zvpd is expected in both lists, like an ordinary folder.
    std::filesystem::create_directory(folder / "Sounds.zvpd");
    FileExchangeEnabler::setDefaultDirectoryForKind(folder.Path(), FileExchangeEnabler::kSound);

    const std::vector<std::string> names = {"a.wav",         "b.MP3",          "c.Aif",         "d.AIFF",
                                            "e.txt",         "noextension",    "f.wav.txt",     "g.aiffx",
                                            "Takes.wav.d",   "link-to-folder", "link-to-sound", "link-to-text.wav",
                                            "broken.wav",    "missing.wav",    "Sounds.zvpd"};
    ScriptedPanelScript& script = ScriptedPanels_script();
    // The script is shared by every panel run, so it is reset here and again at the end.
    script = {};
    for (const std::string& name : names)
        script.candidates.push_back(folder / name);
    std::vector<std::string> soundsOnly;
    // Runs while the panel is open: it saves the sounds-only list, then switches to all files, so
    // lastRun().shown afterwards holds the all-files list.
    script.during = [&soundsOnly](NSSavePanelRef panel) {
        soundsOnly = ScriptedPanels_lastRun().shown;
        ScriptedPanels_chooseAccessoryItem(panel, OpenWaveDialogController::kAllFilesItem);
    };
    script.chosen = {folder / "d.AIFF"};
    // The folder the panel ends in, which the dialog is expected to save as the default sound
    // folder.
    script.directory = folder / "Takes.wav.d";

    EXPECT_EQ(OpenWaveDialog_chooseFile(), folder / "d.AIFF");
    auto in = [&folder](const std::vector<std::string>& names) {
        std::vector<std::string> paths;
        for (const std::string& name : names)
            paths.push_back(folder / name);
        return paths;
    };
    EXPECT_EQ(soundsOnly, in({"a.wav", "b.MP3", "c.Aif", "d.AIFF", "Takes.wav.d", "link-to-folder", "link-to-sound",
                              "Sounds.zvpd"}));
    EXPECT_EQ(ScriptedPanels_lastRun().shown,
              in({"a.wav", "b.MP3", "c.Aif", "d.AIFF", "e.txt", "noextension", "f.wav.txt", "g.aiffx", "Takes.wav.d",
                  "link-to-folder", "link-to-sound", "link-to-text.wav", "Sounds.zvpd"}));
    EXPECT_TRUE(ScriptedPanels_lastRun().treatsPackagesAsDirectories);
    EXPECT_FALSE(ScriptedPanels_lastRun().allowsMultipleSelection);
    EXPECT_EQ(FileExchangeEnabler::defaultDirectoryForKind(FileExchangeEnabler::kSound), folder / "Takes.wav.d");

    // Cancelling the panel makes the dialog return an empty path.
    script.confirm = false;
    script.during = nullptr;
    EXPECT_EQ(OpenWaveDialog_chooseFile(), "");
    script = {};
}

} // namespace
