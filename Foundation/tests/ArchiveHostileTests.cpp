// Truncated, garbage and hostile archives: every one must end in a
// DB_Exception, never a crash, an overflow or an unbounded allocation.

#include "support/ArchiveFixtures.h"
#include "support/ArchiveTestHelpers.h"

#include "Archive/CFileIO.h"
#include "Archive/DB_ContainerStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

using Bytes = std::vector<uint8_t>;

// Builds archive bytes by hand.
struct ByteWriter {
    Bytes bytes;
    // raw copies the value's memory, so bytes come out in host order; this matches the archive's
    // little-endian layout (0x0102 as 02 01) only on a little-endian host.
    ByteWriter& u16(uint16_t v) { return raw(&v, 2); }
    ByteWriter& u32(uint32_t v) { return raw(&v, 4); }
    ByteWriter& f64(double v) { return raw(&v, 8); }
    // A string is a 32-bit byte count followed by the bytes, with no NUL: str("ab") gives 2, 0, 0,
    // 0, 'a', 'b'.
    ByteWriter& str(const std::string& s) { u32(static_cast<uint32_t>(s.size())); return raw(s.data(), s.size()); }
    ByteWriter& raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    ByteWriter& append(const Bytes& more) { return raw(more.data(), more.size()); }
};

// The class ids that tag FxNode and FxLeaf, used so hand-built bytes name the registered fixture
// classes.
constexpr uint16_t kNode = DB_ClassId<FxNode>::value;
constexpr uint16_t kLeaf = DB_ClassId<FxLeaf>::value;

// A node's fields up to its children count, every list empty.
ByteWriter NodeHead(ByteWriter w = {}) { return std::move(w.u16(kNode).str("n").f64(1).str("").u32(0).u32(0).u32(0).u32(0)); }

// Closes a node head with a children count of zero, which gives the smallest complete node.
Bytes EmptyNode() { return NodeHead().u32(0).bytes; }

// A valid graph: shared leaves, a back reference and a child.
Bytes ValidGraph()
{
    // Leaf a sits in the list twice and is also firstLeaf, so the bytes contain a new shared
    // entry, a reference back to it and a back pointer. The child adds one level of nesting.
    UT_SharePtr<FxLeaf> a(new FxLeaf(1, "a")), b(new FxLeaf(2, "b"));
    FxNode root;
    root.label = "root";
    root.leaves = {a, b, a};
    root.ids = {1, 2, 3};
    root.notes = {{1, UT_String("x")}};
    root.firstLeaf = a.Get();
    auto child = std::make_unique<FxNode>();
    child->leaves = {b};
    root.children.push_back(std::move(child));
    auto archive = NewMemoryArchive();
    archive->WriteObject(&root);
    return WrittenBytes(*archive);
}

// Each value names one kind of read that Perform makes, so a case table can pair damaged bytes
// with the read they must break.
enum class Read { NewObject, RegisteredThenObject, Header, CString, String, ByteString, IntList, LeafList, Map };

void Perform(DB_Archive& archive, Read what)
{
    switch (what) {
    case Read::NewObject: {
        std::unique_ptr<CPersistentObjBase> object(archive.ReadNewObject());
        break;
    }
    // The second read may refer to the object the first one registered; both results are deleted
    // when the case ends.
    case Read::RegisteredThenObject: {
        std::unique_ptr<CPersistentObjBase> first(archive.ReadNewObjectRegistered());
        std::unique_ptr<CPersistentObjBase> second(archive.ReadNewObject());
        break;
    }
    case Read::Header: CFileIO::ReadHeader(archive, 0); break;
    case Read::CString: archive.ReadCString(); break;
    case Read::String: {
        UT_String s;
        archive >> s;
        break;
    }
    case Read::ByteString: {
        std::string s;
        archive >> s;
        break;
    }
    case Read::IntList: {
        std::vector<int32_t> list;
        archive >> list;
        break;
    }
    case Read::LeafList: {
        std::vector<UT_SharePtr<FxLeaf>> list;
        archive >> list;
        break;
    }
    case Read::Map: {
        std::map<int32_t, UT_String> map;
        archive >> map;
        break;
    }
    }
}

struct Case {
    const char* name;
    Bytes bytes;
    Read what;
    const char* key;
    // The version defaults to 31. Cases set 25 to reach the reading of class names in place of
    // ids, and 30 to reach Mac OS Roman strings.
    int32_t version = 31;
};

class ArchiveHostileTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterArchiveFixtures(); }
};

} // namespace

TEST_F(ArchiveHostileTest, DamagedInputThrowsTheRightMessage)
{
    // 5000 nodes, each with a children count of 1, closed by one empty node. This nesting must be
    // refused with DB_UNEXPECTED_DATA.
    ByteWriter nested;
    for (int i = 0; i < 5000; ++i)
        nested.append(NodeHead().u32(1).bytes);
    const Bytes deep = nested.append(EmptyNode()).bytes;

    // List and map counts with the top bit set read as negative and are refused as bad data. A
    // positive count that the remaining bytes cannot hold must end in DB_UNEXPECTED_EOF before any
    // huge allocation. For example, 0x7FFFFFFF ints would need about 8 GiB, but only 4 bytes
    // follow. A string count of 0xFFFFFFFF counts as running past the end, not as bad data.
    const Case cases[] = {
        {"empty input", {}, Read::NewObject, "DB_UNEXPECTED_EOF"},
        {"half a tag", {0x86}, Read::NewObject, "DB_UNEXPECTED_EOF"},
        {"unknown class id", ByteWriter().u16(0xFFFF).bytes, Read::NewObject, "DB_UNEXPECTED_DATA"},
        {"id without a class", ByteWriter().u16(14).u32(0).bytes, Read::NewObject, "DB_UNEXPECTED_DATA"},
        {"unknown name, version 25", ByteWriter().str("NoSuchClass").bytes, Read::NewObject, "DB_UNEXPECTED_DATA", 25},
        {"name without bytes, version 25", ByteWriter().u32(0xFFFFFFF0).bytes, Read::NewObject, "DB_UNEXPECTED_EOF", 25},
        {"string count 4G", ByteWriter().u32(0xFFFFFFFF).str("abc").bytes, Read::String, "DB_UNEXPECTED_EOF"},
        {"string count past end", ByteWriter().u32(100).raw("abc", 3).bytes, Read::String, "DB_UNEXPECTED_EOF"},
        {"byte string count past end", ByteWriter().u32(0x7FFFFFFF).bytes, Read::ByteString, "DB_UNEXPECTED_EOF"},
        {"Mac Roman string past end", ByteWriter().u32(9).raw("ab", 2).bytes, Read::String, "DB_UNEXPECTED_EOF", 30},
        {"C string without NUL", Bytes(64, 'x'), Read::CString, "DB_UNEXPECTED_EOF"},
        {"negative list count", ByteWriter().u32(0xFFFFFFFF).u32(1).bytes, Read::IntList, "DB_UNEXPECTED_DATA"},
        {"list count past end", ByteWriter().u32(0x7FFFFFFF).u32(1).bytes, Read::IntList, "DB_UNEXPECTED_EOF"},
        {"list longer than its elements", ByteWriter().u32(3).u32(1).u32(2).bytes, Read::IntList, "DB_UNEXPECTED_EOF"},
        {"map count past end", ByteWriter().u32(0x10000000).u32(1).u32(0).bytes, Read::Map, "DB_UNEXPECTED_EOF"},
        {"negative map count", ByteWriter().u32(0x80000000).bytes, Read::Map, "DB_UNEXPECTED_DATA"},
        {"shared entry of another class", ByteWriter().u32(1).u16(1).append(EmptyNode()).bytes, Read::LeafList, "DB_UNEXPECTED_DATA"},
        {"shared entry with unknown tag", ByteWriter().u32(1).u16(1).u16(999).bytes, Read::LeafList, "DB_UNEXPECTED_DATA"},
        {"reference to an object no holder holds",
         ByteWriter().u16(kLeaf).u32(5).str("owned").u16(kNode).str("n").f64(1).str("").u32(1).u16(0).u32(1).bytes,
         Read::RegisteredThenObject,
         "DB_UNEXPECTED_DATA"},
        {"children count past end", NodeHead().u32(0x40000000).bytes, Read::NewObject, "DB_UNEXPECTED_EOF"},
        {"child of unknown class", NodeHead().u32(1).u16(4242).bytes, Read::NewObject, "DB_UNEXPECTED_DATA"},
        {"nesting deeper than any document", deep, Read::NewObject, "DB_UNEXPECTED_DATA"},
        {"header cut in the signature", ByteWriter().raw("Zarvonix", 8).bytes, Read::Header, "DB_UNEXPECTED_EOF"},
        {"header cut in the kind", ByteWriter().raw("Z\0" "31\0" "\1", 6).bytes, Read::Header, "DB_UNEXPECTED_EOF"},
    };
    for (const Case& c : cases) {
        // ArchiveOver wraps the case's bytes in an archive of the case's version; the message the
        // read ends with must equal the one for the case's key.
        auto archive = ArchiveOver(c.bytes, c.version);
        EXPECT_EQ(DBMessage([&] { Perform(*archive, c.what); }), Expected(c.key)) << c.name;
    }
}

