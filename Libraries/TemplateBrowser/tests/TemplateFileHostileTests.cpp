/*
 * Feeds TB_ZarvonixTemplateReader and TB_ReadDroppedTemplate malformed template archives and
 * checks that each one is refused without side effects. The first test builds raw byte images with
 * TemplateByteWriter and reads them through an archive laid over those bytes. The second test
 * writes a real header with TB_ZarvonixTemplateWriter and then appends the wrong objects by hand.
 * No refusal may hand out a descriptor list. A refused header must also leave the archive's format
 * unchanged and must not read far past the header.
 */
#include <gtest/gtest.h>

#include "support/TemplateTestSupport.h"

#include "Files/TB_TemplateDropReader.h"
#include "Files/TB_ZarvonixTemplateReader.h"
#include "Files/TB_ZarvonixTemplateWriter.h"
#include "Store/DD_DragDataStore.h"

// Template images from anyone: texts without an end, unknown versions,
// objects that are not the two lists, lists that do not match.
namespace {

const std::string kHostileHeader = "Template - Zarvonix Technologies (c)2000";

class TemplateFileHostileTests : public ::testing::Test {
public:
    void SetUp() override { TemplateTestRegisterTypes(); }
};

TEST_F(TemplateFileHostileTests, HeadersThatAreNoTemplate)
{
    struct Case {
        const char* what;
        TemplateBytes bytes;
        // This is the expected GetState() after construction; only the unknown version reaches 1,
        // and the other cases stop before that point.
        int32_t state;
    };
    TemplateByteWriter noNul, caseDiffers, longVersion, unknownVersion;
    noNul.text(std::string(42, 'T'));
    caseDiffers.cstr("template - Zarvonix Technologies (c)2000").cstr("1.2").u32(0).u32(0);
    // No NUL within nine bytes, and a whole file behind it that must not be
    // read into memory.
    longVersion.cstr(kHostileHeader).text(std::string(100000, 'x'));
    unknownVersion.cstr(kHostileHeader).cstr("2.0").u32(0).u32(0).u16(56);
    const Case cases[] = {
        {"42 bytes without NUL", noNul.bytes, 0},
        {"header in another case", caseDiffers.bytes, 0},
        {"version text too long", longVersion.bytes, 0},
        {"unknown version", unknownVersion.bytes, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto archive = TemplateArchiveOver(c.bytes);
        // An arbitrary format is set beforehand, so the check below shows that the reader leaves
        // the archive's format alone when it refuses a file.
        archive->SetVersion(29);
        TB_ZarvonixTemplateReader reader(*archive, true);
        EXPECT_EQ(reader.GetState(), c.state);
        EXPECT_FALSE(reader.IsValid());
        EXPECT_EQ(reader.GetLevelDescriptors(false), nullptr);
        EXPECT_EQ(archive->GetVersion(), 29);
        // This bounds how far the reader may get: 42 + 9 + 8 = 59 bytes, far short of the
        // 100000-byte tail in the long-version case.
        EXPECT_LE(archive->GetFile()->GetPosition(), 42u + 9u + 8u);
    }
}

TEST_F(TemplateFileHostileTests, OnlyTheTwoListsMayFollowAndTheyMustMatch)
{
    TemplateLevels levels = MakeTemplateLevels("vs");
    struct Case {
        const char* what;
        const CPersistentObjBase* first;
        const CPersistentObjBase* second;
    };
    DD_DragDataStore stranger;
    TemplateLevels shorter = MakeTemplateLevels("v");
    const Case cases[] = {
        {"levels first", levels.levels.get(), levels.descriptors.get()},
        {"a store where the descriptors go", &stranger, levels.levels.get()},
        {"descriptors twice", levels.descriptors.get(), levels.descriptors.get()},
        {"one level for two descriptors", levels.descriptors.get(), shorter.levels.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto archive = TemplateArchiveOver({});
        // Write(0) writes only the header, with no lists; the two objects under test are then
        // appended straight to the archive.
        TB_ZarvonixTemplateWriter head(*archive, kHostileHeader.c_str(), "", "", "1.2", nullptr, nullptr, false);
        head.Write(0);
        archive->WriteObject(c.first);
        archive->WriteObject(c.second);
        archive->Rewind();
        TB_ZarvonixTemplateReader reader(*archive, true);
        EXPECT_FALSE(reader.IsValid());
        std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
        std::unique_ptr<DD_DragLevelList> dropped;
        // The archive is rewound again because the reader above moved the position, and the drop
        // reader must start at the header.
        archive->Rewind();
        EXPECT_FALSE(TB_ReadDroppedTemplate(*archive, descriptors, dropped));
        // A failed read must not leave a partly read descriptor list behind.
        EXPECT_FALSE(descriptors);
    }
}

} // namespace
