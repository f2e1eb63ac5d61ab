/*
 * Tests a defaults store backed by a property-list file: values outlive the object and the
 * process, registered defaults show through without being saved, typed getters convert values,
 * writes keep the folder private and leave no temporary file, a failed write keeps changes in
 * memory, an unparsable file is moved aside, the default path follows XDG_CONFIG_HOME, and the
 * shared instance can be redirected. Each fixture test works in its own temporary folder, and
 * File() points into a subfolder that the store must create itself.
 */
#include "Defaults/NSUserDefaultsRef.h"
#include "PropertyList/PlistXml.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Dict = PlistValue::Dictionary;

class UserDefaultsTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return m_folder.path() / "Quenlo" / "Quenlo.plist"; }
    TempFolder m_folder;
};

// Runs `body` in a child process and returns its exit status.
template <typename Body>
int InChild(Body body)
{
    // The child runs `body` and leaves with _exit, which skips atexit handlers and static
    // destructors; the parent returns the child's exit code, or -1 when the child did not exit
    // normally.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body());
    int status = -1;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(UserDefaultsTest, SurvivesARestartOfTheProcess)
{
    const std::filesystem::path file = File();
    // The second child is a fresh process, so it can see these values only by reading the file the
    // first child synchronized.
    EXPECT_EQ(InChild([&] {
                  NSUserDefaultsRef defaults(file);
                  defaults.setObject(Dict{{"SmoothDrawings", true}, {"SceneOpenGL", 1}}, "Renderer");
                  defaults.setObject("Someone", "UserName");
                  return defaults.synchronize() ? 0 : 1;
              }),
              0);
    EXPECT_EQ(InChild([&] {
                  NSUserDefaultsRef defaults(file);
                  const auto renderer = defaults.dictionaryForKey("Renderer");
                  const bool ok = renderer && renderer->at("SmoothDrawings") == PlistValue(true) &&
                                  defaults.stringForKey("UserName") == "Someone";
                  return ok ? 0 : 1;
              }),
              0);
}

TEST_F(UserDefaultsTest, ANewObjectReadsWhatTheLastOneWrote)
{
    {
        NSUserDefaultsRef defaults(File());
        defaults.setObject(0.1, "Tension");
        defaults.setObject(PlistValue::Array{"320 x 240"}, "Modes");
        ASSERT_TRUE(defaults.synchronize());
        // Set after the last synchronize, so only the write done on destruction can make this
        // value readable below.
        defaults.setObject(42, "WrittenOnDestruction");
    }
    NSUserDefaultsRef again(File());
    EXPECT_EQ(again.doubleForKey("Tension"), 0.1);
    EXPECT_EQ(again.arrayForKey("Modes"), PlistValue::Array{"320 x 240"});
    EXPECT_EQ(again.integerForKey("WrittenOnDestruction"), 42);
    // The file is a plain property list another reader can use.
    EXPECT_EQ(PlistXml_ReadFile(File()).Find("Tension")->Number(), 0.1);
}

TEST_F(UserDefaultsTest, RegisteredDefaultsShowUntilSetAndAreNeverWritten)
{
    {
        NSUserDefaultsRef defaults(File());
        defaults.registerDefaults(Dict{{"Playback", Dict{{"DiskStreaming", false}}}, {"Units", 2}});
        EXPECT_EQ(defaults.integerForKey("Units"), 2);
        defaults.setObject(1, "Units");
        EXPECT_EQ(defaults.integerForKey("Units"), 1);
        // Units counts once although it is both registered and set, and Playback comes from the
        // registration, giving 2.
        EXPECT_EQ(defaults.dictionaryRepresentation().size(), 2u);
        defaults.removeObjectForKey("Units");
        EXPECT_EQ(defaults.integerForKey("Units"), 2);
        defaults.setObject("x", "Other");
        ASSERT_TRUE(defaults.synchronize());
    }
    NSUserDefaultsRef again(File());
    // Only set values reach the file: Other is there, while the registered Units and Playback are
    // not.
    EXPECT_FALSE(again.objectForKey("Units"));
    EXPECT_FALSE(again.objectForKey("Playback"));
    EXPECT_EQ(again.stringForKey("Other"), "x");
}

TEST_F(UserDefaultsTest, TypedReadsConvertLikeNumberObjects)
{
    NSUserDefaultsRef defaults(File());
    const Dict values = {
        {"Int", 7},          {"Real", 2.75},      {"Neg", -2.75}, {"True", true}, {"TextInt", " 12abc"},
        {"TextReal", "0.5"}, {"Yes", "YES"},      {"TrueText", "true"}, {"No", "no"}, {"Dict", Dict{}},
    };
    for (const auto& [key, value] : values)
        defaults.setObject(value, key);

    struct Case {
        const char* key;
        std::int64_t integer;
        double real;
        bool boolean;
        std::optional<std::string> text;
    };
    // Expected conversions: reals truncate toward zero as integers (2.75 gives 2, -2.75 gives -2);
    // text with leading spaces and trailing junk yields its leading number (" 12abc" gives 12);
    // "0.5" gives 0.5 as a double but 0 and false otherwise; YES and true read as true yet as zero
    // numbers; a dictionary or a missing key gives zeros, false and no string.
    const Case cases[] = {
        {"Int", 7, 7.0, true, "7"},
        {"Real", 2, 2.75, true, "2.75"},
        {"Neg", -2, -2.75, true, "-2.75"},
        {"True", 1, 1.0, true, "1"},
        {"TextInt", 12, 12.0, true, " 12abc"},
        {"TextReal", 0, 0.5, false, "0.5"},
        {"Yes", 0, 0.0, true, "YES"},
        {"TrueText", 0, 0.0, true, "true"},
        {"No", 0, 0.0, false, "no"},
        {"Dict", 0, 0.0, false, std::nullopt},
        {"Missing", 0, 0.0, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults.integerForKey(c.key), c.integer);
        EXPECT_EQ(defaults.doubleForKey(c.key), c.real);
        EXPECT_EQ(defaults.boolForKey(c.key), c.boolean);
        EXPECT_EQ(defaults.stringForKey(c.key), c.text);
    }
    EXPECT_FALSE(defaults.dictionaryForKey("Int"));
    EXPECT_TRUE(defaults.dictionaryForKey("Dict"));
    EXPECT_FALSE(defaults.arrayForKey("Dict"));
}

TEST_F(UserDefaultsTest, WritesAtomicallyIntoAPrivateFolder)
{
    NSUserDefaultsRef defaults(File());
    defaults.setObject(1, "A");
    ASSERT_TRUE(defaults.synchronize());
    struct stat info {};
    ASSERT_EQ(::stat(File().parent_path().c_str(), &info), 0);
    // The folder the store creates must be private to its owner (0700), and the file must have no
    // group or other permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);
    defaults.setObject(2, "A");
    ASSERT_TRUE(defaults.synchronize());
    // Only the file itself: no temporary left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(File().parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(UserDefaultsTest, UnwritableFolderReportsFailureAndKeepsChanges)
{
    const std::filesystem::path blocker = m_folder.path() / "Quenlo";
    // A regular file where the store's folder should be makes creating the folder fail.
    std::ofstream(blocker) << "a file where the folder should be";
    NSUserDefaultsRef defaults(File());
    defaults.setObject(1, "A");
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(defaults.integerForKey("A"), 1);
    std::filesystem::remove(blocker);
    // Once the blocker is gone, a retry writes the values kept in memory, and a new object reads
    // them.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(NSUserDefaultsRef(File()).integerForKey("A"), 1);
}

TEST_F(UserDefaultsTest, AnUnreadableFileIsKeptAside)
{
    std::filesystem::create_directories(File().parent_path());
    // A truncated document that fails to parse.
    std::ofstream(File()) << "<plist><dict><key>Lost";
    {
        NSUserDefaultsRef defaults(File());
        EXPECT_FALSE(defaults.objectForKey("Lost"));
        defaults.setObject(1, "New");
    }
    std::filesystem::path aside = File();
    aside += ".corrupt";
    // By the time the store is gone, the unreadable file sits beside the path with a .corrupt
    // suffix and its bytes unchanged, while the path itself holds the new value.
    std::ifstream in(aside);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "<plist><dict><key>Lost");
    EXPECT_EQ(NSUserDefaultsRef(File()).integerForKey("New"), 1);
}

TEST(UserDefaultsPath, FollowsXdgConfigHome)
{
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = savedXdg ? savedXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/some/config", 1);
    EXPECT_EQ(NSUserDefaultsRef::defaultPath(), "/some/config/Quenlo/Quenlo.plist");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    const std::filesystem::path home = std::getenv("HOME");
    // The relative value set above is ignored, falling back to HOME/.config, just as when the
    // variable is unset.
    EXPECT_EQ(NSUserDefaultsRef::defaultPath(), home / ".config/Quenlo/Quenlo.plist");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(NSUserDefaultsRef::defaultPath(), home / ".config/Quenlo/Quenlo.plist");
    // Restores the variable only if it was set before; otherwise it is left unset, as it was
    // found.
    if (savedXdg)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

TEST_F(UserDefaultsTest, StandardDefaultsCanBePointedAtATestFile)
{
    NSUserDefaultsRef::setStandardUserDefaultsFile(File());
    NSUserDefaultsRef::standardUserDefaults().setObject("v", "k");
    EXPECT_EQ(NSUserDefaultsRef::standardUserDefaults().path(), File());
    // Replacing it writes what the old one held.
    NSUserDefaultsRef::setStandardUserDefaultsFile(m_folder.path() / "other.plist");
    EXPECT_EQ(NSUserDefaultsRef(File()).stringForKey("k"), "v");
}

} // namespace