TEST_F(ArchiveHostileTest, ReferenceThatFitsTheHolderWorks)
{
    // The same bytes as the refused reference, but through a holder: shows
    // the refusal is about ownership, not the form.
    const Bytes bytes = ByteWriter().u32(2).u16(1).u16(kLeaf).u32(5).str("x").u16(0).u32(1).bytes;
    std::vector<UT_SharePtr<FxLeaf>> list;
    *ArchiveOver(bytes) >> list;
    ASSERT_EQ(list.size(), 2u);
    // Equal pointers mean one shared leaf, not two copies.
    EXPECT_EQ(list[0], list[1]);
}

TEST_F(ArchiveHostileTest, AReferenceToAnObjectDestroyedSinceReadsAsNull)
{
    // A reader that refuses an object of the wrong class deletes it and reads
    // on; the number the object got must not lead to freed memory later.
    const Bytes bytes = ByteWriter().u16(1).u16(kLeaf).u32(5).str("x").u32(1).bytes;
    auto archive = ArchiveOver(bytes);
    delete archive->ReadSharedObject();
    // Number 1 must no longer lead to the deleted leaf; a null result is required.
    EXPECT_EQ(archive->ReadObjectRef(), nullptr);
}

TEST_F(ArchiveHostileTest, EveryTruncationOfAValidGraphThrows)
{
    const Bytes full = ValidGraph();
    {
        // The uncut bytes must read as an FxNode, so every failure below comes from the cut alone.
        std::unique_ptr<CPersistentObjBase> whole(ArchiveOver(full)->ReadNewObject());
        ASSERT_NE(dynamic_cast<FxNode*>(whole.get()), nullptr);
    }
    // Every prefix from empty to one byte short. A cut can leave a partial value that reads as bad
    // data rather than as the end, so either message passes.
    for (size_t length = 0; length < full.size(); ++length) {
        auto archive = ArchiveOver(Bytes(full.begin(), full.begin() + static_cast<long>(length)));
        const std::string message = DBMessage([&] { Perform(*archive, Read::NewObject); });
        EXPECT_TRUE(message == Expected("DB_UNEXPECTED_EOF") || message == Expected("DB_UNEXPECTED_DATA"))
            << "cut at " << length << ": " << message;
    }
}

TEST_F(ArchiveHostileTest, RandomDamageNeverEscapesAsAnythingButDBException)
{
    const Bytes full = ValidGraph();
    // The fixed seed makes the 3000 damaged inputs and 1000 noise inputs the same on each run.
    std::mt19937 random(1234);
    for (int trial = 0; trial < 3000; ++trial) {
        Bytes damaged = full;
        // random() % 4 gives 0 to 3, so each trial overwrites 1 to 4 bytes at random positions.
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < flips; ++i)
            damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
        // Every fifth trial reads the damage as version 25, which reaches the class-name path.
        auto archive = ArchiveOver(damaged, trial % 5 == 0 ? 25 : 31);
        // Only DB_Exception is caught, so any other exception escapes and fails the test.
        try {
            std::unique_ptr<CPersistentObjBase> object(archive->ReadNewObject());
        } catch (const DB_Exception&) {
        }
    }
    for (int trial = 0; trial < 1000; ++trial) {
        // Between 0 and 199 bytes of noise; every third trial reads them as version 30.
        Bytes garbage(random() % 200);
        for (uint8_t& b : garbage)
            b = static_cast<uint8_t>(random());
        auto archive = ArchiveOver(garbage, trial % 3 == 0 ? 30 : 31);
        try {
            std::unique_ptr<CPersistentObjBase> object(archive->ReadNewObject());
        } catch (const DB_Exception&) {
        }
    }
}
