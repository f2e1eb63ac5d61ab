/*
 * Tests the stream under the blob store and then the store itself. UT_MemDiskStream holds written
 * chunks in memory keyed by their start, or a file on disk, and SetMemoryMode moves the chunks
 * into the file. Its tests cover positions, lengths, the move, failed moves, temporary files and
 * planted links. UT_BlobStream keeps blobs by id behind a 14-byte header, with an index of 20
 * bytes per entry after the data. Its tests check the bytes on disk, slot reuse, what a second
 * reader sees, what Close keeps, and that a full disk or failed allocation fails a write without
 * losing earlier blobs.
 */
#include "FileManager/NSTemporaryDirectory.h"
#include "Files/CFileException.h"
#include "ScratchFolder.h"
#include "Streams/UT_BlobStream.h"
#include "Streams/UT_MemDiskStream.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

UT_String U(const std::string& s) { return UT_String(std::string_view(s)); }

// Makes n bytes that differ from call to call by seed; each byte is seed + 7*i cut to 8 bits, so
// seed 1 at i = 40 gives 281 - 256 = 25.
std::vector<std::uint8_t> FilledBytes(std::uint32_t n, std::uint8_t seed)
{
    std::vector<std::uint8_t> v(n);
    for (std::uint32_t i = 0; i < n; ++i)
        v[i] = static_cast<std::uint8_t>(seed + i * 7);
    return v;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads a little-endian 32-bit number starting at byte `at`, taking the highest byte first: bytes
// 18 00 00 00 give 24.
std::uint32_t LE32(const std::string& bytes, size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return v;
}

// The length check comes first, so ReadBlob is only asked to fill a buffer sized for the blob's
// stored length; then the bytes must match too.
bool Readable(UT_BlobStream& store, std::int32_t id, const std::vector<std::uint8_t>& expected)
{
    if (store.LengthOfBlob(id) != expected.size())
        return false;
    std::vector<std::uint8_t> back(expected.size() + 1);
    return store.ReadBlob(id, back.data()) && std::memcmp(back.data(), expected.data(), expected.size()) == 0;
}

// Lets the process write files up to `limit` bytes (the excess fails with
// EFBIG instead of a signal) for one scope.
class FileSizeLimit {
public:
    // Ignores SIGXFSZ first, so a write past the limit fails with EFBIG instead of ending the
    // process, then lowers only the soft limit.
    explicit FileSizeLimit(rlim_t limit)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        struct rlimit small = m_old;
        small.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &small);
    }
    // Restores the limit before the handler, so the default signal is never back while the lowered
    // limit still holds.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    struct rlimit m_old;
    void (*m_oldHandler)(int);
};

} // namespace

TEST(MemDiskStream, MemoryChunksAreKeyedByTheirStart)
{
    UT_MemDiskStream stream;
    ASSERT_TRUE(stream.Open(UT_String(""), O_RDWR));
    const char two[] = {'a', 'b'};
    // Data sits in chunks found by their start offset. The read at 100 asks for 4 and gets the 2
    // held, yet the position moves by all 4, to 104.
    stream.Seek(100, 0);
    stream.Write(two, 2);
    stream.Seek(100, 0);
    char out[4] = {0, 0, 0, 0};
    EXPECT_EQ(stream.Read(out, 4), 2u);
    EXPECT_EQ(std::memcmp(out, "ab", 2), 0);
    EXPECT_EQ(stream.GetPosition(), 104u);
    // No chunk here: nothing read, position kept.
    EXPECT_EQ(stream.Read(out, 4), 0u);
    EXPECT_EQ(stream.GetPosition(), 104u);
    // A shorter write keeps the larger chunk and steps over all of it.
    stream.Seek(100, 0);
    stream.Write("X", 1);
    // The 1-byte write lands in the 2-byte chunk at 100, which keeps its size, so the position
    // becomes 100 + 2 = 102 and the length stays 2.
    EXPECT_EQ(stream.GetPosition(), 102u);
    EXPECT_EQ(stream.GetLength(), 2u);
    // SetLength(0) drops every chunk and puts the position back to 0.
    stream.SetLength(0);
    EXPECT_EQ(stream.GetLength(), 0u);
    EXPECT_EQ(stream.GetPosition(), 0u);
}

