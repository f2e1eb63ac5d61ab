/*
 * Tests DB_Archive's exact byte layout and its round trips. It checks fixed bytes for each
 * primitive and for tagged and shared objects, and writes, reads and rewrites a graph of FxNode
 * and FxLeaf. It also covers strings under versions 30 and 31, archive copies, and how file errors
 * become DB_Exception messages. SetUp registers GoldenPair under class id 2 next to the shared
 * fixtures, so it can be written with a tag and read back by id. MakeGraph builds a graph whose
 * leaves are shared, and ExpectSameGraph compares a read graph with it, including which slots hold
 * the same object.
 */
#include "support/ArchiveFixtures.h"
#include "support/ArchiveTestHelpers.h"

#include "Archive/CPersistentType.h"
#include "Archive/DB_Archive.h"
#include "Archive/DB_Exception.h"
#include "Bundle/NSBundleRef.h"
#include "Files/CFileException.h"
#include "Files/CMemFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

// The class of the worked example: id 2, an int and a string.
class GoldenPair : public CPersistentObjBase {
public:
    // Load must read the fields in the order Save writes them, number then text; otherwise the
    // tagged-object bytes below would not read back.
    void Load(DB_Archive& archive) override { archive >> number >> text; }
    void Save(DB_Archive& archive) const override { archive << number << text; }
    int32_t number = 0;
    UT_String text;
};

class Unregistered : public CPersistentObjBase {
public:
    void Load(DB_Archive&) override {}
    // No DB_ClassId is given for this class, and the tests expect WriteObject to write nothing for
    // it and WriteClassTag to return false.
    void Save(DB_Archive& archive) const override { archive << int32_t(1); }
};

} // namespace

// Id 2 is what a tagged GoldenPair starts with in the golden bytes: 02 00.
template <> struct DB_ClassId<GoldenPair> { static constexpr uint16_t value = 2; };

namespace {

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A function-local static registers the class only once, however many tests run SetUp.
        static const CPersistentType<GoldenPair> golden("GoldenPair");
        RegisterArchiveFixtures();
    }
};

using Bytes = std::vector<uint8_t>;

// A root holding leaves A, B, A, a back reference to A, and a child that
// shares B and adds C.
std::unique_ptr<FxNode> MakeGraph()
{
    // Leaves are held by UT_SharePtr so one leaf can sit in several lists: a twice in root's list
    // and as its firstLeaf, and b in both root and child.
    UT_SharePtr<FxLeaf> a(new FxLeaf(1, "a")), b(new FxLeaf(2, "b")), c(new FxLeaf(3, "c"));
    auto root = std::make_unique<FxNode>();
    root->label = "root";
    root->weight = 2.5;
    root->bytes = "raw";
    root->leaves = {a, b, a};
    root->ids = {7, -1};
    root->notes = {{3, UT_String("three")}, {-2, UT_String("minus two")}};
    root->firstLeaf = a.Get();
    auto child = std::make_unique<FxNode>();
    child->label = "child";
    child->leaves = {b, c};
    child->firstLeaf = b.Get();
    root->children.push_back(std::move(child));
    return root;
}

void ExpectSameGraph(const FxNode& read, const FxNode& original)
{
    EXPECT_EQ(read.label, original.label);
    EXPECT_EQ(read.weight, original.weight);
    EXPECT_EQ(read.bytes, original.bytes);
    EXPECT_EQ(read.ids, original.ids);
    EXPECT_EQ(read.notes, original.notes);
    ASSERT_EQ(read.leaves.size(), original.leaves.size());
    for (size_t i = 0; i < read.leaves.size(); ++i) {
        EXPECT_EQ(read.leaves[i]->value, original.leaves[i]->value);
        // A read leaf must be a new object, never a pointer into the written graph.
        EXPECT_NE(read.leaves[i].Get(), original.leaves[i].Get()) << "a reference resolved to the writer's object";
        for (size_t j = 0; j < read.leaves.size(); ++j)
            EXPECT_EQ(read.leaves[i] == read.leaves[j], original.leaves[i] == original.leaves[j]);
    }
    // firstLeaf must point at the read copy of the first leaf, or be null when there are no
    // leaves.
    EXPECT_EQ(read.firstLeaf, read.leaves.empty() ? nullptr : read.leaves[0].Get());
    ASSERT_EQ(read.children.size(), original.children.size());
    for (size_t i = 0; i < read.children.size(); ++i)
        ExpectSameGraph(dynamic_cast<const FxNode&>(*read.children[i]),
                        dynamic_cast<const FxNode&>(*original.children[i]));
}

} // namespace

