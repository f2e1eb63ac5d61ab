/*
 * Checks the template file format from end to end: the exact bytes that TB_ZarvonixTemplateWriter
 * produces today, the reading of older versions and their copy into today's format, and the order
 * in which header and body parts may be written and read. The writer and reader run over in-memory
 * archives from TemplateTestSupport. A reader built with true reads the whole file during
 * construction. A reader built with false is moved forward only by explicit Read calls.
 */
#include <gtest/gtest.h>

#include "support/TemplateTestSupport.h"

#include "Archive/DB_ClassIds.h"
#include "Archive/DB_Exception.h"
#include "Files/TB_TemplateDropReader.h"
#include "Files/TB_ZarvonixTemplateReader.h"
#include "Files/TB_ZarvonixTemplateWriter.h"
#include "Levels/DD_DragLevelDescriptorKinds.h"
#include "Payload/DD_DragLevel.h"
#include "Store/DD_DragDataStore.h"

#include <cstring>

namespace {

const std::string kHeader = "Template - Zarvonix Technologies (c)2000";

class TemplateFileTests : public ::testing::Test {
public:
    void SetUp() override { TemplateTestRegisterTypes(); }
};

TEST_F(TemplateFileTests, CurrentTemplateBytesAreTheGoldenOnes)
{
    const TemplateBytes bytes = WriteTemplateBytes("v");
    TemplateByteWriter expected;
    // 41 + 4 bytes of texts, two empty strings, then the two tagged lists.
    expected.cstr(kHeader).cstr("1.2").u32(0).u32(0);
    expected.u16(56).u32(1).u16(DB_ClassId<DD_DragVectorLevelDescriptor>::value).u32(1).u32(2).u32(0).u32(1);
    expected.u32(0);
    expected.u16(66).u32(1).u8(0).u16(DB_ClassId<DD_DragLevel>::value).u8(1).u32(0);
    ASSERT_GE(bytes.size(), expected.bytes.size());
    // The first 53 bytes are the header texts plus the two empty strings (41 + 4 + 4 + 4), so a
    // header mismatch is reported apart from one in the tagged lists.
    EXPECT_EQ(TemplateBytes(bytes.begin(), bytes.begin() + 53),
              TemplateBytes(expected.bytes.begin(), expected.bytes.begin() + 53));
    // Only the expected prefix is compared here; the reader below must still consume every byte
    // that was written.
    EXPECT_EQ(TemplateBytes(bytes.begin(), bytes.begin() + expected.bytes.size()), expected.bytes);

    auto archive = TemplateArchiveOver(bytes);
    TB_ZarvonixTemplateReader reader(*archive, true);
    EXPECT_EQ(reader.GetState(), TB_ZarvonixTemplateReader::kBodyRead);
    EXPECT_TRUE(reader.IsValid());
    EXPECT_EQ(reader.GetVersion(), "1.2");
    EXPECT_EQ(archive->GetFile()->GetPosition(), bytes.size());
}

struct OldCase {
    const char* version;
    // This is the archive format the reader is expected to switch to for that version.
    int32_t format;
    std::string copyrightBytes;
    const char* copyright;
};

TEST_F(TemplateFileTests, OlderVersionsReadWithTheirArchiveFormats)
{
    const OldCase cases[] = {
        // MacRoman: 0x8E is e acute, 0xA9 the copyright sign.
        {"1.0", 30, "Caf\x8e \xa9", "Caf\xc3\xa9 \xc2\xa9"},
        {"PB", 27, "Pat", "Pat"},
        {"Beta 1.1", 25, "Old", "Old"},
    };
    for (const OldCase& c : cases) {
        SCOPED_TRACE(c.version);
        const TemplateBytes bytes = WriteOldTemplateBytes(c.version, c.copyrightBytes, "Ann", "vv");
        auto archive = TemplateArchiveOver(bytes);
        TB_ZarvonixTemplateReader reader(*archive, true);
        // The reader sets the archive's format from the file's version, so the object lists that
        // follow are read in the old layout.
        EXPECT_EQ(archive->GetVersion(), c.format);
        EXPECT_TRUE(reader.IsValid());
        EXPECT_EQ(reader.GetCopyright(), c.copyright);
        EXPECT_EQ(reader.GetArtist(), "Ann");
        ASSERT_NE(reader.GetLevelDescriptors(false), nullptr);
        EXPECT_EQ(reader.GetLevelDescriptors(false)->GetCount(), 2);
        EXPECT_EQ(archive->GetFile()->GetPosition(), bytes.size());

        // A copy is written in today's format, and says so.
        auto copyArchive = TemplateArchiveOver({});
        // Built from a reader with true, the writer writes the whole template at once.
        TB_ZarvonixTemplateWriter writer(*copyArchive, reader, true);
        copyArchive->Rewind();
        // The format is set explicitly, so the copy is read as today's format whatever the writer
        // left on the archive.
        copyArchive->SetVersion(DB_Archive::kCurrentVersion);
        TB_ZarvonixTemplateReader copy(*copyArchive, true);
        EXPECT_TRUE(copy.IsValid());
        EXPECT_EQ(copy.GetVersion(), "1.2");
        EXPECT_EQ(copy.GetCopyright(), c.copyright);
        ASSERT_NE(copy.GetLevelDescriptors(false), nullptr);
        EXPECT_EQ(copy.GetLevelDescriptors(false)->GetTags(), reader.GetLevelDescriptors(false)->GetTags());
    }
}

TEST_F(TemplateFileTests, PartsAreReadAndWrittenOnceInOrder)
{
    TemplateLevels levels = MakeTemplateLevels("p");
    auto archive = TemplateArchiveOver({});
    TB_ZarvonixTemplateWriter writer(*archive, kHeader.c_str(), "C", "A", "1.2", levels.descriptors.get(),
                                     levels.levels.get(), false);
    // Write(1) before the header is ignored: the state stays 0 and nothing reaches the file.
    writer.Write(1);
    EXPECT_EQ(writer.GetState(), 0);
    EXPECT_EQ(archive->GetFile()->GetLength(), 0u);
    writer.Write(0);
    // The repeated Write(0) does nothing, which is why the reader below finds the body right after
    // a single header.
    writer.Write(0);
    writer.Write(1);
    EXPECT_EQ(writer.GetState(), 2);
    archive->Rewind();
    TB_ZarvonixTemplateReader reader(*archive, false);
    // The reading side keeps the same order: asking for part 1 first is ignored.
    reader.Read(1);
    EXPECT_EQ(reader.GetState(), 0);
    reader.Read(0);
    EXPECT_EQ(reader.GetState(), 1);
    EXPECT_EQ(reader.GetCopyright(), "C");
    EXPECT_EQ(reader.GetArtist(), "A");
    reader.Read(0);
    reader.Read(1);
    EXPECT_EQ(reader.GetState(), 2);
    EXPECT_TRUE(reader.IsValid());
    // GetLevelDescriptors(true) hands the list over to the caller, after which the reader holds
    // none.
    std::unique_ptr<DD_DragLevelDescriptorList> owned(reader.GetLevelDescriptors(true));
    EXPECT_EQ(reader.GetLevelDescriptors(false), nullptr);
    EXPECT_EQ(owned->GetTags(), MakeTemplateLevels("p").descriptors->GetTags());
}

} // namespace