TEST(MemDiskStream, SwitchToDiskWritesEveryChunk)
{
    ScratchFolder dir;
    UT_MemDiskStream stream;
    ASSERT_TRUE(stream.Open(U(dir / "s.kPB"), O_RDWR | O_CREAT));
    stream.Seek(0, 0);
    stream.Write("head", 4);
    stream.Seek(10, 0);
    stream.Write("tail", 4);
    // The first switch answers false even though the stream does go to disk. Asking again for disk
    // answers true, and asking for memory once on disk answers false.
    EXPECT_FALSE(stream.SetMemoryMode(false));
    EXPECT_FALSE(stream.IsMemoryMode());
    EXPECT_TRUE(stream.SetMemoryMode(false));
    EXPECT_FALSE(stream.SetMemoryMode(true));
    stream.Flush();
    // The gap from 4 to 10 between the two chunks comes out as six zero bytes, so the file is 10 +
    // 4 = 14 bytes.
    EXPECT_EQ(FileBytes(dir / "s.kPB"), std::string("head\0\0\0\0\0\0tail", 14));
    stream.Close();

    UT_MemDiskStream empty;
    empty.Open(U(dir / "e.kPB"), O_RDWR | O_CREAT);
    // A stream with no chunks still gets its file when it switches.
    EXPECT_FALSE(empty.SetMemoryMode(false));
    struct stat st;
    EXPECT_EQ(::stat((dir / "e.kPB").c_str(), &st), 0);
}

// A switch that cannot finish keeps the stream in memory with every byte.
TEST(MemDiskStream, FailedSwitchLosesNothing)
{
    ScratchFolder dir;
    // Two 3000-byte chunks sit at 0 and 5000, so the file would need 8000 bytes.
    const auto first = FilledBytes(3000, 1), second = FilledBytes(3000, 2);
    for (const bool openFails : {true, false}) {
        SCOPED_TRACE(openFails ? "open fails" : "second write fails");
        UT_MemDiskStream stream;
        // Either the folder is missing, so the file cannot be made, or the file is made and the
        // 4096-byte limit stops the chunk at 5000 after the first 3000 bytes went in.
        stream.Open(U(openFails ? dir / "no/such/folder" : dir / "s.kPB"), O_RDWR | O_CREAT);
        stream.Seek(0, 0);
        stream.Write(first.data(), 3000);
        stream.Seek(5000, 0);
        stream.Write(second.data(), 3000);
        {
            // The limit lasts only for the switch; the reads below run without it.
            FileSizeLimit limit(4096);
            EXPECT_FALSE(stream.SetMemoryMode(false));
        }
        // After the failed switch, both chunks must still read back whole from memory.
        EXPECT_TRUE(stream.IsMemoryMode());
        std::vector<std::uint8_t> back(3000);
        stream.Seek(0, 0);
        ASSERT_EQ(stream.Read(back.data(), 3000), 3000u);
        EXPECT_EQ(back, first);
        stream.Seek(5000, 0);
        ASSERT_EQ(stream.Read(back.data(), 3000), 3000u);
        EXPECT_EQ(back, second);
    }
}

TEST(MemDiskStream, DiskModeWithoutAPathUsesAPrivateTemporaryFile)
{
    UT_MemDiskStream stream;
    // Disk mode is set before Open, so the empty path leads to a temporary file.
    stream.SetMemoryMode(false);
    ASSERT_TRUE(stream.Open(UT_String(""), O_RDWR | O_CREAT));
    const std::string path = stream.GetPath().str();
    // The temporary file sits in the system temporary folder with a fixed prefix and the .kPB
    // suffix, and it is gone after Close.
    EXPECT_TRUE(path.starts_with(NSTemporaryDirectory() + "/zvq")) << path;
    EXPECT_TRUE(path.ends_with(".kPB"));
    stream.Write("abc", 3);
    EXPECT_EQ(stream.GetLength(), 3u);
    stream.Close();
    struct stat st;
    EXPECT_NE(::stat(path.c_str(), &st), 0);
}