TEST_F(ArchiveTest, GoldenBytes)
{
    GoldenPair pair;
    pair.number = 5;
    pair.text = "ab";
    struct Case {
        const char* name;
        std::function<void(DB_Archive&)> write;
        Bytes bytes;
    };
    // Worked bytes: a tagged GoldenPair is 02 00 (class id), 05 00 00 00 (number), 02 00 00 00
    // (byte count), then 'a' 'b'. A shared object is tag 01 00 before its tagged body the first
    // time, and 00 00 plus object number 1 the second time. 1.0 is the IEEE 754 double
    // 0x3FF0000000000000 in little-endian order.
    const std::vector<Case> cases = {
        {"int16 0x0102", [](DB_Archive& a) { a << int16_t(0x0102); }, {0x02, 0x01}},
        {"int32 1", [](DB_Archive& a) { a << int32_t(1); }, {0x01, 0, 0, 0}},
        {"double 1.0", [](DB_Archive& a) { a << 1.0; }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"int64", [](DB_Archive& a) { a.WriteInt64(-2); }, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"bool", [](DB_Archive& a) { a << true << false; }, {1, 0}},
        {"UTF-8 byte count", [](DB_Archive& a) { a << UT_String("\xC3\xA9"); }, {2, 0, 0, 0, 0xC3, 0xA9}},
        {"C string", [](DB_Archive& a) { a.WriteCString("hi"); }, {'h', 'i', 0}},
        {"null reference", [](DB_Archive& a) { a.WriteObjectRef(nullptr); }, {0, 0, 0, 0}},
        {"tagged object", [&](DB_Archive& a) { a.WriteObject(&pair); },
         {0x02, 0x00, 0x05, 0, 0, 0, 0x02, 0, 0, 0, 0x61, 0x62}},
        {"shared object twice",
         [&](DB_Archive& a) {
             a.WriteSharedObject(&pair);
             a.WriteSharedObject(&pair);
         },
         {0x01, 0x00, 0x02, 0x00, 0x05, 0, 0, 0, 0x02, 0, 0, 0, 0x61, 0x62, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        auto archive = NewMemoryArchive();
        c.write(*archive);
        EXPECT_EQ(WrittenBytes(*archive), c.bytes) << c.name;
    }
}

TEST_F(ArchiveTest, SharedObjectReadsBackAsOneObject)
{
    GoldenPair pair;
    pair.number = 5;
    pair.text = "ab";
    auto archive = NewMemoryArchive();
    archive->WriteSharedObject(&pair);
    archive->WriteSharedObject(&pair);
    auto reader = ArchiveOver(WrittenBytes(*archive));
    std::unique_ptr<CPersistentObjBase> first(reader->ReadSharedObject());
    // The second read returns the same pointer as the first rather than a new object, so only
    // first owns it.
    EXPECT_EQ(reader->ReadSharedObject(), first.get());
    auto* read = dynamic_cast<GoldenPair*>(first.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->number, 5);
    EXPECT_EQ(read->text, "ab");
}

TEST_F(ArchiveTest, NullReferenceAndUnregisteredClassWriteAsSpecified)
{
    auto archive = NewMemoryArchive();
    Unregistered unregistered;
    // A null pointer given to WriteObject also writes nothing, unlike WriteObjectRef(nullptr),
    // which writes four zero bytes.
    archive->WriteObject(&unregistered); // nothing at all
    archive->WriteObject(nullptr);
    EXPECT_FALSE(archive->WriteClassTag(&unregistered));
    EXPECT_TRUE(WrittenBytes(*archive).empty());
    // Those four zero bytes read back as a null reference.
    EXPECT_EQ(ArchiveOver(Bytes{0, 0, 0, 0})->ReadObjectRef(), nullptr);
}

TEST_F(ArchiveTest, GraphWrittenReadAndWrittenAgainGivesTheSameBytes)
{
    const auto original = MakeGraph();
    auto writer = NewMemoryArchive();
    writer->WriteObject(original.get());
    const Bytes first = WrittenBytes(*writer);

    auto reader = ArchiveOver(first);
    std::unique_ptr<CPersistentObjBase> read(reader->ReadNewObject());
    auto* node = dynamic_cast<FxNode*>(read.get());
    ASSERT_NE(node, nullptr);
    // EOF after one object shows the read consumed every byte the writer produced.
    EXPECT_TRUE(reader->GetFile()->IsEOF());
    ExpectSameGraph(*node, *original);
    // Leaf a is held twice in the read root's list, so its count is 2; firstLeaf must not add to
    // it.
    EXPECT_EQ(node->leaves[0]->GetShareCount(), 2);

    auto again = NewMemoryArchive();
    again->WriteObject(node);
    // Rewriting the read graph gives identical bytes, so the numbering of shared objects follows
    // the graph alone.
    EXPECT_EQ(WrittenBytes(*again), first);
}

TEST_F(ArchiveTest, WriteRewindReadNumbersObjectsAsTheWriterDid)
{
    const auto original = MakeGraph();
    auto archive = NewMemoryArchive();
    archive->WriteObject(original.get());
    archive->WriteSharedObject(original->leaves[1].Get());
    // Rewind lets the same archive read what it just wrote. Objects numbered while writing must
    // keep those numbers while reading.
    archive->Rewind();

    std::unique_ptr<CPersistentObjBase> read(archive->ReadNewObject());
    auto* node = dynamic_cast<FxNode*>(read.get());
    ASSERT_NE(node, nullptr);
    ExpectSameGraph(*node, *original);
    // The trailing reference names the reader's own copy of B.
    EXPECT_EQ(archive->ReadSharedObject(), node->leaves[1].Get());
}

TEST_F(ArchiveTest, ReadObjectOfAnotherClassThrowsWithTheFileName)
{
    GoldenPair pair;
    auto archive = NewMemoryArchive();
    archive->WriteObject(&pair);
    auto reader = ArchiveOver(WrittenBytes(*archive));
    FxLeaf leaf;
    // The tag names GoldenPair while the target is an FxLeaf, so the read must refuse it.
    EXPECT_EQ(DBMessage([&] { reader->ReadObject(&leaf); }), Expected("DB_UNEXPECTED_DATA"));
    EXPECT_EQ(reader->GetFile()->GetPosition(), 2u) << "the position is behind the tag";
    // Count 2 takes the two zero bytes as the text, which differs from "y", so ExpectString
    // throws.
    EXPECT_EQ(DBMessage([&] { ArchiveOver(Bytes{2, 0, 0, 0, 0, 0, 'x'})->ExpectString(UT_String("y")); }),
              Expected("DB_UNEXPECTED_DATA"));
}

TEST_F(ArchiveTest, StringsCountUtf8BytesAndCStringsStopAtTheirSize)
{
    auto archive = NewMemoryArchive();
    *archive << UT_String("\xC3\xA9") << std::string("\x8E", 1);
    archive->WriteCString("hi");
    // The std::string gets the same count prefix with its byte unchanged; only the C string ends
    // in a NUL and has no count.
    EXPECT_EQ(WrittenBytes(*archive), (Bytes{2, 0, 0, 0, 0xC3, 0xA9, 1, 0, 0, 0, 0x8E, 'h', 'i', 0}));

    auto reader = ArchiveOver(Bytes{0x61, 0x62, 0x63, 0x64, 0x65, 0x00});
    char buffer[4];
    // A 4-byte buffer holds 3 characters and a NUL, so "abcde" does not fit. The read fails but
    // still consumes 4 bytes, leaving 'e' and the NUL.
    EXPECT_FALSE(reader->ReadCString(buffer, 4));
    EXPECT_EQ(reader->GetFile()->GetPosition(), 4u);
    // A zero-size buffer fails without consuming anything, since the next read still starts at
    // 'e'.
    EXPECT_FALSE(reader->ReadCString(buffer, 0));
    EXPECT_TRUE(reader->ReadCString(buffer, 4));
    EXPECT_STREQ(buffer, "e");
}

TEST_F(ArchiveTest, Version30ReadsPlainTextUnchanged)
{
    // ASCII is the same in Mac OS Roman and UTF-8.
    auto reader = ArchiveOver(Bytes{3, 0, 0, 0, 'a', 'b', 'c', 2, 0, 0, 0, 'x', 'y'}, 30);
    UT_String text;
    std::string bytes;
    *reader >> text >> bytes;
    EXPECT_EQ(text, "abc");
    EXPECT_EQ(bytes, "xy");
}

TEST_F(ArchiveTest, Version30ReadsMacRomanAndVersion31ReadsUtf8)
{
    UT_String text;
    std::string bytes;
    *ArchiveOver(Bytes{1, 0, 0, 0, 0x8E, 1, 0, 0, 0, 0x8E}, 30) >> text >> bytes;
    EXPECT_EQ(text, "\xC3\xA9"); // é
    EXPECT_EQ(bytes, "\xC3\xA9");
    *ArchiveOver(Bytes{1, 0, 0, 0, 0x8E, 1, 0, 0, 0, 0x8E}, 31) >> text >> bytes;
    EXPECT_EQ(text, "") << "a lone 8E is not UTF-8";
    EXPECT_EQ(bytes, "\x8E");
}

TEST_F(ArchiveTest, CopyReadsOnFromTheSharedPositionWithEmptyTables)
{
    GoldenPair pair;
    pair.number = 9;
    auto writer = NewMemoryArchive();
    writer->WriteSharedObject(&pair);
    writer->WriteSharedObject(&pair);
    *writer << int32_t(77);

    auto reader = ArchiveOver(WrittenBytes(*writer));
    int marker = 0;
    reader->SetContext(&marker);
    std::unique_ptr<CPersistentObjBase> object(reader->ReadSharedObject());
    {
        // The copy takes the reader's context, version and file position, so it reads on right
        // after the first shared object.
        DB_Archive copy(*reader);
        EXPECT_EQ(copy.GetContext(), &marker);
        EXPECT_EQ(copy.GetVersion(), 31);
        EXPECT_EQ(copy.ReadSharedObject(), nullptr) << "the copy's tables start empty";
        int32_t value = 0;
        copy >> value;
        EXPECT_EQ(value, 77);
        // DetachFile is called before the copy goes away; the checks after the block require the
        // reader's file to be still open and at its end.
        copy.DetachFile();
    }
    EXPECT_TRUE(reader->GetFile()->IsOpen());
    EXPECT_TRUE(reader->GetFile()->IsEOF());
}

TEST_F(ArchiveTest, MissingFileBecomesFileNotFound)
{
    // ENOENT becomes DB_FILE_NOT_FOUND with the path. Other errors such as ENOSPC keep the file
    // exception's own text, and a default DB_Exception uses the generic message.
    const CFileException missing(ENOENT, "/a/b/scene.zvd");
    EXPECT_EQ(std::string(DB_Exception(missing).GetMessage().c_str()),
              Expected("DB_FILE_NOT_FOUND", "/a/b/scene.zvd"));
    const CFileException full(ENOSPC, "/a/b/scene.zvd");
    EXPECT_STREQ(DB_Exception(full).GetMessage().c_str(), full.what());
    DB_Exception e;
    EXPECT_EQ(std::string(e.GetMessage().c_str()), NSBundle_localizedString("DB_GENERIC_ERRROR"));
}
