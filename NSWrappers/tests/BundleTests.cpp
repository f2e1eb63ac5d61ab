/*
 * Tests of bundle lookups. The fixture writes an Info.plist and two string tables into a temporary
 * Resources folder and points the bundle at it. It clears the path again afterwards, so the last
 * test can find the program's own Resources from the executable. Texts are looked up by key and
 * table: anything missing, unreadable or of the wrong type gives back the key. Tables are read
 * once for each Resources path.
 */
#include "Bundle/NSBundleRef.h"
#include "PropertyList/PlistXml.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_folder.path() / "Strings");
        PlistXml_WriteFile(m_folder.path() / "Info.plist",
                           PlistValue::Dictionary{{"CFBundleName", "Test"}, {"KivoWindows", "Windows"}});
        PlistXml_WriteFile(m_folder.path() / "Strings" / "Localizable.plist",
                           PlistValue::Dictionary{{"Hello", "Hello, world"}, {"Number", 3}});
        PlistXml_WriteFile(m_folder.path() / "Strings" / "UndoRedo.plist",
                           PlistValue::Dictionary{{"Hello", "Undo hello"}});
        // Setting the path must come after the files are written, because the tests expect tables
        // to be cached once they are read.
        NSBundle_setResourcesPath(m_folder.path());
    }
    // An empty path sends later lookups back to locating the program's own Resources folder.
    void TearDown() override { NSBundle_setResourcesPath({}); }

    void WriteText(const std::filesystem::path& file, const std::string& text)
    {
        std::ofstream(m_folder.path() / file) << text;
    }

    TempFolder m_folder;
};

TEST_F(BundleTest, LooksUpTextsByTable)
{
    // Without a table name the lookup uses Localizable.
    EXPECT_EQ(NSBundle_localizedString("Hello"), "Hello, world");
    EXPECT_EQ(NSBundle_localizedString("Hello", "Localizable"), "Hello, world");
    EXPECT_EQ(NSBundle_localizedString("Hello", "UndoRedo"), "Undo hello");
}

TEST_F(BundleTest, MissingKeyTableOrTextGivesTheKey)
{
    EXPECT_EQ(NSBundle_localizedString("Absent"), "Absent");
    EXPECT_EQ(NSBundle_localizedString("Hello", "NoSuchTable"), "Hello");
    // The value under Number is an integer, so the lookup falls back to the key.
    EXPECT_EQ(NSBundle_localizedString("Number"), "Number"); // not a string
    // The plist is cut off inside its dictionary.
    WriteText("Strings/Broken.plist", "<plist><dict><key>Hello</key>");
    EXPECT_EQ(NSBundle_localizedString("Hello", "Broken"), "Hello");
    // The plist parses, but its root is an array, not a dictionary.
    WriteText("Strings/Array.plist", "<plist><array/></plist>");
    EXPECT_EQ(NSBundle_localizedString("Hello", "Array"), "Hello");
}

TEST_F(BundleTest, TablesAreReadOnce)
{
    EXPECT_EQ(NSBundle_localizedString("Hello"), "Hello, world");
    PlistXml_WriteFile(m_folder.path() / "Strings" / "Localizable.plist",
                       PlistValue::Dictionary{{"Hello", "Changed"}});
    // The rewritten file is not read again while the same Resources path stays set.
    EXPECT_EQ(NSBundle_localizedString("Hello"), "Hello, world");
    // A new Resources folder starts afresh.
    NSBundle_setResourcesPath(m_folder.path());
    EXPECT_EQ(NSBundle_localizedString("Hello"), "Changed");
}

TEST_F(BundleTest, ReadsInfoPlist)
{
    EXPECT_EQ(NSBundle_infoDictionary().at("CFBundleName"), PlistValue("Test"));
    EXPECT_EQ(NSBundle_objectForInfoDictionaryKey("KivoWindows"), PlistValue("Windows"));
    EXPECT_FALSE(NSBundle_objectForInfoDictionaryKey("Absent"));
    EXPECT_EQ(NSBundle_pathForResource("Info", "plist"), m_folder.path() / "Info.plist");
    EXPECT_TRUE(NSBundle_pathForResource("Absent", "plist").empty());
}

TEST_F(BundleTest, BrokenInfoPlistReadsAsEmpty)
{
    WriteText("Info.plist", "<plist><dict>");
    // Setting the path again drops what was cached, so the broken Info.plist is read and yields an
    // empty dictionary.
    NSBundle_setResourcesPath(m_folder.path());
    EXPECT_TRUE(NSBundle_infoDictionary().empty());
}

// The program's own Resources folder is found from the test executable.
TEST(Bundle, FindsTheTreeResources)
{
    // An empty path makes the bundle search from the test executable.
    NSBundle_setResourcesPath({});
    ASSERT_FALSE(NSBundle_resourcesPath().empty());
    EXPECT_EQ(NSBundle_objectForInfoDictionaryKey("CFBundleName"), PlistValue("Quenlo"));
}

} // namespace