// A link planted where the playback file goes is not written through.
TEST(MemDiskStream, PlantedLinkIsNotFollowed)
{
    ScratchFolder dir;
    const std::string victim = dir.WriteFile("victim", "keep");
    ::symlink(victim.c_str(), (dir / "sample.kPB").c_str());
    UT_MemDiskStream stream;
    stream.SetMemoryMode(false);
    ASSERT_TRUE(stream.Open(U(dir / "sample.kPB"), O_RDWR | O_CREAT | O_TRUNC));
    // Open succeeds, but on another path than the link's, so neither O_TRUNC nor the write below
    // reaches the file the link points at.
    EXPECT_NE(stream.GetPath().str(), dir / "sample.kPB");
    stream.Write("x", 1);
    stream.Close();
    EXPECT_EQ(FileBytes(victim), "keep");
}

TEST(BlobStore, NewFileHeaderAndFirstBlob)
{
    ScratchFolder dir;
    const std::string path = dir / "store.kPB";
    UT_BlobStream store;
    store.GetStream().SetMemoryMode(false);
    ASSERT_TRUE(store.Open(U(path), false));
    // A new store is written at once as a bare header: version 1, no entries, index position 0.
    EXPECT_EQ(FileBytes(path), std::string("bls\0\1\0\0\0\0\0\0\0\0\0", 14));
    const auto blob = FilledBytes(10, 3);
    // The first blob goes right after the 14-byte header.
    ASSERT_TRUE(store.WriteBlob(7, blob.data(), 10, 0xA0B0C0D0));
    EXPECT_EQ(store.EntryOf(7)->offset, 14u);
    store.Close(false);

    const std::string bytes = FileBytes(path);
    // Close writes the index after the data: 14 header bytes, 10 blob bytes and one 20-byte entry,
    // 44 bytes in all.
    ASSERT_EQ(bytes.size(), 14u + 10u + 20u);
    EXPECT_EQ(LE32(bytes, 6), 1u);  // one entry
    // The index starts at 14 + 10 = 24; its entry holds id 7, offset 14, length 10, capacity 10
    // and, last, the user value.
    EXPECT_EQ(LE32(bytes, 10), 24u); // index after the blob
    EXPECT_EQ(LE32(bytes, 24), 7u);
    EXPECT_EQ(LE32(bytes, 28), 14u);
    EXPECT_EQ(LE32(bytes, 32), 10u);
    EXPECT_EQ(LE32(bytes, 36), 10u);
    EXPECT_EQ(LE32(bytes, 40), 0xA0B0C0D0u);

    UT_BlobStream again;
    again.GetStream().SetMemoryMode(false);
    ASSERT_TRUE(again.Open(U(path), false));
    std::uint32_t user = 0;
    std::vector<std::uint8_t> back(10);
    ASSERT_TRUE(again.ReadBlob(7, back.data(), &user));
    EXPECT_EQ(back, blob);
    EXPECT_EQ(user, 0xA0B0C0D0u);
    // An unknown id answers 0xFFFFFFFF as its length.
    EXPECT_EQ(again.LengthOfBlob(8), 0xFFFFFFFFu);
}

