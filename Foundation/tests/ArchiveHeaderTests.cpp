/*
 * Tests the header that CFileIO writes and checks at the start of an archive: a signature, a NUL,
 * the version as text, a NUL and a four-byte kind. Each test gets its own temporary folder from
 * the fixture. It either lets CFileIO::Open create a file there or writes hand-built header bytes
 * and reopens them for reading. The cases cover the exact bytes of a new header and headers
 * refused with DB_NOT_A_VALID_FILE naming the whole path. They also cover a version-30 body read
 * as Mac OS Roman, and files that are too short or absent.
 */
#include "support/ArchiveTestHelpers.h"

#include "Archive/CFileIO.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Files/CFileException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using Bytes = std::vector<uint8_t>;

class ArchiveHeaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "quenlo-header-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so the pattern becomes the folder's real name; a
        // null result means no folder, and the test stops there.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }

    UT_String PathOf(const char* name) const { return UT_String(std::string_view(m_folder + "/" + name)); }

    UT_String WriteFile(const char* name, const Bytes& bytes) const
    {
        const UT_String path = PathOf(name);
        std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    static Bytes ReadFile(const UT_String& path)
    {
        std::ifstream in(path.c_str(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Lays out a header the way the tests expect it: for example Header("Z", "31", 1) gives 'Z',
    // 0, '3', '1', 0, 1, 0, 0, 0, with the kind as the low byte of four.
    static Bytes Header(const std::string& signature, const std::string& version, uint8_t kind)
    {
        Bytes bytes(signature.begin(), signature.end());
        bytes.push_back(0);
        bytes.insert(bytes.end(), version.begin(), version.end());
        bytes.push_back(0);
        bytes.insert(bytes.end(), {kind, 0, 0, 0});
        return bytes;
    }

    std::string m_folder;
};

} // namespace

TEST_F(ArchiveHeaderTest, NewArchiveStartsWithSignatureVersionTextAndKind)
{
    const UT_String path = PathOf("project.zvp");
    {
        DB_Archive archive;
        ASSERT_TRUE(CFileIO::Open(archive, path, CFileIO::kKindAnimationSet, true));
        archive.CloseFile();
    }
    // The expected file is the 24-character signature, its NUL, "31", a NUL, and a kind of four
    // zero bytes for kKindAnimationSet.
    Bytes expected(CFileIO::GetSignature().c_str(), CFileIO::GetSignature().c_str() + 24);
    expected.push_back(0);
    expected.insert(expected.end(), {0x33, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00});
    EXPECT_EQ(ReadFile(path), expected);
    EXPECT_EQ(std::string(CFileIO::GetSignature().c_str()), "ZarvonixTechnologiesInc ");

    DB_Archive reader;
    EXPECT_TRUE(CFileIO::Open(reader, path, CFileIO::kKindAnimationSet, false));
    EXPECT_EQ(reader.GetVersion(), 31);
    // EOF right after opening shows that Open consumed the header and nothing beyond it.
    EXPECT_TRUE(reader.GetFile()->IsEOF());
}

TEST_F(ArchiveHeaderTest, RefusedHeadersThrowNotAValidFileWithTheWholePath)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int32_t versionAfter;
    };
    // versionAfter is what the archive reports after the refusal, so the version text is parsed
    // before the check fails. Only leading digits count ("30abc" gives 30), no digits give 0, and
    // an overlong number stops at 2147483647.
    const Case cases[] = {
        {"drawing as project", Header("ZarvonixTechnologiesInc ", "31", 1), 31},
        {"signature case", Header("zarvonixTechnologiesInc ", "31", 0), 31},
        {"no trailing blank", Header("ZarvonixTechnologiesInc", "27", 0), 27},
        {"version text with junk", Header("Zarvonix", "30abc", 0), 30},
        {"no digits", Header("ZarvonixTechnologiesInc ", "x", 1), 0},
        {"huge version", Header("ZarvonixTechnologiesInc ", "99999999999999999999", 1), 2147483647},
    };
    for (const Case& c : cases) {
        const UT_String path = WriteFile("bad.zvp", c.bytes);
        DB_Archive archive;
        EXPECT_EQ(DBMessage([&] { CFileIO::Open(archive, path, CFileIO::kKindAnimationSet, false); }),
                  std::string(DB_Exception::LocalizedMessage("DB_NOT_A_VALID_FILE", path.c_str()).c_str()))
            << c.name;
        EXPECT_EQ(archive.GetVersion(), c.versionAfter) << c.name;
    }
}

TEST_F(ArchiveHeaderTest, Version30HeaderSwitchesTheBodyToMacRoman)
{
    Bytes bytes = Header("ZarvonixTechnologiesInc ", "30", 0);
    // The body is a UT_String with byte count 2 followed by 'o' and 0x8E, which must arrive as
    // UTF-8 "oé" because the header said version 30.
    bytes.insert(bytes.end(), {2, 0, 0, 0, 'o', 0x8E});
    const UT_String path = WriteFile("old.zvp", bytes);
    DB_Archive archive;
    ASSERT_TRUE(CFileIO::Open(archive, path, CFileIO::kKindAnimationSet, false));
    EXPECT_EQ(archive.GetVersion(), 30);
    UT_String text;
    archive >> text;
    EXPECT_EQ(text, "o\xC3\xA9");
}

TEST_F(ArchiveHeaderTest, FilesWithoutHeaderFailCleanly)
{
    // No NUL at all: the signature read runs into the end of the file.
    const UT_String garbage = WriteFile("garbage.zvp", Bytes(40, 'Z'));
    DB_Archive archive;
    // Kind 0 is passed here; this expected message names only the file name, unlike the refusals
    // above, which name the whole path.
    EXPECT_EQ(DBMessage([&] { CFileIO::Open(archive, garbage, 0, false); }),
              std::string(DB_Exception::LocalizedMessage("DB_UNEXPECTED_EOF", "garbage.zvp").c_str()));

    DB_Archive missing;
    // A missing file fails in the file layer with CFileException rather than as a DB_Exception.
    EXPECT_THROW(CFileIO::Open(missing, PathOf("missing.zvp"), 0, false), CFileException);
}