// Rewrite in place, a freed slot, best-fit reuse, in memory and on disk.
TEST(BlobStore, SpaceIsReused)
{
    // The memory and disk streams must reuse space the same way.
    for (const bool memory : {true, false}) {
        SCOPED_TRACE(memory ? "memory" : "disk");
        ScratchFolder dir;
        UT_BlobStream store;
        store.GetStream().SetMemoryMode(memory);
        ASSERT_TRUE(store.Open(U(dir / "s.kPB"), false));
        const auto a = FilledBytes(100, 1), b = FilledBytes(80, 2), c = FilledBytes(120, 3), d = FilledBytes(90, 4);
        ASSERT_TRUE(store.WriteBlob(5, a.data(), 100, 0));
        const std::uint32_t first = store.EntryOf(5)->offset;
        // 80 bytes fit in the 100-byte slot, so the offset stays the same, the capacity stays 100
        // and the length becomes 80.
        ASSERT_TRUE(store.WriteBlob(5, b.data(), 80, 0));
        EXPECT_EQ(store.EntryOf(5)->offset, first);
        EXPECT_EQ(store.EntryOf(5)->capacity, 100u);
        EXPECT_EQ(store.EntryOf(5)->length, 80u);
        EXPECT_TRUE(Readable(store, 5, b));

        // 120 bytes do not fit in 100, so blob 5 moves. Its old slot is listed as a free entry
        // under id -1, with length 0 and capacity 100.
        ASSERT_TRUE(store.WriteBlob(5, c.data(), 120, 0));
        ASSERT_TRUE(store.EntryOf(-1).has_value());
        EXPECT_EQ(store.EntryOf(-1)->offset, first);
        EXPECT_EQ(store.EntryOf(-1)->capacity, 100u);
        EXPECT_EQ(store.EntryOf(-1)->length, 0u);
        EXPECT_NE(store.EntryOf(5)->offset, first);
        EXPECT_TRUE(Readable(store, 5, c));

        // 90 bytes fit the free 100-byte slot, which blob 6 takes over, leaving no free entry.
        ASSERT_TRUE(store.WriteBlob(6, d.data(), 90, 0));
        EXPECT_FALSE(store.EntryOf(-1).has_value());
        EXPECT_EQ(store.EntryOf(6)->offset, first);
        EXPECT_EQ(store.EntryOf(6)->capacity, 100u);
        EXPECT_TRUE(Readable(store, 6, d));
        EXPECT_TRUE(Readable(store, 5, c));
    }
}

TEST(BlobStore, BestFitPicksTheLeastWaste)
{
    ScratchFolder dir;
    UT_BlobStream store;
    store.GetStream().SetMemoryMode(false);
    ASSERT_TRUE(store.Open(U(dir / "s.kPB"), false));
    const auto a = FilledBytes(100, 1), b = FilledBytes(95, 2), c = FilledBytes(97, 3), d = FilledBytes(90, 4);
    // This gives three slots side by side of 100, 95 and 97 bytes, and all three are then freed.
    store.WriteBlob(1, a.data(), 100, 0);
    store.WriteBlob(2, b.data(), 95, 0);
    store.WriteBlob(3, c.data(), 97, 0);
    const std::uint32_t offsetOf2 = store.EntryOf(2)->offset;
    store.RemoveBlob(1);
    store.RemoveBlob(2);
    store.RemoveBlob(3);
    // Best fit picks the free slot with the least room left over. 90 fits all three with 10, 5 and
    // 7 over, so 95 wins. 96 fits only 100 and 97, with 4 and 1 over, so 97 wins. 101 fits none,
    // since the three adjacent free slots are not joined into one.
    EXPECT_EQ(store.FindFreeSlot(90)->capacity, 95u);
    EXPECT_EQ(store.FindFreeSlot(96)->capacity, 97u);
    EXPECT_FALSE(store.FindFreeSlot(101).has_value());
    // The write makes the same choice and lands in blob 2's old 95-byte slot.
    ASSERT_TRUE(store.WriteBlob(9, d.data(), 90, 0));
    EXPECT_EQ(store.EntryOf(9)->offset, offsetOf2);
    EXPECT_EQ(store.EntryOf(9)->capacity, 95u);
}

TEST(BlobStore, SynchronisedFileIsCompleteAfterEachOperation)
{
    ScratchFolder dir;
    const std::string path = dir / "s.kPB";
    UT_BlobStream store;
    store.GetStream().SetMemoryMode(false);
    ASSERT_TRUE(store.Open(U(path), true));
    const auto a = FilledBytes(64, 1), b = FilledBytes(32, 2), c = FilledBytes(200, 3);
    // Opens a second synchronised store on the same file after each step, so every check reads
    // only what is on disk at that moment.
    auto reader = [&](auto check) {
        UT_BlobStream other;
        other.GetStream().SetMemoryMode(false);
        ASSERT_TRUE(other.Open(U(path), true));
        check(other);
        other.Close(false);
    };
    ASSERT_TRUE(store.WriteBlob(1, a.data(), 64, 11));
    reader([&](UT_BlobStream& s) { EXPECT_TRUE(Readable(s, 1, a)); });
    ASSERT_TRUE(store.WriteBlob(2, b.data(), 32, 22));
    ASSERT_TRUE(store.ChangeUserValue(1, 33));
    reader([&](UT_BlobStream& s) {
        EXPECT_TRUE(Readable(s, 1, a));
        EXPECT_TRUE(Readable(s, 2, b));
        EXPECT_EQ(s.UserValueOfBlob(1), 33u);
    });
    ASSERT_TRUE(store.RemoveBlob(1));
    ASSERT_TRUE(store.WriteBlob(2, c.data(), 200, 44));
    reader([&](UT_BlobStream& s) {
        EXPECT_EQ(s.LengthOfBlob(1), 0xFFFFFFFFu);
        EXPECT_TRUE(Readable(s, 2, c));
    });
    // The store itself sees what the other one left.
    EXPECT_TRUE(Readable(store, 2, c));
    // Reset empties the store back to the 14-byte header.
    ASSERT_TRUE(store.Reset());
    reader([&](UT_BlobStream& s) { EXPECT_EQ(s.LengthOfBlob(2), 0xFFFFFFFFu); });
    EXPECT_EQ(FileBytes(path).size(), 14u);
}

TEST(BlobStore, ClosingKeepsOrDropsData)
{
    ScratchFolder dir;
    const auto a = FilledBytes(16, 1);
    {
        UT_BlobStream memory;
        // Without SetMemoryMode(false) the data stays in memory: Close(false) loses the blob, and
        // the file never appears on disk.
        ASSERT_TRUE(memory.Open(U(dir / "m.kPB"), false));
        memory.WriteBlob(1, a.data(), 16, 0);
        memory.Close(false);
        ASSERT_TRUE(memory.Open(U(dir / "m.kPB"), false));
        EXPECT_EQ(memory.LengthOfBlob(1), 0xFFFFFFFFu);
    }
    struct stat st;
    EXPECT_NE(::stat((dir / "m.kPB").c_str(), &st), 0);
    UT_BlobStream disk;
    disk.GetStream().SetMemoryMode(false);
    ASSERT_TRUE(disk.Open(U(dir / "d.kPB"), false));
    disk.WriteBlob(1, a.data(), 16, 0);
    // On disk, Close(false) keeps the file and its blobs, while Close(true) below deletes it.
    disk.Close(false);
    EXPECT_EQ(::stat((dir / "d.kPB").c_str(), &st), 0);
    UT_BlobStream reopened;
    reopened.GetStream().SetMemoryMode(false);
    ASSERT_TRUE(reopened.Open(U(dir / "d.kPB"), false));
    EXPECT_TRUE(Readable(reopened, 1, a));
    reopened.Close(true);
    EXPECT_NE(::stat((dir / "d.kPB").c_str(), &st), 0);
}

// The disk fills up (here: the process may not write past a size) while a
// blob is written: the write answers false and every earlier blob stays.
TEST(BlobStore, FailedWriteIsReportedAndKeepsEarlierBlobs)
{
    for (const bool synchronised : {false, true}) {
        SCOPED_TRACE(synchronised ? "synchronised" : "plain");
        ScratchFolder dir;
        const std::string path = dir / "s.kPB";
        const auto a = FilledBytes(500, 1), b = FilledBytes(300, 2), big = FilledBytes(5000, 3), c = FilledBytes(200, 4);
        UT_BlobStream store;
        store.GetStream().SetMemoryMode(false);
        ASSERT_TRUE(store.Open(U(path), synchronised));
        // The header, 500 and 300 bytes are in use before the limit, and removing blob 2 leaves a
        // 300-byte free slot.
        ASSERT_TRUE(store.WriteBlob(1, a.data(), 500, 1));
        ASSERT_TRUE(store.WriteBlob(2, b.data(), 300, 2));
        store.RemoveBlob(2);
        {
            // With 2048 bytes allowed, a 5000-byte blob fits neither the free slot nor the room
            // left at the end.
            FileSizeLimit limit(2048);
            // Needs new space: neither the free slot (300) nor the end fits.
            EXPECT_FALSE(store.WriteBlob(1, big.data(), 5000, 9));
            EXPECT_FALSE(store.WriteBlob(3, big.data(), 5000, 9));
            // Small blobs still fit in what is left.
            EXPECT_TRUE(store.WriteBlob(4, c.data(), 200, 4));
        }
        // A write that fails for lack of space does not mark the whole store as failed.
        EXPECT_FALSE(store.HasFailed());
        EXPECT_TRUE(Readable(store, 1, a));
        EXPECT_EQ(store.UserValueOfBlob(1), 1u);
        EXPECT_EQ(store.LengthOfBlob(3), 0xFFFFFFFFu);
        EXPECT_TRUE(Readable(store, 4, c));
        store.Close(false);

        // Reopening checks that the index on disk matches what the store reported.
        UT_BlobStream again;
        again.GetStream().SetMemoryMode(false);
        ASSERT_TRUE(again.Open(U(path), false));
        EXPECT_TRUE(Readable(again, 1, a));
        EXPECT_TRUE(Readable(again, 4, c));
        EXPECT_EQ(again.LengthOfBlob(3), 0xFFFFFFFFu);
    }
}

// Memory that cannot be had fails the write instead of dropping it.
TEST(BlobStore, FailedAllocationIsReported)
{
    UT_BlobStream store;
    // An empty path with the default memory mode gives a store held only in memory.
    ASSERT_TRUE(store.Open(UT_String(""), false));
    const auto a = FilledBytes(100, 1);
    ASSERT_TRUE(store.WriteBlob(1, a.data(), 100, 0));

    const size_t huge = size_t(1) << 30;
    // A 1 GiB read-only mapping with no reserve costs nothing to map but 1 GiB to copy.
    void* source = ::mmap(nullptr, huge, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(source, MAP_FAILED);
    long vmKb = 0;
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmSize:", 0) == 0)
                vmKb = std::stol(line.substr(7));
    }
    struct rlimit old;
    ::getrlimit(RLIMIT_AS, &old);
    struct rlimit tight = old;
    // Allows only 256 MiB beyond what is in use, so the store cannot get the 1 GiB it needs. For
    // example, a VmSize of 2,000,000 kB gives a limit of 2,048,000,000 + 268,435,456 bytes.
    tight.rlim_cur = static_cast<rlim_t>(vmKb) * 1024 + (rlim_t(256) << 20);
    ::setrlimit(RLIMIT_AS, &tight);
    const bool written = store.WriteBlob(2, source, static_cast<std::uint32_t>(huge), 0);
    ::setrlimit(RLIMIT_AS, &old);
    ::munmap(source, huge);

    // The failed copy answers false and leaves no blob 2 behind.
    EXPECT_FALSE(written);
    EXPECT_EQ(store.LengthOfBlob(2), 0xFFFFFFFFu);
    EXPECT_TRUE(Readable(store, 1, a));
}
